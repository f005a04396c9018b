#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTUIAnimationControllerGroup.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "support/HTDemoDevice.h"

#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTAnimationTestCase.h"
#include "animations/HTIconFadeAnimator.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTActivationSettings.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYLayer.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTAppStatusBarTransitionInfo.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWWindow.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWViewRendering.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransaction.h"

#include "animations/HTPartWay.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <functional>

namespace {

// The demo phone at its home screen; launches and returns home are followed on the virtual clock.
class HTUIAnimationZoomUpAppTest : public HTUnlockedShellTestCase {
protected:
    // Asks the launch and runs the main queue once: the zoom has started, the clock has not moved.
    std::shared_ptr<HTUIAnimationZoomUpAppFromHome> startLaunch(const std::string& bundleIdentifier, int flag = 0,
                                                                 const FNValue& leaf = FNValue())
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                auto entity = HTWorkspaceApplication::entityForApplication(app(bundleIdentifier));
                if (flag)
                    entity->setFlagForActivationSetting(GWSettingFlagYes, flag);
                if (!leaf.isNull())
                    entity->setObjectForActivationSetting(leaf, HTActivationSettingFromIconWithLeafIdentifier);
                context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
            });
        });
        runUntilIdle();
        return findInCurrentTransaction<HTUIAnimationZoomUpAppFromHome>();
    }
    // The plain zoom of Notes (not running), begun in a transaction of its own, which the fixture keeps.
    std::shared_ptr<HTUIAnimationZoomUpApp> startPlainZoom()
    {
        auto entity = HTWorkspaceApplication::entityForApplication(app(kNotes));
        entity->setLayoutRole(HTLayoutRolePrimary);
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext(
            [&](HTWorkspaceApplicationTransitionContext& context) { context.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
        plainTransaction_ = std::make_shared<HTWorkspaceTransaction>(request);
        auto zoom = std::make_shared<HTUIAnimationZoomUpApp>(request);
        plainTransaction_->addChildTransaction(zoom);
        plainTransaction_->begin();
        return zoom;
    }
    static bool hiddenByAssertion(const std::string& reason)
    {
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason() == reason && assertion->statusBarHidden() && assertion->level() == 4)
                return true;
        return false;
    }
    static std::shared_ptr<SHSceneContextHostManager> hostManager(const std::string& bundleIdentifier)
    {
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
        return scene ? scene->contextHostManager() : nullptr;
    }

    std::shared_ptr<HTWorkspaceTransaction> plainTransaction_;
};

} // namespace

// A tap-launch from the home screen: the launch picture comes out of the icon (the crossfade icon
// animator), the real status bar is hidden meanwhile, the live view is hosted for the zoom, and
// once the zoom ended with the application active the picture cross-fades to the live view, the
// holds end and the transaction completes.
TEST_F(HTUIAnimationZoomUpAppTest, LaunchZoomsOutOfTheIconAndCrossfadesToTheLiveView)
{
    auto zoom = startLaunch(kNotes);
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoom->iconAnimator()));
    EXPECT_EQ(zoom->animationTransition(), HTUIAnimationZoomUpTransitionZoom);
    auto crossfade = std::dynamic_pointer_cast<HTZoomableCrossfadeView>(zoom->viewToAnimate());
    ASSERT_TRUE(crossfade);
    EXPECT_EQ(crossfade->endView(), zoom->contextHostView());
    EXPECT_TRUE(hiddenByAssertion("HTUIAnimationZoomUpAppFromHome"));
    auto hosts = hostManager(kNotes);
    ASSERT_TRUE(hosts);
    EXPECT_TRUE(hosts->isHostingForRequester(HTLaunchWithZoomAnimationRequester));
    EXPECT_FALSE(zoom->isReasonableMomentToInterrupt());

    // The zoom takes its time; the crossfade comes only after it.
    advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(zoom->finishedZooming());
    EXPECT_FALSE(crossfade->hasCrossfaded());
    runTransitions();

    EXPECT_TRUE(zoom->finishedZooming());
    EXPECT_TRUE(zoom->finishedActivating());
    EXPECT_TRUE(zoom->finishedCrossfadingToHostView());
    EXPECT_TRUE(crossfade->hasCrossfaded());
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
    EXPECT_EQ(zoom->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_FALSE(hiddenByAssertion("HTUIAnimationZoomUpAppFromHome"));
    EXPECT_FALSE(hosts->isHostingForRequester(HTLaunchWithZoomAnimationRequester));
    EXPECT_FALSE(zoom->viewToAnimate());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_FALSE(app(kNotes)->isAnimatingActivation());
    EXPECT_FALSE(workspace->currentTransaction());
}

