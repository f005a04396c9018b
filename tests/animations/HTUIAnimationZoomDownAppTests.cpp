#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertTestItem.h"
#include "animations/HTAnimationStepper.h"
#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "animations/HTTransitionHolds.h"
#include "animations/HTUIAnimationControllerGroup.h"
#include "animations/HTUIAnimationZoomDownApp.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "support/HTTestImages.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "applications/HTDeactivationSettings.h"
#include "compositing/LYMediaTimingFunction.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWMutableSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTAppStatusBarTransitionInfo.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "statusbar/HTStatusBarOverridesClient.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWWindow.h"
#include "toolkit/PWAccessibility.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransaction.h"

#include "animations/HTPartWay.h"

#include "core/HTUIController.h"

#include <gtest/gtest.h>

namespace {

// The demo phone with Notes launched and in front; its return home is followed on the clock.
class HTUIAnimationZoomDownAppTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
        ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    }
    // A request from Notes to the home screen, and a transaction running the zoom as its child.
    std::shared_ptr<HTWorkspaceTransitionRequest> homeRequest(std::shared_ptr<GWSettings> deactivation = nullptr)
    {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            auto leaving = HTWorkspaceApplication::entityForApplication(app(kNotes));
            if (deactivation)
                leaving->applyDeactivationSettings(deactivation);
            context.setPreviousEntityForLayoutRole(leaving, HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
        return request;
    }
    std::shared_ptr<HTWorkspaceTransaction> run(const std::shared_ptr<HTUIAnimationController>& zoom)
    {
        auto transaction = std::make_shared<HTWorkspaceTransaction>(zoom->transitionContextProvider()
                                                                        ? std::static_pointer_cast<HTWorkspaceTransitionRequest>(
                                                                              zoom->transitionContextProvider())
                                                                        : nullptr);
        transaction->addChildTransaction(zoom);
        transaction->begin();
        return transaction;
    }
    void runClock(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            advance(0.25);
            runUntilIdle();
        }
    }
};

} // namespace

// Home from an application in front: the picture zooms back into the icon shown on the page
// (the crossfade animator from its zoomed pose), with the real status bar hidden meanwhile; the
// zoom ends and the controller cleans up.
TEST_F(HTUIAnimationZoomDownAppTest, HomeZoomsDownIntoTheIcon)
{
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    EXPECT_EQ(zoom->deactivatingApp()->application(), app(kNotes));
    auto transaction = run(zoom);
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoom->iconAnimator()));
    EXPECT_TRUE(zoom->viewToAnimate());
    bool hidden = false;
    for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
        hidden = hidden || (assertion->reason() == "HTUIAnimationZoomDownAppToHome" && assertion->statusBarHidden());
    EXPECT_TRUE(hidden);
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
    EXPECT_EQ(zoom->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_FALSE(zoom->viewToAnimate());
    EXPECT_TRUE(HTAppStatusBarSettingsAssertion::validAssertions().empty() ||
                HTAppStatusBarSettingsAssertion::validAssertions().back()->reason() != "HTUIAnimationZoomDownAppToHome");
}

// The plain zoom down, part-way: over 0.4 s on a line (the settings have no curve) the picture
// shrinks to a scale of 1e-4 about the container's centre, and it fades out on the ease-in-ease-out
// curve over the last 60 % (0.24 s from 0.16 s; the curve gives 0.056131, 0.641174 and 0.911188
// at 1/6, 7/12 and 19/24). After the zoom the icons are unscattered and the animation ends.
TEST_F(HTUIAnimationZoomDownAppTest, PlainZoomDownPartWay)
{
    auto zoom = std::make_shared<HTUIAnimationZoomDownApp>(homeRequest());
    auto transaction = run(zoom);
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view);
    const FNRect container = zoom->containerView()->bounds();
    const FNSize size = view->bounds().size;

    struct Row {
        double time;
        double moved; // of the scale, from 1 to 1e-4
        double alpha;
    };
    const Row rows[] = {{0.0, 0.0, 1.0},  {0.1, 0.25, 1.0},          {0.2, 0.5, 1 - 0.056131},
                        {0.3, 0.75, 1 - 0.641174}, {0.35, 0.875, 1 - 0.911188}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        const double scale = 1 - (1 - 1e-4) * row.moved;
        EXPECT_NEAR(view->presentationTransform().a, scale, 1e-9);
        EXPECT_NEAR(view->presentationAlpha(), row.alpha, 1e-5);
        const FNRect shown = view->presentationFrame();
        EXPECT_NEAR(shown.midX(), container.midX(), 1e-6);
        EXPECT_NEAR(shown.midY(), container.midY(), 1e-6);
        EXPECT_NEAR(shown.size.width, size.width * scale, 1e-2);
    });
    EXPECT_FALSE(zoom->isComplete());
    runClock(1);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}

