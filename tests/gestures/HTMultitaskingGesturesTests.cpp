#include "alerts/HTAlertTestItem.h"
#include "core/HTUIController.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTWorkspaceHome.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTSwitchAppList.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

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
    // A spread hand of five closing in on its middle by the factor at every move.
    static void pinchHand(PWTouchInjector& panel, double factor, int moves)
    {
        const std::vector<FNPoint> hand = {{300, 768}, {380, 481}, {489, 400}, {618, 408}, {752, 511}};
        const FNPoint middle{507.8, 513.6};
        moveHand(panel, hand, moves,
                 [&](FNPoint start, int move) {
                     const double scale = std::pow(factor, move);
                     return FNPoint{middle.x + (start.x - middle.x) * scale, middle.y + (start.y - middle.y) * scale};
                 },
                 [](int) {}, false);
    }
};

// Four fingers sliding up over an application begin the slide-up on the display's gesture layer
// and bring up the switcher; with the switcher up, or over the home screen's pages (which scroll
// under the fingers), it does not begin.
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
        {"over the pages", false, State::Failed, false},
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
