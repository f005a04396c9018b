#include "support/HTShellTestCase.h"
#include "workspace/HTExternalDisplayController.h"
#include "workspace/HTMainWorkspace.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNDate.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspace.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWWindow.h"
#include "core/HTCommon.h"
#include "support/HTDemoDevice.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneBackgroundedStatusAssertion.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Writes down every foreground change a scene manager reports.
class RecordingDelegate : public HTSceneManagerDelegate {
public:
    void sceneManagerSceneWillTransitionToState(const std::shared_ptr<HTSceneManager>&, const std::shared_ptr<SHScene>& scene,
                                                int state) override
    {
        transitions.push_back(FNFormat("%@ %d", scene->identifier(), state));
    }
    std::vector<std::string> transitions;
};

// Boots the demo phone, so the coordinator exists as the launch made it, with one running application.
class HTSceneManagerCoordinatorTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        // The coordinator on its own: the external display controller would tear a gone
        // display's scenes down itself.
        if (auto controller = HTExternalDisplayController::sharedInstanceIfExists()) {
            SHDisplayManager::sharedInstance()->removeObserver(controller);
            HTMainWorkspace::sharedInstance()->removeSlave(controller);
        }
        coordinator = HTSceneManagerCoordinator::sharedInstance();
        puzzler = SHProcessManager::sharedInstance()->launchApplicationProcessForBundleIdentifier(kPuzzler, FNValue(), {});
        runUntilIdle();
    }
    std::shared_ptr<SHSDisplay> connectExternalDisplay()
    {
        auto display = SHDisplayManager::sharedInstance()->connectDisplayWithType(SHSDisplayTypeExternal, {{0, 0}, {1920, 1080}});
        runUntilIdle();
        return display;
    }
    static std::shared_ptr<SHSceneSettings> settings(bool backgrounded)
    {
        auto made = std::make_shared<SHSceneSettings>();
        made->setBackgrounded(backgrounded);
        return made;
    }
    std::shared_ptr<SHScene> createScene(const std::string& identifier, const std::shared_ptr<SHSDisplay>& display,
                                         bool backgrounded = true)
    {
        return scenes->createSceneWithIdentifierDisplayClientProcessSettings(identifier, display, puzzler, settings(backgrounded));
    }

    std::shared_ptr<SHSceneManager> scenes = SHSceneManager::sharedInstance();
    std::shared_ptr<HTSceneManagerCoordinator> coordinator;
    std::shared_ptr<SHApplicationProcess> puzzler;
};

} // namespace

// The main display gets the main-display manager (the one the split screen reaches), knowing the
// scenes made before it, and a display connecting later a base manager; the coordinator is the
// delegate of each.
TEST_F(HTSceneManagerCoordinatorTest, EveryConnectedDisplayGetsItsManager)
{
    auto main = coordinator->sceneManagerForDisplay(SHDisplayManager::mainDisplay());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isKindOf<HTMainDisplaySceneManager>());
    EXPECT_EQ(main, HTSceneManagerCoordinator::mainDisplaySceneManager());
    EXPECT_EQ(main, HTMainDisplaySceneManager::sharedInstance());
    EXPECT_EQ(main->delegate(), coordinator);
    // The system application's initial scene came before the coordinator and is known all the same.
    std::size_t sceneCount = 0;
    scenes->enumerateScenesWithBlock([&](const std::shared_ptr<SHScene>& scene) {
        ++sceneCount;
        EXPECT_TRUE(main->allScenes().contains(scene)) << scene->identifier();
    });
    EXPECT_GT(sceneCount, 0u);

    auto external = connectExternalDisplay();
    auto manager = coordinator->sceneManagerForDisplay(external);
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->isKindOf<HTMainDisplaySceneManager>());
    EXPECT_EQ(manager->display(), external);
    EXPECT_EQ(manager->delegate(), coordinator);
    EXPECT_EQ(coordinator->sceneManagerForDisplay(nullptr), nullptr);
    EXPECT_NE(coordinator->description().find("sceneManager = <HTSceneManager:"), std::string::npos);
}

