#include "alerts/HTAlertTestItem.h"
#include "core/HTUIController.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTWorkspaceHome.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTSwitchAppList.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTUIAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "workspace/HTSwitchAppSystemGestureWorkspaceTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using State = PWGestureRecognizerState;

// The unlocked demo tablet on its home screen.
class HTMultitaskingGesturesTest : public HTUnlockedShellTestCase {
protected:
    HTMultitaskingGesturesTest() : HTUnlockedShellTestCase("demo-tablet") {}

    using Placement = std::function<FNPoint(FNPoint start, int move)>;
    // Fingers put down at the points, moved to where the placement says at every move (in one
    // event for the hand, as a panel reports it, or one event per finger), and lifted together.
    static void moveHand(PWTouchInjector& panel, const std::vector<FNPoint>& points, int moves, const Placement& placement,
                         const std::function<void(int)>& afterMove, bool oneEventPerFinger = true)
    {
        std::vector<int> fingers;
        for (FNPoint point : points)
            fingers.push_back(panel.touchDownAtPoint(point));
        for (int move = 1; move <= moves; ++move) {
            std::vector<std::pair<int, FNPoint>> hand;
            for (std::size_t i = 0; i < fingers.size(); ++i)
                hand.emplace_back(fingers[i], placement(points[i], move));
            if (oneEventPerFinger)
                for (const auto& step : hand)
                    panel.moveTouchesToPoints({step});
            else
                panel.moveTouchesToPoints(hand);
            afterMove(move);
        }
        panel.liftTouches(fingers);
    }
    // Four fingers across the middle of the screen, moved together by the step.
    static void slideHand(PWTouchInjector& panel, FNPoint step, int moves, const std::function<void(int)>& afterMove)
    {
        moveHand(panel, {{300, 700}, {400, 690}, {500, 690}, {600, 700}}, moves,
                 [step](FNPoint start, int move) { return FNPoint{start.x + step.x * move, start.y + step.y * move}; },
                 afterMove);
    }
    // A spread hand of five closing in on its middle by the factor at every move, then held still
    // for the further moves, and lifted.
    static void pinchHand(PWTouchInjector& panel, double factor, int moves, const std::function<void(int)>& afterMove = [](int) {},
                          int stillMoves = 0)
    {
        const std::vector<FNPoint> hand = {{300, 768}, {380, 481}, {489, 400}, {618, 408}, {752, 511}};
        const FNPoint middle{507.8, 513.6};
        moveHand(panel, hand, moves + stillMoves,
                 [&](FNPoint start, int move) {
                     const double scale = std::pow(factor, std::min(move, moves));
                     return FNPoint{middle.x + (start.x - middle.x) * scale, middle.y + (start.y - middle.y) * scale};
                 },
                 afterMove, false);
    }
    static std::shared_ptr<HTScrunchAppsSystemGestureWorkspaceTransaction> scrunch()
    {
        return std::dynamic_pointer_cast<HTScrunchAppsSystemGestureWorkspaceTransaction>(HTUIController::sharedInstance()->scrunchTransaction());
    }
    static bool ignoringEvents() { return PWApplication::sharedApplication()->isIgnoringInteractionEvents(); }
};

// Four fingers sliding up over an application, or over the home screen's pages (which scroll only
// sideways), begin the slide-up on the display's gesture layer and bring up the switcher; with the
// switcher up it does not begin.
TEST_F(HTMultitaskingGesturesTest, SlideUpBringsUpTheSwitcher)
{
    auto recognizer = HTUIController::sharedInstance()->switcherSlideUpGestureRecognizer();
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE(HTSystemGestureManager::mainDisplayManager()->isTypeEnabled(5));
    struct Case {
        const char* name;
        bool overApplication;
        State last;
        bool switcherAfter;
    };
    const Case cases[] = {
        {"over an application", true, State::Changed, true},
        {"with the switcher up", true, State::Failed, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.overApplication && !HTWorkspacePrimaryApplication() && !HTUIController::sharedInstance()->isAppSwitcherShowing())
            launch(kNotes);
        std::vector<State> states;
        float percentage = 0;
        PWTouchInjector panel;
        slideHand(panel, {0, -2}, 10, [&](int) {
            states.push_back(recognizer->state());
            percentage = recognizer->cumulativePercentage();
        });
        runUntilIdle();
        EXPECT_EQ(states.front(), State::Possible);
        EXPECT_EQ(states.back(), test.last);
        EXPECT_FLOAT_EQ(percentage, test.last == State::Changed ? -1 : 0);
        EXPECT_EQ(HTUIController::sharedInstance()->isAppSwitcherShowing(), test.switcherAfter);
    }
}

