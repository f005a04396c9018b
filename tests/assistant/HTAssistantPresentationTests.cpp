#include "assistant/HTAssistantController.h"
#include "assistant/HTAssistantWindow.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertWindow.h"
#include "alerts/HTAlertWindowViewController.h"
#include "alerts/HTMainAlertManager.h"
#include "assistant/HTUIPluginManager.h"
#include "bulletins/HTBulletinWindowController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "controlcenter/HTControlCenterController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "core/Hearth.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTHomeButtonPresses.h"
#include "wallpaper/HTWallpaperController.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "telephony/HTSMSClass0Alert.h"
#include "telephony/TYSIMSupport.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceActivation.h"

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWEventQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

namespace {

// The assistant on the main screen of a booted phone, raised as a user raises it: holding the
// home button (activation event 1 from source 1).
class HTAssistantPresentationTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }

    static std::shared_ptr<HTAssistantController> assistant() { return HTAssistantController::sharedInstance(); }
    static std::shared_ptr<HTUIScriptedPluginController> plugin()
    {
        return std::dynamic_pointer_cast<HTUIScriptedPluginController>(assistant()->pluginController());
    }
    // Holds the home button past its hold time (2 s for a first press), leaving it down.
    void holdHomeButton()
    {
        KLSServerSimulation::sharedInstance()->input()->injectButtonDown(0x0C, 0x40, "main");
        runUntilIdle();
        advance(2.0);
        runUntilIdle();
    }
    void releaseHomeButton()
    {
        KLSServerSimulation::sharedInstance()->input()->injectButtonUp(0x0C, 0x40, "main");
        runUntilIdle();
    }
    void settle()
    {
        for (int frame = 0; frame < 120; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
    }
    static std::vector<std::string> workspaceLocks() { return SHWorkspaceEventQueue::sharedInstance()->lockReasons(); }
    static bool contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

} // namespace

// The event queue runs one event at a time and none while a lock is held; a lock given back lets
// the next run on the following turn, in the order they were handed over.
TEST(GWEventQueueTest, LockedQueueWaitsAndKeepsOrder)
{
    auto queue = GWEventQueue::eventQueueWithName("Test");
    std::vector<std::string> ran;
    std::shared_ptr<GWEventQueueLock> held;
    queue->executeOrInsertEventAtPosition(GWEvent::eventWithNameHandler("first", [&] {
        ran.push_back("first");
        held = queue->acquireLockForReason("First");
    }), 1);
    queue->executeOrInsertEventAtPosition(GWEvent::eventWithNameHandler("second", [&] { ran.push_back("second"); }), 1);
    queue->executeOrInsertEventAtPosition(GWEvent::eventWithNameHandler("third", [&] { ran.push_back("third"); }), 1);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(queue->lockReasons(), std::vector<std::string>{"First"});
    held->relinquish();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FALSE(queue->isLocked());
}

// A home hold presents the assistant in its window above the lock screen's level; while it comes
// the assistant's queue holds "Activation" and the workspace "VesperActivation", so a workspace
// event and a dismissal asked for meanwhile wait until the view did appear. A home press then
// dismisses it and the window goes.
TEST_F(HTAssistantPresentationTest, HomeHoldPresentsAndHomePressDismisses)
{
    ASSERT_TRUE(plugin());
    holdHomeButton();
    ASSERT_EQ(plugin()->handledEvents().size(), 1u);
    EXPECT_EQ(plugin()->handledEvents()[0].event, 1);
    EXPECT_EQ(plugin()->handledEvents()[0].eventSource, 1);
    ASSERT_TRUE(assistant()->window());
    EXPECT_EQ(assistant()->window()->windowLevel(), PWHearthLockScreenWindowLevel + 6);
    EXPECT_EQ(assistant()->window()->debugName(), "AssistantWindow");
    EXPECT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen));
    EXPECT_EQ(assistant()->operationQueue()->lockReasons(), std::vector<std::string>{"Activation"});
    EXPECT_TRUE(contains(workspaceLocks(), "VesperActivation"));

    bool workspaceEventRan = false;
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler("Test", [&] { workspaceEventRan = true; }));
    int dismissals = 0;
    assistant()->dismissAssistantViewIfNecessaryWithAnimationCompletion(HTAssistantViewTypeMainScreen, 1, [&] { ++dismissals; });
    advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(workspaceEventRan);
    ASSERT_EQ(assistant()->operationQueue()->pendingEvents().size(), 1u);
    EXPECT_EQ(assistant()->operationQueue()->pendingEvents()[0]->name(), "VesperDeactivation");

    ASSERT_TRUE(assistant()->lastPresentation());
    EXPECT_EQ(assistant()->lastPresentation()->path, 3);
    EXPECT_EQ(assistant()->lastPresentation()->environment, 0);
    EXPECT_DOUBLE_EQ(assistant()->lastPresentation()->duration, 0.3);
    EXPECT_EQ(assistant()->lastPresentation()->options, 5u);

    advance(0.11);
    runUntilIdle();
    EXPECT_TRUE(workspaceEventRan);
    // The dismissal waited for did-appear and runs now, holding the queue in its turn.
    EXPECT_TRUE(contains(assistant()->operationQueue()->lockReasons(), "Deactivation"));
    EXPECT_TRUE(contains(workspaceLocks(), "VesperDeactivation"));
    settle();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(assistant()->window());
    EXPECT_FALSE(assistant()->operationQueue()->isLocked());
    EXPECT_FALSE(contains(workspaceLocks(), "VesperDeactivation"));
    releaseHomeButton();

    // Again, and a home press puts it away.
    holdHomeButton();
    releaseHomeButton();
    settle();
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    HTClickHomeButton();
    settle();
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(assistant()->window());
}