// A scene's creation, updates and destruction reach only the manager of its display, which keeps
// its kinds and foreground sets and reports each change of the reported foreground once.
TEST_F(HTSceneManagerCoordinatorTest, SceneCallbacksReachTheManagerOfTheSceneDisplay)
{
    auto external = connectExternalDisplay();
    auto main = coordinator->sceneManagerForDisplay(SHDisplayManager::mainDisplay());
    auto other = coordinator->sceneManagerForDisplay(external);
    auto recorder = std::make_shared<RecordingDelegate>();
    other->setDelegate(recorder);

    auto scene = createScene("puzzler-external", external);
    auto daemon = SHProcessManager::sharedInstance()->startDaemonProcessForBundleIdentifier("com.example.daemon");
    auto daemonScene = scenes->createSceneWithIdentifierDisplayClientProcessSettings("daemon", external, daemon, settings(false));
    EXPECT_TRUE(other->allScenes().contains(scene));
    EXPECT_TRUE(other->externalApplicationScenes().contains(scene));
    EXPECT_TRUE(other->daemonScenes().contains(daemonScene));
    EXPECT_FALSE(other->applicationScenes().contains(daemonScene));
    EXPECT_FALSE(main->allScenes().contains(scene));

    scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings(false), nullptr);
    EXPECT_TRUE(other->foregroundApplicationScenes().contains(scene));
    EXPECT_TRUE(other->externalForegroundApplicationScenes().contains(scene));
    scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings(false), nullptr);
    scenes->destroyScene(scene);
    EXPECT_FALSE(other->allScenes().contains(scene));
    EXPECT_FALSE(other->foregroundApplicationScenes().contains(scene));
    // The first report is made even in the background; an unchanged foreground is not reported again.
    EXPECT_EQ(recorder->transitions, (std::vector<std::string>{"puzzler-external 0", "puzzler-external 1"}));
}

// A gone display's manager stays while it has scenes and goes, invalidated, with the last one; a
// display that goes without scenes takes its manager at once.
TEST_F(HTSceneManagerCoordinatorTest, ManagerGoesWithItsDisplayAndLastScene)
{
    auto displays = SHDisplayManager::sharedInstance();
    auto external = connectExternalDisplay();
    auto manager = coordinator->sceneManagerForDisplay(external);
    auto first = createScene("first", external);
    auto second = createScene("second", external);
    displays->disconnectDisplay(external);
    runUntilIdle();
    EXPECT_EQ(coordinator->sceneManagerForDisplay(external), manager);
    scenes->destroyScene(first);
    EXPECT_EQ(coordinator->sceneManagerForDisplay(external), manager);
    EXPECT_FALSE(manager->isInvalidated());
    scenes->destroyScene(second);
    EXPECT_EQ(coordinator->sceneManagerForDisplay(external), nullptr);
    EXPECT_TRUE(manager->isInvalidated());

    auto empty = connectExternalDisplay();
    ASSERT_NE(coordinator->sceneManagerForDisplay(empty), nullptr);
    displays->disconnectDisplay(empty);
    runUntilIdle();
    EXPECT_EQ(coordinator->sceneManagerForDisplay(empty), nullptr);
}

// A foreground scene under assertions stays out of the reported foreground until the last one is
// invalidated; invalidating one twice hands back its scenes once.
TEST_F(HTSceneManagerCoordinatorTest, BackgroundedStatusAssertionsHoldScenesBack)
{
    auto external = connectExternalDisplay();
    auto manager = coordinator->sceneManagerForDisplay(external);
    auto recorder = std::make_shared<RecordingDelegate>();
    manager->setDelegate(recorder);
    auto scene = createScene("held", external, false);
    EXPECT_EQ(manager->assertBackgroundedStatusForScenes({}), nullptr);

    auto first = manager->assertBackgroundedStatusForScenes({scene});
    auto second = manager->assertBackgroundedStatusForScenes({scene});
    EXPECT_FALSE(manager->foregroundApplicationScenes().contains(scene));
    EXPECT_FALSE(manager->externalForegroundApplicationScenes().contains(scene));
    first->invalidate();
    first->invalidate();
    EXPECT_FALSE(manager->foregroundApplicationScenes().contains(scene));
    second->invalidate();
    EXPECT_TRUE(manager->foregroundApplicationScenes().contains(scene));
    EXPECT_FALSE(second->isValid());
    EXPECT_EQ(recorder->transitions, (std::vector<std::string>{"held 1", "held 0", "held 1"}));
}

