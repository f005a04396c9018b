#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "kernel/KNKernel.h"
#include "layout/HTAppBackdropViewSettings.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"
#include "layout/HTAppResizingBlurContainerView.h"
#include "layout/HTAppResizingPlaceholderView.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementPinResizeGrabberView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutResizeUIManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"
#include "layout/HTSideAppState.h"
#include "layout/PWView+HTAsynchronousSnapshot.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kResizeTestWidth = 1024;
constexpr std::uint32_t kTrace300 = (43u << 24) | (132u << 16) | (300u << 2);

// The demo tablet with the notes application in front and the maps application beside it; a
// finger drags the divider through the touch panel.
class HTAppResizeGestureTest : public HTSplitScreenTestCase {
protected:
    static std::shared_ptr<HTMainDisplaySceneLayoutViewController> layout()
    {
        return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    }
    static std::shared_ptr<HTMainDisplaySceneLayoutGestureManager> gestures() { return layout()->layoutGestureManager(); }
    static std::shared_ptr<HTMainDisplayLayoutState> state() { return layout()->mainLayoutState(); }
    static std::shared_ptr<HTMosaicSettings> mosaic()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings();
    }
    // A transaction for the pure geometry and decisions; it never runs.
    std::shared_ptr<HTAppResizeGestureWorkspaceTransaction> idleTransaction()
    {
        auto transaction = std::make_shared<HTAppResizeGestureWorkspaceTransaction>(workspace->createRequestWithOptions(0), layout());
        transaction->setGestureRecognizer(gestures()->resizeGestureRecognizer());
        return transaction;
    }
    void rotate(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        settle();
    }
    double dividerX() const
    {
        return layout()->coordinateSpace()->bounds().size.width *
               gestures()->locationOfDividerForSceneResizeGestureRecognizer(gestures()->resizeGestureRecognizer());
    }
    // A point of the interface (as the layout's orientation sees it) on the portrait panel.
    static FNPoint onPanel(double x, double y)
    {
        return layout()->coordinateSpace()->convertPointToCoordinateSpace({x, y}, nullptr);
    }
    // A finger on the divider moved to each x a frame apart; a picture before it lifts.
    void drag(const std::vector<double>& xs, const std::string& picture = "", bool cancel = false, double y = 400)
    {
        const int finger = panel.touchDownAtPoint(onPanel(dividerX() + 2, y));
        runUntilIdle();
        for (double x : xs) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, onPanel(x, y));
            runUntilIdle();
        }
        advance(0.3);
        runUntilIdle();
        if (!picture.empty())
            HTRenderScreenToTestImage(picture, 0.25);
        if (cancel)
            panel.cancelTouch(finger);
        else
            panel.liftTouch(finger);
        settle();
        settle();
    }
    std::vector<double> stepsTo(double to, int count = 12)
    {
        const double from = dividerX();
        std::vector<double> xs;
        for (int i = 1; i <= count; ++i)
            xs.push_back(from + (to - from) * i / count);
        return xs;
    }
    PWTouchInjector panel;
};

} // namespace

// Regions of divider locations: without half screen (portrait) there is no 3 or 4 and every
// region is narrow; exactly at the narrow location is 5; the speculative band lies strictly
// inside h + 0.04 .. n - 0.04 and exists only with half screen.
TEST_F(HTAppResizeGestureTest, RegionsWithoutHalfScreen)
{
    show(kNotes, kMaps);
    auto transaction = idleTransaction();
    auto& controller = *layout();
    ASSERT_FALSE(controller._canResizeToHalfScreen());
    const double n = controller._normalizedNarrowAppLocation();
    struct Case {
        double location;
        unsigned region;
    } cases[] = {
        {0.0, 1}, {controller.normalizedSuspendPrimaryLocation() - 0.001, 1}, {0.3, 2}, {0.5, 2}, {n - 0.001, 2}, {n, 5},
        {controller.normalizedSuspendSideLocation() - 0.001, 5}, {controller.normalizedSuspendSideLocation(), 6}, {1.0, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transaction->_resizeGestureRegionForLocation(c.location), c.region) << c.location;
        EXPECT_EQ(transaction->_sideAppWidthForResizeGestureRegion(c.region), HTSideAppPresentationWidthNarrow);
        EXPECT_FALSE(transaction->_isResizeGestureInSpeculativeResizeRegionForLocation(c.location));
    }
    EXPECT_EQ(HTStringFromAppResizeGestureRegion(3), "half-and-half (stretch to narrow)");
    EXPECT_EQ(HTStringFromAppResizeGestureRegion(7), "");
}