TEST_F(HTMultitaskingGesturesTest, SlideUpOverTheHomeScreenBringsUpTheSwitcher)
{
    auto recognizer = HTUIController::sharedInstance()->switcherSlideUpGestureRecognizer();
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    std::vector<State> states;
    PWTouchInjector panel;
    slideHand(panel, {0, -2}, 10, [&](int) { states.push_back(recognizer->state()); });
    runUntilIdle();
    EXPECT_EQ(states.back(), State::Changed);
    EXPECT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
}

// Five fingers closing in over an application that has finished launching take it back to the
// home screen; with an alert item up they only dismiss the alert.
TEST_F(HTMultitaskingGesturesTest, PinchGoesHomeOrDismissesTheAlert)
{
    ASSERT_TRUE(HTUIController::sharedInstance()->scrunchSystemGestureRecognizer());
    struct Case {
        const char* name;
        bool alertUp;
        bool homeAfter;
    };
    const Case cases[] = {
        {"alert", true, false},
        {"application", false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        launch(kNotes);
        ASSERT_FALSE(HTWorkspaceIsShowingHomeScreen());
        auto alerts = HTAlertItemsController::sharedInstance();
        if (test.alertUp) {
            alerts->activateAlertItemAnimated(
                std::make_shared<HTFlagAlertItem>("A", std::make_shared<std::vector<std::string>>(), HTFlagAlertItem::Flags()),
                false);
            runTransitions();
            ASSERT_TRUE(alerts->hasVisibleAlert());
        }
        HTRenderScreenToTestImage(std::string("multitasking-pinch-") + test.name + "-1-before", 0.25);
        PWTouchInjector panel;
        pinchHand(panel, 0.94, 12);
        runTransitions();
        EXPECT_FALSE(alerts->hasVisibleAlert());
        EXPECT_EQ(HTWorkspaceIsShowingHomeScreen(), test.homeAfter);
        EXPECT_EQ(HTWorkspacePrimaryApplication() == nullptr, test.homeAfter);
        HTRenderScreenToTestImage(std::string("multitasking-pinch-") + test.name + "-2-after", 0.25);
    }
}

// While the fingers close in, the zoom of the application down to the home screen follows them (a
// step of the square root of how far they came, never the end); lifted moving, the zoom runs on to
// the home screen, lifted after holding still short of half the way it runs back. Between the
// lift and the zoom's end the shell ignores interaction.
TEST_F(HTMultitaskingGesturesTest, PinchStepsTheZoomAndRunsItOnOrBack)
{
    auto recognizer = HTUIController::sharedInstance()->scrunchSystemGestureRecognizer();
    struct Case {
        const char* name;
        double factor;
        int moves;
        int stillMoves;
        bool homeAfter;
    };
    const Case cases[] = {
        {"back", 0.985, 5, 20, false},
        {"on", 0.94, 12, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        launch(kNotes);
        std::shared_ptr<HTScrunchAppsSystemGestureWorkspaceTransaction> transaction;
        float lastStep = 0;
        PWTouchInjector panel;
        pinchHand(
            panel, test.factor, test.moves,
            [&](int move) {
                runUntilIdle();
                if (!transaction)
                    transaction = scrunch();
                if (!transaction || recognizer->state() != State::Changed)
                    return;
                EXPECT_FALSE(ignoringEvents());
                EXPECT_TRUE(transaction->isWaitingForMilestone("trackingGesture"));
                lastStep = transaction->animationController()->stepPercentage();
                EXPECT_NEAR(lastStep, HTScrunchAppsSystemGestureWorkspaceTransaction::stepPercentageForCumulativePercentage(
                                          recognizer->cumulativePercentage()),
                            1e-5);
                if (move == test.moves)
                    HTRenderScreenToTestImage(std::string("multitasking-pinch-step-") + test.name, 0.25);
            },
            test.stillMoves);
        ASSERT_TRUE(transaction);
        EXPECT_GT(lastStep, 0.0f);
        EXPECT_LT(lastStep, 1.0f);
        EXPECT_EQ(transaction->completionType(), test.homeAfter ? 1 : -1);
        EXPECT_FALSE(transaction->isWaitingForMilestone("trackingGesture"));
        EXPECT_TRUE(transaction->isIgnoringEvents());
        EXPECT_TRUE(ignoringEvents());
        runTransitions();
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(transaction->isFailed());
        EXPECT_FALSE(ignoringEvents());
        EXPECT_FALSE(HTUIController::sharedInstance()->scrunchTransaction());
        EXPECT_EQ(HTWorkspaceIsShowingHomeScreen(), test.homeAfter);
        EXPECT_EQ(HTWorkspacePrimaryApplication() == app(kNotes), !test.homeAfter);
        HTRenderScreenToTestImage(std::string("multitasking-pinch-step-") + test.name + "-after", 0.25);
    }
}

// A pinch finished with no decision (completion type 0) is no completion: the zoom goes back, the
// layout change ends as failed, interaction comes back, and the fingers lifting later change nothing.
TEST_F(HTMultitaskingGesturesTest, PinchWithoutADecisionGoesBack)
{
    launch(kNotes);
    std::shared_ptr<HTScrunchAppsSystemGestureWorkspaceTransaction> transaction;
    PWTouchInjector panel;
    pinchHand(panel, 0.97, 6, [&](int move) {
        runUntilIdle();
        if (move != 6)
            return;
        transaction = scrunch();
        ASSERT_TRUE(transaction);
        transaction->finishWithCompletionType(0);
        EXPECT_FALSE(transaction->isWaitingForMilestone("trackingGesture"));
        EXPECT_TRUE(ignoringEvents());
        runTransitions();
    });
    runTransitions();
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(transaction->completionType(), 0);
    EXPECT_FALSE(ignoringEvents());
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kNotes));
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreen());
}

