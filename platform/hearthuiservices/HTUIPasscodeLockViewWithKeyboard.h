#pragma once

#include "hearthuiservices/HTUIPasscodeLockView.h"

#include <memory>
#include <string>

class HTUIPasscodeLockNumberPad;
class PWButton;
class PWLabel;
class PWTextField;
class HTUIPasscodeLockViewWithKeyboardFieldDelegate;

// A passcode view for passcodes of any length: a title over a secure entry field. Letters are
// typed on the keyboard, whose return key submits; a long number on the view's own number pad
// (in place of the keyboard), whose "OK" key submits. A submission goes to the delegate and the
// field takes no more text until the view is reset. The field edits, and the keyboard comes up
// for letters, once the view becomes first responder. An "Emergency" and a "Cancel" button, each
// while the view shows it, tell the delegate.
class HTUIPasscodeLockViewWithKeyboard : public HTUIPasscodeLockView {
public:
    // Use withStyle: the field goes in once the view is shared.
    explicit HTUIPasscodeLockViewWithKeyboard(int style);
    ~HTUIPasscodeLockViewWithKeyboard() override;
    static std::shared_ptr<HTUIPasscodeLockViewWithKeyboard> withStyle(int style);

    const std::shared_ptr<PWTextField>& passcodeField() const { return passcodeField_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    // Shows the status subtitle, when there is one, between the title and the field.
    const std::shared_ptr<PWLabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<PWButton>& emergencyCallButton() const { return emergencyCallButton_; }
    const std::shared_ptr<PWButton>& cancelButton() const { return cancelButton_; }
    // A long number's pad and its submit key; none for letters.
    const std::shared_ptr<HTUIPasscodeLockNumberPad>& numberPad() const { return numberPad_; }
    const std::shared_ptr<PWButton>& okButton() const { return okButton_; }
    bool showsFailure() const { return showsFailure_; }

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // HTUIPasscodeLockView
    std::string passcode() const override;
    void reset() override;
    void resetForFailedPasscode() override;

    void layoutSubviews() override;

protected:
    void _statusTextDidChange() override { updateTitle(); }

private:
    friend class HTUIPasscodeLockViewWithKeyboardFieldDelegate;
    bool shouldChangeText();
    void textChanged();
    void submit();
    void updateTitle();
    void padKeyPressed(int key);

    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> subtitleLabel_;
    std::shared_ptr<PWTextField> passcodeField_;
    std::shared_ptr<PWButton> emergencyCallButton_;
    std::shared_ptr<PWButton> cancelButton_;
    std::shared_ptr<HTUIPasscodeLockNumberPad> numberPad_;
    std::shared_ptr<PWButton> okButton_;
    std::shared_ptr<HTUIPasscodeLockViewWithKeyboardFieldDelegate> fieldDelegate_;
    bool submitted_ = false;
    bool showsFailure_ = false;
};

// The passcode view's first responder: the entry field of a keyboard view starts or stops
// editing; a keypad view needs none. Each answers whether the view took the call.
bool HTUIPasscodeLockViewBecomeFirstResponder(const std::shared_ptr<HTUIPasscodeLockView>& view);
bool HTUIPasscodeLockViewResignFirstResponder(const std::shared_ptr<HTUIPasscodeLockView>& view);
bool HTUIPasscodeLockViewIsFirstResponder(const std::shared_ptr<HTUIPasscodeLockView>& view);
