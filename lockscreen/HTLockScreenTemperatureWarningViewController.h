#pragma once

#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <string>

class HTLockScreenTemperatureWarningView;

// The overlay of a device blocked for its temperature; the slide offers the emergency dialer.
class HTLockScreenTemperatureWarningViewController : public HTLockOverlayViewController {
public:
    const std::shared_ptr<HTLockScreenTemperatureWarningView>& warningView() const { return warningView_; }
    std::string slideToUnlockText() const;

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<HTLockScreenTemperatureWarningView> warningView_;
};
