#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTBackgroundFetchTask.h"
#include "applications/HTBackgroundMultitaskingManager.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "foundation/FNBoundedRecord.h"
#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "applications/HTApplication.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "foundation/FNPropertyListSerialization.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSProcessAssertion.h"
#include "keelson/KLSServerSimulation.h"
#include "launchstats/LaunchStatsClient.h"
#include "power/PMSPowerManagement.h"
#include "keelson/KLSOpenApplicationOptions.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "stagehand/SHScene.h"
#include "support/HTRequestingProcess.h"
#include "support/HTTestImages.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"
#include "toolkit/PWRemoteApplication.h"
#include "toolkit/PWScreen.h"
#include "usernotifications/UEUserNotificationServer.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace {

constexpr const char* kHTPushReader = "com.example.newsreader";

// The demo phone at rest on the home screen, its news reader declaring that pushes may wake it.
class HTBackgroundPushShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Headlines.app/Info.plist";
        FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        info.set("PWBackgroundModes", FNValue::array({"remote-notification", "fetch"}));
        writePlist(path, info);
        LaunchStatsSimulation::reset();
        HTUnlockedShellTestCase::SetUp();
    }
    void TearDown() override { LaunchStatsSimulation::reset(); }

    static bool pushAssertionHeld()
    {
        std::map<int, FNValue::Array> byProcess;
        PMSCopyAssertionsByProcess(&byProcess);
        for (const auto& [pid, assertions] : byProcess)
            for (const FNValue& assertion : assertions)
                if (assertion["AssertName"].stringValue().starts_with("com.varnel.hearth.bgContentFetching.com.example.newsreader-"))
                    return true;
        return false;
    }

    // The event-routing server reports the reader's state, as it does when the process changes.
    void reportState(std::uint32_t state)
    {
        KLSServerSimulation::sharedInstance()->applicationStates()->postApplicationStateChange(kHTPushReader, state);
        runUntilIdle();
    }

    // The last fetch request of the kind the reader's scene was handed, as the application sees it.
    template <typename Action> static std::shared_ptr<Action> received()
    {
        auto scene = app(kHTPushReader)->mainScene();
        std::shared_ptr<Action> last;
        for (const auto& action : scene ? scene->receivedActions() : std::vector<std::shared_ptr<PWAction>>())
            if (auto candidate = std::dynamic_pointer_cast<Action>(action))
                last = candidate;
        return last;
    }
};

} // namespace

// A content push for the suspended reader launches it in the background behind the home screen,
// keeps the device awake and the process running until the reader answers; then both end and the
// push service hears it was delivered.
TEST_F(HTBackgroundPushShellTest, PushWakesASuspendedApplication)
{
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kHTPushReader));
    runUntilIdle();
    ASSERT_TRUE(app(kHTPushReader)->isRunning());

    std::optional<UEUserNotificationServer::PushResult> delivered;
    auto server = UEUserNotificationServer::sharedInstanceIfExists();
    ASSERT_TRUE(server);
    server->deliverContentAvailablePush(kHTPushReader, FNValue::dictionary({{"aps", FNValue::dictionary({{"content-available", 1}})}}),
                                        10, [&delivered](UEUserNotificationServer::PushResult result) { delivered = result; });
    runUntilIdle();

    EXPECT_TRUE(log_.contains("LaunchStatsClient says to launch com.example.newsreader for a push notification"));
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(app(kHTPushReader)));
    EXPECT_TRUE(pushAssertionHeld());
    auto tasks = HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->trigger(), HTBackgroundFetchTriggerPushNotification);
    EXPECT_TRUE(FNHoldRegistry::isHeld("process assertion", FNFormat("Background Content Fetching (%d)", tasks[0]->sequenceNumber())));
    EXPECT_FALSE(delivered);
    HTRenderScreenToTestImage("background-push-home-stays", PWScreen::mainScreen()->scale());

    auto push = received<PWHandleRemoteNotificationAction>();
    ASSERT_TRUE(push);
    push->sendResponse(std::make_shared<PWFetchContentInBackgroundActionResponse>(0));
    runUntilIdle();

    EXPECT_TRUE(KLSProcessAssertion::heldAssertions(kHTPushReader).empty());
    EXPECT_FALSE(pushAssertionHeld());
    EXPECT_TRUE(HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader).empty());
    ASSERT_TRUE(delivered);
    EXPECT_EQ(*delivered, UEUserNotificationServer::PushResult::Delivered);
    const auto record = LaunchStatsSimulation::record();
    EXPECT_NE(std::find(record.begin(), record.end(),
                        FNFormat("ended com.example.newsreader result 0 trigger 2 sequence %d", tasks[0]->sequenceNumber())),
              record.end());
}

