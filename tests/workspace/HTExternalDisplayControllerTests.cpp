#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"

#include "applications/HTApplicationController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWScreen.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "layout/HTSceneLayoutWindow.h"
#include "workspace/HTExternalDisplayController.h"
#include "workspace/HTExternalDisplayUpdateSlaveTransaction.h"
#include "workspace/HTExternalDisplayWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNPropertyListSerialization.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"

namespace {

constexpr const char* kMusic = "com.varnel.Music";

// External displays connected to the unlocked demo phone, driven through the main workspace.
class HTExternalDisplayControllerTest : public HTUnlockedShellTestCase {
protected:
    std::shared_ptr<SHSDisplay> connect(SHSDisplayType type) { return connectDisplay(type); }
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        // The launch made it.
        controller = HTExternalDisplayController::sharedInstanceIfExists();
        ASSERT_TRUE(controller);
    }
    std::shared_ptr<HTExternalDisplayController> controller;
};

// A television output connects at once as its own transition and follows the main display's
// primary application; a disconnect tears it down and lets it go.
TEST_F(HTExternalDisplayControllerTest, ExternalDisplayConnectsUpdatesAndTearsDown)
{
    auto display = connect(SHSDisplayTypeExternal);
    EXPECT_EQ(controller->currentDisplay(), display);
    EXPECT_TRUE(log_.contains("Executing workspace event HTExternalDisplayConnect"));
    EXPECT_TRUE(controller->expectedForegroundAppsOnDisplay(display).empty());
    launch(kNotes);
    EXPECT_EQ(controller->expectedForegroundAppsOnDisplay(display), std::vector<std::shared_ptr<HTApplication>>{app(kNotes)});
    ASSERT_TRUE(workspace->currentTransaction() == nullptr);

    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Executing workspace event HTExternalDisplayDisconnect"));
    EXPECT_EQ(controller->currentDisplay(), nullptr);
}

// Every main-workspace application transition gets one slave for the display; a background
// launch or an alert transition gets none, and neither does anything once no display is driven.
TEST_F(HTExternalDisplayControllerTest, SlavesFollowForegroundTransitionsOnly)
{
    auto display = connect(SHSDisplayTypeExternal);
    auto foreground = workspace->createRequestForApplicationActivationOptions(
        HTWorkspaceApplication::entityForApplication(app(kNotes)), 0);
    foreground->finalize();
    EXPECT_EQ(controller->masterSlaveTransactionsForTransitionRequest(workspace, foreground).size(), 1u);
    auto background = workspace->createRequestForApplicationActivationOptions(
        HTWorkspaceApplication::entityForApplication(app(kNotes)), 2);
    background->finalize();
    EXPECT_TRUE(controller->masterSlaveTransactionsForTransitionRequest(workspace, background).empty());
    auto alert = workspace->createRequestWithOptions(0);
    alert->modifyAlertContext([](HTWorkspaceAlertTransitionContext&) {});
    alert->finalize();
    EXPECT_TRUE(controller->masterSlaveTransactionsForTransitionRequest(workspace, alert).empty());
    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runUntilIdle();
    EXPECT_TRUE(controller->masterSlaveTransactionsForTransitionRequest(workspace, foreground).empty());
}

// A music display waits for the music application: another application starting to run does
// nothing, the music application starting connects it.
TEST_F(HTExternalDisplayControllerTest, MusicDisplayWaitsForTheMusicApplication)
{
    auto display = connect(SHSDisplayTypeMusic);
    EXPECT_EQ(controller->currentDisplay(), display);
    EXPECT_TRUE(controller->isListeningForApplicationStateChanges());
    EXPECT_FALSE(log_.contains("Executing workspace event HTExternalDisplayConnect"));
    // The event-routing server reports which applications run.
    auto server = KLSServerSimulation::sharedInstance();
    server->applicationStates()->postApplicationStateChange(kNotes, 8);
    runUntilIdle();
    EXPECT_FALSE(log_.contains("Executing workspace event HTExternalDisplayConnect"));
    server->applicationStates()->postApplicationStateChange(kMusic, 8);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Executing workspace event HTExternalDisplayConnect"));
    EXPECT_EQ(controller->expectedForegroundAppsOnDisplay(display), std::vector<std::shared_ptr<HTApplication>>{app(kMusic)});
}

