#include "workspace/HTSwitchAppSwipeTestCase.h"

#include "support/HTDemoDevice.h"

#include "animations/HTStretchTransformer.h"
#include "animations/HTStretchTransformerView.h"
#include "animations/HTTransitionHolds.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMutableMeshTransform.h"
#include "support/HTTestImages.h"
#include "animations/HTSwitchAppDosidoAnimator.h"
#include "animations/HTUISwitchAppSwipeAnimationController.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWAnimationSettings.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWApplication.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSwitchAppSwipeTransaction.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using HTSwitchAppSwipeTest = HTSwitchAppSwipeTestCase;

// A swipe carried forward shows the next application at once but updates no scene until 0.25
// seconds after it came to rest; then the next application comes to the front.
TEST_F(HTSwitchAppSwipeTest, ForwardSwipeLaunchesTheNextApplicationAfterTheWait)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0.4);
    EXPECT_EQ(count(swipe, "Now going RIGHT to com.varnel.Maps"), 1);
    EXPECT_EQ(swipe->animationController()->currentDirection(), HTDosidoDirectionRight);
    EXPECT_FLOAT_EQ(swipe->animationController()->stepPercentage(), 0.4f);
    lift(1);
    EXPECT_EQ(primaryOf(swipe->endingTransitionContext()), kMaps);
    EXPECT_TRUE(swipe->hasPendingAppLaunch());
    EXPECT_FALSE(swipe->isComplete());
    EXPECT_EQ(foreground(), std::set<std::string>{kNotes});
    advance(0.2);
    EXPECT_EQ(foreground(), std::set<std::string>{kNotes});
    advance(0.1);
    runUntilIdle();
    EXPECT_TRUE(swipe->isComplete());
    EXPECT_EQ(count(swipe, "Timer fired. Activating target transition context."), 1);
    EXPECT_EQ(foreground(), std::set<std::string>{kMaps});
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kMaps));
    // It describes itself by the applications of its contexts.
    const std::string description = swipe->debugDescription();
    for (const char* property : {"startingApp", "previousApp", "nextApp", "endingApp"})
        EXPECT_NE(description.find(property), std::string::npos) << property;
}

// Projected back to the start, the swipe comes to rest on the starting application and updates
// its scenes at once, with no timer; a cancelled gesture does the same.
TEST_F(HTSwitchAppSwipeTest, BackwardSwipeEndsAtTheStartAtOnce)
{
    for (auto state : {PWGestureRecognizerState::Ended, PWGestureRecognizerState::Cancelled}) {
        SCOPED_TRACE(static_cast<int>(state));
        auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
        move(0.2);
        hold();
        if (state == PWGestureRecognizerState::Ended)
            release();
        else
            recognizer->setState(state);
        settle();
        EXPECT_TRUE(swipe->isComplete());
        EXPECT_EQ(primaryOf(swipe->endingTransitionContext()), kNotes);
        EXPECT_EQ(count(swipe, "Starting pending app launch timer."), 0);
        EXPECT_EQ(foreground(), std::set<std::string>{kNotes});
    }
}

// Every turn of direction resets the layout to the starting context and restarts the animation
// towards the other side; a movement of exactly 0 only sets the step.
TEST_F(HTSwitchAppSwipeTest, TurnsRestartTheAnimation)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0);
    EXPECT_EQ(swipe->animationController()->currentDirection(), HTDosidoDirectionUnknown);
    EXPECT_EQ(count(swipe, "Now going"), 0);
    move(0.2);
    move(0.3);
    move(-0.1);
    EXPECT_EQ(swipe->animationController()->currentDirection(), HTDosidoDirectionLeft);
    EXPECT_EQ(primaryOf(swipe->animationController()->targetTransitionContext()), kPuzzler);
    EXPECT_FLOAT_EQ(swipe->animationController()->stepPercentage(), 0.1f);
    move(0.1);
    EXPECT_EQ(count(swipe, "Now going RIGHT"), 2);
    EXPECT_EQ(count(swipe, "Now going LEFT to com.example.puzzler"), 1);
    EXPECT_EQ(count(swipe, "Continuing layout transition; toCompletion? NO; updateScenes? NO"), 3);
    EXPECT_EQ(swipe->sceneLayoutTransaction()->transitionContext(), swipe->transitionRequest()->applicationContext());
    lift(-1);
    EXPECT_TRUE(swipe->isComplete());
}

