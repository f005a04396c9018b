#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertTestItem.h"
#include "bulletins/HTBulletinBannerController.h"
#include "core/HTDefaults.h"
#include "device/VolumeControl.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUINotifications.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTDisableUnlockAssertion.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An alert item that notes the unlock action run for it.
class HTUnlockTestAlertItem : public HTFlagAlertItem {
public:
    using HTFlagAlertItem::HTFlagAlertItem;
    void performUnlockAction() override { ++unlockActions; }
    int unlockActions = 0;
};

// The demo phone locked from the lock button, with or without a passcode.
class HTLockScreenUnlockTest : public HTShellTestCase {
protected:
    explicit HTLockScreenUnlockTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void lock(bool withPasscode)
    {
        if (withPasscode)
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        if (!manager()->isUILocked()) {
            manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        ASSERT_TRUE(manager()->isUILocked());
    }

    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return HTTestLockScreen(manager()); }
    // A context whose action counts its runs.
    std::shared_ptr<HTLockScreenActionContext> context(bool bypass, bool deactivate)
    {
        auto made = std::make_shared<HTLockScreenActionContext>();
        made->setCanBypassPinLock(bypass);
        made->setDeactivateAwayController(deactivate);
        made->setAction([this] { ++actions_; });
        return made;
    }

    int actions_ = 0;
};

class HTLockScreenTabletUnlockTest : public HTLockScreenUnlockTest {
protected:
    HTLockScreenTabletUnlockTest() : HTLockScreenUnlockTest("demo-tablet") {}
};

} // namespace

// Which unlocks of the locked phone need the passcode: only with a passcode set, unless the
// options or the action in force waive it; other processes (source 0) cannot waive it.
TEST_F(HTLockScreenUnlockTest, PasscodeNeededTable)
{
    struct Case {
        const char* name;
        int source;
        bool bypassOption;
        int context; // 0 none, 1 one that cannot bypass, 2 one that can
        bool needed;
    };
    const FNValue bypass = FNValue::dictionary({{HTUIUnlockOptionsBypassPasscodeKey, true}});
    lock(true);
    for (const Case& c : std::vector<Case>{{"slide", 8, false, 0, true},
                                           {"slide waived", 8, true, 0, false},
                                           {"menu waived", 5, true, 0, false},
                                           {"other process waiving", 0, true, 0, true},
                                           {"other process", 0, false, 0, true},
                                           {"action", 10, false, 1, true},
                                           {"bypassing action", 10, false, 2, false},
                                           {"bypassing action, other process", 0, false, 2, false}}) {
        SCOPED_TRACE(c.name);
        controller()->setCustomLockScreenActionContext(c.context ? context(c.context == 2, true) : nullptr);
        EXPECT_EQ(controller()->requiresPasscodeInputForUIUnlockFromSourceWithOptions(c.source, c.bypassOption ? bypass : FNValue()),
                  c.needed);
    }
}

TEST_F(HTLockScreenUnlockTest, NoPasscodeNeverNeedsIt)
{
    lock(false);
    for (int source : {0, 1, 5, 8, 15})
        EXPECT_FALSE(controller()->requiresPasscodeInputForUIUnlockFromSourceWithOptions(source, FNValue())) << source;
}

// With a context that keeps the lock screen, a finger (15) leaves it up and runs the action; the
// keyboard (2) takes it away and runs nothing; without a context everything may take it away.
TEST_F(HTLockScreenUnlockTest, ContextKeepingTheLockScreen)
{
    lock(false);
    EXPECT_TRUE(controller()->canBeDeactivatedForUIUnlockFromSource(15));
    controller()->setCustomLockScreenActionContext(context(false, false));
    EXPECT_TRUE(controller()->canBeDeactivatedForUIUnlockFromSource(2));
    EXPECT_EQ(actions_, 0);
    EXPECT_FALSE(controller()->canBeDeactivatedForUIUnlockFromSource(15));
    EXPECT_EQ(actions_, 1);

    manager()->unlockUIFromSourceWithOptions(15, FNValue());
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(actions_, 2);
}

// Unlocking over an alert item runs its unlock action; with a custom action as well only the
// custom action runs, once.
TEST_F(HTLockScreenUnlockTest, OnePendingActionAtMost)
{
    lock(false);
    for (const bool withContext : {false, true}) {
        SCOPED_TRACE(withContext ? "with context" : "item alone");
        auto journal = std::make_shared<std::vector<std::string>>();
        auto item = std::make_shared<HTUnlockTestAlertItem>("A", journal, HTFlagAlertItem::Flags{});
        HTAlertItem::activateAlertItem(item);
        runTransitions();
        ASSERT_EQ(controller()->currentAlertItem(), item);
        if (withContext)
            controller()->setCustomLockScreenActionContext(context(false, true));
        manager()->unlockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        EXPECT_FALSE(manager()->isUILocked());
        EXPECT_EQ(item->unlockActions, withContext ? 0 : 1);
        EXPECT_EQ(actions_, withContext ? 1 : 0);
        actions_ = 0;
        HTAlertItemsController::sharedInstance()->deactivateAlertItem(item);
        manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
    }
}

