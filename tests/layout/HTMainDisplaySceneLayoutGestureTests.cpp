#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "HTLayoutTestEntities.h"

#include "layout/HTAppResizeGestureWorkspaceTransaction.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneLayoutTransitionAnimationController.h"
#include "layout/HTSideAppState.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSideAppSlideGestureWorkspaceTransaction.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include "layout/HTPullSteps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kWidth = 1024;
constexpr double kHeight = 1366;

// The demo tablet with the notes application in front and the maps application remembered as
// the side application (shown once, then put away); fingers go through the touch panel.
class HTSceneLayoutGestureTest : public HTSplitScreenTestCase {
protected:
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kNotes, kMaps);
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
        sideWidth = layout()->sideLayoutElementController()->view()->frame().size.width;
        removeSide();
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), "");
        ASSERT_EQ(HTSceneManagerCoordinator::mainDisplaySceneManager()->sideAppState()->sideAppIdentifier(),
                  std::optional<std::string>(kMaps));
    }
    static std::shared_ptr<HTMainDisplaySceneLayoutViewController> layout()
    {
        return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    }
    static std::shared_ptr<HTMainDisplaySceneLayoutGestureManager> gestures() { return layout()->layoutGestureManager(); }
    void removeSide()
    {
        workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
            });
        });
        settle();
    }
    // A finger from the right edge in to each distance from the edge, a frame apart, left down.
    int holdPull(const std::vector<double>& distances, double& x)
    {
        const double y = kHeight / 2;
        const int finger = panel.touchDownAtPoint({kWidth - 1, y});
        runUntilIdle();
        x = kWidth - 1;
        for (double distance : distances) {
            advance(1.0 / 60);
            x = kWidth - 1 - distance;
            panel.moveTouchToPoint(finger, {x, y});
            runUntilIdle();
        }
        return finger;
    }
    // The finger rests (or keeps creeping back at 30 points a second) for half a second, and lifts.
    void restAndLift(int finger, double x, bool creepBack = false)
    {
        const double y = kHeight / 2;
        for (int frame = 0; frame < 30; ++frame) {
            advance(1.0 / 60);
            if (creepBack) {
                x += 0.5;
                panel.moveTouchToPoint(finger, {x, y});
            }
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
        settle();
    }
    // The same pull, resting and lifted.
    void pull(const std::vector<double>& distances, bool creepBack = false, const std::string& picture = "")
    {
        double x = 0;
        const int finger = holdPull(distances, x);
        if (!picture.empty())
            HTRenderScreenToTestImage(picture, 0.25);
        restAndLift(finger, x, creepBack);
    }
    static std::vector<double> steps(double to, double from = 0, int count = 20) { return HTPullSteps(to, from, count); }
    PWTouchInjector panel;
    double sideWidth = 0;
};

} // namespace

// A pull from the side edge brings the remembered side application over the primary one when
// released far enough out, or sends it back; moving back, it must get beyond three quarters.
TEST_F(HTSceneLayoutGestureTest, SideEdgePullRevealsTheSideApplication)
{
    ASSERT_GT(sideWidth, 0);
    struct Case {
        const char* what;
        std::vector<double> distances;
        bool creepBack;
        const char* side;
    };
    const double w = sideWidth;
    const std::vector<Case> cases = {
        {"0.2 out, resting", steps(0.2 * w), false, ""},
        {"0.3 out, resting", steps(0.3 * w), false, kMaps},
        {"0.6 after 0.9, creeping back", [&] { auto d = steps(0.9 * w); auto b = steps(0.6 * w, 0.9 * w, 10); d.insert(d.end(), b.begin(), b.end()); return d; }(), true, ""},
        {"0.8 after 0.9, creeping back", steps(0.9 * w), true, kMaps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pull(c.distances, c.creepBack);
        EXPECT_EQ(identifierIn(HTLayoutRoleSide), c.side);
        EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
        EXPECT_FALSE(gestures()->anyLayoutGestureActive());
        EXPECT_FALSE(gestures()->anyLayoutGestureWaitingToComplete());
        if (!identifierIn(HTLayoutRoleSide).empty())
            removeSide();
    }
}

// The revealed side application follows the finger while the primary one dims with it; after
// the release it stands at its place, the primary dimmed.
TEST_F(HTSceneLayoutGestureTest, PullPictures)
{
    pull(steps(0.5 * sideWidth), false, "side-pull-halfway");
    auto primary = layout()->primaryLayoutElementController()->containerView();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_EQ(primary->dimmingLevel(), 1);
    // The still picture shown while the finger moved fades into the live application, which is
    // seen all through the fade: the side never shows the bare grey behind both.
    const FNRect side = FNRect::make(kWidth - sideWidth + 20, 200, sideWidth - 40, kHeight - 400);
    for (const char* name : {"side-pull-done", "side-pull-fading", "side-pull-live"}) {
        SCOPED_TRACE(name);
        auto image = HTRenderScreenToTestImage(name, 0.25);
        ASSERT_TRUE(image);
        const auto colour = image->averageColor(side);
        ASSERT_TRUE(colour);
        EXPECT_GT(colour->green, 0.6);
        advance(0.15);
        runUntilIdle();
    }
}

// A finger on the divider of an overlay side application runs one resize transaction while it
// drags; lifting ends it. Away from the divider nothing starts.
TEST_F(HTSceneLayoutGestureTest, DividerDragRunsAResizeTransaction)
{
    show(kNotes, kMaps);
    HTRenderScreenToTestImage("side-shown-by-request", 0.25);
    const double divider = kWidth * gestures()->locationOfDividerForSceneResizeGestureRecognizer(gestures()->resizeGestureRecognizer());
    const int finger = panel.touchDownAtPoint({divider + 5, 400});
    runUntilIdle();
    advance(1.0 / 60);
    panel.moveTouchToPoint(finger, {divider - 40, 400});
    runUntilIdle();
    auto resize = gestures()->resizeGestureTransaction();
    ASSERT_TRUE(resize);
    EXPECT_EQ(findInCurrentTransaction<HTAppResizeGestureWorkspaceTransaction>(), resize);
    panel.liftTouch(finger);
    settle();
    EXPECT_TRUE(resize->isComplete());
    EXPECT_FALSE(gestures()->resizeGestureTransaction());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);

    const int away = panel.touchDownAtPoint({divider + 150, 400});
    runUntilIdle();
    advance(1.0 / 60);
    panel.moveTouchToPoint(away, {divider + 100, 400});
    runUntilIdle();
    EXPECT_FALSE(gestures()->resizeGestureTransaction());
    panel.liftTouch(away);
    settle();
}