// While the assistant shows: the applications' scenes resign active, "Vesper" overrides the
// rotation lock and keeps alerts pending until did-appear, biometric unlock is off for
// "HTAssistantController-1"; all of it ends with the dismissal.
TEST_F(HTAssistantPresentationTest, WhileShownTheShellStandsBack)
{
    holdHomeButton();
    EXPECT_TRUE(contains(HTAlertItemsController::sharedInstance()->forcePendingReasons(), "Vesper"));
    settle();
    releaseHomeButton();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    EXPECT_TRUE(lockScreen->bioUnlockingDisabledRequesters().contains("HTAssistantController-1"));
    EXPECT_TRUE(FNHoldRegistry::isHeld("orientation lock override", "Vesper"));
    EXPECT_FALSE(contains(HTAlertItemsController::sharedInstance()->forcePendingReasons(), "Vesper"));
    EXPECT_TRUE(FNHoldRegistry::isHeld("scene deactivation", "reason 4"));
    auto view = assistant()->mainScreenView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->window(), assistant()->window());
    EXPECT_DOUBLE_EQ(view->alpha(), 1);

    assistant()->dismissAssistantViewIfNecessaryWithAnimation(HTAssistantViewTypeMainScreen, 0);
    runUntilIdle();
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(lockScreen->bioUnlockingDisabledRequesters().contains("HTAssistantController-1"));
    EXPECT_FALSE(FNHoldRegistry::isHeld("orientation lock override", "Vesper"));
    EXPECT_FALSE(FNHoldRegistry::isHeld("scene deactivation", "reason 4"));
}

// While the assistant shows, its plug-in holds notifications back: the pull-down for the
// notification centre is refused, and allowed again once the assistant goes.
TEST_F(HTAssistantPresentationTest, WhileShownNotificationsWait)
{
    auto bulletinWindow = HTBulletinWindowController::sharedInstance();
    ASSERT_TRUE(bulletinWindow->allowsShowNotificationsSystemGesture());
    holdHomeButton();
    settle();
    releaseHomeButton();
    ASSERT_TRUE(HTAssistantController::isAssistantVisible());
    EXPECT_TRUE(HTUIPluginManager::sharedInstance()->suppressingNotifications());
    EXPECT_FALSE(bulletinWindow->allowsShowNotificationsSystemGesture());

    assistant()->dismissAssistantViewIfNecessaryWithAnimation(HTAssistantViewTypeMainScreen, 0);
    runUntilIdle();
    EXPECT_FALSE(HTUIPluginManager::sharedInstance()->suppressingNotifications());
    EXPECT_TRUE(bulletinWindow->allowsShowNotificationsSystemGesture());
}

