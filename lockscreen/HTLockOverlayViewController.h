#pragma once

#include "toolkit/PWViewController.h"

#include <memory>

class HTLockOverlayView;
class HTLockOverlayViewController;

// Told when an overlay wants its underlay changed to another overlay style.
class HTLockOverlayViewControllerDelegate {
public:
    virtual ~HTLockOverlayViewControllerDelegate() = default;
    virtual void overlayWantsStyleChange(HTLockOverlayViewController& overlay, unsigned style) = 0;
};

// What every lock overlay is: a full-size controller the lock screen shows in front of its
// content while it is the overlay of the highest priority. Main thread.
class HTLockOverlayViewController : public PWViewController {
public:
    std::shared_ptr<HTLockOverlayView> overlayView();
    // An overlay that must not show now stays transparent while it is the top.
    virtual bool shouldBeHidden() const { return false; }
    std::shared_ptr<HTLockOverlayViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockOverlayViewControllerDelegate>& delegate) { delegate_ = delegate; }

private:
    std::weak_ptr<HTLockOverlayViewControllerDelegate> delegate_;
};
