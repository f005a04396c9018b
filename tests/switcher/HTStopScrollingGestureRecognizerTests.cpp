/*
 * Checks a recognizer that one finger begins on touch-down and ends on lifting, first driven alone
 * by a test hand, then on a view in a booted shell beside a pan recognizer. In both settings the
 * states a recognizer sends are gathered into a vector and compared once the fingers have lifted.
 * The second setting also compares the touches the view itself heard, so a recognizer that took
 * the finger from the pan or the view would show up there.
 */
#include "support/HTShellTestCase.h"
#include "support/HTTestHand.h"

#include "switcher/HTStopScrollingGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using StopState = PWGestureRecognizer::State;

// The action keeps a reference to the caller's vector, so that vector must still exist whenever
// the recognizer sends; the return value is the same vector, not a copy.
std::vector<StopState>& recordStatesOf(const std::shared_ptr<PWGestureRecognizer>& recognizer, std::vector<StopState>& states,
                                       const std::shared_ptr<FNObject>& target)
{
    recognizer->addTargetAction(target, [&states](const std::shared_ptr<PWGestureRecognizer>& sender) {
        states.push_back(sender->state());
    });
    return states;
}

// A view that notes what reaches it of the fingers.
class HTStopScrollingTestView : public PWView {
public:
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        heard.push_back("began");
        PWView::touchesBegan(touches, event);
    }
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        heard.push_back("ended");
        PWView::touchesEnded(touches, event);
    }
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override
    {
        heard.push_back("cancelled");
        PWView::touchesCancelled(touches, event);
    }
    std::vector<std::string> heard;
};

} // namespace

// One finger begins the recognizer as it goes down and ends it as it lifts; two fingers put down
// together start nothing.
TEST(HTStopScrollingGestureRecognizerTest, OneFingerOnlyTable)
{
    struct Case {
        std::vector<FNPoint> fingers;
        std::vector<StopState> states;
    };
    const Case cases[] = {
        {{{10, 10}}, {StopState::Began, StopState::Ended}},
        {{{10, 10}, {60, 10}}, {}},
    };
    for (const Case& c : cases) {
        auto recognizer = std::make_shared<HTStopScrollingGestureRecognizer>();
        auto target = std::make_shared<FNObject>();
        std::vector<StopState> states;
        recordStatesOf(recognizer, states, target);
        HTTestHand hand(recognizer, c.fingers);
        // The move must report nothing: a state sent for it would make three entries where the
        // one-finger row expects Began, Ended.
        hand.move({0, 30});
        hand.liftAll();
        EXPECT_EQ(states, c.states) << c.fingers.size();
    }
}

// On a scrolling view the recognizer takes nothing from the view's pan: a finger that stops the
// scroll may go on to drag it, and the view hears its touches uncancelled.
class HTStopScrollingGestureRecognizerWindowTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        window->setFrame(FNRect::make(0, 0, 320, 568));
        window->setWindowLevel(100000);
        window->setHidden(false);
        view->setFrame(FNRect::make(0, 0, 320, 568));
        window->addSubview(view);
    }
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<HTStopScrollingTestView> view = std::make_shared<HTStopScrollingTestView>();
};

TEST_F(HTStopScrollingGestureRecognizerWindowTest, NeverPreventsNorIsPrevented)
{
    // Added in both orders: neither the one that recognizes first nor the other loses the finger.
    for (const bool stopFirst : {true, false}) {
        // The view serves both passes, so what it heard in the first must go before the second is
        // compared.
        view->heard.clear();
        auto stop = std::make_shared<HTStopScrollingGestureRecognizer>();
        stop->setCancelsTouchesInView(false);
        auto pan = std::make_shared<PWPanGestureRecognizer>();
        pan->setCancelsTouchesInView(false);
        auto target = std::make_shared<FNObject>();
        std::vector<StopState> stopStates;
        std::vector<StopState> panStates;
        recordStatesOf(stop, stopStates, target);
        recordStatesOf(pan, panStates, target);
        if (stopFirst) {
            view->addGestureRecognizer(stop);
            view->addGestureRecognizer(pan);
        } else {
            view->addGestureRecognizer(pan);
            view->addGestureRecognizer(stop);
        }
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint({160, 300});
        runUntilIdle();
        // The finger climbs from y 300 to 280, 260 and on to 200, with the clock advanced and the
        // work drained at each step, so the moves arrive one by one over time.
        for (int step = 1; step <= 5; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {160, 300.0 - 20 * step});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        EXPECT_EQ(stopStates, (std::vector<StopState>{StopState::Began, StopState::Ended})) << stopFirst;
        // An empty vector has no front or back to read, so the test stops here if the pan never
        // fired. Only its first and last states are checked, leaving the number of changes between
        // them open.
        ASSERT_FALSE(panStates.empty()) << stopFirst;
        EXPECT_EQ(panStates.front(), StopState::Began) << stopFirst;
        EXPECT_EQ(panStates.back(), StopState::Ended) << stopFirst;
        EXPECT_EQ(view->heard, (std::vector<std::string>{"began", "ended"})) << stopFirst;
        // Without the removal the second pass would run with the first pair still attached,
        // sending into vectors that no longer exist.
        view->removeGestureRecognizer(stop);
        view->removeGestureRecognizer(pan);
    }
}