// At the wake date the reader asked for, its suspended process is told and kept running for its
// periodic wake; the timer is spent.
TEST_F(HTBackgroundPushShellTest, TheWakeTimerTellsTheSuspendedProcess)
{
    FNRecordRequest recording;
    auto reader = app(kHTPushReader);
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(reader);
    runUntilIdle();
    ASSERT_TRUE(reader->isRunning());
    const std::int32_t pid = reader->pid();
    reader->setApplicationNextWakeDate(FNDate::now().dateByAddingTimeInterval(60));
    advance(59);
    runUntilIdle();
    const auto heard = [pid] {
        const auto lines = PWRemoteApplication::receivedMessagesForProcessIdentifier(pid);
        return std::count(lines.begin(), lines.end(), "wakeTimerFired");
    };
    EXPECT_EQ(heard(), 0);
    advance(2);
    runUntilIdle();
    EXPECT_EQ(heard(), 1);
    EXPECT_FALSE(reader->hasApplicationWakeTimer());
    ASSERT_TRUE(reader->periodicWakeProcessAssertion());
    EXPECT_EQ(reader->periodicWakeProcessAssertion()->name(), "Periodic Wake Timer Fired");
}

// The manager watches the work store it owns without being held by it: a restarted shell frees
// the old manager, with the deferred push it kept.
TEST_F(HTBackgroundPushShellTest, TheManagerGoesWithItsShell)
{
    LaunchStatsSimulation::setPushDecision(3);
    HTBackgroundMultitaskingManager::sharedInstance()->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
        kHTPushReader, FNValue::dictionary(), 10, [] {});
    runUntilIdle();
    std::weak_ptr<HTBackgroundMultitaskingManager> oldManager = HTBackgroundMultitaskingManager::sharedInstance();
    ASSERT_EQ(oldManager.lock()->pendingWorkStore()->keysWithWork(), std::vector<std::string>{kHTPushReader});
    reboot();
    EXPECT_TRUE(oldManager.expired());
}

// Decision 3 files the push as pending work; the reader launching on its own from the terminated
// state purges it, so it never runs.
TEST_F(HTBackgroundPushShellTest, DeferredPushIsPurgedByANormalLaunch)
{
    LaunchStatsSimulation::setPushDecision(3);
    bool answered = false;
    HTBackgroundMultitaskingManager::sharedInstance()->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
        kHTPushReader, FNValue::dictionary(), 10, [&answered] { answered = true; });
    runUntilIdle();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(app(kHTPushReader)->isRunning());
    auto store = HTBackgroundMultitaskingManager::sharedInstance()->pendingWorkStore();
    EXPECT_EQ(store->keysWithWork(), std::vector<std::string>{kHTPushReader});
    EXPECT_EQ(LaunchStatsSimulation::pendingWorkQueue(), std::vector<std::string>{kHTPushReader});

    launch(kHTPushReader);
    reportState(HTApplicationStateForegroundRunning);
    EXPECT_TRUE(store->keysWithWork().empty());
    LaunchStatsSimulation::performPendingWork(kHTPushReader);
    runUntilIdle();
    EXPECT_TRUE(HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader).empty());
}