// In landscape with a split-capable primary, h itself is region 3, the upper half of h..n is 4,
// and the side width follows the region.
TEST_F(HTAppResizeGestureTest, RegionsWithHalfScreen)
{
    rotate(3);
    show(kNotes, kMaps);
    auto transaction = idleTransaction();
    auto& controller = *layout();
    ASSERT_TRUE(controller._canResizeToHalfScreen());
    const double h = controller._normalizedHalfScreenAppLocation();
    const double n = controller._normalizedNarrowAppLocation();
    struct Case {
        double location;
        unsigned region;
        HTSideAppPresentationWidth width;
        bool speculative;
    } cases[] = {
        {h - 0.01, 2, 1, false},           {h, 3, 1, false},          {h + 0.04, 3, 1, false}, {h + 0.05, 3, 1, true},
        {h + (n - h) * 0.5, 4, 0, true},  {n - 0.05, 4, 0, true},    {n - 0.04, 4, 0, false}, {n, 5, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transaction->_resizeGestureRegionForLocation(c.location), c.region) << c.location;
        EXPECT_EQ(transaction->_sideAppWidthForResizeGestureRegion(c.region), c.width) << c.location;
        EXPECT_EQ(transaction->_isResizeGestureInSpeculativeResizeRegionForLocation(c.location), c.speculative) << c.location;
    }
}

// Rubber banding: a zero range and an offset inside the limits leave the offset and the flag
// alone; beyond a limit the offset is damped towards it and the flag is set.
TEST_F(HTAppResizeGestureTest, RubberBanding)
{
    struct Case {
        double offset, maximum, minimum, range;
        double expected;
        bool outside;
    } cases[] = {
        {500, 100, 0, 0, 500, false},
        {50, 100, 0, 10, 50, false},
        {110, 100, 0, 10, 100 + 10 * (1 - 1 / (1 * 0.55 + 1)), true},
        {-10, 100, 0, 10, -(10 * (1 - 1 / (1 * 0.55 + 1))), true},
        {150, 20, 100, 10, 100 + 10 * (1 - 1 / (5 * 0.55 + 1)), true}, // the maximum is raised to the minimum
    };
    for (const auto& c : cases) {
        bool outside = false;
        EXPECT_NEAR(HTAppResizeGestureWorkspaceTransaction::_rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(
                        c.offset, c.maximum, c.minimum, c.range, &outside),
                    c.expected, 1e-9)
            << c.offset;
        EXPECT_EQ(outside, c.outside) << c.offset;
    }
}

// Sliding the side application off moves only its frame; with the layout reversed the offset
// changes sign but the extents stay.
TEST_F(HTAppResizeGestureTest, SlideOffFramesAndReversedDirection)
{
    show(kNotes, kMaps);
    auto transaction = idleTransaction();
    FNRect primary, side;
    transaction->_getPrimaryAppFrameSideAppFrameGrabberHorizontalOffsetForResizeGestureLocationRegionAllowRubberbanding(
        &primary, &side, nullptr, 0.95, HTAppResizeGestureRegionSlideSideOff, false);
    const double t = layout()->_layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(HTLayoutRoleSide,
                                                                                               HTSideAppPresentationStylePinned, 0);
    EXPECT_DOUBLE_EQ(side.size.width, t);
    const double e = kResizeTestWidth - 0.95 * kResizeTestWidth - 5;
    EXPECT_NEAR(side.origin.x, kResizeTestWidth - t + (t - e), 1e-6);
    EXPECT_NEAR(primary.size.width, 0.95 * kResizeTestWidth - 5, 1e-6);
}

