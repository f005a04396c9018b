#pragma once

#include "alerts/HTAlertWindowViewController.h"

// The main screen's alert window root: over a passcode-locked device only plug-in alerts animate
// in, a switcher-dismissing alert sends the voice assistant away, and setup mode and the
// orientation lock's override keep the alerts from turning.
class HTMainScreenAlertWindowViewController : public HTAlertWindowViewController {
public:
    using HTAlertWindowViewController::HTAlertWindowViewController;

    bool alertWindowCanAnimateInAlert(const HTAlertWindow& window, const HTAlert& alert) const override;
    void noteAlertWindowDidDisplayAlert(HTAlertWindow& window, const std::shared_ptr<HTAlert>& alert) override;
    bool shouldAutorotate() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
};
