#pragma once

#include "hearthuiservices/HTUIPasscodeLockView.h"

#include <memory>
#include <string>
#include <vector>

class HTUIPasscodeLockNumberPad;
class PWButton;
class PWLabel;

// The keypad view for SIM codes: a status title and subtitle, a row of dots for the digits typed
// (a code of 4 to 8 digits), a number pad, and "OK" and "Cancel" buttons. "OK" hands the code to
// the delegate; the view takes no more keys until it is reset. Main thread only.
class HTUIPasscodeLockViewSIMLockKeypad : public HTUIPasscodeLockView {
public:
    static constexpr std::size_t kMaximumDigits = 8;
    static constexpr std::size_t kMinimumDigits = 4;

    explicit HTUIPasscodeLockViewSIMLockKeypad(bool lightStyle);
    // Use this: the subviews go in once the view is shared.
    static std::shared_ptr<HTUIPasscodeLockViewSIMLockKeypad> initWithLightStyle(bool lightStyle);

    void setStatusTitle(const std::string& title);
    void setStatusSubtitle(const std::string& subtitle);
    void forceShowStatus(bool show);
    // The keypad takes the keys (there is no hardware keyboard to focus).
    void becomeFirstResponder() { focused_ = true; }
    bool isFocused() const { return focused_; }

    const std::shared_ptr<PWLabel>& statusTitleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& statusSubtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<HTUIPasscodeLockNumberPad>& numberPad() const { return numberPad_; }
    const std::shared_ptr<PWButton>& okButton() const { return okButton_; }
    const std::shared_ptr<PWButton>& cancelButton() const { return cancelButton_; }
    const std::vector<std::shared_ptr<PWView>>& entryDots() const { return entryDots_; }

    // HTUIPasscodeLockView
    std::string passcode() const override { return passcode_; }
    void reset() override;
    void resetForFailedPasscode() override { reset(); }
    void layoutSubviews() override;

private:
    void keyPressed(int key);
    void okPressed();
    void updateEntry();

    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> subtitleLabel_;
    std::vector<std::shared_ptr<PWView>> entryDots_;
    std::shared_ptr<HTUIPasscodeLockNumberPad> numberPad_;
    std::shared_ptr<PWButton> okButton_;
    std::shared_ptr<PWButton> cancelButton_;
    std::string passcode_;
    bool submitted_ = false;
    bool focused_ = false;
    const bool lightStyle_;
};