// With split screen switched off or the device locked, a full pull from the side edge brings
// nothing and the side-edge tongue is off; back on, the same pull works.
TEST_F(HTSceneLayoutGestureTest, PullsAreRefusedForCommonReasons)
{
    auto mosaic = HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings();
    mosaic->setEnableSideApps(false);
    pull(steps(0.9 * sideWidth));
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_FALSE(gestures()->grabberTongueOrPullEnabled(gestures()->sideAppGrabberTongue()));
    mosaic->setEnableSideApps(true);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_TRUE(gestures()->_disableGestureWithTypeForCommonReasons(8));
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_FALSE(gestures()->_disableGestureWithTypeForCommonReasons(8));

    pull(steps(0.9 * sideWidth));
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(gestures()->grabberTongueOrPullEnabled(gestures()->sideAppGrabberTongue()));
}

// While a finger holds a side-edge pull, the layout leaves to the finger what it drives: the side
// application coming in follows it and one going waits for it, but making the side application
// primary still animates. Short of the activation point the pull's own transition is open; past
// it the side application is activated under the held finger.
TEST_F(HTSceneLayoutGestureTest, LayoutAnimationsGiveWayToAHeldPull)
{
    double x = 0;
    int finger = holdPull(steps(0.2 * sideWidth), x);
    ASSERT_TRUE(gestures()->anyLayoutGestureActive());
    auto pulling = gestures()->currentSideAppRevealTransaction();
    ASSERT_TRUE(pulling);
    ASSERT_TRUE(layout()->_isCurrentlyTransitioning());
    EXPECT_FALSE(layout()->animationControllerForTransitionRequest(
        std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(pulling->transitionRequest())));
    restAndLift(finger, x);
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), "");

    finger = holdPull(steps(0.6 * sideWidth), x);
    ASSERT_TRUE(gestures()->anyLayoutGestureActive());
    ASSERT_TRUE(gestures()->anyLayoutGestureWaitingToComplete());
    ASSERT_FALSE(layout()->_isCurrentlyTransitioning());
    auto split = layout()->layoutState();
    ASSERT_TRUE(split->elementWithRole(HTLayoutRoleSide));
    struct Case {
        const char* what;
        std::shared_ptr<HTLayoutElement> primary;
        const char* animation;
    };
    const Case cases[] = {
        {"side goes", split->elementWithRole(HTLayoutRolePrimary), nullptr},
        {"side becomes primary", HTWorkspaceApplication::entityForApplication(app(kMaps))->layoutElementForRole(HTLayoutRolePrimary),
         "sideAppMakePrimary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto alone = HTMainDisplayLayoutState::withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
            {c.primary}, std::make_shared<HTBreadcrumbState>(std::vector<std::string>{}),
            sideState(std::nullopt, HTSideAppPresentationStyleOverlay), HTSideAppState::initialState(), split->interfaceOrientation());
        auto request = HTMainWorkspaceTransitionRequest::requestWithDisplay(layout()->display());
        auto context = HTWorkspaceApplicationTransitionContext::context();
        auto layouts = std::make_shared<HTFixedLayouts>(split, alone);
        context->setLayoutDelegate(layouts);
        request->setApplicationContext(context);
        layout()->_beginLayoutStateTransitionWithContext(context);
        auto animation = std::dynamic_pointer_cast<HTSceneLayoutTransitionAnimationController>(
            layout()->animationControllerForTransitionRequest(request));
        EXPECT_EQ(animation ? animation->animationName() : "none", c.animation ? c.animation : "none");
        layout()->_endLayoutStateTransitionForContext(context);
        // The held pull's layout comes back before the finger lifts.
        auto back = HTWorkspaceApplicationTransitionContext::context();
        auto returning = std::make_shared<HTFixedLayouts>(alone, split);
        back->setLayoutDelegate(returning);
        layout()->_updateLayoutStateWithContext(back);
    }
    panel.liftTouch(finger);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(gestures()->anyLayoutGestureActive());
}

