#pragma once

#include "hearthuiservices/HTUIPasscodeLockView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTUIPasscodeLockNumberPad;
class PWButton;
class PWLabel;

// A passcode view of digits entered on a number pad: a title, one dot per digit of the passcode
// (filled as they are typed), the pad, and whether a key whose touch is cancelled (a scroll took
// the finger) takes its digit back. A whole passcode goes to the entry action, which starts the
// entry again, or else to the delegate, and the view takes no more digits until it is reset.
// Under the pad an "Emergency" and a "Cancel" button, each while the view shows it, tell the
// delegate.
class HTUIPasscodeLockViewWithKeypad : public HTUIPasscodeLockView {
public:
    using EntryAction = std::function<void(const std::string& passcode)>;

    // Use withStyle: the pad goes in once the view is shared.
    explicit HTUIPasscodeLockViewWithKeypad(int style);
    static std::shared_ptr<HTUIPasscodeLockViewWithKeypad> withStyle(int style);

    const std::shared_ptr<HTUIPasscodeLockNumberPad>& numberPad() const { return numberPad_; }
    // The digits a passcode of the view's style has: 4 or 6.
    std::size_t passcodeLength() const;
    void setEntryAction(EntryAction action) { entryAction_ = std::move(action); }
    bool undoInputOnTouchCancellation() const { return undoInputOnTouchCancellation_; }
    void setUndoInputOnTouchCancellation(bool flag) { undoInputOnTouchCancellation_ = flag; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    // Shows the status subtitle, when there is one, between the title and the dots.
    const std::shared_ptr<PWLabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::vector<std::shared_ptr<PWView>>& entryDots() const { return entryDots_; }
    const std::shared_ptr<PWButton>& emergencyCallButton() const { return emergencyCallButton_; }
    const std::shared_ptr<PWButton>& cancelButton() const { return cancelButton_; }
    // The last attempt was wrong: the title says so until the next key.
    bool showsFailure() const { return showsFailure_; }

    // HTUIPasscodeLockView
    std::string passcode() const override { return passcode_; }
    void reset() override;
    void resetForFailedPasscode() override;

    void layoutSubviews() override;

protected:
    void _statusTextDidChange() override { updateEntry(); }

private:
    void keyPressed(int key);
    void passcodeChanged();
    void updateEntry();

    std::shared_ptr<HTUIPasscodeLockNumberPad> numberPad_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> subtitleLabel_;
    std::vector<std::shared_ptr<PWView>> entryDots_;
    std::shared_ptr<PWButton> emergencyCallButton_;
    std::shared_ptr<PWButton> cancelButton_;
    std::string passcode_;
    EntryAction entryAction_;
    bool undoInputOnTouchCancellation_ = false;
    bool submitted_ = false;
    bool showsFailure_ = false;
};
