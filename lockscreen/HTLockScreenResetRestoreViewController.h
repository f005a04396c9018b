#pragma once

#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <optional>
#include <string>

class HTLockOverlayView;

// The overlay over the lock screen while the device is being reset or restored: one line saying so.
class HTLockScreenResetRestoreViewController : public HTLockOverlayViewController {
public:
    void setResetRestoreText(const std::optional<std::string>& text);

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<HTLockOverlayView> resetRestoreView_;
};