// Unlocks mark the lock screen's bulletins read, except by the smart cover and the keyboard.
TEST_F(HTLockScreenUnlockTest, SmartCoverAndKeyboardMarkNothingRead)
{
    lock(false);
    int marks = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTMarkLockedBulletinsAsReadNotification, nullptr, nullptr, [&](const auto&) { ++marks; });
    for (const int source : {3, 2, 1, 8}) {
        SCOPED_TRACE(source);
        marks = 0;
        manager()->unlockUIFromSourceWithOptions(source, FNValue());
        runTransitions();
        ASSERT_FALSE(manager()->isUILocked());
        EXPECT_EQ(marks, source == 2 || source == 3 ? 0 : 1);
        EXPECT_EQ(controller()->wasAutoUnlocked(), source == 2 || source == 3);
        manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
    }
}

// Phones keep the lock screen portrait; the tablet turns it.
TEST_F(HTLockScreenUnlockTest, PhoneStaysPortrait)
{
    lock(false);
    EXPECT_FALSE(controller()->shouldAutorotate());
    EXPECT_EQ(controller()->supportedInterfaceOrientations(), PWInterfaceOrientationMaskPortrait);
    EXPECT_EQ(controller()->preferredInterfaceOrientationForPresentation(), 1);
}

TEST_F(HTLockScreenTabletUnlockTest, TabletAutorotates)
{
    lock(false);
    EXPECT_TRUE(controller()->shouldAutorotate());
    EXPECT_NE(controller()->supportedInterfaceOrientations(), PWInterfaceOrientationMaskPortrait);
}

// A passcode typed while nothing is locked, or while an unlock is prevented, is refused with its
// line and never reaches the device lock.
TEST_F(HTLockScreenUnlockTest, PasscodeAttemptsRefusedWithTheirLines)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    runTransitions();
    if (manager()->isUILocked()) {
        ASSERT_TRUE(manager()->attemptUnlockWithPasscode("1234"));
        runTransitions();
    }
    ASSERT_FALSE(manager()->isUILocked());
    EXPECT_FALSE(manager()->attemptUnlockWithPasscode("1234"));
    EXPECT_TRUE(log_.contains("_attemptUnlockWithPasscode:finishUIUnlock:]: Not locked so not unlocking"));

    manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    {
        auto prevent = std::make_shared<HTDisableUnlockAssertion>("test hold");
        EXPECT_FALSE(manager()->attemptUnlockWithPasscode("1234"));
        EXPECT_TRUE(log_.contains("Ignoring unlock attempt with passcode due to outstanding prevent unlock assertions: test hold"));
        EXPECT_TRUE(manager()->isUILocked());
    }
    EXPECT_EQ(HTDeviceLockController::sharedController()->failedUnlockAttempts(), 0);
}

// A whole passcode entered again within 0.2 s of the first is ignored with its line; the first
// is tried once, and a wrong one counts once.
TEST_F(HTLockScreenUnlockTest, SecondEntryWithinTheCheckIsIgnored)
{
    lock(true);
    HTFSetLogEnabledForTesting(true);
    controller()->setPasscodeLockVisibleAnimated(true, false);
    runUntilIdle();
    auto passcode = controller()->lockScreenView()->passcodeView();
    ASSERT_TRUE(passcode);
    controller()->passcodeLockViewPasscodeEntered(passcode);
    advance(0.1);
    controller()->passcodeLockViewPasscodeEntered(passcode);
    EXPECT_TRUE(log_.contains("Exiting early because we're already attempting unlock!"));
    advance(0.2);
    runTransitions();
    EXPECT_EQ(HTDeviceLockController::sharedController()->failedUnlockAttempts(), 1);
    EXPECT_TRUE(manager()->isUILocked());
}

// A remote lock of the phone with a passcode limits its features, told in-process, until the
// passcode unlocks it; the limits are kept in the lock-screen defaults meanwhile.
TEST_F(HTLockScreenUnlockTest, RemoteLockLimitsFeaturesTillThePasscode)
{
    lock(true);
    std::vector<bool> told;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTFeaturesShouldBeLockedForRemoteLockNotification, nullptr, nullptr,
        [&](const std::shared_ptr<FNNotification>& note) { told.push_back(note->userInfo()[kHTNotificationKeyState].boolValue()); });
    manager()->remoteLock(true);
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_TRUE(HTDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock());
    EXPECT_FALSE(manager()->attemptUnlockWithPasscode("0000"));
    EXPECT_TRUE(HTDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock());
    ASSERT_TRUE(manager()->attemptUnlockWithPasscode("1234"));
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_FALSE(HTDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// While the phone's lock screen stands the wallpaper follows it, portrait; when it goes the
// wallpaper follows the interface again, the volume display's hidden categories are cleared and
// fingerprint cancellation held off for a modal alert is given back.
TEST_F(HTLockScreenUnlockTest, LockScreenLifeHoldsAndGivesBack)
{
    lock(false);
    auto wallpaper = HTWallpaperController::sharedInstance();
    EXPECT_EQ(wallpaper->activeOrientationSource(), 4);
    VolumeControl::sharedVolumeControl()->addAlwaysHiddenCategory("Audio/Video");
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingCancelationDisabledRequester(
        true, "HTDisablePlinthCancelationForModalAlertReason");
    manager()->unlockUIFromSourceWithOptions(8, FNValue());
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    EXPECT_EQ(wallpaper->activeOrientationSource(), 0);
    EXPECT_TRUE(VolumeControl::sharedVolumeControl()->alwaysHiddenCategories().empty());
    EXPECT_FALSE(HTUIBiometricEventMonitor::sharedInstance()->isMatchingCancelationDisabled());
}