// A pinch whose transaction is ended from outside while the zoom still runs gives the interaction
// back all the same, and leaves the application in front.
TEST_F(HTMultitaskingGesturesTest, PinchEndedFromOutsideGivesInteractionBack)
{
    launch(kNotes);
    PWTouchInjector panel;
    pinchHand(panel, 0.97, 6, [this](int) { runUntilIdle(); });
    auto transaction = scrunch();
    ASSERT_TRUE(transaction);
    ASSERT_TRUE(ignoringEvents());
    transaction->failWithReason("Ended from outside");
    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isIgnoringEvents());
    EXPECT_FALSE(ignoringEvents());
    EXPECT_FALSE(HTUIController::sharedInstance()->scrunchTransaction());
}

// While four fingers drag the swipe the watchdog is held off with the reason; the swipe was given
// the application on the one side that has one, to be shown from a picture of its scene.
TEST_F(HTMultitaskingGesturesTest, SwitchAppGestureHoldsOffTheWatchdogWhileTracking)
{
    auto ui = HTUIController::sharedInstance();
    launch(kMaps);
    launch(kNotes);
    bool checked = false;
    PWTouchInjector panel;
    slideHand(panel, {8, 0}, 20, [&](int move) {
        runUntilIdle();
        auto transaction = ui->switchAppTransaction();
        if (move != 15 || !transaction)
            return;
        auto swipe = transaction->trackingSwipeTransaction();
        ASSERT_TRUE(swipe);
        ASSERT_TRUE(swipe->isTrackingGesture());
        std::string reason;
        EXPECT_FALSE(transaction->shouldWatchdog(&reason));
        EXPECT_EQ(reason, "Still tracking gesture");
        const auto sides = {swipe->previousTransitionContext(), swipe->nextTransitionContext()};
        EXPECT_EQ(std::count(sides.begin(), sides.end(), nullptr), 1) << "nothing is newer than notes";
        for (const auto& side : sides)
            if (side) {
                auto maps = side->applicationForLayoutRole(HTLayoutRolePrimary);
                ASSERT_TRUE(maps);
                EXPECT_EQ(maps->application(), app(kMaps));
                EXPECT_TRUE(maps->boolForActivationSetting(HTActivationSettingPreferSceneSnapshots));
            }
        checked = true;
    });
    EXPECT_TRUE(checked);
    runTransitions();
    EXPECT_FALSE(ui->switchAppTransaction());
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kMaps));
}

