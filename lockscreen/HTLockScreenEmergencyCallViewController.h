#pragma once

#include "hearthui/HTUIEmergencyCallHostViewController.h"

// The emergency dialer's host on the lock screen: the dialer's own dismissal and the end of its
// session go to the lock screen, which decides whether the dialer stays.
class HTLockScreenEmergencyCallViewController : public HTUIEmergencyCallHostViewController {
public:
    static void requestEmergencyCallControllerWithCompletion(
        std::function<void(std::shared_ptr<HTLockScreenEmergencyCallViewController>)> completion)
    {
        HTUIEmergencyCallHostViewController::requestEmergencyCallControllerWithCompletion<
            HTLockScreenEmergencyCallViewController>(std::move(completion));
    }

    // HTUIEmergencyCallHostViewController
    void viewServiceDidTerminateWithError(const std::optional<FNError>& error) override;
    void dismiss() override;
};