// Home into the icon, part-way: from the zoomed pose the home screen's scaling view shrinks from
// the zoom scale back to 1 and the scattered icons come back, on the suspend spring (mass 2.1,
// stiffness 1100, damping 500; share moved (1 - x(t)) / (1 - x(T)) = 0.124654, 0.247185, 0.454968
// and 0.754639 at 0.05, 0.1, 0.2 and 0.4 s, x(t) the overdamped motion with r = -500/4.2 ±
// sqrt((500/4.2)^2 - 1100/2.1), settled at T = 0.675654 s where x(T) = 0.225153).
TEST_F(HTUIAnimationZoomDownAppTest, HomeIntoTheIconUnscattersPartWay)
{
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    auto transaction = run(zoom);
    auto animator = std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoom->iconAnimator());
    ASSERT_TRUE(animator);
    const auto scaling = animator->folderController()->contentView()->scalingView();
    const double zoomX = animator->zoomScaleDimension().x;
    EXPECT_GT(zoomX, 2);
    EXPECT_NEAR(scaling->presentationTransform().a, zoomX, 1e-4);
    EXPECT_DOUBLE_EQ(scaling->transform().a, 1);
    std::shared_ptr<PWView> neighbour;
    for (const auto& icon : animator->iconListView()->visibleIcons())
        if (auto view = animator->iconViewForIcon(icon); view && icon != animator->targetIcon() &&
                                                         view->presentationTransform().ty != 0)
            neighbour = view;
    ASSERT_TRUE(neighbour);
    const FNAffineTransform scattered = neighbour->presentationTransform();
    EXPECT_TRUE(neighbour->transform().isIdentity());

    const HTPartWayRow rows[] = {{0.05, 0.124654}, {0.1, 0.247185}, {0.2, 0.454968}, {0.4, 0.754639}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        EXPECT_NEAR(scaling->presentationTransform().a, zoomX + (1 - zoomX) * row.moved, 1e-4);
        EXPECT_NEAR(neighbour->presentationTransform().tx, scattered.tx * (1 - row.moved), 1e-3);
        EXPECT_NEAR(neighbour->presentationTransform().ty, scattered.ty * (1 - row.moved), 1e-3);
    });
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}

// The deactivation's duration and delay replace the defaults; a delay makes the zoom use the live
// view rather than a picture taken at the start.
TEST_F(HTUIAnimationZoomDownAppTest, SettingsFromTheDeactivation)
{
    struct Row {
        std::optional<double> duration;
        std::optional<double> delay;
        double expectedDuration;
        double expectedDelay;
        bool snapshot;
    };
    const Row rows[] = {{{}, {}, 0.4, 0.0, true}, {0.9, {}, 0.9, 0.0, true}, {{}, 0.25, 0.4, 0.25, false}};
    for (const auto& row : rows) {
        auto settings = std::make_shared<GWMutableSettings>();
        if (row.duration)
            settings->setObjectForSetting(FNValue(*row.duration), HTDeactivationSettingAppAnimationDuration);
        if (row.delay)
            settings->setObjectForSetting(FNValue(*row.delay), HTDeactivationSettingAppAnimationDelay);
        auto zoom = std::make_shared<HTUIAnimationZoomDownApp>(homeRequest(settings));
        EXPECT_DOUBLE_EQ(zoom->animationSettings()->duration(), row.expectedDuration);
        EXPECT_DOUBLE_EQ(zoom->animationSettings()->delay(), row.expectedDelay);
        EXPECT_EQ(zoom->prefersLayerHostSnapshot(), row.snapshot);
    }
}

// The gesture-driven form: stepped by the finger's fraction, it finishes whichever way the finger
// lets go, and the transaction then completes.
TEST_F(HTUIAnimationZoomDownAppTest, SteppedZoomFinishesEitherWay)
{
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
        zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
        auto transaction = run(zoom);
        ASSERT_TRUE(zoom->isStepped());
        for (float fraction : {0.1f, 0.35f, 0.6f}) {
            zoom->setStepPercentage(fraction);
            runUntilIdle();
            EXPECT_FLOAT_EQ(zoom->stepPercentage(), fraction);
        }
        EXPECT_FALSE(zoom->isFinishedAnimating());
        if (forward)
            zoom->finishSteppingForwardToEnd();
        else
            zoom->finishSteppingBackwardToStart();
        runClock(10);
        EXPECT_TRUE(zoom->isFinishedAnimating());
        EXPECT_TRUE(transaction->isComplete());
    }
}