// In a right-to-left layout a positive movement goes to the previous application.
TEST_F(HTSwitchAppSwipeTest, RightToLeftSwapsTheSides)
{
    PWApplication::sharedApplication()->setUserInterfaceLayoutDirection(1);
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0.3);
    EXPECT_EQ(count(swipe, "Now going RIGHT to com.example.puzzler"), 1);
    lift(1);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(foreground(), std::set<std::string>{kPuzzler});
}

// Towards a side with no application the swipe comes to rest at the start even when it ends
// forward, and the starting application stays in front.
TEST_F(HTSwitchAppSwipeTest, NoApplicationOnThatSideEndsAtTheStart)
{
    auto swipe = beginSwipe(kNotes, "", kMaps);
    move(-0.5);
    lift(1);
    EXPECT_EQ(primaryOf(swipe->endingTransitionContext()), kNotes);
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(swipe->isComplete());
    EXPECT_EQ(foreground(), std::set<std::string>{kNotes});
}

// A second swipe within the wait interrupts the first, which then updates no scene; only the
// application where the second comes to rest is brought up.
TEST_F(HTSwitchAppSwipeTest, QuickSecondSwipeInterruptsTheFirst)
{
    auto first = beginSwipe(kNotes, kPuzzler, kMaps);
    EXPECT_FALSE(first->isInterruptible());
    move(0.5);
    lift(1);
    ASSERT_TRUE(first->hasPendingAppLaunch());
    EXPECT_TRUE(first->isInterruptible());
    EXPECT_TRUE(first->interrupt());
    runUntilIdle();
    EXPECT_TRUE(first->isComplete());
    EXPECT_FALSE(first->hasPendingAppLaunch());
    EXPECT_EQ(foreground(), std::set<std::string>{kNotes});

    auto second = beginSwipe(kMaps, kNotes, kPuzzler);
    move(0.5);
    lift(1);
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(second->isComplete());
    EXPECT_EQ(foreground(), std::set<std::string>{kPuzzler});
    EXPECT_EQ(count(first, "Timer fired"), 0);
}

// Finishing a swipe twice is a programming error.
TEST_F(HTSwitchAppSwipeTest, FinishingTwiceIsRefused)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0.2);
    swipe->finishWithCompletionType(-1);
    EXPECT_THROW(swipe->finishWithCompletionType(-1), FNInternalInconsistencyException);
    settle();
    EXPECT_TRUE(swipe->isComplete());
}

// With a gesture context every step is computed against the layout before the whole gesture.
TEST_F(HTSwitchAppSwipeTest, StepsAreComputedAgainstTheLayoutBeforeTheGesture)
{
    auto gesture = HTWorkspaceApplicationTransitionContext::context();
    gesture->setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kPuzzler)), HTLayoutRolePrimary);
    gesture->setLayoutDelegate(HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    gesture->finalize();
    auto request = workspace->createRequestWithOptions(0);
    request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
    });
    auto swipe = std::make_shared<HTSwitchAppSwipeTransaction>(request, gesture);
    auto next = contextShowing(kMaps, swipe);
    EXPECT_EQ(swipe->originalLayoutStateForTransitionContext(*next), gesture->layoutState());
    EXPECT_EQ(next->previousLayoutState(), gesture->layoutState());
    ASSERT_TRUE(next->layoutState());
    auto element = next->layoutState()->elementWithRole(HTLayoutRolePrimary);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->identifier(), kMaps);
    // The puzzler filled the role before, as the gesture's layout had it.
    auto previous = next->previousApplicationForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->bundleIdentifier(), kPuzzler);
}

