/*
 * Tests how a daemon obtains a scene through its workspace, and what limits apply. request() sends
 * the ask to the process's workspace; if it is let through, Host creates the scene in the
 * fixture's scene manager on a later turn and hands it back through the completion. The tests set
 * entitlements before starting the process that is to hold them, then check who is served, which
 * level the scene ends up with and how long the entitlements stay registered.
 */
#include "SHStagehandTestSupport.h"

#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHWorkspace.h"
#include "stagehand/SHWorkspaceDelegate.h"

using Lines = std::vector<std::string>;

namespace {

// Serves creation requests the plainest way: a scene of the requester at the level it prefers.
class Host : public SHWorkspaceDelegate {
public:
    // Shares the fixture's scene manager, so the scenes made here are the ones the tests go on to
    // update.
    explicit Host(std::shared_ptr<SHSceneManager> scenes) : scenes_(std::move(scenes)) {}

    // Passes the preferred level on unchanged, so any limit seen on a daemon's scene was not
    // applied by this host.
    void workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<SHWorkspace>& workspace, std::optional<std::string> identifier,
        std::shared_ptr<SHSceneClientSettings> clientSettings, std::function<void(std::shared_ptr<SHScene>)> completion) override
    {
        // Recorded at once, before the scene is made, so the list shows exactly which requests got
        // as far as the delegate.
        requests.push_back(identifier.value_or("(none)"));
        // The block outlives this call, so the arguments are captured by value, including the
        // workspace that came by reference. The host itself is captured as a bare pointer and has
        // to live until the block has run; the fixture's host_ sees to that.
        FNQueue::main()->async([=, this] {
            auto settings = std::make_shared<SHSceneSettings>();
            settings->setLevel(clientSettings->preferredLevel());
            // The workspace is passed as the client provider, which is how the scene gets its
            // client process. Requests without an identifier would all be named "generated".
            completion(scenes_->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                identifier.value_or("generated"), nullptr, settings, clientSettings, workspace, nullptr));
        });
    }

    Lines requests;

private:
    std::shared_ptr<SHSceneManager> scenes_;
};

class SHWorkspaceTest : public SHStagehandTest {
protected:
    // Makes the asynchronous request look synchronous. The delegate is set on each call because
    // every process has its own workspace, and null comes back when the request is refused.
    std::shared_ptr<SHScene> request(const std::shared_ptr<SHApplicationProcess>& process, double preferredLevel)
    {
        auto clientSettings = std::make_shared<SHSceneClientSettings>();
        clientSettings->setPreferredLevel(preferredLevel);
        process->workspace()->setDelegate(host_);
        std::shared_ptr<SHScene> answer;
        process->workspace()->requestSceneCreation(process->bundleIdentifier(), clientSettings,
                                                   [&](std::shared_ptr<SHScene> scene) { answer = scene; });
        // Must run before returning: the completion writes to the local answer by reference, and
        // Host answers only on a later turn.
        runUntilIdle();
        return answer;
    }

    // scenes_ belongs to the base class, so it is already built when this initialiser uses it.
    std::shared_ptr<Host> host_ = std::make_shared<Host>(scenes_);
};

} // namespace

// Only a daemon holding the scene-request entitlement reaches the host; applications, with or
// without the entitlement, and daemons without it are answered with no scene.
TEST_F(SHWorkspaceTest, OnlyEntitledDaemonsMayAskForScenes)
{
    const FNValue entitled = FNValue::dictionary({{SHWorkspace::kRequestSceneEntitlement, true}});
    // The key is present but holds text: only a true boolean counts as the entitlement.
    const FNValue unentitled = FNValue::dictionary({{SHWorkspace::kRequestSceneEntitlement, "yes"}});
    processes_->setEntitlementsForBundleIdentifier("com.example.daemon", entitled);
    processes_->setEntitlementsForBundleIdentifier("com.example.app", entitled);
    processes_->setEntitlementsForBundleIdentifier("com.example.pretender", unentitled);
    struct Case {
        std::shared_ptr<SHApplicationProcess> process;
        bool served;
    };
    // Has the same entitlement as the daemon, so its refusal can only come from being an
    // application. The loop runs first so that the launch is finished before it asks.
    auto app = launch("com.example.app");
    runUntilIdle();
    for (const Case& test : {Case{processes_->startDaemonProcessForBundleIdentifier("com.example.daemon"), true},
                             Case{processes_->startDaemonProcessForBundleIdentifier("com.example.pretender"), false},
                             Case{processes_->startDaemonProcessForBundleIdentifier("com.example.nobody"), false},
                             Case{app, false}}) {
        SCOPED_TRACE(test.process->bundleIdentifier());
        auto scene = request(test.process, 0);
        EXPECT_EQ(scene != nullptr, test.served);
        if (scene) {
            EXPECT_EQ(scene->clientProcess(), test.process);
        }
    }
    // request() installs the host on every workspace, so a single entry here shows that the
    // refused requests were stopped before reaching the delegate.
    EXPECT_EQ(host_->requests, (Lines{"com.example.daemon"}));
    // A running daemon is not listed among the application processes.
    EXPECT_TRUE(processes_->applicationProcessesForBundleIdentifier("com.example.daemon").empty());
}

