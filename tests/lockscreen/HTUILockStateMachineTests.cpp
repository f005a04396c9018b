#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "applications/HTDeactivationSettings.h"
#include "core/HTNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "aggregation/AGClient.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTDisableUnlockAssertion.h"
#include "lockscreen/HTLockScreenDisableAssertion.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTDemoDevice.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kStateMachinePasscodeFile = "/home/Library/Security/DeviceLock.plist";

// The demo phone booted and unlocked; what the lock posts, in order, is recorded.
class HTUILockStateMachineTest : public HTUnlockedShellTestCase {
protected:
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    void record(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
                    posted.push_back(note->name());
                    userInfos.push_back(note->userInfo());
                }));
    }
    void lock(int source, const FNValue& options = FNValue())
    {
        manager()->lockUIFromSourceWithOptions(source, options);
        runTransitions();
    }
    static std::size_t attemptLockEvents()
    {
        std::size_t count = 0;
        for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
            count += event->name() == HTLockScreenAttemptLockEventName;
        return count;
    }
    std::vector<std::string> posted;
    std::vector<FNValue> userInfos;

private:
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

// A lock tells its steps in order, publishes the state system-wide and, with no options, puts the
// lock screen in screen-off mode.
TEST_F(HTUILockStateMachineTest, LockPostsItsStepsInOrderAndPublishesTheState)
{
    record({HTLockScreenUIWillLockNotification, HTDeviceLockStateChangedNotification, HTLockScreenUIDidLockNotification});
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    // The lock button turns the screen off as it locks.
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    lock(1);
    EXPECT_EQ(posted, (std::vector<std::string>{HTLockScreenUIWillLockNotification, HTDeviceLockStateChangedNotification,
                                                HTLockScreenUIDidLockNotification}));
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    EXPECT_TRUE(lockScreen()->isInScreenOffMode());
    auto center = FCNotifyCenter::sharedInstance();
    EXPECT_EQ(center->stateForName(kHTSLockStateNotifyKey), 1u);
    const auto posts = center->postedNamesForTesting();
    EXPECT_NE(std::find(posts.begin(), posts.end(), FCNotifyCenter::Post{kHTLockCompleteNotifyName, 1}), posts.end());

    manager()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(center->stateForName(kHTSLockStateNotifyKey), 0u);
}

// Sources outside 1 to 6 need the force option; without it the request is dropped with its line.
TEST_F(HTUILockStateMachineTest, UnknownSourceWithoutForceIsIgnored)
{
    lock(9);
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_TRUE(log_.contains("unknown lock source 9; ignoring."));
    lock(9, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    EXPECT_TRUE(manager()->isUILocked());
}

// The lock button on a locked interface relocks: the relock is told with its flags, the lock
// screen is not activated again and stays in screen-off mode.
TEST_F(HTUILockStateMachineTest, LockButtonOnALockedInterfaceRelocks)
{
    lock(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
    ASSERT_FALSE(lockScreen()->isInScreenOffMode());
    record({HTLockScreenUIRelockedNotification, HTAwayViewActivatedNotification, HTLockScreenUIWillLockNotification});
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    lock(1);
    ASSERT_EQ(posted, std::vector<std::string>{HTLockScreenUIRelockedNotification});
    EXPECT_EQ(userInfos.front(), FNValue::dictionary({{"ForButtonPress", true}, {"AfterCall", false}}));
    EXPECT_TRUE(lockScreen()->isInScreenOffMode());
    const auto posts = FCNotifyCenter::sharedInstance()->postedNamesForTesting();
    EXPECT_NE(std::find_if(posts.begin(), posts.end(),
                           [](const auto& post) { return post.name == kHTSAttemptingToLockUIWhileAlreadyUILockedNotification; }),
              posts.end());
}

// While a transaction that cannot be interrupted runs, locks wait as one "AttemptLock" event, and
// the lock happens when the transaction ends.
TEST_F(HTUILockStateMachineTest, LocksWhileTheWorkspaceIsBusyWaitAsOneEvent)
{
    std::shared_ptr<HTWorkspaceTransaction> held;
    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setEventLabel("Held");
        request->setTransactionProvider([&](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& made) {
            held = std::make_shared<HTWorkspaceTransaction>(made);
            held->addMilestone("held");
            return held;
        });
    });
    runUntilIdle();
    ASSERT_TRUE(held);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    EXPECT_EQ(attemptLockEvents(), 1u);
    EXPECT_TRUE(manager()->isWaitingToLockUI());
    EXPECT_FALSE(manager()->isUILocked());
    held->satisfyMilestone("held");
    runTransitions();
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_FALSE(manager()->isWaitingToLockUI());
}