// The root view controller: no screen means the main screen; off the main screen without a
// plug-in view portrait only; the user's orientation wins when the plug-in allows it, else the
// plug-in's mask.
TEST_F(HTAssistantPresentationTest, RootViewControllerOrientations)
{
    auto plain = std::make_shared<HTAssistantRootViewController>();
    EXPECT_EQ(plain->screen(), PWScreen::mainScreen());
    auto other = std::make_shared<PWScreen>("car", FNRect::make(0, 0, 800, 480), 1);
    auto car = std::make_shared<HTAssistantRootViewController>(other);
    EXPECT_EQ(car->supportedInterfaceOrientations(), 2u);

    auto portraitOnly = std::make_shared<HTUIScriptedPluginViewController>();
    portraitOnly->orientations = 2;
    plain->setAssistantController(portraitOnly);
    EXPECT_EQ(plain->supportedInterfaceOrientations(), 2u);
    auto all = std::make_shared<HTUIScriptedPluginViewController>();
    plain->setAssistantController(all);
    // The phone is upright: its own orientation's bit alone.
    EXPECT_EQ(plain->supportedInterfaceOrientations(), 2u);
    EXPECT_EQ(plain->clippingView()->frame(), PWScreen::mainScreen()->bounds());
    EXPECT_TRUE(plain->clippingView()->clipsToBounds());
    EXPECT_EQ(plain->contentView()->superview(), plain->clippingView());
}

// The sheet sliding away: with the same orientation and content (0, 0, W, H) the clip starts at
// (0, H, W, 0) and the content at (0, -H, W, H); a step of -10 gives (0, H-10, W, 10) and
// (0, -H+10, W, H). Across orientations the other rows of the table apply.
TEST(HTAssistantRevealFramesTest, NotificationCentreTable)
{
    const double W = 320, H = 568;
    const FNRect screen = FNRect::make(0, 0, W, H);
    auto frames = HTAssistantRevealFramesForNotificationCenter(FNRect::make(0, 0, W, H), screen, screen, 1, 1, false);
    EXPECT_EQ(frames.clip, FNRect::make(0, H, W, 0));
    EXPECT_EQ(frames.content, FNRect::make(0, -H, W, H));
    HTAssistantStepRevealFrames(frames, -10, 1, 1, false);
    EXPECT_EQ(frames.clip, FNRect::make(0, H - 10, W, 10));
    EXPECT_EQ(frames.content, FNRect::make(0, -H + 10, W, H));

    struct Case {
        int notification;
        FNRect clip;
        FNRect content;
        FNRect steppedClip;
        FNRect steppedContent;
    };
    const FNRect sheet = FNRect::make(0, -100, W, H);
    const Case cases[] = {
        {2, FNRect::make(0, 100, W, -100), FNRect::make(0, -100, W, H), FNRect::make(0, 100, W, -90), FNRect::make(0, -100, W, H)},
        {3, FNRect::make(0, 0, 100, H), screen, FNRect::make(0, 0, 110, H), screen},
        {4, FNRect::make(H - 100, 0, 100, H), FNRect::make(-(H - 100), 0, W, H), FNRect::make(H - 110, 0, 110, H),
         FNRect::make(-(H - 110), 0, W, H)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification);
        auto across = HTAssistantRevealFramesForNotificationCenter(sheet, screen, screen, c.notification, 1, false);
        EXPECT_EQ(across.clip, c.clip);
        EXPECT_EQ(across.content, c.content);
        HTAssistantStepRevealFrames(across, -10, c.notification, 1, false);
        EXPECT_EQ(across.clip, c.steppedClip);
        EXPECT_EQ(across.content, c.steppedContent);
    }
}

// From the control centre: the assistant fades in inside the control centre's 0.4 s dismissal,
// environment 4.
TEST_F(HTAssistantPresentationTest, FromTheControlCentre)
{
    auto controls = HTControlCenterController::sharedInstance();
    controls->presentAnimated(false);
    settle();
    ASSERT_TRUE(controls->isVisible());
    holdHomeButton();
    ASSERT_TRUE(assistant()->lastPresentation());
    EXPECT_EQ(assistant()->lastPresentation()->path, 2);
    EXPECT_EQ(assistant()->lastPresentation()->environment, 4);
    auto view = assistant()->mainScreenView();
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_TRUE(contains(view->animationKeys(), "opacity"));
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(assistant()->operationQueue()->isLocked());
    settle();
    EXPECT_FALSE(assistant()->operationQueue()->isLocked());
    EXPECT_FALSE(controls->isVisible());
    EXPECT_EQ(plugin()->viewController()->appearanceEnvironments, std::vector<int>{4});
    releaseHomeButton();
}

