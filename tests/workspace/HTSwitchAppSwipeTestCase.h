#pragma once

#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"
#include "support/HTTestHand.h"

#include "animations/HTUISwitchAppSwipeAnimationController.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "stagehand/SHScene.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSwitchAppSwipeTransaction.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

// The unlocked demo phone with the puzzler, maps and notes applications launched in that order:
// notes is in front, the puzzler before it in the switch list and maps after it. A swipe is
// started as the gesture transaction would start it, once four fingers moving sideways have
// begun the switch-app gesture; the hand then moves to a share of the gesture's distance.
class HTSwitchAppSwipeTestCase : public HTUnlockedShellTestCase {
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
        auto gesture = std::make_shared<HTSwitchAppSystemGestureRecognizer>();
        recognizer = gesture;
        hand.emplace(gesture, std::vector<FNPoint>{{40, 400}, {100, 400}, {160, 400}, {220, 400}});
        while (gesture->state() == PWGestureRecognizerState::Possible)
            hand->move({-1, 0});
        EXPECT_EQ(gesture->state(), PWGestureRecognizerState::Began);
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
        current = made;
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
    // In one frame, to the share of the distance.
    void move(double percentage)
    {
        hand->move({(percentage - recognizer->cumulativePercentage()) * recognizer->animationDistance(), 0});
    }
    // Still long enough that a release projects no further than the hand is.
    void hold()
    {
        for (int frame = 0; frame < 20; ++frame)
            hand->move({0, 0});
    }
    // Released moving (1, the gesture completes) or after holding still short of half the
    // distance (-1, it does not).
    void lift(int projectedCompletionType)
    {
        if (projectedCompletionType != 1)
            hold();
        EXPECT_EQ(recognizer->projectedCompletionTypeForInterval(3.0), projectedCompletionType);
        release();
        settle();
    }
    void release()
    {
        hand->liftAll();
        runUntilIdle();
    }
    // Runs the clock in frames until the swipe's animation has come to rest (at most 2 s).
    void settle()
    {
        runUntilIdle();
        for (int frame = 0; frame < 120 && current && !current->isFinishedAnimating(); ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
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
    std::shared_ptr<HTSwitchAppSystemGestureRecognizer> recognizer;
    std::optional<HTTestHand> hand;
    std::shared_ptr<HTSwitchAppSwipeTransaction> current;
};
