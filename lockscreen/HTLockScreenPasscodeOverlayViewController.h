#pragma once

#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "lockscreen/HTLockOverlayViewController.h"

#include <functional>
#include <memory>

class HTUIPasscodeViewWithLockScreenStyle;

// A full-screen overlay of the lock screen that asks for the passcode (or a finger) and reports
// once, through its completion: YES for the right passcode, NO for cancel. The passcode lock is
// taken up again at once after a right one: the overlay only authenticates. Main thread.
class HTLockScreenPasscodeOverlayViewController : public HTLockOverlayViewController, public HTUIPasscodeLockViewDelegate {
public:
    using Completion = std::function<void(bool authenticated)>;

    const Completion& completionBlock() const { return completionBlock_; }
    void setCompletionBlock(Completion completion) { completionBlock_ = std::move(completion); }
    const std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle>& passcodeView() const { return passcodeView_; }
    bool isAttemptingUnlock() const { return submissions_.isAttemptingUnlock(); }

    // PWViewController
    void loadView() override;

    // HTUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>& view) override;

private:
    std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> _newPasscodeView();
    void submit(const std::shared_ptr<HTUIPasscodeLockView>& view, bool viaPlinth);

    std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> passcodeView_;
    HTPasscodeEntrySubmissions submissions_;
    Completion completionBlock_;
};