// A daemon's scene never gets a level outside 0 ... SHSSceneLevelMaximum, below the lock screen,
// whether at creation or by a later update; an application's scene keeps what its host gave it.
TEST_F(SHWorkspaceTest, DaemonScenesStayBelowTheLockScreen)
{
    processes_->setEntitlementsForBundleIdentifier("com.example.daemon",
                                                   FNValue::dictionary({{SHWorkspace::kRequestSceneEntitlement, true}}));
    auto daemon = processes_->startDaemonProcessForBundleIdentifier("com.example.daemon");
    // Pairs of the level asked for and the level given: -5 rises to 0, 11 and the maximum itself
    // pass unchanged, and the lock screen's level and 1e9 both come down to SHSSceneLevelMaximum.
    const std::vector<std::pair<double, double>> levels = {
        {-5, 0}, {11, 11}, {SHSSceneLevelMaximum, SHSSceneLevelMaximum}, {PWHearthLockScreenWindowLevel, SHSSceneLevelMaximum},
        {1e9, SHSSceneLevelMaximum}};
    for (const auto& [asked, given] : levels) {
        SCOPED_TRACE(asked);
        auto scene = request(daemon, asked);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->settings()->level(), given);
        // Only the scene's settings are limited; the client's stated preference keeps the number
        // it asked for.
        EXPECT_EQ(scene->clientSettings()->preferredLevel(), asked);
        // Changes a copy, because setting the level on the live settings would bypass the update
        // that is being tested.
        auto raised = scene->settings()->copy();
        raised->setLevel(asked);
        scenes_->updateSceneWithSettingsTransitionContextCompletion(scene, raised, nullptr, {});
        // The loop is not run in between, so the limit has to hold as soon as the update call
        // returns.
        EXPECT_EQ(scene->settings()->level(), given);
    }
    auto app = launch("com.example.app");
    auto appSettings = settings(false);
    // One above the lock screen, a level that a daemon's scene would have had cut to the maximum.
    appSettings->setLevel(PWHearthLockScreenWindowLevel + 1);
    // Created directly in the manager, since an application's own request for a scene is refused.
    auto appScene = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("app", nullptr, app, appSettings);
    EXPECT_EQ(appScene->settings()->level(), PWHearthLockScreenWindowLevel + 1);
}

// A process's entitlements are in the registry under its token while it runs, and only then.
TEST_F(SHWorkspaceTest, EntitlementsFollowTheProcess)
{
    processes_->setEntitlementsForBundleIdentifier("com.example.daemon", FNValue::dictionary({{"some", true}}));
    auto daemon = processes_->startDaemonProcessForBundleIdentifier("com.example.daemon");
    EXPECT_TRUE(GWAuditTokenTaskHasEntitlement(daemon->auditToken(), "some"));
    processes_->simulateCrashOfProcess(daemon);
    // The entitlements are checked only after the loop has handled the crash. The test still holds
    // the process object, so its token can be read after the exit.
    runUntilIdle();
    EXPECT_FALSE(GWAuditTokenTaskHasEntitlement(daemon->auditToken(), "some"));
    // Null means that the whole record for the token is gone, not just that "some" is no longer
    // granted.
    EXPECT_TRUE(GWEntitlementsRegistry::sharedInstance()->entitlementsForAuditToken(daemon->auditToken()).isNull());
}