// The pinch's form, stepped by the finger: with its settings of 0.4 s on the ease-in-ease-out
// curve the picture shows the scale the curve gives at the finger's fraction (0.129162, 0.5 and
// 0.870838 at 0.25, 0.5 and 0.75 of the way from 1 to 1e-4), and no fade is laid over it.
TEST_F(HTUIAnimationZoomDownAppTest, SteppedZoomShowsTheFingersFraction)
{
    auto zoom = std::make_shared<HTUIAnimationZoomDownApp>(homeRequest());
    zoom->setAnimationSettings(GWAnimationSettings::settingsWithDurationTimingFunction(
        0.4, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut)));
    zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
    auto transaction = run(zoom);
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view);
    const struct {
        float fraction;
        double paced;
    } rows[] = {{0.25f, 0.129162}, {0.75f, 0.870838}, {0.5f, 0.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fraction);
        zoom->setStepPercentage(row.fraction);
        advance(0.1);
        EXPECT_NEAR(view->presentationTransform().a, 1 - (1 - 1e-4) * row.paced, 1e-5);
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
    }
    zoom->finishSteppingForwardToEnd();
    runClock(2);
    EXPECT_TRUE(zoom->isFinishedAnimating());
    EXPECT_TRUE(transaction->isComplete());
}

// Reduced motion takes the fade animator, and the return home still ends.
TEST_F(HTUIAnimationZoomDownAppTest, IconAnimatorByReducedMotion)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    auto transaction = run(zoom);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTIconFadeAnimator>(zoom->iconAnimator()));
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}

// The finger-driven zoom down (the pinch's plain one, and the one into the icon) may be held far
// past its duration: it keeps running until the finger lets go, and the release, either way,
// ends it from its stepper without an error; the transaction completes and every hold is given
// back.
TEST_F(HTUIAnimationZoomDownAppTest, SteppedZoomHeldPastItsDurationEndsFromItsStepper)
{
    for (const bool intoTheIcon : {false, true})
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(intoTheIcon ? "into the icon, " : "plain, ") + (forward ? "forward" : "backward"));
            auto zoom = intoTheIcon ? std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest())
                                    : std::make_shared<HTUIAnimationZoomDownApp>(homeRequest());
            zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
            auto transaction = run(zoom);
            zoom->setStepPercentage(0.5f);
            runClock(5);
            EXPECT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
            EXPECT_FALSE(transaction->isComplete());
            if (forward)
                EXPECT_NO_THROW(zoom->finishSteppingForwardToEnd());
            else
                EXPECT_NO_THROW(zoom->finishSteppingBackwardToStart());
            EXPECT_NO_THROW(runClock(5));
            EXPECT_EQ(zoom->_animationState(), HTUIAnimationStateCleanedUp);
            EXPECT_TRUE(transaction->isComplete());
            EXPECT_EQ(HTTransitionHoldsStillTaken(), std::vector<std::string>{});
        }
}

// Going home by the home button, the zooming picture takes the place of the leaving live view:
// once the zoom has started, the view of the element the layout transitions from is hidden.
TEST_F(HTUIAnimationZoomDownAppTest, StartHidesTheLeavingLiveView)
{
    HTUIController::sharedInstance()->clickedMenuButton();
    runUntilIdle();
    auto zoom = findInCurrentTransaction<HTUIAnimationZoomDownAppToHome>();
    ASSERT_TRUE(zoom);
    ASSERT_GE(zoom->_animationState(), HTUIAnimationStateRunning);
    auto leaving = HTTransitioningFromPrimaryElementView();
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->isHidden());
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Home from an application with an alert over it: the alert that the home button may dismiss
// goes, one that it may not waits pending; the home screen's own status bar is faked in the
// status-bar window during the zoom and taken away once the real one shows again.
TEST_F(HTUIAnimationZoomDownAppTest, HomeTakesTheAlertsAlongAndFakesTheHomeStatusBar)
{
    auto journal = std::make_shared<std::vector<std::string>>();
    HTFlagAlertItem::Flags sticky;
    sticky.allowMenuButtonDismissal = false;
    auto alert = std::make_shared<HTFlagAlertItem>("sticky", journal, sticky);
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->activateAlertItem(alert);
    runUntilIdle();
    ASSERT_EQ(alerts->visibleAlertItem(), alert);

    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    auto transaction = run(zoom);
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    runUntilIdle();
    EXPECT_FALSE(alerts->hasVisibleAlert());
    EXPECT_EQ(alerts->pendingAlertItems(), std::vector<std::shared_ptr<HTAlertItem>>{alert});
    auto info = zoom->appStatusBarTransitionInfo();
    ASSERT_TRUE(info);
    EXPECT_NE(info->transition(), 0);
    auto bar = HTUIController::sharedInstance()->_fakeHearthStatusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), HTGlobalApplication()->statusBarWindow());
    EXPECT_EQ(bar->styleRequest(), info->startStyleRequest());
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(bar->superview());
}