// What an application publishes in its client settings lands in its data store under the keys the
// launch reads back; expirations 100 years ahead or more and a missing launch-image name are not kept.
TEST_F(HTSceneManagerCoordinatorTest, ClientSettingsAreWrittenIntoTheApplicationDataStore)
{
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    const double year = 365 * 24 * 3600.0;
    struct Case {
        const char* name;
        std::function<void(SHSceneClientSettings&)> change;
        const char* key;
        FNValue stored;
    };
    const std::vector<Case> cases = {
        {"style", [](auto& s) { s.setDefaultStatusBarStyle(2); }, HTDefaultStatusBarStyleKey, 2},
        {"hidden", [](auto& s) { s.setDefaultStatusBarHidden(true); }, HTDefaultStatusBarHiddenKey, true},
        {"png name", [](auto& s) { s.setDefaultPNGName("Launch-Dark"); }, HTDefaultPNGNameKey, "Launch-Dark"},
        {"expiry in 10 years", [&](auto& s) { s.setDefaultPNGExpirationTime(now + 10 * year); },
         kHTDefaultPNGExpirationAbsoluteTimeKey, now + 10 * year},
        {"expiry in 200 years", [&](auto& s) { s.setDefaultPNGExpirationTime(now + 200 * year); },
         kHTDefaultPNGExpirationAbsoluteTimeKey, FNValue()},
        {"zoomed", [](auto& s) { s.setCompatibilityMode(2); }, HTClassicAppZoomedInKey, 1},
        {"not zoomed", [](auto& s) { s.setCompatibilityMode(1); }, HTClassicAppZoomedInKey, 0},
    };
    auto app = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kPuzzler);
    ASSERT_TRUE(app && app->_dataStore());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HTApplication::setDefaultValueForKeyBundleIdentifier(FNValue(), test.key, kPuzzler);
        auto scene = createScene(FNFormat("puzzler-%@", test.name), SHDisplayManager::mainDisplay());
        auto published = scene->clientSettings()->copy();
        test.change(*published);
        scenes->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
        EXPECT_EQ(app->_dataStore()->objectForKey(test.key), test.stored);
    }
}

// Client settings that are state reach the application's state settings; the main display hosts
// other applications' scenes with policy 1.
TEST_F(HTSceneManagerCoordinatorTest, ClientSettingsSetTheApplicationState)
{
    auto app = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kPuzzler);
    auto scene = createScene("puzzler-state", SHDisplayManager::mainDisplay());
    auto published = scene->clientSettings()->copy();
    published->setStatusBarStyle(3);
    published->setStatusBarHidden(true);
    published->setNotificationCenterRevealMode(2);
    scenes->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
    EXPECT_EQ(app->objectForStateSetting(HTStateSettingStatusBarStyle), FNValue(3));
    EXPECT_TRUE(app->boolForStateSetting(HTStateSettingStatusBarHidden));
    EXPECT_EQ(app->objectForStateSetting(HTStateSettingNcRevealMode), FNValue(2));
    EXPECT_EQ(coordinator->sceneManagerHostingPolicyForScene(scenes, scene), 1);
}

// A daemon's scene follows the level its client asks for, within 0 ... SHSSceneLevelMaximum, and an
// unchanged level causes no update.
TEST_F(HTSceneManagerCoordinatorTest, DaemonScenesFollowTheirPreferredLevel)
{
    auto daemon = SHProcessManager::sharedInstance()->startDaemonProcessForBundleIdentifier("com.example.daemon");
    auto scene = scenes->createSceneWithIdentifierDisplayClientProcessSettings("daemon", nullptr, daemon, settings(false));
    for (const auto& levels : std::vector<std::pair<double, double>>{{5, 5}, {1000, SHSSceneLevelMaximum}, {-3, 0}}) {
        SCOPED_TRACE(levels.first);
        auto published = scene->clientSettings()->copy();
        published->setPreferredLevel(levels.first);
        scenes->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
        EXPECT_EQ(scene->settings()->level(), levels.second);
    }
    const auto lastUpdate = scenes->lastTransactionID();
    auto published = scene->clientSettings()->copy();
    published->setPreferredLevel(-7);
    scenes->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
    EXPECT_EQ(scenes->lastTransactionID(), lastUpdate);
    // A level that is no number is refused: the scene keeps its level and gets no update.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        published = scene->clientSettings()->copy();
        published->setPreferredLevel(bad);
        scenes->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
        EXPECT_EQ(scene->settings()->level(), 0);
        EXPECT_EQ(scenes->lastTransactionID(), lastUpdate);
    }
}