// The final action of a gesture end, from state, region, distance and touches, for an overlay
// side application (sliding off) and for a pinned one.
TEST_F(HTAppResizeGestureTest, FinalActionTable)
{
    mosaic()->setEnablePinningSideApps(true);
    show(kNotes, kMaps);
    ASSERT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStyleOverlay);
    auto transaction = idleTransaction();
    // A restart makes it slide off an overlay; an idle transaction only decides.
    struct Case {
        int state;
        unsigned region;
        double distance;
        unsigned touches;
        unsigned action;
    } overlay[] = {
        {4, 5, 1, 1, HTAppResizeFinalActionNone}, // cancelled, not pinned
        {5, 5, 1, 1, HTAppResizeFinalActionNone},
        {3, 6, 30, 1, HTAppResizeFinalActionSuspendPinnedSide},
        {3, 5, 1, 2, HTAppResizeFinalActionNone},
        {3, 5, 1, 1, HTAppResizeFinalActionUnsupportedPinSide}, // not begun near the divider
    };
    for (const auto& c : overlay)
        EXPECT_EQ(transaction->_finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(c.state, c.region, c.distance, c.touches),
                  c.action)
            << c.state << " " << c.region;
    EXPECT_EQ(HTStringFromAppResizeFinalAction(HTAppResizeFinalActionSuspendOverlaySide), "suspend side (overlay)");
    EXPECT_EQ(HTAppResizeGestureWorkspaceTransaction::_requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(9), 6u);
}

// The resize interface's states have their texts, and its phases come in order with their trace
// points; a handler for a reached state runs at once, one for a later state when it comes.
TEST_F(HTAppResizeGestureTest, ResizeInterfacePhases)
{
    show(kNotes, kMaps);
    const char* texts[] = {"idle", "appearing (generating app snapshots)", "appearing (constructing views)",
                           "appearing (generating blurs)", "appearing (waiting to obscure)", "appearing (animating UI)",
                           "visible", "dismissing (animating UI)", "finished", "canceled"};
    for (unsigned state = 0; state < 10; ++state)
        EXPECT_EQ(HTStringFromMainDisplaySceneLayoutResizeUIState(state), texts[state]);
    EXPECT_EQ(HTStringFromMainDisplaySceneLayoutResizeUIState(10), "");

    auto manager = std::make_shared<HTMainDisplaySceneLayoutResizeUIManager>(layout());
    std::vector<unsigned> reached;
    manager->addNotificationHandlerForStateUsingBlock(0, [&] { reached.push_back(0); });
    manager->addNotificationHandlerForStateUsingBlock(6, [&] { reached.push_back(6); });
    manager->addNotificationHandlerForStateUsingBlock(2, [&] { reached.push_back(2); });
    EXPECT_EQ(reached, std::vector<unsigned>{0});
    const auto before = KNRecentTracePointsForTesting().size();
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, nullptr, nullptr);
    EXPECT_EQ(manager->state(), 1u);
    EXPECT_TRUE(layout()->isRecoiling());
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(manager->state(), 6u);
    EXPECT_EQ(reached, (std::vector<unsigned>{0, 2, 6}));
    std::vector<std::uint32_t> codes;
    const auto points = KNRecentTracePointsForTesting();
    for (std::size_t i = before; i < points.size(); ++i)
        if ((points[i].code >> 16) == ((43u << 8) | 132u))
            codes.push_back(points[i].code);
    ASSERT_EQ(codes.size(), 6u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(codes[i], kTrace300 + (i << 2));
    auto primary = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->primaryLayoutElementController());
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->appView()->displayMode(), HTAppViewDisplayModePlaceholder);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAppResizingPlaceholderView>(primary->appView()->placeholderView()));
    HTRenderScreenToTestImage("resize-placeholders-visible", 0.25);

    manager->dismissResizeUIWithAnimationFactoryCompletionHandler(nullptr, nullptr);
    EXPECT_EQ(manager->state(), 7u);
    EXPECT_FALSE(layout()->isRecoiling());
    runUntilIdle();
    EXPECT_EQ(manager->state(), 8u);
    EXPECT_EQ(primary->appView()->displayMode(), HTAppViewDisplayModeAutomatic);
    EXPECT_FALSE(primary->appView()->placeholderView());
}

