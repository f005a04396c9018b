#pragma once

#include "lockscreen/HTLockOverlayViewController.h"

#include <memory>
#include <string>

class HTLockOverlayView;

// The overlay of a device blocked after too many wrong passcodes: says so, and until when. The
// slide offers the emergency dialer in place of the unlock.
class HTLockScreenDeviceBlockViewController : public HTLockOverlayViewController {
public:
    // The title and the line saying how long the block lasts, as shown now.
    static std::string blockedTitle();
    static std::string blockedSubtitle();
    std::string slideToUnlockText() const;

    // PWViewController
    void loadView() override;

private:
    std::shared_ptr<HTLockOverlayView> blockView_;
};