// An entitled daemon's scene without an identifier gets a fresh one, on the main display at its
// bounds, level 0 for a negative level and portrait for an orientation out of range; asking again
// for its own identifier answers the same scene; another process asking for it, or to destroy it,
// gets nothing.
TEST_F(HTSceneManagerCoordinatorTest, OtherProcessesAskForScenes)
{
    auto processes = SHProcessManager::sharedInstance();
    const FNValue entitled = FNValue::dictionary({{SHWorkspace::kRequestSceneEntitlement, true}});
    processes->setEntitlementsForBundleIdentifier("com.example.daemon", entitled);
    processes->setEntitlementsForBundleIdentifier("com.example.other", entitled);
    auto daemon = processes->startDaemonProcessForBundleIdentifier("com.example.daemon");
    auto other = processes->startDaemonProcessForBundleIdentifier("com.example.other");
    runUntilIdle();
    auto request = [&](const std::shared_ptr<SHApplicationProcess>& process, std::optional<std::string> identifier,
                       double level = -2) {
        auto clientSettings = std::make_shared<SHSceneClientSettings>();
        clientSettings->setPreferredLevel(level);
        clientSettings->setInterfaceOrientation(7);
        std::shared_ptr<SHScene> answer;
        process->workspace()->requestSceneCreation(identifier, clientSettings, [&](std::shared_ptr<SHScene> scene) { answer = scene; });
        runUntilIdle();
        return answer;
    };

    auto scene = request(daemon, std::nullopt);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->identifier().size(), 36u);
    EXPECT_TRUE(scene->display()->isMainDisplay());
    EXPECT_EQ(scene->settings()->frame(), SHDisplayManager::mainDisplay()->referenceBounds());
    EXPECT_EQ(scene->settings()->level(), 0);
    EXPECT_EQ(scene->settings()->interfaceOrientation(), 1);
    EXPECT_NE(request(daemon, std::nullopt)->identifier(), scene->identifier());
    EXPECT_EQ(request(daemon, scene->identifier()), scene);
    EXPECT_EQ(request(other, scene->identifier()), nullptr);
    // A level that is no number is out of bounds too.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto odd = request(daemon, std::nullopt, bad);
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(odd->settings()->level(), 0);
    }

    bool answered = false;
    other->workspace()->requestSceneDestruction(scene->identifier(), [&] { answered = true; });
    runUntilIdle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(scenes->sceneWithIdentifier(scene->identifier()), scene);
    daemon->workspace()->requestSceneDestruction(scene->identifier(), [] {});
    runUntilIdle();
    EXPECT_EQ(scenes->sceneWithIdentifier(scene->identifier()), nullptr);
}

// Scenes are sorted by kind: the shell's own scenes are application scenes, plug-ins only when
// their client comes from the shell's interface framework; another application's are external;
// a scene hosted for a workspace is only a workspace scene. Destruction takes each out again.
TEST_F(HTSceneManagerCoordinatorTest, ScenesAreSortedByKind)
{
    auto external = connectExternalDisplay();
    auto manager = coordinator->sceneManagerForDisplay(external);
    auto plugin = scenes->createSceneWithIdentifierDisplayClientBundleIdentifierSettings("plugin", external, HTUIFrameworkBundleID(),
                                                                                        settings(false));
    auto own = scenes->createSceneWithIdentifierDisplayClientBundleIdentifierSettings("own", external, "com.example.elsewhere",
                                                                                     settings(false));
    auto hosted = scenes->createSceneWithIdentifierDisplayClientProcessWorkspaceIdentifierSettings("hosted", external, puzzler,
                                                                                                  "com.example.workspace", settings(false));
    auto application = createScene("application", external, false);
    EXPECT_EQ(manager->pluginScenes(), (HTSceneSet{plugin}));
    EXPECT_EQ(manager->applicationScenes(), (HTSceneSet{plugin, own, application}));
    EXPECT_EQ(manager->externalApplicationScenes(), (HTSceneSet{application}));
    EXPECT_EQ(manager->foregroundApplicationScenes(), (HTSceneSet{plugin, own, application}));
    EXPECT_EQ(manager->scenesForWorkspaceWithID("com.example.workspace"), (HTSceneSet{hosted}));
    EXPECT_TRUE(manager->scenesForWorkspaceWithID("com.example.other").empty());
    EXPECT_TRUE(manager->daemonScenes().empty());
    EXPECT_EQ(manager->allScenes().size(), 4u);

    for (const auto& scene : {plugin, hosted})
        scenes->destroyScene(scene);
    EXPECT_TRUE(manager->pluginScenes().empty());
    EXPECT_TRUE(manager->scenesForWorkspaceWithID("com.example.workspace").empty());
    EXPECT_EQ(manager->allScenes(), (HTSceneSet{own, application}));
}

