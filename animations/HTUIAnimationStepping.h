#pragma once

// An animation whose progress follows a fraction set by its owner (a finger) instead of the
// clock, and which is then finished forwards or backwards in real time.
class HTUIAnimationStepping {
public:
    virtual ~HTUIAnimationStepping() = default;

    virtual void finishSteppingForwardToEnd() = 0;
    virtual void finishSteppingBackwardToStart() = 0;
    virtual bool isStepped() const = 0;
    virtual float stepPercentage() const = 0;
    virtual void setStepPercentage(float percentage) = 0;
};
