#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertTestItem.h"
#include "alerts/HTAlertItemsController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTProcessSettings.h"
#include "assistant/HTAssistantController.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "applications/HTApplicationController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"
#include "homescreen/HTIconController.h"
#include "support/HTDemoDevice.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "support/HTHomeButtonPresses.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

namespace {

// The demo phone at rest on its home screen, the harness asking the shell for tests by name.
class HTPerformanceTestRunnerShellTest : public HTUnlockedShellTestCase {
protected:
    std::optional<std::string> currentTest() const { return HTApplicationTestingManager::sharedInstance()->currentTestName(); }
    std::shared_ptr<HTFlagAlertItem> alert(const std::string& name)
    {
        return std::make_shared<HTFlagAlertItem>(name, journal, HTFlagAlertItem::Flags{});
    }
    bool pends(const std::shared_ptr<HTAlertItem>& item) const
    {
        const auto& pending = HTAlertItemsController::sharedInstance()->pendingAlertItems();
        return std::find(pending.begin(), pending.end(), item) != pending.end();
    }
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

// Options the shell cannot act on answer false and leave no test name behind; a launch wins over
// a resume (which would activate at once), and a resume brings the application up straight away.
TEST_F(HTPerformanceTestRunnerShellTest, TheTableChoosesByNameAndOptions)
{
    struct Case {
        const char* name;
        FNValue options;
        bool answer;
        bool runningAtOnce;
        bool runningAfterASecond;
    } cases[] = {
        {"QuitNotes", FNValue::dictionary({{"quit", "YES"}, {"displayIdentifier", kNotes}}), false, false, false},
        {"NoSuchTest", FNValue::dictionary(), false, false, false},
        {"LaunchNotes", FNValue::dictionary({{"launch", "YES"}, {"resume", "YES"}, {"displayIdentifier", kNotes}, {"testName", "LaunchNotes"}}),
         true, false, true},
        {"ResumeNotes", FNValue::dictionary({{"resume", "YES"}, {"displayIdentifier", kNotes}, {"launchArguments", "-fresh"}}), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hearth()->runTest(c.name, c.options), c.answer);
        EXPECT_EQ(currentTest(), c.answer ? std::optional<std::string>(c.name) : std::nullopt);
        // A resume activates at once, and its transition takes the flag.
        EXPECT_EQ(hearth()->performanceTestState().forTesting, !c.runningAtOnce);
        runUntilIdle();
        EXPECT_EQ(app(kNotes)->isRunning(), c.runningAtOnce);
        advance(1.0);
        runTransitions();
        EXPECT_EQ(app(kNotes)->isRunning(), c.runningAfterASecond);
        if (c.runningAfterASecond) {
            EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
        }
        HTWorkspaceTerminateApplicationByUser(app(kNotes), true, "test over");
        runTransitions();
        ASSERT_FALSE(app(kNotes)->isRunning());
    }
    EXPECT_TRUE(log_.contains("No performance test named NoSuchTest"));
}

// The assistant's bring-up goes to the assistant, whatever follows "VesperBringup" in the name:
// it answers yes and reports the start itself, activating at once for an "Immediate" test and
// 0.6 s later otherwise.
TEST_F(HTPerformanceTestRunnerShellTest, VesperBringupGoesToTheAssistant)
{
    ASSERT_TRUE(HTAssistantController::supportedAndEnabled());
    struct Case {
        const char* name;
        double activationDelay;
    } cases[] = {{"VesperBringupImmediate", 0}, {"VesperBringupFromHome", 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = hearth()->testReports().size();
        EXPECT_TRUE(hearth()->runTest(c.name, FNValue::dictionary()));
        EXPECT_EQ(hearth()->testReports().size(), before) << "reported on the next turn";
        runUntilIdle();
        ASSERT_EQ(hearth()->testReports().size(), before + 1);
        EXPECT_EQ(hearth()->testReports().back().kind, "startedIP");
        EXPECT_EQ(hearth()->testReports().back().test, c.name);
        if (c.activationDelay > 0) {
            advance(c.activationDelay - 0.1);
            EXPECT_FALSE(HTAssistantController::isAssistantVisible());
            advance(0.1);
        }
        runTransitions();
        EXPECT_TRUE(HTAssistantController::isAssistantVisible());
        HTClickHomeButton();
        advance(1.0);
        runTransitions();
        ASSERT_FALSE(HTAssistantController::isAssistantVisible());
    }
}

// A test's start holds back every alert that comes ("DisplayAlert" excepted); any end, finished or
// failed, lets them show and forgets the test.
TEST_F(HTPerformanceTestRunnerShellTest, AlertsPendFromATestsStartUntilAnyEnd)
{
    const struct {
        const char* name;
        std::function<void(Hearth&, const std::string&)> end;
    } ends[] = {
        {"finished", [](Hearth& shell, const std::string& test) { shell.finishedTest(test); }},
        {"failed", [](Hearth& shell, const std::string& test) { shell.failedTestWithFailure(test, "gave up"); }},
        {"failed with no name", [](Hearth& shell, const std::string&) { shell.failedTestWithResults(std::nullopt, FNValue()); }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        const std::string test = "ResumeNothingInstalled";
        // A resume of nothing installed starts nothing, but the test is the shell's.
        ASSERT_TRUE(hearth()->runTest(test, FNValue::dictionary({{"resume", "YES"}, {"displayIdentifier", "com.example.none"}})));
        EXPECT_EQ(currentTest(), test);
        hearth()->startedTest(test);
        EXPECT_TRUE(hearth()->isRunningTest(test));
        auto item = alert(std::string("held while ") + end.name);
        HTAlertItem::activateAlertItem(item);
        runTransitions();
        EXPECT_TRUE(pends(item));
        EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
        end.end(*hearth(), test);
        runTransitions();
        EXPECT_FALSE(hearth()->isRunningTest());
        EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), item);
        EXPECT_EQ(currentTest(), std::nullopt);
        item->dismiss();
        runTransitions();
    }
    hearth()->startedTest("DisplayAlert");
    auto shown = alert("shown during DisplayAlert");
    HTAlertItem::activateAlertItem(shown);
    runTransitions();
    EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), shown);
    hearth()->finishedTest("DisplayAlert");
    const std::vector<PWTestReport> expected = {
        {"started", "ResumeNothingInstalled", "", FNValue()},
        {"finished", "ResumeNothingInstalled", "", FNValue()},
        {"started", "ResumeNothingInstalled", "", FNValue()},
        {"failed", "ResumeNothingInstalled", "", FNValue::dictionary({{"failure", "gave up"}})},
        {"started", "ResumeNothingInstalled", "", FNValue()},
        {"failed", "ResumeNothingInstalled", "", FNValue()},
        {"started", "DisplayAlert", "", FNValue()},
        {"finished", "DisplayAlert", "", FNValue()},
    };
    EXPECT_EQ(hearth()->testReports(), expected);
}

