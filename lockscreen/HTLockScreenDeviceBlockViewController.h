#pragma once

#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <string>

class HTFDeviceBlockTimer;
class HTLockOverlayView;

// The overlay of a device blocked after too many wrong passcodes: says so, and how long yet, the
// time kept current by the block timer while the overlay shows. The slide offers the emergency
// dialer in place of the unlock.
class HTLockScreenDeviceBlockViewController : public HTLockOverlayViewController {
public:
    ~HTLockScreenDeviceBlockViewController() override;

    const std::shared_ptr<HTFDeviceBlockTimer>& blockTimer() const { return blockTimer_; }
    void setBlockTimer(const std::shared_ptr<HTFDeviceBlockTimer>& timer) { blockTimer_ = timer; }
    std::string slideToUnlockText() const;
    // Tells the remaining time now and keeps it current (the overlay's wake).
    void start();

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::shared_ptr<HTFDeviceBlockTimer> blockTimer_;
    std::shared_ptr<HTLockOverlayView> blockView_;
};
