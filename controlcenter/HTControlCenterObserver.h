#pragma once

// Told as the control centre comes and goes; held weakly by the controller.
class HTControlCenterObserver {
public:
    virtual ~HTControlCenterObserver() = default;
    // The panel is on screen as a panel from will-present until did-dismiss.
    virtual void controlCenterWillPresent() {}
    virtual void controlCenterDidDismiss() {}
    virtual void controlCenterWillBeginTransition() {}
    virtual void controlCenterDidFinishTransition() {}
    // A transition is about to run to its end, open or closed, over the duration.
    virtual void controlCenterWillFinishTransitionOpenWithDuration(bool /*open*/, double /*duration*/) {}
};
