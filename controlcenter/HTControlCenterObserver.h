#pragma once

// Told as the control centre comes and goes; every operation is optional.
class HTControlCenterObserver {
public:
    virtual ~HTControlCenterObserver() = default;
    virtual void controlCenterWillPresent() {}
    virtual void controlCenterDidDismiss() {}
    virtual void controlCenterWillBeginTransition() {}
    virtual void controlCenterDidFinishTransition() {}
};
