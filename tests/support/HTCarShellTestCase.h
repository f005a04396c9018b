#pragma once

#include "foundation/FNValue.h"
#include "lockscreen/HTLockScreenManager.h"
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
};
