#pragma once

#include "alerts/HTAlertWindowViewController.h"

// The main screen's alert window root: over a passcode-locked device only plug-in alerts animate
// in, a switcher-dismissing alert sends the voice assistant away, and setup mode and the
// orientation lock's override keep the alerts from turning. As the alerts turn, a heads-up display
// over the lock screen turns with them, and the home screen's content shows again once they stand.
class HTMainScreenAlertWindowViewController : public HTAlertWindowViewController {
public:
    using HTAlertWindowViewController::HTAlertWindowViewController;

    bool alertWindowCanAnimateInAlert(const HTAlertWindow& window, const HTAlert& alert) const override;
    void noteAlertWindowDidDisplayAlert(HTAlertWindow& window, const std::shared_ptr<HTAlert>& alert) override;
    bool shouldAutorotate() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;
    // A remote alert's appearance ends with its content's first picture while the screen waits to
    // light up after the next commit.
    void performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<HTAlert>& alert,
                                                             const std::function<void()>& block) override;
};
