#pragma once

#include "toolkit/PWViewController.h"

#include <memory>
#include <string>

class _PWLegibilityLabel;

// The one-line legal notice an internal install shows on the lock screen, while the lock-screen
// defaults ask for it; read again each time the lock screen takes it. Main thread.
class HTLockScreenStatusTextViewController : public PWViewController {
public:
    HTLockScreenStatusTextViewController();

    const std::shared_ptr<_PWLegibilityLabel>& statusTextView() const { return textLabel_; }
    void updateTextView();
    // The declaration, the instructions and the contact, from the internal strings.
    static std::string _legalString();

    // PWViewController
    void loadView() override;
    void didMoveToParentViewController(const std::shared_ptr<PWViewController>& parent) override;

private:
    std::shared_ptr<_PWLegibilityLabel> textLabel_;
};