// A recommendation launches the reader to fetch; its answer 2 ends the task as an error (4), told
// to the service as result 2 for trigger type 1. An answer without a valid sequence ends nothing.
TEST_F(HTBackgroundPushShellTest, AnswersEndTheirTask)
{
    auto manager = HTBackgroundMultitaskingManager::sharedInstance();
    EXPECT_EQ(LaunchStatsSimulation::recommend({kHTPushReader}), std::vector<std::string>{kHTPushReader});
    runUntilIdle();
    auto tasks = manager->backgroundTasksForApplication(kHTPushReader);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->trigger(), HTBackgroundFetchTriggerOpportunistic);

    manager->_appFinishedBackgroundUpdatingSequenceNumberResult(kHTPushReader, 0, 0);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("com.example.newsreader finished updating but didn't provide a valid sequence number: 0"));
    EXPECT_FALSE(tasks[0]->finished());

    auto fetch = received<PWFetchContentInBackgroundAction>();
    ASSERT_TRUE(fetch);
    fetch->sendResponse(std::make_shared<PWFetchContentInBackgroundActionResponse>(2));
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Firing completion with result: Error"));
    const auto record = LaunchStatsSimulation::record();
    EXPECT_NE(std::find(record.begin(), record.end(),
                        FNFormat("ended com.example.newsreader result 2 trigger 1 sequence %d", tasks[0]->sequenceNumber())),
              record.end());
}

// Coming to the foreground ends the running fetch with result 5, and the push completion runs
// once, though the watchdog would fire later.
TEST_F(HTBackgroundPushShellTest, ForegroundEndsTheFetch)
{
    int completions = 0;
    HTBackgroundMultitaskingManager::sharedInstance()->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
        kHTPushReader, FNValue::dictionary(), 5, [&completions] { ++completions; });
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Launching com.example.newsreader for a low priority push"));
    auto tasks = HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->trigger(), HTBackgroundFetchTriggerLowPriorityPushNotification);

    launch(kHTPushReader);
    reportState(HTApplicationStateForegroundRunning);
    EXPECT_TRUE(log_.contains("Firing completion with result: AppBecameForeground"));
    EXPECT_EQ(completions, 1);
    advance(60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pushAssertionHeld());
}

// A priority-10 push for a reader under a debugger launches at once with trigger 6; the service
// is not asked.
TEST_F(HTBackgroundPushShellTest, DebuggedPushSkipsTheDecision)
{
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app(kHTPushReader));
    runUntilIdle();
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTPushReader);
    ASSERT_FALSE(processes.empty());
    SHProcessManager::sharedInstance()->setProcessBeingDebugged(processes.front(), true);
    runUntilIdle();
    HTBackgroundMultitaskingManager::sharedInstance()->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
        kHTPushReader, FNValue::dictionary(), 10, nullptr);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Launching com.example.newsreader for a push because it is being debugged"));
    auto tasks = HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->trigger(), HTBackgroundFetchTriggerPushNotificationDebugging);
    for (const auto& line : LaunchStatsSimulation::record())
        EXPECT_FALSE(line.starts_with("okToLaunch")) << line;
}

// Another process asks for a background fetch with its open request: the reader launches in the
// background with the fetch action, the task (trigger 12) starts once the launch is answered and
// ends with the reader's answer.
TEST_F(HTBackgroundPushShellTest, ExternalFetchRequest)
{
    auto requester = HTRequestingProcess::daemon("com.example.syncer");
    auto answer = requester.openApplication(
        kHTPushReader,
        FNValue::dictionary({{SHSOpenApplicationOptionKeyActivateForEvent,
                              FNValue::dictionary({{KLSActivateForEventOptionTypeBackgroundContentFetching, FNValue::dictionary()}})}}));
    runUntilIdle();
    ASSERT_TRUE(*answer);
    EXPECT_EQ(**answer, 0);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    auto tasks = HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->trigger(), HTBackgroundFetchTriggerExternalNotification);

    auto fetch = received<PWFetchContentInBackgroundAction>();
    ASSERT_TRUE(fetch);
    fetch->sendResponse(std::make_shared<PWFetchContentInBackgroundActionResponse>(1));
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Firing completion with result: NoNewDataAvailable"));
    EXPECT_TRUE(HTBackgroundMultitaskingManager::sharedInstance()->backgroundTasksForApplication(kHTPushReader).empty());
}