// The swipe's animation lines, as its audit history keeps them, for a slide carried forward: the
// picture of the next application slides by the finger and runs on to it over the clock.
TEST_F(HTSwitchAppSwipeTest, ForwardSlideRunsOnThroughTheSwapAnimator)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    const auto& controller = swipe->animationController();
    move(0.4);
    auto animator = std::dynamic_pointer_cast<HTSwitchAppDosidoAnimator>(controller->currentAnimator());
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->isStepped());
    EXPECT_EQ(animator->direction(), HTDosidoDirectionRight);
    EXPECT_EQ(animator->fromView(), controller->startingView());
    EXPECT_EQ(animator->toView(), controller->targetView());
    EXPECT_FLOAT_EQ(animator->stepPercentage(), 0.4f);
    EXPECT_EQ(primaryOf(controller->targetTransitionContext()), kMaps);
    // Two full-screen layouts: the whole visible gap is the spacing.
    EXPECT_FLOAT_EQ(animator->spacingBetweenViews(), 100.0f);
    EXPECT_EQ(controller->startingView()->subviews().size(), 1u);

    const std::string description = controller->debugDescription();
    for (const char* property : {"startingApp", "targetApp", "currentAnimator", "currentDirection"})
        EXPECT_NE(description.find(property), std::string::npos) << property;
    EXPECT_EQ(description.find("endingApp"), std::string::npos);

    release();
    // It takes its time to run on from where the finger left it.
    EXPECT_FALSE(controller->isFinishedAnimating());
    EXPECT_EQ(primaryOf(controller->endingTransitionContext()), kMaps);
    settle();
    EXPECT_TRUE(controller->isFinishedAnimating());
    EXPECT_NE(controller->debugDescription().find("endingApp"), std::string::npos);
    runTransitions();
    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(controller->currentDirection(), HTDosidoDirectionRight);

    const FNObject* object = animator.get();
    const std::vector<std::string> expected = {
        "Swapping directions to: right",
        FNFormat("Created new dosido animator to %@: %@", std::string(kMaps), object),
        FNFormat("Step forward to end: %@", object),
        FNFormat("Animator completed: %@", object),
        "Cleaning up animation.",
    };
    for (const auto& line : expected)
        EXPECT_EQ(std::count(controller->auditHistory().begin(), controller->auditHistory().end(), line), 1) << line;
    EXPECT_EQ(controller->currentAnimator(), nullptr);
    EXPECT_EQ(controller->startingView(), nullptr);
}

// Let go before the half, the slide runs back to the start, and the transition block is told to
// run back for the distance the finger had gone.
TEST_F(HTSwitchAppSwipeTest, BackwardSlideRunsBackToTheStart)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    const auto& controller = swipe->animationController();
    std::vector<std::pair<double, double>> runs;
    std::vector<double> durations;
    controller->setTransitionAnimation(
        [&](double from, double to, const std::shared_ptr<const GWAnimationSettings>& settings, bool) {
            runs.emplace_back(from, to);
            durations.push_back(settings ? settings->duration() : 0.0);
        });
    move(-0.3);
    auto animator = controller->currentAnimator();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTSwitchAppDosidoAnimator>(animator));
    lift(-1);
    EXPECT_TRUE(controller->isFinishedAnimating());
    EXPECT_EQ(primaryOf(controller->endingTransitionContext()), kNotes);
    const FNObject* object = dynamic_cast<const FNObject*>(animator.get());
    EXPECT_EQ(std::count(controller->auditHistory().begin(), controller->auditHistory().end(),
                         FNFormat("Step backward to start: %@", object)), 1);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_NEAR(runs.front().first, 0.3, 1e-6);
    EXPECT_NEAR(runs.back().first, 0.3, 1e-6);
    EXPECT_EQ(runs.back().second, 0.0);
    EXPECT_NEAR(durations.back(), 0.3 * 0.5, 1e-6);
}

