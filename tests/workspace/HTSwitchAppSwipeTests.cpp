#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"

#include "animations/HTUISwitchAppSwipeAnimationController.h"
#include "foundation/FNAssert.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSwitchAppSwipeTransaction.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceNeighbours.h"

#include <algorithm>
#include <set>

namespace {

// The unlocked demo phone with the puzzler, maps and notes applications launched in that order:
// notes is in front, the puzzler before it in the switch list and maps after it. A swipe is
// started as the gesture transaction would start it, its recognizer scripted.
class HTSwitchAppSwipeTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kPuzzler);
        launch(kMaps);
        launch(kNotes);
        ASSERT_EQ(HTWorkspacePrimaryApplication(), app(kNotes));
    }
    // Starts a swipe from the application in front, with the applications on either side (empty
    // for none).
    std::shared_ptr<HTSwitchAppSwipeTransaction> beginSwipe(const std::string& from, const std::string& previous, const std::string& next)
    {
        std::shared_ptr<HTSwitchAppSwipeTransaction> made;
        auto gesture = std::make_shared<HTTouchTemplateGestureRecognizer>();
        recognizer = gesture;
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
            auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
            request->setEventLabel(std::string("SwitchAppSwipe"));
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(from)), HTLayoutRolePrimary);
            });
            request->setTransactionProvider([&, previous, next, gesture](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                auto swipe = std::make_shared<HTSwitchAppSwipeTransaction>(request);
                swipe->setPreviousTransitionContext(contextShowing(previous, swipe));
                swipe->setNextTransitionContext(contextShowing(next, swipe));
                swipe->startTrackingGesture(gesture);
                made = swipe;
                return swipe;
            });
        });
        runUntilIdle();
        EXPECT_TRUE(made && made->isTrackingGesture());
        return made;
    }
    static std::shared_ptr<HTWorkspaceApplicationTransitionContext> contextShowing(const std::string& bundleIdentifier,
                                                                                   const std::shared_ptr<HTSwitchAppSwipeTransaction>& swipe)
    {
        if (bundleIdentifier.empty())
            return nullptr;
        auto context = HTWorkspaceApplicationTransitionContext::context();
        context->setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)), HTLayoutRolePrimary);
        context->setLayoutDelegate(swipe);
        context->finalize();
        return context;
    }
    void move(double percentage)
    {
        recognizer->scriptMotion(percentage, percentage >= 0 ? 1 : -1);
        recognizer->scriptState(2);
    }
    void lift(int projectedCompletionType)
    {
        recognizer->scriptMotion(recognizer->cumulativePercentage(), projectedCompletionType);
        recognizer->scriptState(3);
        runUntilIdle();
    }
    // The applications whose scenes the main display reports in the foreground.
    static std::set<std::string> foreground()
    {
        std::set<std::string> identifiers;
        for (const auto& scene : HTSceneManagerCoordinator::mainDisplaySceneManager()->foregroundApplicationScenes())
            if (scene->clientProcess())
                identifiers.insert(scene->clientProcess()->bundleIdentifier());
        return identifiers;
    }
    static std::string primaryOf(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
    {
        auto application = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
        return application ? application->bundleIdentifier() : "";
    }
    static int count(const std::shared_ptr<HTSwitchAppSwipeTransaction>& swipe, const std::string& line)
    {
        const auto& history = swipe->auditHistory();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [&](const std::string& entry) { return entry.find(line) != std::string::npos; }));
    }
    std::shared_ptr<HTTouchTemplateGestureRecognizer> recognizer;
};

// A swipe carried forward shows the next application at once but updates no scene until 0.25
// seconds after it came to rest; then the next application comes to the front.
TEST_F(HTSwitchAppSwipeTest, ForwardSwipeLaunchesTheNextApplicationAfterTheWait)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0.4);
    EXPECT_EQ(count(swipe, "Now going RIGHT to com.varnel.Maps"), 1);
    EXPECT_EQ(swipe->animationController()->currentDirection(), HTUISwitchAppSwipeDirectionRight);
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
    for (int state : {3, 4, 5}) {
        auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
        move(0.2);
        recognizer->scriptMotion(0.2, -1);
        recognizer->scriptState(state);
        runUntilIdle();
        EXPECT_TRUE(swipe->isComplete()) << state;
        EXPECT_EQ(primaryOf(swipe->endingTransitionContext()), kNotes) << state;
        EXPECT_EQ(count(swipe, "Starting pending app launch timer."), 0) << state;
        EXPECT_EQ(foreground(), std::set<std::string>{kNotes}) << state;
    }
}

// Every turn of direction resets the layout to the starting context and restarts the animation
// towards the other side; a movement of exactly 0 only sets the step.
TEST_F(HTSwitchAppSwipeTest, TurnsRestartTheAnimation)
{
    auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
    move(0);
    EXPECT_EQ(swipe->animationController()->currentDirection(), HTUISwitchAppSwipeDirectionNone);
    EXPECT_EQ(count(swipe, "Now going"), 0);
    move(0.2);
    move(0.3);
    move(-0.1);
    EXPECT_EQ(swipe->animationController()->currentDirection(), HTUISwitchAppSwipeDirectionLeft);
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
    runUntilIdle();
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

} // namespace