// A deferred push that the service later asks to perform launches the reader with trigger 3 and
// no completion of its own: the push's completion and power assertion were given back when it was
// deferred. Without a watchdog (a negative time-out) nothing else ends a launched push.
TEST_F(HTBackgroundPushShellTest, DeferredPushPerformedLater)
{
    LaunchStatsSimulation::setPushDecision(3);
    int completions = 0;
    auto manager = HTBackgroundMultitaskingManager::sharedInstance();
    manager->handlePushNotificationFromApplicationUserInfoPriorityCompletion(kHTPushReader, FNValue::dictionary(), 10,
                                                                            [&completions] { ++completions; });
    runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pushAssertionHeld());
    LaunchStatsSimulation::performPendingWork(kHTPushReader);
    runUntilIdle();
    auto tasks = manager->backgroundTasksForApplication(kHTPushReader);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->trigger(), HTBackgroundFetchTriggerPushNotificationRetry);
    EXPECT_TRUE(manager->pendingWorkStore()->keysWithWork().empty());

    HTDefaults::localDefaults()->applicationDefaults()->setBackgroundMultitaskingWatchdogTimeout(-1);
    LaunchStatsSimulation::setPushDecision(1);
    manager->handlePushNotificationFromApplicationUserInfoPriorityCompletion(kHTPushReader, FNValue::dictionary(), 10,
                                                                            [&completions] { ++completions; });
    runUntilIdle();
    advance(600);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(pushAssertionHeld());
    received<PWHandleRemoteNotificationAction>()->sendResponse(std::make_shared<PWFetchContentInBackgroundActionResponse>(1));
    runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(pushAssertionHeld());
    HTDefaults::localDefaults()->applicationDefaults()->setBackgroundMultitaskingWatchdogTimeout(30);
}

// Sequence numbers handed out on two threads at once are all distinct.
TEST(HTBackgroundSequenceNumberTest, DistinctAcrossThreads)
{
    std::vector<std::int32_t> first, second;
    std::thread other([&second] {
        for (int taken = 0; taken < 2000; ++taken)
            second.push_back(HTBackgroundMultitaskingManager::nextSequenceNumber());
    });
    for (int taken = 0; taken < 2000; ++taken)
        first.push_back(HTBackgroundMultitaskingManager::nextSequenceNumber());
    other.join();
    std::set<std::int32_t> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_GE(*all.begin(), 1);
}

