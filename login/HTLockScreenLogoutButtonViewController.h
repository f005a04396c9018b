#pragma once

#include "toolkit/PWViewController.h"

#include <memory>

class HTLockScreenLogoutButtonViewController;
class HTUIVibrantButton;

// Told when the lock screen's log-out button was pressed.
class HTLockScreenLogoutButtonViewControllerDelegate {
public:
    virtual ~HTLockScreenLogoutButtonViewControllerDelegate() = default;
    virtual void logoutButtonViewControllerButtonPressed(HTLockScreenLogoutButtonViewController& controller) = 0;
};

// The log-out button a shared device's lock screen shows while the user may log out.
class HTLockScreenLogoutButtonViewController : public PWViewController {
public:
    std::shared_ptr<HTLockScreenLogoutButtonViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HTLockScreenLogoutButtonViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<HTUIVibrantButton> button();

    void buttonPressed();

    // PWViewController
    void loadView() override;

private:
    std::weak_ptr<HTLockScreenLogoutButtonViewControllerDelegate> delegate_;
};
