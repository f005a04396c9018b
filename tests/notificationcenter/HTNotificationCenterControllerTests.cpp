#include "bulletins/HTBulletinWindowController.h"
#include "support/HTTestLockState.h"
#include "device/HTOrientationLockManager.h"
#include "lockscreen/HTDeviceLockController.h"
#include "managedconfig/MNProfileConnection.h"
#include "managedconfig/MNRestrictionManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

namespace {

class HTNotificationCenterControllerTest : public HTShellTestCase {
protected:
    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    static bool heldForShowList()
    {
        return HTOrientationLockManager::sharedInstance()->lockOverrideEnabled() &&
               HTBulletinWindowController::sharedInstance()->hasWindowClient(centre().get());
    }
    static bool windowClient() { return HTBulletinWindowController::sharedInstance()->hasWindowClient(centre().get()); }
    static bool overrideHeld() { return HTOrientationLockManager::sharedInstance()->lockOverrideEnabled(); }
};

class HTNotificationCenterLayoutModeTest : public HTShellTestCase,
                                           public testing::WithParamInterface<std::pair<const char*, int>> {
protected:
    HTNotificationCenterLayoutModeTest() : HTShellTestCase(GetParam().first) {}
};

} // namespace

// The instance exists only once asked for, stays the same, and carries the centre's tunables.
TEST_F(HTNotificationCenterControllerTest, SharedInstanceIsMadeOnceWithTheCentresSettings)
{
    boot();
    // The launch makes it first when it starts the bulletin server.
    auto made = HTNotificationCenterController::sharedInstanceIfExists();
    ASSERT_NE(made, nullptr);
    auto controller = centre();
    EXPECT_EQ(controller, made);
    EXPECT_EQ(HTNotificationCenterController::sharedInstanceIfExists(), controller);
    EXPECT_EQ(centre(), controller);
    EXPECT_EQ(controller->settings(), HTPrototypeController::sharedInstance()->rootSettings()->notificationCenterSettings());
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(controller->isTransitioning());
}

// Without its sheet the centre lays out for the device's kind, tall.
TEST_P(HTNotificationCenterLayoutModeTest, LayoutModeFollowsTheDevice)
{
    boot();
    EXPECT_EQ(HTNotificationCenterController::sharedInstance()->layoutMode(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(BothDemoDevices, HTNotificationCenterLayoutModeTest,
                         testing::Values(std::pair{"demo-phone", 0}, std::pair{"demo-tablet", 2}), TSParamName());

// Screens presented from the sheet hold the notification window and the orientation lock until the
// last of them leaves, also past the sheet's own dismissal; nothing registers while it is down.
TEST_F(HTNotificationCenterControllerTest, PresentedScreensHoldTheWindowUntilTheLastLeaves)
{
    boot();
    auto first = std::make_shared<FNObject>();
    auto second = std::make_shared<FNObject>();
    centre()->registerPresentedViewController(first);
    EXPECT_FALSE(windowClient());
    EXPECT_FALSE(overrideHeld());

    centre()->presentAnimated(true);
    EXPECT_TRUE(centre()->isVisible());
    EXPECT_TRUE(heldForShowList());
    centre()->registerPresentedViewController(first);
    centre()->registerPresentedViewController(second);
    centre()->dismissAnimated(true);
    advance(HTNotificationCenterController::transitionAnimationDuration());
    runUntilIdle();
    EXPECT_FALSE(centre()->isVisible());
    EXPECT_TRUE(heldForShowList());

    centre()->unregisterPresentedViewController(first);
    EXPECT_TRUE(heldForShowList());
    centre()->unregisterPresentedViewController(second);
    EXPECT_FALSE(windowClient());
    EXPECT_FALSE(overrideHeld());
}

// Unregistering what never registered still gives up the window and the override.
TEST_F(HTNotificationCenterControllerTest, UnregisteringWithoutClientsEndsTheHold)
{
    boot();
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, HTNotificationCenterControllerOrientationLockForShowList);
    HTBulletinWindowController::sharedInstance()->addWindowClient(centre());
    centre()->unregisterPresentedViewController(std::make_shared<FNObject>());
    EXPECT_FALSE(windowClient());
    EXPECT_FALSE(overrideHeld());
}

// Which pages may show while locked: restrictions that refuse or lock a page down hide it; with no
// profile installed there is no restriction service and both show; nothing shows before the first
// passcode unlock since boot.
TEST_F(HTNotificationCenterControllerTest, PagesWhileLockedFollowRestrictionsAndTheFirstUnlock)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    EXPECT_EQ(MNRestrictionManager::sharedManager(), nullptr);
    EXPECT_TRUE(centre()->isTodayViewAvailableWhileLocked());
    EXPECT_TRUE(centre()->isNotificationsViewAvailableWhileLocked());
    EXPECT_FALSE(centre()->isAvailableWhileLocked());
    ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    EXPECT_TRUE(centre()->isAvailableWhileLocked());

    struct Case {
        const char* name;
        FNValue today, notifications, lockedDown;
        bool todayAvailable, notificationsAvailable, anyAvailable;
    };
    const Case cases[] = {
        {"nothing restricted", FNValue(), FNValue(), FNValue(), true, true, true},
        {"today refused", false, FNValue(), FNValue(), false, true, true},
        {"today allowed", true, FNValue(), FNValue(), true, true, true},
        {"today only locked down", FNValue(), FNValue(), FNValue::array({MNFeatureLockScreenTodayViewAllowed}), false, true, true},
        {"both refused", false, false, FNValue(), false, false, false},
        {"notifications refused, today locked down", true, false, FNValue::array({MNFeatureLockScreenTodayViewAllowed}), false,
         false, false},
    };
    auto connection = MNProfileConnection::sharedConnection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->setEffectiveValueForSetting(0, MNFeatureAutoLockTime);
        connection->setEffectiveValueForSetting(c.today, MNFeatureLockScreenTodayViewAllowed);
        connection->setEffectiveValueForSetting(c.notifications, MNFeatureLockScreenNotificationsViewAllowed);
        connection->setEffectiveValueForSetting(c.lockedDown, MNSettingLockedDownFeatures);
        ASSERT_NE(MNRestrictionManager::sharedManager(), nullptr);
        EXPECT_EQ(centre()->isTodayViewAvailableWhileLocked(), c.todayAvailable);
        EXPECT_EQ(centre()->isNotificationsViewAvailableWhileLocked(), c.notificationsAvailable);
        EXPECT_EQ(centre()->isAvailableWhileLocked(), c.anyAvailable);
    }
}