// From the pulled-down notification centre: path 1, environment 2, the clip revealed as the sheet
// goes away, and the plug-in keeps its own status bar until did-appear.
TEST_F(HTAssistantPresentationTest, FromTheNotificationCentre)
{
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    settle();
    ASSERT_TRUE(centre->isVisible());
    holdHomeButton();
    ASSERT_TRUE(assistant()->lastPresentation());
    EXPECT_EQ(assistant()->lastPresentation()->path, 1);
    EXPECT_EQ(assistant()->lastPresentation()->environment, 2);
    settle();
    releaseHomeButton();
    EXPECT_FALSE(centre->isVisible());
    EXPECT_FALSE(assistant()->operationQueue()->isLocked());
    auto root = assistant()->window()->assistantRootViewController();
    // The clip has followed the sheet all the way out: it covers the screen again.
    EXPECT_NEAR(root->clippingView()->frame().size.height, PWScreen::mainScreen()->bounds().size.height, 1);
    EXPECT_EQ(plugin()->viewController()->statusBarShown.front(), true);
}

// Over the lock screen: the wallpaper is required for "Vesper" until did-appear, the lock screen
// is asked to unlock from source 12 (the passcode page goes away first), the lock-screen chrome
// hides, the environment is 1; the device stays locked.
TEST_F(HTAssistantPresentationTest, OverTheLockScreen)
{
    runTransitions();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTClickHomeButton();
    settle();
    holdHomeButton();
    EXPECT_TRUE(contains(HTWallpaperController::sharedInstance()->requiringReasons(), "Vesper"));
    settle();
    releaseHomeButton();
    ASSERT_TRUE(assistant()->lastPresentation());
    EXPECT_EQ(assistant()->lastPresentation()->path, 3);
    EXPECT_EQ(assistant()->lastPresentation()->environment, 1);
    EXPECT_FALSE(contains(HTWallpaperController::sharedInstance()->requiringReasons(), "Vesper"));
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    ASSERT_TRUE(HTRenderScreenToTestImage("assistant-over-lock-screen", 1));
    HTClickHomeButton();
    settle();
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A plug-in that allows portrait only stays portrait; the picture of the assistant over the home
// screen.
TEST_F(HTAssistantPresentationTest, PortraitOnlyPluginAndPicture)
{
    plugin()->script().viewOrientations = 2;
    holdHomeButton();
    settle();
    releaseHomeButton();
    EXPECT_EQ(assistant()->window()->interfaceOrientation(), 1);
    EXPECT_EQ(plugin()->viewController()->appearanceEnvironments, std::vector<int>{0});
    ASSERT_TRUE(HTRenderScreenToTestImage("assistant-over-home-screen", 1));
}

// A hold while the assistant is going away neither shows it again nor upsets the dismissal.
TEST_F(HTAssistantPresentationTest, HoldDuringTheDismissal)
{
    holdHomeButton();
    settle();
    releaseHomeButton();
    ASSERT_TRUE(HTAssistantController::isAssistantVisible());
    KLSServerSimulation::sharedInstance()->input()->injectButtonDown(0x0C, 0x40, "main");
    runUntilIdle();
    advance(1.9);
    runUntilIdle();
    // The hold comes due 0.1 s into the 0.3 s dismissal.
    assistant()->dismissAssistantViewIfNecessary(HTAssistantViewTypeMainScreen);
    advance(0.15);
    runUntilIdle();
    EXPECT_EQ(plugin()->handledEvents().size(), 2u);
    releaseHomeButton();
    settle();
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(assistant()->operationQueue()->isLocked());
}

// An application opened while the assistant shows is marked as coming from it.
TEST_F(HTAssistantPresentationTest, ApplicationOpenedWhileShownComesFromTheAssistant)
{
    holdHomeButton();
    settle();
    releaseHomeButton();
    auto calculator = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.calculator");
    ASSERT_TRUE(calculator);
    ASSERT_TRUE(HTWorkspaceActivateApplication(calculator));
    runUntilIdle();
    auto transaction = HTMainWorkspace::_instanceIfExists()->currentTransaction();
    ASSERT_TRUE(transaction);
    auto entity = transaction->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(entity);
    EXPECT_TRUE(entity->boolForActivationSetting(HTActivationSettingFromAssistant));
    runTransitions();
}

namespace {

// The tablet, whose home screen turns.
class HTAssistantTabletTest : public HTShellTestCase {
protected:
    HTAssistantTabletTest() : HTShellTestCase("demo-tablet") {}
};

} // namespace

// Turned to landscape left, the assistant comes up in the user's orientation; a plug-in that
// allows portrait only is shown in portrait.
TEST_F(HTAssistantTabletTest, OrientationFollowsTheUserUnlessThePluginIsPortraitOnly)
{
    boot();
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(4);
    runUntilIdle();
    auto hearth = Hearth::sharedApplicationIfExists();
    ASSERT_EQ(hearth->activeInterfaceOrientation(), 4);
    auto assistant = HTAssistantController::sharedInstance();
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(assistant->pluginController());
    ASSERT_TRUE(plugin);
    struct Case {
        PWInterfaceOrientationMask allowed;
        int shown;
    };
    for (const Case c : {Case{30, 4}, Case{2, 1}}) {
        SCOPED_TRACE(c.allowed);
        plugin->script().viewOrientations = c.allowed;
        ASSERT_TRUE(plugin->handleActivationEventEventSourceContext(1, 1, FNValue()));
        advance(0.4);
        runUntilIdle();
        ASSERT_TRUE(assistant->window());
        EXPECT_EQ(assistant->window()->interfaceOrientation(), c.shown);
        const FNRect frame = assistant->window()->assistantRootViewController()->clippingView()->frame();
        const FNRect screen = PWScreen::mainScreen()->_referenceBounds();
        EXPECT_EQ(frame.size.width, c.shown == 4 ? screen.size.height : screen.size.width);
        assistant->dismissAssistantViewIfNecessaryWithAnimation(HTAssistantViewTypeMainScreen, 0);
        runUntilIdle();
    }
}

// From the control centre pulled up over the lock screen: environment 5, and the lock screen
// stays locked under the assistant.
TEST_F(HTAssistantPresentationTest, FromTheControlCentreOverTheLockScreen)
{
    runTransitions();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTClickHomeButton();
    settle();
    auto controls = HTControlCenterController::sharedInstance();
    controls->presentAnimated(false);
    settle();
    ASSERT_TRUE(controls->isVisible());
    holdHomeButton();
    ASSERT_TRUE(assistant()->lastPresentation());
    EXPECT_EQ(assistant()->lastPresentation()->path, 2);
    EXPECT_EQ(assistant()->lastPresentation()->environment, 5);
    settle();
    releaseHomeButton();
    EXPECT_FALSE(controls->isVisible());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(plugin()->viewController()->appearanceEnvironments, std::vector<int>{5});
}

// A dismissal whose factory lasts 0 s runs without animation: the view is gone at once.
TEST_F(HTAssistantPresentationTest, ZeroDurationFactoryDismissesAtOnce)
{
    holdHomeButton();
    settle();
    releaseHomeButton();
    int completions = 0;
    assistant()->dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(
        HTAssistantViewTypeMainScreen, 1, GWUIAnimationFactory::factoryWithDuration(0), [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(assistant()->window());
}

// A class-0 text arriving while the assistant shows raises its alert over it: the alert window
// hosts the assistant's window below the alert under "HideVesperForHTAlert" and the assistant
// stops taking touches; putting the assistant away lets the alert go of it.
TEST_F(HTAssistantPresentationTest, AnAlertHostsTheAssistantBelowItUntilTheAssistantGoes)
{
    runTransitions();
    holdHomeButton();
    settle();
    releaseHomeButton();
    ASSERT_TRUE(assistant()->isPluginVisible());
    auto window = assistant()->window();
    ASSERT_TRUE(window);

    TYSimulatedRadio::sharedInstance()->reportClass0Message("Your data plan ends today.", std::string("+44 7700 900123"));
    runTransitions();
    auto alert = std::dynamic_pointer_cast<HTSMSClass0Alert>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    auto alerts = HTWorkspaceAlertManager();
    ASSERT_TRUE(alerts);
    const auto hosted = alerts->hostedAccessoryViewsForAlert(alert);
    ASSERT_EQ(hosted.size(), 1u);
    ASSERT_TRUE(hosted.front());
    EXPECT_EQ(hosted.front()->superview(), alerts->alertWindow()->alertWindowController()->view());
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(window->_scene()->identifier());
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->contextHostManager()->isHostingForRequester("HideVesperForHTAlert"));
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    HTRenderScreenToTestImage("assistant-under-alert", 1);

    assistant()->dismissAssistantViewIfNecessaryWithAnimation(HTAssistantViewTypeMainScreen, 0);
    settle();
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    EXPECT_TRUE(alerts->hostedAccessoryViewsForAlert(alert).empty());
    EXPECT_FALSE(hosted.front()->superview());
    EXPECT_FALSE(scene->contextHostManager()->isHostingForRequester("HideVesperForHTAlert"));
    EXPECT_TRUE(window->isUserInteractionEnabled());
}