// The launch out of the icon, part-way: the home screen's scaling view grows from 1 to the zoom
// scale and the page's icons move out by their scootch on the launch spring (mass 2.5, stiffness
// 1100, damping 500; the share moved is (1 - x(t)) / (1 - x(T)), x(t) = (r2 e^(r1 t) - r1 e^(r2 t)) /
// (r2 - r1), r = -100 ± sqrt(100^2 - 440), settled at T = 0.676078 s where x(T) = 0.224745:
// 0.122663, 0.245541, 0.453854 and 0.754113 at 0.05, 0.1, 0.2 and 0.4 s). Once the zoom has ended with the application active, the launch picture fades out over
// the live view on a line over 0.35 s.
TEST_F(HTUIAnimationZoomUpAppTest, LaunchOutOfTheIconPartWay)
{
    auto zoom = startLaunch(kNotes);
    ASSERT_TRUE(zoom);
    auto animator = std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoom->iconAnimator());
    ASSERT_TRUE(animator);
    const auto scaling = animator->folderController()->contentView()->scalingView();
    ASSERT_TRUE(scaling);
    const double zoomX = animator->zoomScaleDimension().x;
    EXPECT_GT(zoomX, 2);
    EXPECT_NEAR(scaling->transform().a, zoomX, 1e-4);
    // A page icon that moves, and where it ends.
    std::shared_ptr<PWView> neighbour;
    for (const auto& icon : animator->iconListView()->visibleIcons())
        if (auto view = animator->iconViewForIcon(icon); view && icon != animator->targetIcon() && view->transform().ty != 0)
            neighbour = view;
    ASSERT_TRUE(neighbour);
    const FNAffineTransform scootched = neighbour->transform();

    const HTPartWayRow rows[] = {{0.0, 0.0}, {0.05, 0.122663}, {0.1, 0.245541}, {0.2, 0.453854}, {0.4, 0.754113}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        EXPECT_NEAR(scaling->presentationTransform().a, 1 + (zoomX - 1) * row.moved, 1e-4);
        EXPECT_NEAR(neighbour->presentationTransform().tx, scootched.tx * row.moved, 1e-3);
        EXPECT_NEAR(neighbour->presentationTransform().ty, scootched.ty * row.moved, 1e-3);
    });
    EXPECT_FALSE(zoom->finishedZooming());

    auto crossfade = std::dynamic_pointer_cast<HTZoomableCrossfadeView>(zoom->viewToAnimate());
    ASSERT_TRUE(crossfade);
    for (int step = 0; step < 600 && !crossfade->hasCrossfaded(); ++step)
        advance(1.0 / 60);
    ASSERT_TRUE(crossfade->hasCrossfaded());
    EXPECT_TRUE(zoom->finishedZooming());
    const auto& layer = crossfade->startView()->layer();
    auto fade = layer->animationForKey(kLYLayerOpacityKeyPath);
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.35);
    const double begun = fade->beginTime() + fade->delay();
    for (double fraction : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(fraction);
        advance(begun + 0.35 * fraction - layer->localTime());
        EXPECT_NEAR(crossfade->startView()->presentationAlpha(), 1 - fraction, 1e-6);
        EXPECT_DOUBLE_EQ(crossfade->endView()->presentationAlpha(), 1);
    }
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}