// A client-settings update that carries an animation fence brings the shell's drawing along,
// unless the scene is in the background.
TEST_F(HTSceneManagerCoordinatorTest, ClientSettingsUpdatesFenceTheShellsDrawing)
{
    SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    auto foreground = createScene("front", SHDisplayManager::mainDisplay(), false);
    auto background = createScene("back", SHDisplayManager::mainDisplay(), true);
    runUntilIdle();
    auto fenced = [](double seed) {
        auto context = std::make_shared<PWApplicationSceneTransitionContext>();
        context->setAnimationFence(std::make_shared<FNObject>());
        auto client = std::make_shared<SHSceneClientSettings>();
        client->setStatusBarContextIdentifier(static_cast<std::uint32_t>(seed));
        return std::make_pair(client, context);
    };
    const unsigned before = PWWindow::_synchronizeDrawingCountForTesting();
    auto [frontClient, frontContext] = fenced(3);
    ASSERT_TRUE(scenes->simulateClientSettingsUpdateForSceneTransitionContext(foreground, frontClient, frontContext));
    EXPECT_EQ(PWWindow::_synchronizeDrawingCountForTesting(), before + 1);
    auto [backClient, backContext] = fenced(4);
    ASSERT_TRUE(scenes->simulateClientSettingsUpdateForSceneTransitionContext(background, backClient, backContext));
    EXPECT_EQ(PWWindow::_synchronizeDrawingCountForTesting(), before + 1);
    EXPECT_TRUE(log_.contains("Not fencing scene transistion with scene:"));
    // Without a fence nothing is synchronised.
    auto plain = std::make_shared<SHSceneClientSettings>();
    plain->setStatusBarContextIdentifier(1);
    scenes->simulateClientSettingsUpdateForSceneTransitionContext(foreground, plain, std::make_shared<PWApplicationSceneTransitionContext>());
    EXPECT_EQ(PWWindow::_synchronizeDrawingCountForTesting(), before + 1);
    SHWorkspaceLogger::sharedInstance()->_setLevel(-1);
}

// An update the scene server makes of its own accord carries the host's default context: an
// application-scene transition context for another application's scene, none for the shell's.
TEST_F(HTSceneManagerCoordinatorTest, DefaultTransitionContexts)
{
    auto application = createScene("application", SHDisplayManager::mainDisplay(), false);
    auto own = scenes->createSceneWithIdentifierDisplayClientBundleIdentifierSettings("own", SHDisplayManager::mainDisplay(),
                                                                                     HTUIFrameworkBundleID(), settings(false));
    EXPECT_TRUE(std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(
        coordinator->sceneManagerCreateDefaultTransitionContextForScene(scenes, application)));
    EXPECT_EQ(coordinator->sceneManagerCreateDefaultTransitionContextForScene(scenes, own), nullptr);

    struct ContextRecorder : SHSceneManagerObserver {
        void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>&,
                                                                      const std::shared_ptr<SHScene>& scene,
                                                                      std::shared_ptr<SHSceneSettings>,
                                                                      std::shared_ptr<FNObject> context) override
        {
            if (scene->identifier() == "application")
                contexts.push_back(context);
        }
        std::vector<std::shared_ptr<FNObject>> contexts;
    };
    auto recorder = std::make_shared<ContextRecorder>();
    scenes->addObserver(recorder);
    auto assertion = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(8, scenes);
    assertion->acquire();
    ASSERT_EQ(recorder->contexts.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(recorder->contexts.front()));
    assertion->relinquish();
    scenes->removeObserver(recorder);
}
