#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

namespace {

using State = PWGestureRecognizerState;

// The unlocked demo tablet on its home screen.
class HTMultitaskingGesturesTest : public HTUnlockedShellTestCase {
protected:
    HTMultitaskingGesturesTest() : HTUnlockedShellTestCase("demo-tablet") {}

    // Four fingers across the middle of the screen, moved together by the step a number of times.
    static void slideHand(PWTouchInjector& panel, FNPoint step, int moves, const std::function<void(int)>& afterMove)
    {
        const std::vector<FNPoint> points = {{300, 700}, {400, 690}, {500, 690}, {600, 700}};
        std::vector<int> fingers;
        for (FNPoint point : points)
            fingers.push_back(panel.touchDownAtPoint(point));
        for (int move = 1; move <= moves; ++move) {
            for (std::size_t i = 0; i < fingers.size(); ++i)
                panel.moveTouchToPoint(fingers[i], {points[i].x + step.x * move, points[i].y + step.y * move});
            afterMove(move);
        }
        panel.liftTouches(fingers);
    }
};

// Four fingers sliding up over the home screen's pages begin the slide-up on the display's
// gesture layer, though the pages' scrolling began first.
TEST_F(HTMultitaskingGesturesTest, SlideUpOutlastsTheHomeScreensScroll)
{
    auto recognizer = std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>();
    auto manager = HTSystemGestureManager::mainDisplayManager();
    manager->addGestureRecognizerWithType(recognizer, 5);
    ASSERT_TRUE(manager->isTypeEnabled(5));
    std::vector<State> states;
    float percentage = 0;
    PWTouchInjector panel;
    slideHand(panel, {0, -2}, 10, [&](int) {
        states.push_back(recognizer->state());
        percentage = recognizer->cumulativePercentage();
    });
    EXPECT_EQ(states.front(), State::Possible);
    EXPECT_EQ(states.back(), State::Changed);
    EXPECT_FLOAT_EQ(percentage, -1);
}

} // namespace
