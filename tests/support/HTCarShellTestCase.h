#pragma once

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "animations/HTUIAnimationController.h"
#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "foundation/FNValue.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTLeafIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainWorkspace.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"

// A whole-shell test on the demo phone with the demo car's accessory, its maps application able
// to run on the car.
class HTCarShellTestCase : public HTShellTestCase {
protected:
    static std::shared_ptr<HTAurigaScreenController> car()
    {
        auto manager = HTAurigaScreenManager::sharedInstance();
        return manager ? manager->currentScreenController() : nullptr;
    }
    // The car transaction of the kind that the main display's current transaction carries.
    template <typename Transaction = HTAurigaAppToAppWorkspaceTransaction> static std::shared_ptr<Transaction> carTransaction()
    {
        auto main = HTMainWorkspace::_instanceIfExists();
        auto current = main ? main->currentTransaction() : nullptr;
        if (!current)
            return nullptr;
        for (const auto& child : current->childTransactions())
            if (auto found = std::dynamic_pointer_cast<Transaction>(child))
                return found;
        return nullptr;
    }
    // Steps the clock until the car animation of the kind runs in the car transaction of the
    // kind, and answers it.
    template <typename Animation, typename Transaction = HTAurigaAppToAppWorkspaceTransaction>
    std::shared_ptr<Animation> waitForCarAnimation()
    {
        std::shared_ptr<Animation> animation;
        waitFor([&animation] {
            auto transaction = carTransaction<Transaction>();
            animation = transaction ? std::dynamic_pointer_cast<Animation>(transaction->_animation()) : nullptr;
            return animation && animation->_animationState() == HTUIAnimationStateRunning;
        });
        return animation;
    }
    // A finger taps the application's icon on the car home screen.
    static void tapCarIcon(const std::string& identifier)
    {
        auto home = car()->iconController();
        auto icon = home->leafIconForIdentifier(identifier);
        ASSERT_TRUE(icon) << identifier;
        car()->iconWindow()->layoutIfNeeded();
        auto view = home->iconViewMap()->mappedIconViewForIcon(icon);
        ASSERT_TRUE(view) << identifier << " has no view on the car screen";
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        PWTouchInjector(PWScreen::_carScreen()).tapAtPoint(FNPoint{frame.midX(), frame.midY()});
    }

    // A finger taps the car status bar's button of the type on the car screen.
    static void tapCarStatusBarButton(PWStatusBarButtonType type)
    {
        auto bar = car() ? car()->statusBarController() : nullptr;
        ASSERT_TRUE(bar) << "no car status bar";
        auto button = bar->statusBarView() ? bar->statusBarView()->buttonOfType(type) : nullptr;
        ASSERT_TRUE(button) << "the car's strip shows no button " << type;
        const FNRect frame = button->convertRectToView(button->bounds(), nullptr);
        PWTouchInjector(PWScreen::_carScreen()).tapAtPoint(FNPoint{frame.midX(), frame.midY()});
    }

    // Boots the phone so described (or as given) and unlocks it; the car's display is plugged in by
    // the test.
    void bootUnlockedWithCarMaps(const FNValue& description = HTDeviceDescriptionWithDemoCarAccessory())
    {
        HTDescribeDevice(description);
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
        if (!car())
            return nullptr;
        tapCarStatusBarButton(PWStatusBarButtonTypeMaps);
        runTransitions();
        auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
        return car() && car()->effectiveTopDisplay() == maps ? maps : nullptr;
    }
};
