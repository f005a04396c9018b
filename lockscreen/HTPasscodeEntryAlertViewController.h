#pragma once

#include "alerts/HTAlert.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"

#include <memory>
#include <optional>
#include <string>

class HTPasscodeEntryAlertViewController;

// Checks an entered passcode in place of the device lock (unanswered: the device lock checks it).
class HTPasscodeEntryAlertViewControllerDelegate {
public:
    virtual ~HTPasscodeEntryAlertViewControllerDelegate() = default;
    virtual std::optional<bool> passcodeEntryAlertViewControllerAuthenticatePasscode(HTPasscodeEntryAlertViewController&,
                                                                                      const std::optional<std::string>&)
    {
        return std::nullopt;
    }
};

// A full-screen alert that asks for the device passcode (or a finger): typing keeps the screen
// awake, one submission at a time is checked a moment after it is made, by the delegate or the
// device lock, and the right one (or cancel) dismisses the alert. Subclasses (software-update
// authentication, SIM entry) override the hooks. Main thread.
class HTPasscodeEntryAlertViewController : public HTAlert,
                                           public HTUIPasscodeLockViewDelegate,
                                           public HTWorkspaceAlertAnimationProviding {
public:
    std::shared_ptr<HTPasscodeEntryAlertViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTPasscodeEntryAlertViewControllerDelegate>& delegate) { delegate_ = delegate; }
    bool isAttemptingUnlock() const { return submissions_.isAttemptingUnlock(); }

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    bool hasTranslucentBackground() const override { return true; }
    bool managesOwnStatusBarAtActivation() const override { return true; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;

    // HTWorkspaceAlertAnimationProviding
    void setVisibleAnimatedCompletion(bool visible, bool animated, std::function<void(bool finished)> completion) override;

    // HTUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>& view) override;

protected:
    virtual void _configurePasscodeView(const std::shared_ptr<HTUIPasscodeLockView>&) {}
    virtual bool _attemptUnlock(const std::optional<std::string>& passcode);
    virtual void _authenticationSuccessFromPlinth(const std::optional<std::string>& passcode, bool fromPlinth);
    virtual void _authenticationFailureFromPlinth(const std::optional<std::string>&, bool) {}
    virtual void _authenticationCancelled();

private:
    void _passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>& view, bool viaPlinth);

    std::weak_ptr<HTPasscodeEntryAlertViewControllerDelegate> delegate_;
    HTPasscodeEntrySubmissions submissions_;
};