// A second display replaces the first as the one driven.
TEST_F(HTExternalDisplayControllerTest, LastConnectedDisplayWins)
{
    connect(SHSDisplayTypeExternal);
    auto second = connect(SHSDisplayTypeApplication);
    EXPECT_EQ(controller->currentDisplay(), second);
}

// Main and car displays are not this controller's to answer for.
TEST_F(HTExternalDisplayControllerTest, MainDisplayIsNotHandled)
{
    EXPECT_THROW(controller->expectedForegroundAppsOnDisplay(SHDisplayManager::mainDisplay()), FNInternalInconsistencyException);
}

// A mode change of the driven display's screen updates the display through the workspace; one of
// another screen does nothing.
TEST_F(HTExternalDisplayControllerTest, ScreenModeChangeUpdatesTheDisplay)
{
    auto display = connect(SHSDisplayTypeExternal);
    auto screen = PWScreen::_screenWithIntegerDisplayID(display->displayID());
    ASSERT_TRUE(screen);
    PWScreen::mainScreen()->_setCurrentModeSize({640, 1136});
    runUntilIdle();
    EXPECT_FALSE(log_.contains("Executing workspace event HTExternalDisplayUpdate"));
    screen->_setCurrentModeSize({1280, 720});
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Executing workspace event HTExternalDisplayUpdate"));
}

// The scene manager of an external display takes the display's screen, and loses its window
// with it when the display goes.
TEST_F(HTExternalDisplayControllerTest, DisplayScreenComesAndGoesWithTheDisplay)
{
    auto display = connect(SHSDisplayTypeExternal);
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display);
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->screen());
    EXPECT_EQ(manager->screen()->_integerDisplayID(), display->displayID());
    EXPECT_EQ(manager->screen()->bounds(), FNRect::make(0, 0, 1920, 1080));
    auto window = manager->window();
    ASSERT_TRUE(window);
    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runUntilIdle();
    EXPECT_EQ(PWScreen::_screenWithIntegerDisplayID(display->displayID()), nullptr);
    EXPECT_EQ(manager->screen(), nullptr);
    EXPECT_TRUE(window->isHidden());
    EXPECT_THROW(manager->window(), FNInternalInconsistencyException);
}

// Following the main display, the slave brings the scene of the main display's primary
// application forward on the television output and sends the others back; the disconnect's
// slave destroys every scene of the display.
TEST_F(HTExternalDisplayControllerTest, SlavesUpdateAndTearDownTheDisplaysScenes)
{
    auto display = connect(SHSDisplayTypeExternal);
    launch(kNotes);
    launch(kMaps);
    auto scenes = SHSceneManager::sharedInstance();
    auto settings = [](bool backgrounded) {
        auto made = std::make_shared<SHSceneSettings>();
        made->setBackgrounded(backgrounded);
        return made;
    };
    auto notesScene = scenes->createSceneWithIdentifierDisplayClientProcessSettings(app(kNotes)->sceneIdentifierForDisplay(display),
                                                                                    display, process(kNotes), settings(true));
    auto mapsScene = scenes->createSceneWithIdentifierDisplayClientProcessSettings(app(kMaps)->sceneIdentifierForDisplay(display),
                                                                                   display, process(kMaps), settings(false));
    runUntilIdle();
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display);
    ASSERT_TRUE(manager);
    launch(kNotes);
    EXPECT_EQ(manager->externalForegroundApplicationScenes(), (HTSceneSet{notesScene}));
    EXPECT_TRUE(mapsScene->settings()->isBackgrounded());

    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runUntilIdle();
    EXPECT_FALSE(notesScene->isValid());
    EXPECT_FALSE(mapsScene->isValid());
    EXPECT_EQ(controller->currentDisplay(), nullptr);
}

