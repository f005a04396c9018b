#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"

#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"

namespace {

// The pad sits in the lower part of the view, four rows of keys high.
constexpr double kPadHeight = 4 * 75 + 3 * 15;
constexpr double kPadBottomMargin = 60;

} // namespace

HTUIPasscodeLockViewWithKeypad::HTUIPasscodeLockViewWithKeypad(int style)
    : HTUIPasscodeLockView(style), numberPad_(std::make_shared<HTUIPasscodeLockNumberPad>())
{
}

std::shared_ptr<HTUIPasscodeLockViewWithKeypad> HTUIPasscodeLockViewWithKeypad::withStyle(int style)
{
    auto view = std::make_shared<HTUIPasscodeLockViewWithKeypad>(style);
    view->addSubview(view->numberPad_);
    std::weak_ptr<HTUIPasscodeLockViewWithKeypad> weak = view;
    view->numberPad_->setKeyAction([weak](int key) {
        if (auto self = weak.lock())
            self->keyPressed(key);
    });
    return view;
}

void HTUIPasscodeLockViewWithKeypad::layoutSubviews()
{
    const FNRect b = bounds();
    numberPad_->setFrame(FNRect::make(0, b.size.height - kPadBottomMargin - kPadHeight, b.size.width, kPadHeight));
}

void HTUIPasscodeLockViewWithKeypad::keyPressed(int key)
{
    if (key == HTNumberPadWithDelegate::kDeleteKey) {
        if (!passcode_.empty())
            passcode_.pop_back();
        return;
    }
    passcode_.push_back(static_cast<char>('0' + key));
    const std::size_t length = style() == HTUIPasscodeStyleSixDigit ? 6 : 4;
    if (passcode_.size() < length)
        return;
    const std::string entered = std::move(passcode_);
    passcode_.clear();
    if (entryAction_)
        entryAction_(entered);
}
