#include "support/HTShellTestCase.h"

#include "core/HTDefaults.h"
#include "core/HTHUDController.h"
#include "core/HTNotifications.h"
#include "device/HTMediaController.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTRingerHUDView.h"
#include "device/HTRotationLockHUDView.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hidevents/HSEvent.h"
#include "toolkit/PWStatusBar.h"

#include <gtest/gtest.h>

namespace {

// The booted demo phone, which has a ringer switch, and counts of the notifications the switch
// and the home-screen presence post.
class HTRingerSwitchTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        auto center = FNNotificationCenter::defaultCenter();
        behaviourObservation_ = center->addObserverForName(HTRingerSwitchBehaviorDidChangeNotification, nullptr,
                                                           nullptr, [this](const auto&) { ++behaviourChanges_; });
        presenceObservation_ = center->addObserverForName(HTHomescreenDisplayChangedNotification, nullptr, nullptr,
                                                          [this](const auto&) { ++presenceChanges_; });
    }
    void flipSwitch(bool ringing) { hearth()->_ringerChanged(HSEvent::keyboardEvent(0x0B, 0x2E, ringing, 0)); }
    static void useSwitchAsRotationLock(bool locks)
    {
        HTDefaults::localDefaults()->hardwareDefaults()->setUseHardwareSwitchAsOrientationLock(locks);
    }
    static std::shared_ptr<HTMediaController> media() { return HTMediaController::sharedInstance(); }
    static std::shared_ptr<HTOrientationLockManager> rotationLock() { return HTOrientationLockManager::sharedInstance(); }
    static std::shared_ptr<HTHUDView> hud() { return HTHUDController::sharedHUDController()->visibleHUDView(); }

    int behaviourChanges_ = 0;
    int presenceChanges_ = 0;
    std::shared_ptr<FNNotificationObservation> behaviourObservation_;
    std::shared_ptr<FNNotificationObservation> presenceObservation_;
};

} // namespace

// The switch does one job at a time: muting the ringer with the ringer HUD, or locking the
// rotation with its HUD while the ringer stays as it was.
TEST_F(HTRingerSwitchTest, SilentPositionMutesOrLocksByTheSwitchUse)
{
    struct Case {
        bool locksRotation;
        bool ringerMuted;
        bool rotationLocked;
        bool ringerHUD;
        bool rotationHUD;
    };
    for (const Case& c : {Case{false, true, false, true, false}, Case{true, false, true, false, true}}) {
        useSwitchAsRotationLock(c.locksRotation);
        hearth()->_updateRingerStateWithVisualsUpdatePreferenceRegister(1, false, true);
        media()->setRingerMuted(false);
        rotationLock()->unlock();
        HTHUDController::sharedHUDController()->hideHUDView();
        runUntilIdle();

        flipSwitch(false);
        runUntilIdle();
        EXPECT_EQ(hearth()->ringerSwitchState(), 0);
        EXPECT_EQ(media()->isRingerMuted(), c.ringerMuted) << c.locksRotation;
        EXPECT_EQ(rotationLock()->isUserLocked(), c.rotationLocked) << c.locksRotation;
        EXPECT_EQ(std::dynamic_pointer_cast<HTRingerHUDView>(hud()) != nullptr, c.ringerHUD) << c.locksRotation;
        auto rotationHUD = std::dynamic_pointer_cast<HTRotationLockHUDView>(hud());
        ASSERT_EQ(rotationHUD != nullptr, c.rotationHUD) << c.locksRotation;
        if (rotationHUD) {
            EXPECT_TRUE(rotationHUD->isLocked());
        }
    }
}

// A change of use from ringer to rotation lock while muted unmutes the ringer and says so; the
// launch's own update, which is no change of use, posted nothing.
TEST_F(HTRingerSwitchTest, ChangeOfUseWhileMutedUnmutesOnceAfterLaunch)
{
    EXPECT_EQ(behaviourChanges_, 0);
    flipSwitch(false);
    ASSERT_TRUE(media()->isRingerMuted());

    useSwitchAsRotationLock(true);
    hearth()->userDefaultsDidChange("HTUseHardwareSwitchAsOrientationLock");
    runUntilIdle();
    EXPECT_FALSE(media()->isRingerMuted());
    EXPECT_TRUE(rotationLock()->isUserLocked());
    EXPECT_GE(behaviourChanges_, 1);

    // Back to the ringer: the rotation lock the switch left goes.
    const int before = behaviourChanges_;
    useSwitchAsRotationLock(false);
    hearth()->userDefaultsDidChange("HTUseHardwareSwitchAsOrientationLock");
    runUntilIdle();
    EXPECT_FALSE(rotationLock()->isUserLocked());
    EXPECT_GT(behaviourChanges_, before);
}

// The toolkit asking twice with the same overrides is one change; the workspace's cancelled bits
// never reach the style.
TEST_F(HTRingerSwitchTest, StatusBarOverridesPostOncePerChange)
{
    int changes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationStatusBarStyleOverridesDidChangeNotification, nullptr, nullptr, [&](const auto&) { ++changes; });
    EXPECT_EQ(hearth()->statusBarStyleForRequestedStyleOverrides(0, 0x4), 202);
    EXPECT_EQ(hearth()->statusBarStyleForRequestedStyleOverrides(0, 0x4), 202);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(hearth()->lastRequestedStatusBarStyleOverrides(), 0x4u);
    EXPECT_EQ(hearth()->statusBarStyleForRequestedStyleOverrides(0, 0), 0);
    EXPECT_EQ(changes, 2);
}

// The switcher over the home screen is no longer the home screen: in-process and system-wide.
TEST_F(HTRingerSwitchTest, SwitcherOverHomeScreenPublishesAbsence)
{
    auto notify = FCNotifyCenter::sharedInstance();
    hearth()->_updateHomeScreenPresenceNotification();
    runUntilIdle();
    ASSERT_TRUE(hearth()->isShowingHomescreen());
    EXPECT_EQ(notify->stateForName("com.varnel.hearth.homescreenunlocked"), 1u);
    const int before = presenceChanges_;

    hearth()->handleMenuDoubleTap();
    runTransitions();
    EXPECT_FALSE(hearth()->isShowingHomescreen());
    EXPECT_EQ(presenceChanges_, before + 1);
    EXPECT_EQ(notify->stateForName("com.varnel.hearth.homescreenunlocked"), 0u);
}