// Toward the end of the row there is nothing to slide to: the starting picture stretches, anchored
// on the side the finger pulls from, and springs back even when the swipe ends forward.
TEST_F(HTSwitchAppSwipeTest, EndOfTheRowStretchesAndSpringsBack)
{
    struct Case {
        std::string previous, next;
        double percentage;
        std::uint32_t edge;
    };
    for (const Case& row : {Case{"", kMaps, -0.5, 3u}, Case{kPuzzler, "", 0.5, 2u}}) {
        auto swipe = beginSwipe(kNotes, row.previous, row.next);
        const auto& controller = swipe->animationController();
        std::vector<std::pair<double, double>> runs;
        controller->setTransitionAnimation(
            [&](double from, double to, const std::shared_ptr<const GWAnimationSettings>&, bool) { runs.emplace_back(from, to); });
        move(row.percentage);
        auto stretch = std::dynamic_pointer_cast<HTStretchTransformer>(controller->currentAnimator());
        ASSERT_TRUE(stretch) << row.edge;
        EXPECT_EQ(stretch->anchorEdge(), row.edge);
        EXPECT_EQ(stretch->view(), controller->startingView());
        EXPECT_EQ(controller->targetView(), nullptr);
        EXPECT_GT(stretch->stretchFactor(), 1.0f);
        // The stretch is not the application transition's business.
        EXPECT_TRUE(runs.empty());
        // The swipe holds its own wallpaper request while it runs.
        auto homeStyles = HTWallpaperController::sharedInstance()->wallpaperStyleInfoForVariant(1);
        ASSERT_TRUE(homeStyles);
        EXPECT_TRUE(homeStyles->priorityInfoForPriority(10).valid);

        release();
        EXPECT_FALSE(controller->isFinishedAnimating()) << row.edge;
        EXPECT_GT(stretch->springBackDuration(), 0.5);
        settle();
        EXPECT_TRUE(controller->isFinishedAnimating()) << row.edge;
        EXPECT_EQ(primaryOf(controller->endingTransitionContext()), kNotes);
        const FNObject* object = stretch.get();
        for (const auto& line : {FNFormat("Created new stretch animator: %@", object), FNFormat("Step backward to start: %@", object),
                                 FNFormat("Animator completed: %@", object)})
            EXPECT_EQ(std::count(controller->auditHistory().begin(), controller->auditHistory().end(), line), 1) << line;
        EXPECT_EQ(std::count_if(controller->auditHistory().begin(), controller->auditHistory().end(),
                                [](const std::string& line) { return line.rfind("Step forward to end", 0) == 0; }),
                  0);
        runTransitions();
        EXPECT_TRUE(swipe->isComplete());
        EXPECT_FALSE(homeStyles->priorityInfoForPriority(10).valid);
    }
}

// Reversing the finger across the start cancels the running animator and builds a new one for the
// other side, with fresh pictures.
TEST_F(HTSwitchAppSwipeTest, ReversalCancelsTheAnimatorAndMakesFreshPictures)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    const auto& controller = swipe->animationController();
    move(0.2);
    auto first = controller->currentAnimator();
    auto firstPicture = controller->startingView();
    move(-0.1);
    auto second = controller->currentAnimator();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(controller->startingView(), firstPicture);
    EXPECT_EQ(firstPicture->superview(), nullptr);
    EXPECT_EQ(std::static_pointer_cast<HTSwitchAppDosidoAnimator>(second)->direction(), HTDosidoDirectionLeft);
    const FNObject* object = dynamic_cast<const FNObject*>(first.get());
    const auto& history = controller->auditHistory();
    auto cancelled = std::find(history.begin(), history.end(), FNFormat("Cancelling animator: %@", object));
    ASSERT_NE(cancelled, history.end());
    ASSERT_NE(cancelled + 1, history.end());
    EXPECT_EQ(*(cancelled + 1), "Swapping directions to: left");
    // The cancelled animator's completion never arrives.
    lift(-1);
    EXPECT_EQ(std::count(history.begin(), history.end(), FNFormat("Animator completed: %@", object)), 0);
    EXPECT_TRUE(controller->isFinishedAnimating());
}

// Turning to the direction already taken, or to none, is refused.
TEST_F(HTSwitchAppSwipeTest, TurningToTheSameOrNoDirectionIsRefused)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    const auto& controller = swipe->animationController();
    move(0.2);
    EXPECT_THROW(controller->startAnimatingInDirectionWithContext(HTDosidoDirectionRight, nullptr), FNInternalInconsistencyException);
    EXPECT_THROW(controller->startAnimatingInDirectionWithContext(HTDosidoDirectionUnknown, nullptr), FNInternalInconsistencyException);
    lift(-1);
    runTransitions();
    EXPECT_TRUE(swipe->isComplete());
}