// A second sweep begun while the first swipe still comes to rest waits for it, interrupts it once
// it has stopped moving and goes on from where it stopped: two sweeps walk two applications back.
TEST_F(HTMultitaskingGesturesTest, ANewSweepWaitsForTheSwipeStillMoving)
{
    auto ui = HTUIController::sharedInstance();
    launch(kPuzzler);
    launch(kMaps);
    launch(kNotes);
    PWTouchInjector panel;
    slideHand(panel, {16, 0}, 25, [](int) {});
    runUntilIdle();
    auto transaction = ui->switchAppTransaction();
    ASSERT_TRUE(transaction);
    auto first = transaction->trackingSwipeTransaction();
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->isFinishedAnimating());
    std::shared_ptr<HTSwitchAppSwipeTransaction> second;
    slideHand(panel, {16, 0}, 25, [&](int) {
        advance(1.0 / 60);
        runUntilIdle();
        if (transaction->trackingSwipeTransaction() != first)
            second = transaction->trackingSwipeTransaction();
    });
    runTransitions();
    EXPECT_TRUE(first->isInterrupted());
    EXPECT_EQ(first->endReason(), "New gesture starting");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isComplete());
    EXPECT_FALSE(ui->switchAppTransaction());
    EXPECT_EQ(HTWorkspacePrimaryApplication(), app(kPuzzler));
    const auto& history = transaction->auditHistory();
    for (const char* line : {"Waiting for current swipe to finish before starting the next...", "Interrupting current swipe transaction..."})
        EXPECT_NE(std::find(history.begin(), history.end(), line), history.end()) << line;
}

// Four fingers swept to the right over the newest application bring up the one used before it, and
// the next sweep the one before that, walking the list the first sweep began with; swept to the
// left they come back. Over the home screen there is no application to switch from.
TEST_F(HTMultitaskingGesturesTest, SidewaysSwipeSwitchesToThePreviousApplication)
{
    auto ui = HTUIController::sharedInstance();
    ASSERT_TRUE(ui->switchAppSystemGestureRecognizer());
    PWTouchInjector panel;
    slideHand(panel, {-16, 0}, 25, [](int) {});
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen()) << "nothing to switch from";
    EXPECT_FALSE(ui->switchAppTransaction());

    launch(kPuzzler);
    launch(kMaps);
    launch(kNotes);
    struct Case {
        const char* name;
        double step;
        const char* after;
    };
    const Case cases[] = {
        {"to-maps", 16, kMaps},
        {"to-puzzler", 16, kPuzzler},
        {"none-older", 16, kPuzzler},
        {"back-to-maps", -16, kMaps},
    };
    int picture = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        slideHand(panel, {test.step, 0}, 25, [](int) {});
        runTransitions();
        EXPECT_FALSE(ui->switchAppTransaction()) << "the swipe has completed";
        EXPECT_EQ(HTWorkspacePrimaryApplication(), app(test.after));
        HTRenderScreenToTestImage(FNFormat("multitasking-switch-app-%d-%s", ++picture, test.name), 0.25);
    }
    EXPECT_EQ(ui->_switchAppList()->list().front(), kNotes) << "the swipes keep the list they walk";
}

} // namespace