// An unlock-disable assertion stops an unlock before anything, even the screen turning on.
TEST_F(HTUILockStateMachineTest, DisableUnlockAssertionStopsEvenTheScreen)
{
    lock(1);
    auto backlight = HTBacklightController::sharedInstance();
    backlight->setBacklightFactorSource(0, 0);
    runUntilIdle();
    ASSERT_FALSE(backlight->screenIsOn());
    auto assertion = std::make_shared<HTDisableUnlockAssertion>("test");
    manager()->unlockUIFromSourceWithOptions(5, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    runTransitions();
    EXPECT_FALSE(backlight->screenIsOn());
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_TRUE(log_.contains("Ignoring unlock attempt due to outstanding prevent unlock assertions: test"));
}

// What the lock screen's deactivation was asked to do.
struct HTUILockDeactivationRecorder : HTAlertObserver {
    std::vector<bool> disabledAnimating;
    void alertDidDeactivate(HTAlert& alert) override
    {
        disabledAnimating.push_back(alert.boolForDeactivationSetting(HTDeactivationSettingAlertDisableAnimating));
    }
};

// A keyboard unlock of a device without a passcode finishes at once and takes the lock screen
// away without animation; a lock-button unlock animates.
TEST_F(HTUILockStateMachineTest, UnlockDismissalFollowsTheSource)
{
    const struct {
        int source;
        bool disabledAnimating;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.source);
        lock(1);
        auto recorder = std::make_shared<HTUILockDeactivationRecorder>();
        lockScreen()->addObserver(recorder);
        manager()->unlockUIFromSourceWithOptions(test.source, FNValue());
        runTransitions();
        EXPECT_FALSE(manager()->isUILocked());
        ASSERT_FALSE(recorder->disabledAnimating.empty());
        EXPECT_EQ(recorder->disabledAnimating.front(), test.disabledAnimating);
        lockScreen()->removeObserver(recorder);
    }
}

// A lock-screen disable assertion, the shell's own or one the interface framework makes for it,
// lets any source with "turn on first" unlock a device that is not passcode-locked; without it
// only the automatic sources do.
TEST_F(HTUILockStateMachineTest, LockScreenDisableAssertionAutoUnlocksEverySource)
{
    const FNValue turnOnFirst = FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}});
    for (const auto& [source, throughTheFramework] :
         std::vector<std::pair<int, bool>>{{0, false}, {5, false}, {8, false}, {16, false}, {0, true}, {16, true}}) {
        SCOPED_TRACE(testing::Message() << "source " << source << (throughTheFramework ? ", through the framework" : ""));
        lock(1);
        manager()->unlockUIFromSourceWithOptions(source, turnOnFirst);
        runTransitions();
        EXPECT_TRUE(manager()->isUILocked());
        {
            std::shared_ptr<HTUILockScreenDisableAssertion> assertion =
                throughTheFramework ? HTUILockScreenDisableAssertion::lockScreenDisableAssertionWithIdentifier("test")
                                    : std::make_shared<HTLockScreenDisableAssertion>("test");
            ASSERT_TRUE(std::dynamic_pointer_cast<HTLockScreenDisableAssertion>(assertion));
            EXPECT_TRUE(manager()->isLockScreenDisabledForAssertion());
            manager()->unlockUIFromSourceWithOptions(source, turnOnFirst);
            runTransitions();
            EXPECT_FALSE(manager()->isUILocked());
        }
        EXPECT_FALSE(manager()->isLockScreenDisabledForAssertion());
    }
}

// The demo phone with a passcode of the given style, booted and locked.
class HTUILockPasscodeTest : public HTShellTestCase {
protected:
    void bootWithPasscodeStyle(int style)
    {
        writePlist(kStateMachinePasscodeFile,
                   HTLockStateWithPasscode("1234", {{"PasscodeStyle", style}}));
        boot();
        runTransitions();
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
};

// Opening the smart cover never shows the passcode page; the lock button does.
TEST_F(HTUILockPasscodeTest, SmartCoverNeverShowsThePasscodePage)
{
    bootWithPasscodeStyle(0);
    ASSERT_TRUE(manager()->isUILocked());
    auto lockScreen = HTTestLockScreen(manager());
    manager()->unlockUIFromSourceWithOptions(3, FNValue());
    runTransitions();
    EXPECT_FALSE(lockScreen->isPasscodeLockVisible());
    EXPECT_TRUE(manager()->isUILocked());
    manager()->unlockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_TRUE(lockScreen->isPasscodeLockVisible());
    EXPECT_TRUE(manager()->isUILocked());
}

// The passcode style (and the analytics type it is recorded as when the interface unlocks).
class HTUILockPasscodeTypeTest : public HTUILockPasscodeTest,
                                 public testing::WithParamInterface<std::pair<int, std::int64_t>> {};

TEST_P(HTUILockPasscodeTypeTest, UnlockRecordsThePasscodeType)
{
    bootWithPasscodeStyle(GetParam().first);
    ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    manager()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(AGClientScalars().count("com.varnel.passcode.PasscodeType"), 1u);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.passcode.PasscodeType"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Styles, HTUILockPasscodeTypeTest,
                         testing::Values(std::pair<int, std::int64_t>{0, 1}, std::pair<int, std::int64_t>{2, 3},
                                         std::pair<int, std::int64_t>{3, 2}, std::pair<int, std::int64_t>{5, -1}), TSParamName());

// Before the boot transition is about to begin, locks and unlocks are dropped with their lines.
TEST(HTUILockBeforeStartupTest, RequestsBeforeTheBootTransitionAreDropped)
{
    FNLogCapture log;
    auto manager = std::make_shared<HTLockScreenManager>();
    manager->lockUIFromSourceWithOptions(1, FNValue());
    manager->unlockUIFromSourceWithOptions(1, FNValue());
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_TRUE(log.contains(
        "Ignoring lock attempt because we're still initializing ourselves at startup and we're not ready for this yet."));
    EXPECT_TRUE(log.contains(
        "Ignoring unlock attempt because we're still initializing ourselves at startup and we're not ready for this yet."));
}

} // namespace