// Dismissed while still snapshotting: 7 then 8 and no later phase; a wait for a later state is
// released only by a cancellation; obscuring early runs the phases through to visible.
TEST_F(HTAppResizeGestureTest, ResizeInterfaceDismissCancelAndObscure)
{
    show(kNotes, kMaps);
    {
        auto manager = std::make_shared<HTMainDisplaySceneLayoutResizeUIManager>(layout());
        std::vector<unsigned> states;
        bool released = false;
        manager->addNotificationHandlerForStateUsingBlock(6, [&] { released = true; });
        manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, nullptr, nullptr);
        manager->dismissResizeUIWithAnimationFactoryCompletionHandler(nullptr, [&] { states.push_back(manager->state()); });
        EXPECT_EQ(manager->state(), 7u);
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(manager->state(), 8u);
        EXPECT_EQ(states, std::vector<unsigned>{8});
        EXPECT_FALSE(released);
        manager->cancelWithAnimationFactory(nullptr);
        EXPECT_TRUE(released);
        EXPECT_EQ(manager->state(), 9u);
    }
    {
        auto manager = std::make_shared<HTMainDisplaySceneLayoutResizeUIManager>(layout());
        manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(true, nullptr, nullptr);
        manager->obscureAppsDuringShowingWithAnimationFactory(nullptr);
        EXPECT_FALSE(manager->waitingToObscureAppsDuringShowing());
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(manager->state(), 6u);
        manager->cancelWithAnimationFactory(nullptr);
    }
    {
        // Waiting to obscure holds the phases at 4 until the owner allows it.
        auto manager = std::make_shared<HTMainDisplaySceneLayoutResizeUIManager>(layout());
        bool shown = false;
        manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(true, nullptr, [&] { shown = true; });
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(manager->state(), 4u);
        manager->obscureAppsDuringShowingWithAnimationFactory(nullptr);
        runUntilIdle();
        EXPECT_EQ(manager->state(), 6u);
        EXPECT_TRUE(shown);
        manager->cancelWithAnimationFactory(nullptr);
    }
}

// With the tunable set, 85 ms pass between the steps after the snapshot phase.
TEST_F(HTAppResizeGestureTest, ResizeStepsArePaced)
{
    show(kNotes, kMaps);
    mosaic()->setMillisecondsBetweenResizeSteps(85);
    auto manager = std::make_shared<HTMainDisplaySceneLayoutResizeUIManager>(layout());
    manager->showResizeUIWhileWaitingToObscureAppsAnimationFactoryCompletionHandler(false, nullptr, nullptr);
    runUntilIdle();
    EXPECT_EQ(manager->state(), 2u);
    advance(0.084);
    runUntilIdle();
    EXPECT_EQ(manager->state(), 2u);
    advance(0.002);
    runUntilIdle();
    EXPECT_EQ(manager->state(), 3u);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(manager->state(), 6u);
    manager->cancelWithAnimationFactory(nullptr);
}