// A peer wakes the reader in the background for one of its URL sessions, and for the action the user
// chose on a push: the reader's scene is handed the session's action, then the push with the chosen
// action and the user's response; its answer to the push is announced once it is in.
TEST_F(HTBackgroundPushShellTest, URLSessionAndNotificationActionsReachTheApplication)
{
    auto requester = HTRequestingProcess::daemon("com.example.syncer");
    auto session = requester.openApplication(
        kHTPushReader, FNValue::dictionary({{SHSOpenApplicationOptionKeyActivateSuspended, true},
                                            {SHSOpenApplicationOptionKeyPayloadOptions,
                                             FNValue::dictionary({{PWApplicationLaunchOptionsURLSessionKey, "com.example.downloads"}})}}));
    runUntilIdle();
    ASSERT_TRUE(*session);
    EXPECT_EQ(**session, 0);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    auto woken = received<PWHandleBackgroundURLSessionAction>();
    ASSERT_TRUE(woken);
    EXPECT_EQ(woken->sessionIdentifier(), "com.example.downloads");

    std::vector<std::string> finished;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTApplicationFinishedBackgroundNotificationAction", nullptr, nullptr,
        [&finished](const auto& notification) { finished.push_back(notification->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue()); });
    const FNValue push = FNValue::dictionary({{"aps", FNValue::dictionary({{"alert", "Rain at noon"}})}});
    auto chosen = requester.openApplication(
        kHTPushReader, FNValue::dictionary({{SHSOpenApplicationOptionKeyActivateSuspended, true},
                                            {SHSOpenApplicationOptionKeyRemoteNotification, push},
                                            {SHSOpenApplicationOptionKeyNotificationAction, "save"},
                                            {SHSOpenApplicationOptionKeyPayloadOptions,
                                             FNValue::dictionary({{SHSOpenApplicationOptionKeyNotificationActionResponse,
                                                                   FNValue::dictionary({{"text", "later"}})}})}}));
    runUntilIdle();
    EXPECT_EQ(**chosen, 0);
    auto handled = received<PWHandleRemoteNotificationAction>();
    ASSERT_TRUE(handled);
    EXPECT_EQ(handled->payload(), push);
    EXPECT_EQ(handled->action(), "save");
    EXPECT_EQ(handled->userResponse()["text"].stringValue(), "later");
    EXPECT_TRUE(finished.empty());
    handled->sendResponse(nullptr);
    runUntilIdle();
    EXPECT_EQ(finished, std::vector<std::string>{kHTPushReader});
}

namespace {

// The reader as a periodical: it declares its content mode, so pushes bring it new content.
class HTPeriodicalPushShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Headlines.app/Info.plist";
        FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        info.set("PWBackgroundModes", FNValue::array({"gazette-content"}));
        writePlist(path, info);
        HTUnlockedShellTestCase::SetUp();
    }
    std::optional<UEUserNotificationServer::PushResult> push(const std::string& issue)
    {
        std::optional<UEUserNotificationServer::PushResult> delivered;
        UEUserNotificationServer::sharedInstanceIfExists()->deliverContentAvailablePush(
            kHTPushReader, FNValue::dictionary({{"issue", issue}}), 10,
            [&delivered](UEUserNotificationServer::PushResult result) { delivered = result; });
        runUntilIdle();
        return delivered;
    }
    static std::vector<std::string> issuesReceived()
    {
        std::vector<std::string> issues;
        auto scene = app(kHTPushReader)->mainScene();
        for (const auto& action : scene ? scene->receivedActions() : std::vector<std::shared_ptr<PWAction>>())
            if (auto content = std::dynamic_pointer_cast<PWHandleRemoteNotificationAction>(action))
                issues.push_back(content->payload()["issue"].stringValue());
        return issues;
    }
};

} // namespace

// A push with new content launches the periodical in the background behind the home screen, handing
// it the payload. The server lets one such push through a day: early in the day (the virtual clock
// starts at midnight) yesterday's unused one goes first, then today's, and the next is throttled.
TEST_F(HTPeriodicalPushShellTest, NewContentWakesThePeriodicalOnceADay)
{
    ASSERT_TRUE(app(kHTPushReader)->isGazetteApplication());
    ASSERT_FALSE(app(kHTPushReader)->isRunning());
    EXPECT_EQ(push("Morning"), UEUserNotificationServer::PushResult::Delivered);
    runUntilIdle();
    EXPECT_TRUE(app(kHTPushReader)->isRunning());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(app(kHTPushReader)));
    EXPECT_EQ(issuesReceived(), std::vector<std::string>{"Morning"});

    EXPECT_EQ(push("Noon"), UEUserNotificationServer::PushResult::Delivered);
    EXPECT_EQ(push("Evening"), UEUserNotificationServer::PushResult::Throttled);
    runUntilIdle();
    EXPECT_EQ(issuesReceived(), (std::vector<std::string>{"Morning", "Noon"}));
}
