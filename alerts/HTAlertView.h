#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTAlert;

// The display view of a full-screen alert; display classes override its hooks to animate in and
// out and to follow rotations.
class HTAlertView : public PWView {
public:
    HTAlertView() = default;
    explicit HTAlertView(const FNRect& frame);

    std::shared_ptr<HTAlert> alert() const { return alert_.lock(); }
    virtual void setAlert(const std::shared_ptr<HTAlert>& alert);

    // Tells the alert it may go; a subclass animates out first and then calls this.
    virtual void dismiss();
    virtual void alertDisplayWillBecomeVisible() {}
    virtual void alertDisplayBecameVisible() {}
    // A display still animating out answers no; its alert calls removeFromView when done.
    virtual bool isReadyToBeRemovedFromView() const { return true; }
    bool shouldAnimateIn() const { return shouldAnimateIn_; }
    void setShouldAnimateIn(bool animate) { shouldAnimateIn_ = animate; }
    virtual bool isAnimatingOut() const { return false; }
    virtual void layoutForInterfaceOrientation(int orientation);
    virtual void willRotateToInterfaceOrientationDuration(int orientation, double duration);
    virtual void willAnimateRotationToInterfaceOrientationDuration(int orientation, double) { layoutForInterfaceOrientation(orientation); }
    virtual void didRotateFromInterfaceOrientation(int) {}
    virtual bool shouldAddClippingViewDuringRotation() const { return false; }
    virtual void alertWindowViewControllerResizedFromContentFrameToContentFrame(const FNRect&, const FNRect&) {}

private:
    // The alert holds its display; the display's way back is weak so the two do not keep each other.
    std::weak_ptr<HTAlert> alert_;
    bool shouldAnimateIn_ = false;
};
