#pragma once

#include "hearthui/HTUILockOverlayView.h"
#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <string>

class HTLockScreenInfoOverlayView;

// Told when the user has read the information overlay (its OK); the overlay does not go by itself.
class HTLockScreenInfoOverlayDelegate : public HTLockOverlayViewControllerDelegate {
public:
    virtual void infoOverlayWantsDismissal() = 0;
};

// The overlay that tells the user one thing (an unsupported charging accessory, say) with an
// OK button.
class HTLockScreenInfoOverlayViewController : public HTLockOverlayViewController, public HTUILockOverlayViewDelegate {
public:
    explicit HTLockScreenInfoOverlayViewController(const std::string& title) { setTitle(title); }

    // PWViewController
    void loadView() override;
    // HTUILockOverlayViewDelegate
    void handleTapGestureFromView(HTUILockOverlayView& view) override;

private:
    std::shared_ptr<HTLockScreenInfoOverlayView> infoView_;
};