// The launch from the centre (no icon of the leaf on the page), part-way: the application's
// picture waits out its 0.1 s head start, then comes forward from its distant depth on the launch
// spring (share moved 0.185810, 0.355485 and 0.499084 after 0.075, 0.15 and 0.225 s) and fades in
// over 0.3 s on the ease-in curve (0.093465, 0.315357 and 0.621862 at 0.25, 0.5 and 0.75).
TEST_F(HTUIAnimationZoomUpAppTest, LaunchFromTheCentrePartWay)
{
    auto zoom = startLaunch(kNotes, 0, FNValue(std::string("no.such.leaf")));
    ASSERT_TRUE(zoom);
    auto animator = std::dynamic_pointer_cast<HTCenterAppIconZoomAnimator>(zoom->iconAnimator());
    ASSERT_TRUE(animator);
    const auto picture = animator->appView();
    const double distant = picture->layer()->presentationValueForKeyPath(kLYLayerZPositionKeyPath);
    EXPECT_LT(distant, 0);
    EXPECT_DOUBLE_EQ(picture->layer()->zPosition(), 0);

    struct Row {
        double time;
        double moved;
        double alpha;
    };
    const Row rows[] = {{0.05, 0.0, 0.0},
                        {0.1 + 0.075, 0.185810, 0.093465},
                        {0.1 + 0.15, 0.355485, 0.315357},
                        {0.1 + 0.225, 0.499084, 0.621862}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        EXPECT_NEAR(picture->layer()->presentationValueForKeyPath(kLYLayerZPositionKeyPath), distant * (1 - row.moved),
                    std::fabs(distant) * 1e-5);
        EXPECT_NEAR(picture->presentationAlpha(), row.alpha, 1e-5);
    });
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}

// Under reduced motion the launch fades, part-way: the application's picture fades in while the
// home screen fades out, on the reduced-motion spring (mass 8, stiffness 1560, damping 600, settled
// at 0.638971 s; share moved 0.253903, 0.577845 and 0.896516 at 0.1, 0.25 and 0.5 s); nothing grows.
TEST_F(HTUIAnimationZoomUpAppTest, ReducedMotionLaunchFadesPartWay)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto zoom = startLaunch(kMaps);
    ASSERT_TRUE(zoom);
    auto animator = std::dynamic_pointer_cast<HTIconFadeAnimator>(zoom->iconAnimator());
    ASSERT_TRUE(animator);
    const auto picture = animator->crossfadeView();
    const auto home = animator->referenceView();
    const HTPartWayRow rows[] = {{0.0, 0.0}, {0.1, 0.253903}, {0.25, 0.577845}, {0.5, 0.896516}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        EXPECT_NEAR(picture->presentationAlpha(), row.moved, 1e-5);
        EXPECT_NEAR(home->presentationAlpha(), 1 - row.moved, 1e-5);
        EXPECT_TRUE(picture->presentationTransform().isIdentity());
    });
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}

// A picture of the container taken part-way shows the zoom in between: 0.2 s in, the launch
// picture covers the middle half of the screen (scale 0.50005) at alpha 0.943869, and nothing
// outside it; just before the end (0.39 s, scale 0.998806) it covers everything, opaque.
TEST_F(HTUIAnimationZoomUpAppTest, PlainZoomRendersInBetween)
{
    auto zoom = startPlainZoom();
    auto container = zoom->containerView();
    ASSERT_TRUE(container);
    const FNSize size = container->bounds().size;
    const auto alphaAt = [&](double x, double y) {
        auto image = PWViewRenderImage(container, 1);
        return image->pixelAt(int(x * size.width), int(y * size.height)).alpha;
    };
    advance(0.2);
    EXPECT_NEAR(alphaAt(0.5, 0.5), 0.943869, 0.01);
    EXPECT_NEAR(alphaAt(0.3, 0.3), 0.943869, 0.01);
    EXPECT_NEAR(alphaAt(0.2, 0.5), 0, 0.01);
    EXPECT_NEAR(alphaAt(0.5, 0.2), 0, 0.01);
    advance(0.19);
    EXPECT_FALSE(zoom->finishedZooming());
    EXPECT_NEAR(alphaAt(0.2, 0.5), 1, 0.01);
    EXPECT_NEAR(alphaAt(0.05, 0.05), 1, 0.01);
}

// Which icon animator the launch from the home screen takes.
TEST_F(HTUIAnimationZoomUpAppTest, IconAnimatorByIconAndReducedMotion)
{
    // No icon of that leaf on the page shown: the application grows from the centre.
    auto centre = startLaunch(kNotes, 0, FNValue(std::string("no.such.leaf")));
    ASSERT_TRUE(centre);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTCenterAppIconZoomAnimator>(centre->iconAnimator()));
    runTransitions();
    EXPECT_TRUE(centre->isComplete());
    EXPECT_FALSE(centre->isFailed());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));

    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
    });
    runTransitions();
    ASSERT_FALSE(HTWorkspaceCurrentApplication());

    // Reduced motion: the fading animator, transition 3.
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto fade = startLaunch(kMaps);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->animationTransition(), HTUIAnimationZoomUpTransitionReducedMotionFade);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTIconFadeAnimator>(fade->iconAnimator()));
    runTransitions();
    EXPECT_TRUE(fade->isComplete());
    EXPECT_FALSE(fade->isFailed());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
}

