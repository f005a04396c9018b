#pragma once

// Told, in this order, when the application object's active interface orientation changes.
class HTActiveInterfaceOrientationObserver {
public:
    virtual ~HTActiveInterfaceOrientationObserver() = default;
    virtual void activeInterfaceOrientationWillChangeToOrientation(int orientation) { (void)orientation; }
    virtual void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        int orientation, double duration, int fromOrientation)
    {
        (void)orientation, (void)duration, (void)fromOrientation;
    }
};
