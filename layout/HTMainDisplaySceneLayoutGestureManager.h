#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWView;

// The split-screen gestures and grabbers of the main display. Until the gestures themselves
// exist, none is ever active or waiting to complete, there are no grabbers to install or dismiss,
// and tests set the flags to see how the layout answers a gesture in flight.
class HTMainDisplaySceneLayoutGestureManager : public FNObject {
public:
    HTMainDisplaySceneLayoutGestureManager() = default;

    bool anyLayoutGestureActive() const { return anyLayoutGestureActive_; }
    bool anyLayoutGestureWaitingToComplete() const { return anyLayoutGestureWaitingToComplete_; }
    bool sideSwitcherRevealGestureActive() const { return sideSwitcherRevealGestureActive_; }
    void installAccessoriesInView(const std::shared_ptr<PWView>&) {}
    // True when grabbers were showing and the dismissal used up the request.
    bool dismissGrabbersWithStyleAnimated(int, bool) { return false; }

    void setAnyLayoutGestureActiveForTesting(bool active) { anyLayoutGestureActive_ = active; }
    void setAnyLayoutGestureWaitingToCompleteForTesting(bool waiting) { anyLayoutGestureWaitingToComplete_ = waiting; }
    void setSideSwitcherRevealGestureActiveForTesting(bool active) { sideSwitcherRevealGestureActive_ = active; }

private:
    bool anyLayoutGestureActive_ = false;
    bool anyLayoutGestureWaitingToComplete_ = false;
    bool sideSwitcherRevealGestureActive_ = false;
};
