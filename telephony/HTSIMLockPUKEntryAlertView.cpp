#include "telephony/HTSIMLockPUKEntryAlertView.h"

#include "foundation/FNTimer.h"
#include "hearthuiservices/HTUIPasscodeLockViewSIMLockKeypad.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/TYSIMSupport.h"

HTSIMLockPUKEntryAlertView::~HTSIMLockPUKEntryAlertView()
{
    if (unlockTimer_)
        unlockTimer_->invalidate();
    _forgetCodes();
}

std::string HTSIMLockPUKEntryAlertView::titleText() const
{
    switch (state_) {
    case EnterNewPIN:
        return localizedStringWithKey("PUK_LOCKED_ENTER_PIN");
    case ConfirmNewPIN:
        return localizedStringWithKey("PUK_LOCKED_CONFIRM_PIN");
    default:
        return localizedStringWithKey("ENTER_PUK_TITLE");
    }
}

std::string HTSIMLockPUKEntryAlertView::label() const
{
    switch (state_) {
    case EnterNewPIN:
        return localizedStringWithKey("PUK_LOCKED_ENTER_PIN_LABEL");
    case ConfirmNewPIN:
        return localizedStringWithKey("PUK_LOCKED_CONFIRM_PIN_LABEL");
    default:
        return _pukAttemptsRemainingLabel();
    }
}

std::string HTSIMLockPUKEntryAlertView::_pukAttemptsRemainingLabel() const
{
    auto manager = HTSIMLockManager::sharedInstanceIfExists();
    return _attemptsLabel(manager ? manager->pukLockAttemptsRemaining() : TYSIMSupportGetRemainingPUKAttempts());
}

void HTSIMLockPUKEntryAlertView::setupSuccess()
{
    _showStatus(localizedStringWithKey("PUK_ENTRY_SUCCESS"), " ", false);
}

void HTSIMLockPUKEntryAlertView::setupFailureState()
{
    state_ = EnterPUK;
    _forgetCodes();
    auto keypad = _passcodeView();
    if (keypad)
        keypad->resetForFailedPasscode();
    const std::string attempts = _pukAttemptsRemainingLabel();
    _showStatus(localizedStringWithKey("PUK_UNLOCK_FAILED_TITLE"), attempts.empty() ? std::string(" ") : attempts, true);
}

void HTSIMLockPUKEntryAlertView::_unlock()
{
    auto keypad = _passcodeView();
    if (!keypad)
        return;
    std::string entered = keypad->passcode();
    if (entered.empty())
        return;
    keypad->reset();
    switch (state_) {
    case EnterPUK:
        _forget(enteredPUKCode_);
        enteredPUKCode_ = std::move(entered);
        state_ = EnterNewPIN;
        setupCurrentLockAttemptState();
        return;
    case EnterNewPIN:
        _forget(newPIN_);
        newPIN_ = std::move(entered);
        state_ = ConfirmNewPIN;
        setupCurrentLockAttemptState();
        return;
    default:
        break;
    }
    const bool same = entered == newPIN_;
    _forget(entered);
    if (same) {
        setupUnlockAttemptState();
        if (unlockTimer_)
            unlockTimer_->invalidate();
        std::weak_ptr<HTSIMLockPUKEntryAlertView> weak = std::static_pointer_cast<HTSIMLockPUKEntryAlertView>(shared_from_this());
        unlockTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(0.3, false, [weak](FNTimer&) {
            if (auto self = weak.lock())
                self->_attemptPUKUnlock();
        });
        return;
    }
    // The PUK stays for the next try of the new PIN; the mismatched one goes.
    _forget(newPIN_);
    HTSIMLockEntryAlertView::setupFailureState();
    state_ = EnterNewPIN;
    _showStatus(localizedStringWithKey("PUK_LOCKED_ENTER_PIN"), localizedStringWithKey("PUK_LOCKED_PIN_MISMATCH_LABEL"), true);
}

void HTSIMLockPUKEntryAlertView::_attemptPUKUnlock()
{
    unlockTimer_ = nullptr;
    TYSIMSupportPUKUnlock(enteredPUKCode_, newPIN_);
    _forgetCodes();
}

void HTSIMLockPUKEntryAlertView::_forgetCodes()
{
    _forget(enteredPUKCode_);
    _forget(newPIN_);
}