// The activation's duration and delay replace the defaults of the zoom's settings.
TEST_F(HTUIAnimationZoomUpAppTest, SettingsFromTheActivation)
{
    struct Row {
        std::optional<double> duration;
        std::optional<double> delay;
        double expectedDuration;
        double expectedDelay;
    };
    const Row rows[] = {{{}, {}, 0.4, 0.0}, {1.25, {}, 1.25, 0.0}, {{}, 0.3, 0.4, 0.3}, {0.7, 0.2, 0.7, 0.2}};
    for (const auto& row : rows) {
        auto entity = HTWorkspaceApplication::entityForApplication(app(kNotes));
        entity->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingAnimationDuration);
        if (row.duration)
            entity->setObjectForActivationSetting(FNValue(*row.duration), HTActivationSettingAnimationDuration);
        if (row.delay)
            entity->setObjectForActivationSetting(FNValue(*row.delay), HTActivationSettingAnimationDelay);
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext(
            [&](HTWorkspaceApplicationTransitionContext& context) { context.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
        auto zoom = std::make_shared<HTUIAnimationZoomUpApp>(request);
        EXPECT_DOUBLE_EQ(zoom->animationDuration(), row.expectedDuration);
        EXPECT_DOUBLE_EQ(zoom->animationSettings()->duration(), row.expectedDuration);
        EXPECT_DOUBLE_EQ(zoom->animationSettings()->delay(), row.expectedDelay);
    }
}

// The plain zoom of an application: over 0.4 s on the ease-in-ease-out curve the picture grows
// from a scale of 1e-4 to full size about its centre, while it fades in on the same curve over
// the first 60 % (0.24 s); it ends at 0.4 s at full size and opaque. The curve (0.42, 0, 0.58, 1)
// gives 0.129162, 0.5, 0.668116, 0.870838 and 0.998806 at 0.25, 0.5, 0.6, 0.75 and 0.975, and
// 0.358826 and 0.943869 at 0.1 / 0.24 and 0.2 / 0.24. An application that never came up (it is
// not running when the zoom ends) ends the animation without a crossfade.
TEST_F(HTUIAnimationZoomUpAppTest, PlainZoomTimesAndAlphas)
{
    auto zoom = startPlainZoom();
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    EXPECT_EQ(zoom->animationTransition(), HTUIAnimationZoomUpTransitionZoom);
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), zoom->containerView());
    const FNRect full = view->frame();

    struct Row {
        double time;
        bool zoomed;
        double paced; // of the zoom's scale, from 1e-4 to 1
        double alpha;
    };
    const Row rows[] = {{0.0, false, 0.0, 0.0},           {0.1, false, 0.129162, 0.358826}, {0.2, false, 0.5, 0.943869},
                        {0.24, false, 0.668116, 1.0},     {0.3, false, 0.870838, 1.0},      {0.39, false, 0.998806, 1.0},
                        {0.41, true, 1.0, 1.0}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); runUntilIdle(); }, [&](const auto& row) {
        EXPECT_EQ(zoom->finishedZooming(), row.zoomed);
        const double scale = 1e-4 + (1 - 1e-4) * row.paced;
        EXPECT_NEAR(view->presentationTransform().a, scale, 1e-5);
        EXPECT_NEAR(view->presentationTransform().d, scale, 1e-5);
        EXPECT_NEAR(view->presentationAlpha(), row.alpha, 1e-5);
        const FNRect shown = view->presentationFrame();
        EXPECT_NEAR(shown.size.width, full.size.width * scale, 1e-2);
        EXPECT_NEAR(shown.size.height, full.size.height * scale, 1e-2);
        EXPECT_NEAR(shown.midX(), full.midX(), 1e-6);
        EXPECT_NEAR(shown.midY(), full.midY(), 1e-6);
    });
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
    EXPECT_FALSE(zoom->finishedActivating());
}