// Whether the scene's client was handed a transition made for a performance test.
bool handedATestTransition(const std::shared_ptr<HTApplication>& application)
{
    auto scene = application ? application->mainScene() : nullptr;
    auto context = scene ? std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(scene->transitionContext()) : nullptr;
    return context && context->isForTesting();
}

// The launch test first shows the icon (the puzzle game in the Games folder on the second page),
// a second later launches it suspended, as "--suspended" among its arguments asks: the process
// starts with the other arguments, and only the test's own transition is marked as made for it.
TEST_F(HTPerformanceTestRunnerShellTest, ALaunchTestShowsTheIconThenLaunchesWithItsArguments)
{
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(hearth()->runTest("LaunchPuzzler", FNValue::dictionary({{"launch", "YES"},
                                                                         {"displayIdentifier", kPuzzler},
                                                                         {"testName", "LaunchPuzzler"},
                                                                         {"launchArguments", " a : b "},
                                                                         {"arguments", "--suspended"}})));
    runTransitions();
    EXPECT_TRUE(icons->hasOpenFolder());
    EXPECT_FALSE(app(kPuzzler)->isRunning());
    EXPECT_TRUE(hearth()->performanceTestState().launchPrepared);
    advance(1.0);
    runTransitions();
    EXPECT_TRUE(app(kPuzzler)->isRunning());
    EXPECT_NE(HTWorkspaceCurrentApplication(), app(kPuzzler)) << "launched suspended";
    EXPECT_EQ(hearth()->performanceTestState().launchRetryCounter, 1);
    const auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kPuzzler);
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes.front()->arguments(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(handedATestTransition(app(kPuzzler)));

    // The next application's transition is an ordinary one.
    launch(kNotes);
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_FALSE(handedATestTransition(app(kNotes)));
}

