#include "toolkit/PWTouchInjector.h"

#include "PWTouchTestSupport.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Action = PWTouchInjector::Action;

// A shown window on the main screen with two recording views side by side, fingers injected on
// the virtual clock.
class PWTouchDeliveryTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->addSubview(left_);
        window_->addSubview(right_);
        window_->setHidden(false);
    }

    std::shared_ptr<PWRecordingTouchView> recorder(const FNRect& frame, const std::string& name)
    {
        return std::make_shared<PWRecordingTouchView>(frame, name, log_);
    }

    FNVirtualClockScope clock_;
    std::vector<std::string> log_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWRecordingTouchView> left_ = recorder(FNRect::make(0, 100, 100, 100), "left");
    std::shared_ptr<PWRecordingTouchView> right_ = recorder(FNRect::make(200, 100, 100, 100), "right");
    PWTouchInjector panel_;
};

// The hit test walks the tree front first and skips what cannot take a finger: hidden, nearly
// transparent or non-interactive views (with everything below them), points outside a view's
// bounds (even over a subview sticking out), and it sees through transforms.
TEST_F(PWTouchDeliveryTest, HitTestHonoursVisibilityInteractionBoundsAndTransforms)
{
    struct Case {
        const char* what;
        std::function<void(PWView& child, PWView& parent)> change;
        FNPoint point;
        const char* hit;
    };
    const std::vector<Case> cases = {
        {"child in front", [](PWView&, PWView&) {}, {50, 150}, "child"},
        {"hidden child", [](PWView& child, PWView&) { child.setHidden(true); }, {50, 150}, "parent"},
        {"transparent child", [](PWView& child, PWView&) { child.setAlpha(0.005); }, {50, 150}, "parent"},
        {"faint child still hit", [](PWView& child, PWView&) { child.setAlpha(0.02); }, {50, 150}, "child"},
        {"child without interaction", [](PWView& child, PWView&) { child.setUserInteractionEnabled(false); },
         {50, 150}, "parent"},
        {"parent without interaction", [](PWView&, PWView& parent) { parent.setUserInteractionEnabled(false); },
         {50, 150}, "window"},
        {"hidden parent hides child", [](PWView&, PWView& parent) { parent.setHidden(true); }, {50, 150}, "window"},
        {"child sticking out of its parent", [](PWView& child, PWView&) { child.setFrame(FNRect::make(60, 0, 80, 20)); },
         {130, 110}, "window"},
        {"scaled child reaches further", [](PWView& child, PWView&) { child.setTransform(FNAffineTransform::scale(3, 3)); },
         {5, 105}, "child"},
        {"rotated child", [](PWView& child, PWView&) {
             child.setFrame(FNRect::make(40, 0, 20, 100));
             child.setTransform(FNAffineTransform::rotation(M_PI / 2));
         }, {10, 150}, "child"},
        {"rotated child misses where it was", [](PWView& child, PWView&) {
             child.setFrame(FNRect::make(40, 0, 20, 100));
             child.setTransform(FNAffineTransform::rotation(M_PI / 2));
         }, {50, 105}, "parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = std::make_shared<PWView>(FNRect::make(0, 100, 100, 100));
        auto child = std::make_shared<PWView>(FNRect::make(20, 20, 60, 60));
        parent->addSubview(child);
        auto window = std::make_shared<PWWindow>();
        window->setFrame(FNRect::make(0, 0, 320, 568));
        window->addSubview(parent);
        window->setHidden(false);
        c.change(*child, *parent);
        auto hit = window->hitTestWithEvent(c.point, nullptr);
        const std::string name = hit == child ? "child" : hit == parent ? "parent" : hit == window ? "window" : "none";
        EXPECT_EQ(name, c.hit);
    }
}

// Each change goes to the view the finger went down on, in that view's space, even once the
// finger is elsewhere; a finger that does not move is not delivered when another does.
TEST_F(PWTouchDeliveryTest, DeliversPhasesToTheViewTheFingerWentDownOn)
{
    panel_.perform({
        {0.0, Action::Down, {10, 110}},
        {0.1, Action::Down, {250, 150}},
        {0.2, Action::Move, {60, 120}, 0},
        {0.3, Action::Move, {240, 160}, 1},
        {0.4, Action::Up, {240, 160}, 1},
        {0.5, Action::Up, {150, 300}, 0},
    });
    EXPECT_EQ(log_, (std::vector<std::string>{"left began 10,10", "right began 50,50", "left moved 60,20",
                                              "right moved 40,60", "right ended 40,60", "left moved 150,200",
                                              "left ended 150,200"}));
}

// A view with exclusive touch keeps a second finger off every other view while it has one, and
// takes none while another view has one; once its finger lifts, others take fingers again.
TEST_F(PWTouchDeliveryTest, AViewWithExclusiveTouchTakesFingersAlone)
{
    for (const bool leftExclusive : {true, false}) {
        SCOPED_TRACE(leftExclusive);
        log_.clear();
        left_->setExclusiveTouch(leftExclusive);
        right_->setExclusiveTouch(!leftExclusive);
        panel_.perform({
            {0.0, Action::Down, {10, 110}},
            {0.1, Action::Down, {250, 150}},
            {0.2, Action::Up, {250, 150}, 1},
            {0.3, Action::Up, {10, 110}, 0},
            {0.4, Action::Down, {250, 150}},
            {0.5, Action::Up, {250, 150}, 2},
        });
        EXPECT_EQ(log_, (std::vector<std::string>{"left began 10,10", "left ended 10,10", "right began 50,50",
                                                  "right ended 50,50"}));
    }
}

// The touches carry the phase, the stationary state of the fingers left alone, the time of the
// virtual clock and the previous location.
TEST_F(PWTouchDeliveryTest, EventsHoldEveryFingerWithItsPhaseAndTime)
{
    const double start = FNClock::current().uptime();
    const int first = panel_.touchDownAtPoint({10, 110});
    FNRunLoopTesting::advanceTimeForTesting(0.25);
    const int second = panel_.touchDownAtPoint({250, 110});
    auto one = panel_.touchForFinger(first);
    auto two = panel_.touchForFinger(second);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->phase(), PWTouchPhase::Stationary);
    EXPECT_EQ(two->phase(), PWTouchPhase::Began);
    EXPECT_EQ(one->view(), left_);
    EXPECT_EQ(two->view(), right_);
    EXPECT_DOUBLE_EQ(two->timestamp() - start, 0.25);
    panel_.moveTouchToPoint(first, {20, 130});
    EXPECT_EQ(one->phase(), PWTouchPhase::Moved);
    EXPECT_EQ(two->phase(), PWTouchPhase::Stationary);
    EXPECT_EQ(one->previousLocationInView(left_), (FNPoint{10, 10}));
    EXPECT_EQ(one->locationInView(left_), (FNPoint{20, 30}));
    panel_.cancelTouch(second);
    EXPECT_EQ(two->phase(), PWTouchPhase::Cancelled);
    EXPECT_EQ(panel_.touchForFinger(second), nullptr);
    EXPECT_EQ(log_.back(), "right cancelled 50,10");
}