// The placeholder's blur: its settings, the wallpaper only under translucent applications, one
// flattening at a time, and a picture without a window.
TEST_F(HTAppResizeGestureTest, PlaceholderBlur)
{
    auto settings = HTAppBackdropViewSettings::settingsWithDefaultValues();
    EXPECT_EQ(settings->blurRadius(), 85);
    EXPECT_EQ(settings->blurHardEdges(), 15);
    EXPECT_EQ(settings->saturationDeltaFactor(), 2.0);
    EXPECT_EQ(settings->grayscaleTintLevel(), 1.0);
    EXPECT_EQ(settings->grayscaleTintAlpha(), 0.4);
    EXPECT_EQ(settings->darkeningTintAlpha(), 0.04);
    EXPECT_TRUE(settings->lightenGrayscaleWithSourceOver() && settings->darkenWithSourceOver());

    show(kNotes, kMaps);
    auto primary = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->primaryLayoutElementController());
    ASSERT_TRUE(primary);
    auto appView = primary->appView();
    auto placeholder = HTAppResizingPlaceholderView::withAppView(appView);
    EXPECT_EQ(placeholder->blurContainerView()->wallpaperEffectView() != nullptr,
              appView->application()->isTranslucent() && appView->application()->wallpaperStyle() != 0);
    appView->addSubview(placeholder);
    int first = 0, second = 0;
    placeholder->generateBlurredAppSnapshotWithCompletionHandler([&] { ++first; });
    placeholder->generateBlurredAppSnapshotWithCompletionHandler([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(placeholder->blurredAppSnapshotView());
    EXPECT_FALSE(placeholder->blurContainerView());
    EXPECT_TRUE(placeholder->blurredAppSnapshotView()->layer()->contents());
    HTRenderViewToTestImage(placeholder, "resize-placeholder-flattened", 0.25);
    placeholder->removeFromSuperview();

    auto loose = std::make_shared<PWView>(FNRect::make(0, 0, 40, 40));
    std::shared_ptr<PWView> delivered;
    PWView_ht_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(loose, nullptr, [&](std::shared_ptr<PWView> view) { delivered = view; });
    runUntilIdle();
    ASSERT_TRUE(delivered);
    EXPECT_FALSE(delivered->layer()->contents());
    EXPECT_EQ(delivered->frame(), FNRect::make(0, 0, 40, 40));
}

// Whole shell: brought in beside each other from the home screen, both applications draw live
// (PNG); the zoom's stand-in view of the primary once kept its scene and left it black.
TEST_F(HTAppResizeGestureTest, BothApplicationsDrawOnceIn)
{
    show(kNotes, kMaps);
    auto picture = HTRenderScreenToTestImage("split-both-live", 0.25);
    ASSERT_TRUE(picture);
    const auto luminance = [](const GXColor& color) { return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue; };
    const int middle = picture->pixelHeight() / 2;
    EXPECT_GT(luminance(picture->pixelAt(20, middle)), 0.2);
    EXPECT_GT(luminance(picture->pixelAt(picture->pixelWidth() - 20, middle)), 0.2);
}

// Whole shell: dragging the divider of an overlay side application by only 2 points changes
// nothing; a fast fling towards its edge sends it away with the physical slide.
TEST_F(HTAppResizeGestureTest, FlingTheOverlaySideAppAway)
{
    show(kNotes, kMaps);
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    const FNRect before = layout()->sideLayoutElementController()->view()->frame();
    const double x = dividerX();
    drag({x + 3, x + 4});
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_EQ(layout()->sideLayoutElementController()->view()->frame(), before);
    EXPECT_FALSE(gestures()->resizeGestureTransaction());

    std::vector<double> xs;
    for (int i = 1; i <= 6; ++i)
        xs.push_back(x + 2 + 60 * i);
    const double y = 400;
    const int finger = panel.touchDownAtPoint({x + 2, y});
    runUntilIdle();
    for (double to : xs) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {to, y});
        runUntilIdle();
    }
    HTRenderScreenToTestImage("resize-fling-mid-drag", 0.25);
    auto transaction = gestures()->resizeGestureTransaction();
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(transaction->isSlidingOffOverlaySideApp());
    panel.liftTouch(finger);
    settle();
    settle();
    HTRenderScreenToTestImage("resize-fling-after", 0.25);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
}