// Once the launch zoom is over, the test puts the home screen back: the folder shut, page 0.
TEST_F(HTPerformanceTestRunnerShellTest, ALaunchTestPutsTheHomeScreenBackAfterTheZoom)
{
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(hearth()->runTest("LaunchPuzzler", FNValue::dictionary({{"launch", "YES"}, {"displayIdentifier", kPuzzler}, {"testName", "LaunchPuzzler"}})));
    runTransitions();
    ASSERT_TRUE(icons->hasOpenFolder());
    EXPECT_TRUE(hearth()->performanceTestState().launchInProgress);
    advance(1.0);
    runTransitions();
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_FALSE(hearth()->performanceTestState().launchInProgress);
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_EQ(icons->currentIconListIndex(), 0);
}

// Alerts that come while the launched application runs wait; when it exits they are named in the
// log and shown, and the test is over.
TEST_F(HTPerformanceTestRunnerShellTest, AlertsDuringALaunchTestAreLoggedWhenTheApplicationExits)
{
    ASSERT_TRUE(hearth()->runTest("LaunchNotes", FNValue::dictionary({{"launch", "YES"}, {"displayIdentifier", kNotes}, {"testName", "LaunchNotes"}})));
    advance(1.0);
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    auto first = alert("First"), second = alert("Second");
    HTAlertItem::activateAlertItem(first);
    HTAlertItem::activateAlertItem(second);
    runTransitions();
    EXPECT_TRUE(pends(first));
    EXPECT_TRUE(pends(second));
    HTWorkspaceTerminateApplicationByUser(app(kNotes), true, "test over");
    runTransitions();
    EXPECT_TRUE(log_.contains("2 Alert(s) appeared during PPT run\nAlert 0: <"));
    EXPECT_TRUE(log_.contains("<First>"));
    EXPECT_TRUE(log_.contains("<Second>"));
    EXPECT_EQ(currentTest(), std::nullopt);
    EXPECT_TRUE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
}

} // namespace

namespace {

// The demo tablet, its passcode four presses of the key the unlock test presses.
class HTUnlockPerformanceTestShellTest : public HTShellTestCase {
protected:
    HTUnlockPerformanceTestShellTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1111"));
        boot();
        runUntilIdle();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
};

// Locked at once, awake on the lock screen at 2 s, at 5 s swiped to the passcode and the passcode
// typed; the test ends when the lock screen's unlock transaction does, the sub-tests in order.
TEST_F(HTUnlockPerformanceTestShellTest, UnlockToHomeScreenWithPasscodeReportsItsStepsInOrder)
{
    const std::string test = "UnlockToHomeScreenWithPasscode";
    ASSERT_TRUE(hearth()->runTest(test, FNValue::dictionary()));
    runUntilIdle();
    auto backlight = HTBacklightController::sharedInstance();
    EXPECT_FALSE(backlight->screenIsOn()) << "locked at 0";
    advance(1.9);
    EXPECT_FALSE(backlight->screenIsOn());
    advance(0.2);
    EXPECT_TRUE(backlight->screenIsOn()) << "awake at 2 s";
    EXPECT_TRUE(hearth()->testReports().empty());
    advance(2.8);
    EXPECT_TRUE(hearth()->testReports().empty()) << "nothing measured before 5 s";
    waitFor([this] {
        const auto& reports = hearth()->testReports();
        return !reports.empty() && reports.back().kind == "finished";
    });
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    std::vector<std::string> reports;
    for (const PWTestReport& report : hearth()->testReports())
        reports.push_back(report.kind + " " + report.test + (report.subTest.empty() ? "" : " " + report.subTest));
    const std::vector<std::string> expected = {
        "started " + test,
        "startedSubTest " + test + " swipeToPasscode",
        "finishedSubTest " + test + " swipeToPasscode",
        "startedSubTest " + test + " enterPasscode",
        "finishedSubTest " + test + " enterPasscode",
        "startedSubTest " + test + " unscatterAnimation",
        "finishedSubTest " + test + " unscatterAnimation",
        "finished " + test,
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt);
}

// The demo tablet set up with a passcode of four sevens, which the test's options name.
class HTUnlockPerformanceTestOtherKeyShellTest : public HTShellTestCase {
protected:
    HTUnlockPerformanceTestOtherKeyShellTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("7777"));
        boot();
        runUntilIdle();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
};

