#pragma once

#include "toolkit/PWViewController.h"

#include <memory>

class HTLockScreenDeviceInformationTextView;

// The device-management lines at the foot of the lock screen: the lost-device message and the
// asset tag, and the supervision notice on a supervised device. Follows the profiles and the
// device's enrolment for its whole life. Main thread.
class HTLockScreenDeviceInformationTextViewController : public PWViewController {
public:
    ~HTLockScreenDeviceInformationTextViewController() override;

    // Loads the view when needed.
    std::shared_ptr<HTLockScreenDeviceInformationTextView> deviceInformationTextView();
    void _updateText();
    void profileStateChangedNotification();

    // PWViewController
    void loadView() override;

private:
    bool observing_ = false;
};