// Home forced while the finger is still on a swipe: the swipe's controller is cancelled, ends
// where it started, is cleaned up and gives every hold back; the workspace keeps no transaction
// and the home screen shows.
TEST_F(HTSwitchAppSwipeTest, ForcedHomeDuringASwipeEndsItCleanly)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0.3);
    auto controller = swipe->animationController();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(HTTransitionHoldsStillTaken().empty());
    EXPECT_NO_THROW(HTWorkspaceForceActivateHearth());
    runTransitions();
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(primaryOf(controller->endingTransitionContext()), kNotes);
    EXPECT_TRUE(swipe->isComplete());
    EXPECT_EQ(HTTransitionHoldsStillTaken(), std::vector<std::string>{});
    EXPECT_FALSE(workspace->currentTransaction());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// The application swiped to exits as it launches, before its scene reaches the foreground: the
// swipe does not leave it in the layout without a scene but goes home, as a failed launch does.
TEST_F(HTSwitchAppSwipeTest, AnApplicationExitingAsItLaunchesGivesWayToTheHomeScreen)
{
    SHProcessManager::sharedInstance()->simulateExitOfProcess(process(kMaps), 0);
    runTransitions();
    ASSERT_FALSE(app(kMaps)->isRunning());
    SHProcessManager::sharedInstance()->setLaunchDelay(0.5);
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0.5);
    lift(1);
    ASSERT_TRUE(swipe->hasPendingAppLaunch());
    bool exited = false;
    for (int frame = 0; frame < 60 && !exited; ++frame) {
        advance(0.02);
        runUntilIdle();
        if (auto launching = process(kMaps)) {
            SHProcessManager::sharedInstance()->simulateExitOfProcess(launching, 0);
            exited = true;
        }
    }
    ASSERT_TRUE(exited);
    runTransitions();
    EXPECT_TRUE(swipe->isComplete());
    EXPECT_EQ(count(swipe, "Scene update failed for com.varnel.Maps."), 1);
    EXPECT_FALSE(app(kMaps)->isRunning());
    EXPECT_FALSE(HTWorkspacePrimaryApplication()) << "an application in front";
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(foreground(), std::set<std::string>{});
}

// Toward a side with no application the picture stretches through the mesh on the host view's
// layer; on release the "Mesh" keyframe animation springs it back through the spring's samples
// (part-way the wobble shows), and the swipe ends when that animation has run out.
TEST_F(HTSwitchAppSwipeTest, StretchIsDrawnAndSpringsBackThroughItsMeshAnimation)
{
    auto swipe = beginSwipe(kNotes, "", kMaps);
    const auto& controller = swipe->animationController();
    move(-0.5);
    auto stretch = std::dynamic_pointer_cast<HTStretchTransformer>(controller->currentAnimator());
    ASSERT_TRUE(stretch);
    auto layer = stretch->transformView()->layer();
    ASSERT_TRUE(layer->meshTransform());
    HTRenderScreenToTestImage("swipe-stretch-1-stretched", 0.5);

    release();
    auto spring = layer->animationForKey(kHTStretchTransformerMeshAnimationKey);
    ASSERT_TRUE(spring);
    const double duration = stretch->springBackDuration();
    EXPECT_NEAR(spring->duration(), duration, 1e-9);
    advance(duration / 4);
    runUntilIdle();
    auto partWay = layer->presentationMeshTransform();
    ASSERT_TRUE(partWay);
    const auto& rest = stretch->springBackKeyframes().back().mesh;
    EXPECT_GT(std::fabs(partWay->vertexAtIndex(0).toX - rest->vertexAtIndex(0).toX), 1e-4);
    HTRenderScreenToTestImage("swipe-stretch-2-springing-back", 0.5);
    advance(duration * 3 / 4 - 0.02);
    runUntilIdle();
    EXPECT_FALSE(controller->isFinishedAnimating());
    advance(0.04);
    runUntilIdle();
    EXPECT_TRUE(controller->isFinishedAnimating());
    runTransitions();
    EXPECT_TRUE(swipe->isComplete());
    EXPECT_EQ(primaryOf(controller->endingTransitionContext()), kNotes);
}

} // namespace
