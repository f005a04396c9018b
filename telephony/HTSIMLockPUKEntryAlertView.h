#pragma once

#include "telephony/HTSIMLockEntryAlertView.h"

#include <memory>
#include <string>

// The PUK entry of a PUK-locked SIM: the PUK, then a new PIN twice; when the two agree, PUK and
// new PIN go to the SIM 0.3 s later. The codes are forgotten once sent, on a mismatch's retry of
// the PIN, on a failure and when the view goes.
class HTSIMLockPUKEntryAlertView : public HTSIMLockEntryAlertView {
public:
    enum State : int { EnterPUK = 0, EnterNewPIN = 1, ConfirmNewPIN = 2 };

    using HTSIMLockEntryAlertView::HTSIMLockEntryAlertView;
    ~HTSIMLockPUKEntryAlertView() override;

    int state() const { return state_; }

    // HTSIMLockEntryViewInterface
    std::string titleText() const override;
    std::string label() const override;
    void setupSuccess() override;
    void setupFailureState() override;

protected:
    void _unlock() override;

private:
    std::string _pukAttemptsRemainingLabel() const;
    void _attemptPUKUnlock();
    void _forgetCodes();

    int state_ = EnterPUK;
    std::string enteredPUKCode_;
    std::string newPIN_;
    std::shared_ptr<FNTimer> unlockTimer_;
};
