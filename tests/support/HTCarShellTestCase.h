#pragma once

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "foundation/FNValue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWStatusBar.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"

// A whole-shell test on the demo phone with the demo car's accessory, its maps application able
// to run on the car.
class HTCarShellTestCase : public HTShellTestCase {
protected:
    // Boots the phone so described and unlocks it; the car's display is plugged in by the test.
    void bootUnlockedWithCarMaps()
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
        writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    // Plugs the car in and opens Maps there with the car status bar's navigation button, as the
    // driver does; answers Maps, which the car then shows in front.
    std::shared_ptr<HTApplication> plugInCarAndOpenMaps()
    {
        HTPlugInCarDisplay();
        runTransitions();
        auto car = HTAurigaScreenManager::sharedInstance()->currentScreenController();
        auto bar = car ? car->statusBarController() : nullptr;
        if (!bar)
            return nullptr;
        bar->statusBarDidTriggerButtonTypeWithAction(bar->statusBarView().get(), 3, 0);
        runTransitions();
        auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
        return car->effectiveTopDisplay() == maps ? maps : nullptr;
    }
};
