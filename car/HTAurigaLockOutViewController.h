#pragma once

#include "car/HTAurigaSessionConfiguring.h"
#include "toolkit/PWViewController.h"

#include <memory>

class HTAurigaLockOutView;
class HTAurigaSessionConfiguration;

// Fills the car's lock-out window with the message of the lock-out mode the car screen controller
// decided: the generic title for the passcode, a blocked phone and the setup, the assistant's or
// the thermometer with the temperature's title and message; nothing for no lock-out.
class HTAurigaLockOutViewController : public PWViewController {
public:
    explicit HTAurigaLockOutViewController(std::shared_ptr<HTAurigaSessionConfiguration> configuration);

    // Before the view is loaded the mode is kept and shown once it is.
    void setLockOutMode(HTAurigaLockOutMode mode);
    HTAurigaLockOutMode lockOutMode() const { return pendingMode_; }
    const std::shared_ptr<HTAurigaLockOutView>& lockoutView() const { return modeView_; }

    // PWViewController
    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    std::shared_ptr<HTAurigaLockOutView> _newModeViewForMode(HTAurigaLockOutMode mode) const;
    void _showMode(HTAurigaLockOutMode mode);

    const std::shared_ptr<HTAurigaSessionConfiguration> configuration_;
    HTAurigaLockOutMode mode_ = HTAurigaLockOutModeUnknown;
    HTAurigaLockOutMode pendingMode_ = HTAurigaLockOutModeUnknown;
    std::shared_ptr<HTAurigaLockOutView> modeView_;
};