// A view that does not take touches hands them to its superview.
TEST_F(PWTouchDeliveryTest, UnhandledTouchesGoToTheSuperview)
{
    auto plain = std::make_shared<PWView>(FNRect::make(10, 10, 20, 20));
    left_->addSubview(plain);
    panel_.tapAtPoint({15, 115});
    EXPECT_EQ(log_, (std::vector<std::string>{"left began 15,15", "left ended 15,15"}));
}

// The front-most shown window of the screen whose hit test answers takes the finger; hidden
// windows and windows that take no touches are passed over; while the application ignores
// interaction events nothing is delivered, not even the later changes of a finger put down then.
TEST_F(PWTouchDeliveryTest, FingersGoToTheFrontMostWindowThatTakesThem)
{
    auto front = std::make_shared<PWWindow>();
    front->setFrame(FNRect::make(0, 0, 320, 568));
    front->setWindowLevel(PWWindowLevelAlert);
    auto cover = recorder(FNRect::make(0, 100, 320, 100), "cover");
    front->addSubview(cover);

    panel_.tapAtPoint({10, 110});
    front->setHidden(false);
    panel_.tapAtPoint({10, 110});
    front->setUserInteractionEnabled(false);
    panel_.tapAtPoint({10, 110});

    auto application = std::make_shared<PWApplication>();
    PWApplication::setSharedApplication(application);
    application->beginIgnoringInteractionEvents();
    const int ignored = panel_.touchDownAtPoint({10, 110});
    application->endIgnoringInteractionEvents();
    panel_.liftTouch(ignored);
    PWApplication::setSharedApplication(nullptr);

    EXPECT_EQ(log_, (std::vector<std::string>{"left began 10,10", "left ended 10,10", "cover began 10,10",
                                              "cover ended 10,10", "left began 10,10", "left ended 10,10"}));
}

// A finger is counted as one more tap when it goes down soon after and near the last lift.
TEST_F(PWTouchDeliveryTest, CountsTapsThatFollowQuickly)
{
    std::vector<unsigned> counts;
    for (double wait : {0.0, 0.2, 0.2, 0.5}) {
        FNRunLoopTesting::advanceTimeForTesting(wait);
        const int finger = panel_.touchDownAtPoint({10, 110});
        counts.push_back(panel_.touchForFinger(finger)->tapCount());
        panel_.liftTouch(finger);
    }
    EXPECT_EQ(counts, (std::vector<unsigned>{1, 2, 3, 1}));
}

} // namespace