// The key the passcode test presses is its set-up's: named in the options, the device unlocks.
TEST_F(HTUnlockPerformanceTestOtherKeyShellTest, ThePasscodeKeyIsTheSetUpsChoice)
{
    ASSERT_TRUE(hearth()->runTest("UnlockToHomeScreenWithPasscode", FNValue::dictionary({{"PasscodeKey", 7}})));
    waitFor([this] {
        const auto& reports = hearth()->testReports();
        return !reports.empty() && reports.back().kind == "finished";
    });
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// The camera test needs the lock screen's camera grabber: with the camera disabled by the carrier
// it answers no and leaves the device as it was. Otherwise it locks, wakes and, at 5 s, reports
// the start and brings the camera up from the lock screen; a camera still running from before is
// killed first, the main thread held 3 s after.
TEST_F(HTUnlockPerformanceTestShellTest, UnlockToLaunchCameraNeedsTheGrabberAndAColdCamera)
{
    const std::string test = "UnlockToLaunchCamera";
    const std::string camera = "com.varnel.camera";
    auto cameraApp = [&camera] { return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(camera); };
    const auto disableCamera = [this](FNValue disabled) {
        writePlist("/home/Library/Preferences/com.varnel.carrier.plist", FNValue::dictionary({{"DisabledApplications", disabled}}));
        FNNotificationCenter::defaultCenter()->postNotificationName("HTCarrierBundleChangedNotification");
        runUntilIdle();
    };
    disableCamera(FNValue::array({camera}));
    EXPECT_FALSE(hearth()->runTest(test, FNValue::dictionary()));
    EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt);
    auto backlight = HTBacklightController::sharedInstance();
    advance(6);
    EXPECT_FALSE(log_.contains("_lockButtonUp:fromSource:")) << "nothing was pressed";
    EXPECT_TRUE(hearth()->testReports().empty());
    EXPECT_TRUE(log_.contains("Can't show lock screen camera grabber!"));
    disableCamera(FNValue::array({}));

    for (const bool runningBefore : {false, true}) {
        SCOPED_TRACE(runningBefore ? "the camera left running" : "a cold camera");
        ASSERT_EQ(cameraApp()->isRunning(), runningBefore);
        const int pidBefore = runningBefore ? cameraApp()->pid() : 0;
        const std::size_t reportsBefore = hearth()->testReports().size();
        log_.clear();
        ASSERT_TRUE(hearth()->runTest(test, FNValue::dictionary()));
        runUntilIdle();
        EXPECT_TRUE(log_.contains("_lockButtonUp:fromSource:")) << "the lock button at 0";
        advance(4.9);
        EXPECT_TRUE(backlight->screenIsOn()) << "awake at 2 s";
        EXPECT_EQ(hearth()->testReports().size(), reportsBefore);
        const double before = FNClock::current().uptime();
        advance(0.2);
        EXPECT_EQ(log_.contains("Killing com.varnel.camera so that the launch test may begin"), runningBefore);
        EXPECT_GE(FNClock::current().uptime() - before, runningBefore ? 3.0 : 0.2) << "the main thread is held only after a kill";
        EXPECT_LT(FNClock::current().uptime() - before, runningBefore ? 3.3 : 0.3);
        ASSERT_EQ(hearth()->testReports().size(), reportsBefore + 1);
        EXPECT_EQ(hearth()->testReports().back().kind, "startedIP");
        EXPECT_EQ(hearth()->testReports().back().test, test);
        EXPECT_FALSE(hearth()->performanceTestState().forTesting);
        waitFor([&] { return cameraApp()->isRunning() && cameraApp()->pid() != pidBefore; });
        runTransitions();
    }
}

} // namespace