// Whole shell: an overlay side application dragged inwards by a finger that did not begin at the
// divider itself stays a slide (no full resize, no placeholders over the applications); the
// release chooses nothing, the layout stays and the interface and recoil are gone.
TEST_F(HTAppResizeGestureTest, InwardSlideOfAnOverlayChangesNothing)
{
    mosaic()->setEnablePinningSideApps(true);
    show(kNotes, kMaps);
    const double x = dividerX();
    const double y = 400;
    const int finger = panel.touchDownAtPoint(onPanel(x + 2, y));
    runUntilIdle();
    for (int i = 1; i <= 8; ++i) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, onPanel(x + 2 - 10 * i, y));
        runUntilIdle();
    }
    auto transaction = gestures()->resizeGestureTransaction();
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(transaction->isSlidingOffOverlaySideApp());
    EXPECT_FALSE(transaction->lastGestureWasFullResizeGesture());
    EXPECT_EQ(transaction->resizeUIManager()->affectedLayoutRoles(), 0u);
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("resize-inward-mid-drag", 0.25);
    panel.liftTouch(finger);
    settle();
    settle();
    const auto& history = transaction->auditHistory();
    EXPECT_NE(std::find_if(history.begin(), history.end(),
                           [](const std::string& line) { return line.find("final action: none") != std::string::npos; }),
              history.end());
    HTRenderScreenToTestImage("resize-inward-after", 0.25);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(layout()->isRecoiling());
}

// Whole shell, landscape: a finger on the divider's grabber drags the narrow overlay side
// application to half the screen, where it stays pinned beside the primary (PNGs mid-drag and
// after); dragged back it is narrow again, still pinned. The landscape touch once read upside down.
TEST_F(HTAppResizeGestureTest, NarrowToHalfAndBackInLandscape)
{
    rotate(3);
    mosaic()->setEnablePinningSideApps(true);
    show(kNotes, kMaps);
    ASSERT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStyleOverlay);
    const double width = layout()->coordinateSpace()->bounds().size.width;
    const double narrow = dividerX();
    const double grabber = gestures()->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(gestures()->resizeGestureRecognizer());
    drag(stepsTo(width / 2), "resize-to-half-mid-drag", false, grabber);
    HTRenderScreenToTestImage("resize-to-half-after", 0.25);
    EXPECT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    EXPECT_EQ(state()->sideAppWidth(), HTSideAppPresentationWidthHalfScreen);
    EXPECT_NEAR(dividerX(), width / 2, 10);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);

    drag(stepsTo(narrow), "", false, grabber);
    EXPECT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    EXPECT_EQ(state()->sideAppWidth(), HTSideAppPresentationWidthNarrow);
    EXPECT_EQ(dividerX(), narrow);
}

// Whole shell, landscape: a finger held still on the grabber of the overlay side application
// pins it beside the primary (PNG); on the pinned one, a touch cancelled before it moved 5 points
// unpins it again.
TEST_F(HTAppResizeGestureTest, PinAndUnpinByFinger)
{
    rotate(3);
    mosaic()->setEnablePinningSideApps(true);
    show(kNotes, kMaps);
    ASSERT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStyleOverlay);
    const double grabber = gestures()->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(gestures()->resizeGestureRecognizer());
    const double narrow = dividerX();
    drag({narrow + 2}, "", false, grabber);
    HTRenderScreenToTestImage("resize-pinned-by-finger", 0.25);
    EXPECT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    EXPECT_EQ(state()->sideAppWidth(), HTSideAppPresentationWidthNarrow);
    EXPECT_EQ(dividerX(), narrow);

    drag({narrow + 4}, "", true, grabber);
    EXPECT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStyleOverlay);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
}