// A slave without a master commits as it begins: one foreground update for the display's expected
// application (which also has a foreground scene there, and gets no background update), sized to
// the display's screen; it completes once its updates have.
TEST_F(HTExternalDisplayControllerTest, SlaveWithoutAMasterCommitsAtItsBegin)
{
    auto display = connect(SHSDisplayTypeExternal);
    launch(kNotes);
    auto scenes = SHSceneManager::sharedInstance();
    auto foreground = std::make_shared<SHSceneSettings>();
    foreground->setBackgrounded(false);
    auto scene = scenes->createSceneWithIdentifierDisplayClientProcessSettings(app(kNotes)->sceneIdentifierForDisplay(display), display,
                                                                              process(kNotes), foreground);
    runUntilIdle();
    auto slave = std::make_shared<HTExternalDisplayUpdateSlaveTransaction>(HTExternalDisplayWorkspaceTransitionRequest::requestWithDisplay(display));
    slave->begin();
    runUntilIdle();
    EXPECT_TRUE(slave->isComplete());
    const auto& history = slave->auditHistory();
    EXPECT_EQ(std::count(history.begin(), history.end(), std::string("This app should have a foreground scene: ") + kNotes), 1);
    EXPECT_EQ(std::count(history.begin(), history.end(), std::string("These apps should have a background scene: ") + kNotes), 0);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    EXPECT_EQ(scene->settings()->frame(), PWScreen::_screenWithIntegerDisplayID(display->displayID())->bounds());
    EXPECT_FALSE(log_.contains("Warning: Could not find a PWScreen"));
}

// Without a screen for the display the scenes take the display's reference bounds, and the fact is
// logged once for the commit.
TEST_F(HTExternalDisplayControllerTest, SlaveWithoutAScreenUsesTheReferenceBounds)
{
    auto display = connect(SHSDisplayTypeExternal);
    launch(kNotes);
    ASSERT_TRUE(PWScreen::_disconnectScreen(PWScreen::_screenWithIntegerDisplayID(display->displayID())));
    runUntilIdle();
    auto slave = std::make_shared<HTExternalDisplayUpdateSlaveTransaction>(HTExternalDisplayWorkspaceTransitionRequest::requestWithDisplay(display));
    slave->begin();
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Warning: Could not find a PWScreen associated with this SHSDisplay"), 1u);
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(app(kNotes)->sceneIdentifierForDisplay(display));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->settings()->frame(), display->referenceBounds());
}

} // namespace

namespace {

constexpr const char* kWatchMaps = "com.varnel.Maps";

// The demo phone whose maps application's information marks it a watch application.
class HTExternalWatchDisplayTest : public HTExternalDisplayControllerTest {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Maps.app/Info.plist";
        FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        info.set("RZWristwareApp", true);
        writePlist(path, info);
        HTExternalDisplayControllerTest::SetUp();
    }
};

} // namespace

// A watch display connects once a watch application has a scene on the main display, and then
// expects it in front; another application's scene does not count.
TEST_F(HTExternalWatchDisplayTest, AWatchDisplayWaitsForAWatchApplication)
{
    launch(kNotes);
    auto display = connect(SHSDisplayTypeWatch);
    EXPECT_FALSE(log_.contains("Executing workspace event HTExternalDisplayConnect"));
    EXPECT_TRUE(controller->expectedForegroundAppsOnDisplay(display).empty());
    launch(kWatchMaps);
    KLSServerSimulation::sharedInstance()->applicationStates()->postApplicationStateChange(kWatchMaps, 8);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("Executing workspace event HTExternalDisplayConnect"));
    EXPECT_EQ(controller->expectedForegroundAppsOnDisplay(display), std::vector<std::shared_ptr<HTApplication>>{app(kWatchMaps)});
}