// A style override taken while the application was in front: the shell's bar asks the shell
// again as it comes, which tells of the change once, and the fake home-screen bar the zoom shows
// is the override's double-height one.
TEST_F(HTUIAnimationZoomDownAppTest, ZoomAsksForOverridesTakenMeanwhile)
{
    int changes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationStatusBarStyleOverridesDidChangeNotification, nullptr, nullptr, [&](const auto&) { ++changes; });
    auto client = HTStatusBarOverridesClient::connect("com.varnel.locationd");
    client->activate({HTStatusBarOverridesClient::record("navigation", app(kNotes)->pid(), 0x1)});
    runUntilIdle();
    ASSERT_EQ(PWStatusBarServer::getStyleOverrides(), 0x1u);
    EXPECT_EQ(changes, 1);
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    auto transaction = run(zoom);
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    EXPECT_EQ(changes, 1);
    auto info = zoom->appStatusBarTransitionInfo();
    ASSERT_TRUE(info && info->startStyleRequest());
    EXPECT_EQ(info->startStyleRequest()->style(), PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(0, 0x1));
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
}

// Home by the home button while another process's override is in effect for Notes: the fake
// home-screen bar of the zoom is the override's double-height one, and so is the shell's own bar
// once the home screen is back (the home screen's style is shown under the overrides, not over them).
TEST_F(HTUIAnimationZoomDownAppTest, TheHomeScreenKeepsTheOverridesDoubleHeightBar)
{
    auto client = HTStatusBarOverridesClient::connect("com.varnel.locationd");
    client->activate({HTStatusBarOverridesClient::record("navigation", app(kNotes)->pid(), 0x1)});
    runUntilIdle();
    const std::int64_t overridden = PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(0, 0x1);
    HTClickHomeButton();
    std::shared_ptr<HTFakeStatusBarView> fake;
    for (int step = 0; step < 10 && !(fake && fake->superview()); ++step) {
        advance(0.1);
        runUntilIdle();
        fake = HTUIController::sharedInstance()->_fakeHearthStatusBar();
    }
    ASSERT_TRUE(fake && fake->superview()) << "the zoom fakes the home screen's bar";
    ASSERT_TRUE(fake->styleRequest());
    EXPECT_EQ(fake->styleRequest()->style(), overridden);
    EXPECT_EQ(fake->frame().size.height, PWStatusBar::kDoubleHeight);
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    auto bar = HTGlobalApplication()->statusBar();
    ASSERT_TRUE(bar->styleRequest());
    EXPECT_EQ(bar->styleRequest()->style(), overridden) << "the override's bar stays after the zoom";
    ASSERT_TRUE(HTRenderScreenToTestImage("zoom-down-home-with-override", 1));
}

namespace {

// The demo tablet with notes and maps side by side.
class HTUIAnimationZoomDownSplitTest : public HTSplitScreenTestCase {};

} // namespace

// Home by the home button from a split layout: the zoom moves the primary element, whose app view
// shows the running application as it leaves (live, or its live snapshot where the device prefers
// one) rather than whatever it showed before.
TEST_F(HTUIAnimationZoomDownSplitTest, TheZoomOutOfASplitLayoutShowsThePrimaryAsItLeaves)
{
    show(kNotes, kMaps);
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    HTUIController::sharedInstance()->clickedMenuButton();
    runUntilIdle();
    std::shared_ptr<HTUIAnimationZoomDownApp> zoom;
    if (auto group = findInCurrentTransaction<HTUIAnimationControllerGroup>())
        for (const auto& animation : group->animations())
            if (!zoom)
                zoom = std::dynamic_pointer_cast<HTUIAnimationZoomDownApp>(animation);
    ASSERT_TRUE(zoom);
    auto wrapper = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(zoom->animatableWrapperView());
    ASSERT_TRUE(wrapper);
    auto element = wrapper->elementWrapperViewForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(element && element->appView());
    EXPECT_EQ(element->appView()->displayMode(),
              zoom->prefersLayerHostSnapshot() ? HTAppViewDisplayModeLiveSnapshot : HTAppViewDisplayModeLiveContent);
    advance(0.2);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("zoom-down-out-of-split", 0.5));
    settle();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}
