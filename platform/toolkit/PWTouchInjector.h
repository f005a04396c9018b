#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWTouch.h"

#include <map>
#include <memory>
#include <vector>

class PWScreen;

// The control side of a screen's simulated touch panel, for tests and the scenario runner:
// fingers go down, move and lift at points of the screen (its space), at the virtual clock's
// time. A finger going down is given to the front-most shown window of the screen whose hit test
// answers a view (nothing while the application ignores interaction events); every change is
// one event holding all fingers of the panel, those that did not change as stationary, given to
// each window a changed finger is on.
class PWTouchInjector : public FNObject {
public:
    // The main screen's panel when none is given.
    explicit PWTouchInjector(std::shared_ptr<PWScreen> screen = nullptr);

    // Answers the finger's number, used for its later changes. A finger that reached no window
    // has a number too; its changes are dropped. A place that is not a finite number is dropped
    // with a log line: such a finger reaches no window, and such a move leaves the finger where
    // it was.
    int touchDownAtPoint(FNPoint point, long type = PWTouchTypeDirect);
    void moveTouchToPoint(int finger, FNPoint point);
    // Several fingers moved in one event, as a panel reports a hand moving; fingers that reached
    // no window are left out.
    void moveTouchesToPoints(const std::vector<std::pair<int, FNPoint>>& moves);
    // The finger presses with the force where it is (one moved event).
    void pressTouchWithForce(int finger, double force);
    // Lifted where it last was; several fingers lifted together end in one event.
    void liftTouch(int finger);
    void liftTouches(const std::vector<int>& fingers);
    void cancelTouch(int finger);
    // Down and up at the point, with no time between.
    void tapAtPoint(FNPoint point);

    // A table of changes at times (seconds from the first step); the virtual clock is moved to
    // each step's time, running what comes due, before the change is made.
    enum class Action { Down, Move, Up, Cancel };
    struct Step {
        double time;
        Action action;
        FNPoint point;
        int finger = 0;
    };
    // Fingers are numbered in the table by the order they go down (0 the first), whatever
    // numbers the panel gives them. Up at another point than the finger's moves it there first.
    void perform(const std::vector<Step>& steps);

    // The finger's touch while it is down and reached a window, else nullptr.
    std::shared_ptr<PWTouch> touchForFinger(int finger) const;

private:
    // No finger goes down on a view while another view with exclusive touch has one (nor on a
    // view with exclusive touch while another view has one).
    bool admitsTouchOnView(const std::shared_ptr<PWView>& view) const;
    void send(const std::shared_ptr<PWTouch>& changed);
    // Fingers moved to different windows go with the first one's window.
    void send(const PWTouchSet& changed);

    std::shared_ptr<PWScreen> screen_;
    int nextFinger_ = 1;
    // Fingers down, in the order they went down; a dropped finger has no touch.
    std::vector<std::pair<int, std::shared_ptr<PWTouch>>> fingers_;
    double lastLiftTime_ = -1;
    FNPoint lastLiftPoint_;
    unsigned lastTapCount_ = 0;
};
