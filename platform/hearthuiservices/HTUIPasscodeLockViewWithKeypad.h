#pragma once

#include "hearthuiservices/HTUIPasscodeLockView.h"

#include <functional>
#include <memory>
#include <string>

class HTUIPasscodeLockNumberPad;

// A passcode view of digits entered on a number pad: the digits typed so far, and whether a
// key whose touch is cancelled (a scroll took the finger) takes its digit back.
class HTUIPasscodeLockViewWithKeypad : public HTUIPasscodeLockView {
public:
    using EntryAction = std::function<void(const std::string& passcode)>;

    // Use withStyle: the pad goes in once the view is shared.
    explicit HTUIPasscodeLockViewWithKeypad(int style);
    static std::shared_ptr<HTUIPasscodeLockViewWithKeypad> withStyle(int style);

    const std::shared_ptr<HTUIPasscodeLockNumberPad>& numberPad() const { return numberPad_; }
    const std::string& passcode() const { return passcode_; }
    // Told once the passcode has all its digits (4 or 6 by style); the entry starts again.
    void setEntryAction(EntryAction action) { entryAction_ = std::move(action); }
    bool undoInputOnTouchCancellation() const { return undoInputOnTouchCancellation_; }
    void setUndoInputOnTouchCancellation(bool flag) { undoInputOnTouchCancellation_ = flag; }

    void layoutSubviews() override;

private:
    void keyPressed(int key);

    std::shared_ptr<HTUIPasscodeLockNumberPad> numberPad_;
    std::string passcode_;
    EntryAction entryAction_;
    bool undoInputOnTouchCancellation_ = false;
};