// A launch zoom cut short (interrupted itself, home forced over it, or its icon animator failed by
// a relayout of the home screen) does nothing of its own after its cleanup: no crossfade step, so
// observers never hear of a reveal and, with the home screen in front, the application's
// priority-1 home-screen style is not left set.
TEST_F(HTUIAnimationZoomUpAppTest, LaunchCutShortActsNoMoreAfterItsCleanup)
{
    const struct {
        const char* name;
        std::function<void(const std::shared_ptr<HTUIAnimationZoomUpAppFromHome>&)> end;
    } rows[] = {
        {"interrupted", [](const auto& zoom) { zoom->interruptWithReason("Cut short"); }},
        {"forced home", [](const auto&) { HTWorkspaceForceActivateHearth(); }},
        {"relayout", [](const auto&) { HTIconController::sharedInstance()->relayout(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto zoom = startLaunch(kNotes);
        ASSERT_TRUE(zoom);
        auto observer = std::make_shared<HTRecordingAnimationObserver>();
        zoom->addObserver(observer);
        advance(0.05);
        runUntilIdle();
        row.end(zoom);
        runTransitions();
        advance(3);
        runTransitions();
        EXPECT_EQ(zoom->_animationState(), HTUIAnimationStateCleanedUp);
        EXPECT_EQ(std::count(observer->events.begin(), observer->events.end(), "didReveal"), 0);
        EXPECT_EQ(std::count(observer->events.begin(), observer->events.end(), "didFinish"), 1);
        if (HTWorkspaceIsShowingHomeScreen()) {
            EXPECT_FALSE(HTWallpaperController::sharedInstance()->coordinator()->hasHomescreenStyleForBundleIDPriority(kNotes, 1));
        }
        EXPECT_FALSE(workspace->currentTransaction());
        // Back at the home screen for the next row.
        HTWorkspaceForceActivateHearth();
        runTransitions();
    }
}

// A launch from the home screen shows the home screen's own status bar in the status-bar window
// while the real one is hidden, with the transition worked out for Notes, and takes it away after.
TEST_F(HTUIAnimationZoomUpAppTest, LaunchFakesTheHomeStatusBarDuringTheZoom)
{
    auto zoom = startLaunch(kNotes);
    ASSERT_TRUE(zoom);
    auto info = zoom->appStatusBarTransitionInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->endOrientation(), 1);
    EXPECT_TRUE(info->transition() == 2 || info->transition() == 3) << info->description();
    EXPECT_EQ(zoom->zoomsStatusBar(), info->zoomOther());
    auto bar = HTUIController::sharedInstance()->_fakeHearthStatusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), HTGlobalApplication()->statusBarWindow());
    EXPECT_EQ(bar->styleRequest(), info->startStyleRequest());
    EXPECT_TRUE(HTRenderScreenToTestImage("launch-fake-status-bar", 1));
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(bar->superview());
}

namespace {

// The demo tablet at its home screen, where a launch can bring two applications side by side.
class HTUIAnimationZoomUpSplitTest : public HTSplitScreenTestCase {};

} // namespace

// Launched from home into a split layout, the zoom moves the primary element's picture: its app
// view shows the application's still picture while it zooms and cross-fades to the live
// application once it is active.
TEST_F(HTUIAnimationZoomUpSplitTest, TheZoomIntoASplitLayoutCrossfadesThePrimaryAppViewToLive)
{
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kMaps)), HTLayoutRoleSide);
        });
    });
    runUntilIdle();
    // The zoom goes together with the side application's arrival.
    std::shared_ptr<HTUIAnimationZoomUpApp> zoom;
    if (auto group = findInCurrentTransaction<HTUIAnimationControllerGroup>())
        for (const auto& animation : group->animations())
            if (!zoom)
                zoom = std::dynamic_pointer_cast<HTUIAnimationZoomUpApp>(animation);
    ASSERT_TRUE(zoom);
    auto wrapper = std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(zoom->animatableWrapperView());
    ASSERT_TRUE(wrapper);
    auto element = wrapper->elementWrapperViewForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(element && element->appView());
    auto appView = element->appView();
    EXPECT_EQ(appView->displayMode(), HTAppViewDisplayModeStaticContent);
    advance(0.15);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("zoom-up-into-split", 0.5));
    std::optional<int> crossfadedTo;
    for (int frame = 0; frame < 120 && !crossfadedTo; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
        if (zoom->finishedZooming() && zoom->finishedActivating())
            crossfadedTo = appView->displayMode();
    }
    EXPECT_EQ(crossfadedTo, std::optional<int>(HTAppViewDisplayModeLiveContent));
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
}