// Whole shell, landscape: the side application's grabber draws vibrant while the side application
// lies over the primary, turns solid once a finger pins it, and is vibrant again while the divider
// is dragged; the cross-fade brings the new look in over 0.3 s and takes the old out in its second
// half.
TEST_F(HTAppResizeGestureTest, GrabberVibrancyFollowsPinningAndDragging)
{
    rotate(3);
    mosaic()->setEnablePinningSideApps(true);
    show(kNotes, kMaps);
    auto side = layout()->sideLayoutElementController();
    ASSERT_TRUE(side);
    auto grabber = side->containerView()->adornmentView()->pinResizeGrabberView();
    ASSERT_TRUE(grabber);
    EXPECT_TRUE(grabber->isVibrant());
    ASSERT_TRUE(grabber->vibrantView());
    EXPECT_EQ(grabber->vibrantView()->alpha(), 1.0);
    EXPECT_EQ(grabber->solidView()->alpha(), 0.0);

    const double grabberY = gestures()->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(gestures()->resizeGestureRecognizer());
    const double narrow = dividerX();
    drag({narrow + 2}, "", false, grabberY);
    ASSERT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    side = layout()->sideLayoutElementController();
    grabber = side->containerView()->adornmentView()->pinResizeGrabberView();
    EXPECT_FALSE(grabber->isVibrant());
    EXPECT_EQ(grabber->solidView()->alpha(), 1.0);
    EXPECT_EQ(grabber->vibrantView() ? grabber->vibrantView()->alpha() : 0.0, 0.0);

    // Dragging the pinned divider: vibrant while the finger is down, half-way through the fade
    // the solid bar is still fully there.
    const int finger = panel.touchDownAtPoint(onPanel(dividerX() + 2, grabberY));
    runUntilIdle();
    for (double x : stepsTo(layout()->coordinateSpace()->bounds().size.width / 2, 6)) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, onPanel(x, grabberY));
        runUntilIdle();
        if (side->containerView()->isResizing())
            break;
    }
    ASSERT_TRUE(side->containerView()->isResizing());
    EXPECT_TRUE(grabber->isVibrant());
    EXPECT_EQ(grabber->solidView()->presentationAlpha(), 1.0);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(grabber->vibrantView()->presentationAlpha(), 1.0);
    EXPECT_EQ(grabber->solidView()->presentationAlpha(), 0.0);
    HTRenderScreenToTestImage("resize-grabber-vibrant", 1.0);
    panel.liftTouch(finger);
    settle();
    settle();
    EXPECT_FALSE(side->containerView()->isResizing());
    EXPECT_FALSE(grabber->isVibrant());
}

// Whole shell: the side application crashing, floating in portrait or pinned in landscape, with no
// finger on the divider or while a finger drags it either way, leaves the primary application
// alone in front at the full width once the finger lifts, and the crashed one is not launched
// again.
TEST_F(HTAppResizeGestureTest, SideCrashLeavesThePrimaryInFront)
{
    struct Case {
        const char* name;
        bool pinned;
        double towards; // the finger's way, in points a frame; 0 no finger
    } cases[] = {{"floating", false, 0},        {"floating, dragged outwards", false, 30}, {"floating, dragged inwards", false, -30},
                 {"pinned", true, 0},           {"pinned, dragged outwards", true, 30},    {"pinned, dragged inwards", true, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rotate(c.pinned ? 3 : 1);
        mosaic()->setEnablePinningSideApps(true);
        show(kNotes, kMaps);
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
        const double y = gestures()->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(gestures()->resizeGestureRecognizer());
        if (c.pinned) {
            drag({dividerX() + 2}, "", false, y);
            ASSERT_EQ(state()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
        }
        auto maps = process(kMaps);
        ASSERT_TRUE(maps);
        const double x = dividerX();
        const auto moveTo = [&](int finger, int step) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, onPanel(x + 2 + c.towards * step, y));
            runUntilIdle();
        };
        int finger = -1;
        if (c.towards != 0) {
            finger = panel.touchDownAtPoint(onPanel(x + 2, y));
            runUntilIdle();
            for (int step = 1; step <= 4; ++step)
                moveTo(finger, step);
            ASSERT_TRUE(gestures()->resizeGestureTransaction());
        }
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(maps);
        runUntilIdle();
        if (finger >= 0) {
            for (int step = 5; step <= 8; ++step)
                moveTo(finger, step);
            panel.liftTouch(finger);
        }
        settle();
        settle();
        EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
        EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
        EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
        EXPECT_FALSE(app(kMaps)->isRunning());
        const auto& front = HTSceneManagerCoordinator::mainDisplaySceneManager()->externalForegroundApplicationScenes();
        ASSERT_EQ(front.size(), 1u);
        EXPECT_EQ((*front.begin())->identifier(), kNotes);
        EXPECT_EQ((*front.begin())->settings()->frame(), PWScreen::mainScreen()->bounds());
    }
}
