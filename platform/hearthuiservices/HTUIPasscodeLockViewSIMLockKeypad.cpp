/*
 * Collects a SIM code from an on-screen number pad and hands it over when OK is touched. Key
 * touches reach keyPressed(), which edits passcode_ and has updateEntry() bring the dots and the
 * OK button in line with it; okPressed() then reports the entry to the delegate. submitted_ locks
 * the view in between: set on OK, it blocks further keys and a second OK until reset() clears it.
 * Views come from initWithLightStyle(), since the actions are wired to a view that a shared_ptr
 * already holds.
 */
#include "hearthuiservices/HTUIPasscodeLockViewSIMLockKeypad.h"

#include "compositing/LYLayer.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>

namespace {

constexpr double kDotSize = 12;
constexpr double kDotSpacing = 16;
constexpr double kTitleHeight = 26;
constexpr double kSubtitleHeight = 40;
constexpr double kDotsToPad = 28;
constexpr double kButtonHeight = 44;
constexpr double kButtonWidth = 90;

} // namespace

HTUIPasscodeLockViewSIMLockKeypad::HTUIPasscodeLockViewSIMLockKeypad(bool lightStyle)
    : HTUIPasscodeLockView(HTUIPasscodeStyleLongNumeric), titleLabel_(std::make_shared<PWLabel>()),
      subtitleLabel_(std::make_shared<PWLabel>()), numberPad_(std::make_shared<HTUIPasscodeLockNumberPad>()),
      okButton_(std::make_shared<PWButton>()), cancelButton_(std::make_shared<PWButton>()), lightStyle_(lightStyle)
{
    const auto textColor = PWColor::colorWithWhiteAlpha(lightStyle_ ? 0 : 1, 1);
    titleLabel_->setFont(PWFont::systemFontOfSize(20));
    titleLabel_->setTextColor(textColor);
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_->setFont(PWFont::systemFontOfSize(14));
    subtitleLabel_->setTextColor(textColor);
    subtitleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_->setNumberOfLines(2);
    // All eight dots are made up front; updateEntry() hides the surplus, so typing never adds or
    // removes subviews.
    for (std::size_t i = 0; i < kMaximumDigits; ++i) {
        auto dot = std::make_shared<PWView>();
        dot->setOpaque(false);
        dot->layer()->setCornerRadius(kDotSize / 2);
        entryDots_.push_back(dot);
    }
    for (const auto& [button, title] : {std::pair{okButton_, "OK"}, std::pair{cancelButton_, "Cancel"}}) {
        button->setTitleForState(std::string(title), PWControlStateNormal);
        button->setTitleColorForState(textColor, PWControlStateNormal);
    }
}

std::shared_ptr<HTUIPasscodeLockViewSIMLockKeypad> HTUIPasscodeLockViewSIMLockKeypad::initWithLightStyle(bool lightStyle)
{
    auto view = std::make_shared<HTUIPasscodeLockViewSIMLockKeypad>(lightStyle);
    view->addSubview(view->titleLabel_);
    view->addSubview(view->subtitleLabel_);
    for (const auto& dot : view->entryDots_)
        view->addSubview(dot);
    view->addSubview(view->numberPad_);
    view->addSubview(view->okButton_);
    view->addSubview(view->cancelButton_);
    // The view owns the pad and the buttons, and they own these actions. A strong pointer in an
    // action would close a cycle and the view would never be freed.
    std::weak_ptr<HTUIPasscodeLockViewSIMLockKeypad> weak = view;
    view->numberPad_->setKeyAction([weak](int key) {
        if (auto self = weak.lock())
            self->keyPressed(key);
    });
    view->okButton_->addTargetActionForControlEvents(view, [weak](const auto&) {
        if (auto self = weak.lock())
            self->okPressed();
    }, PWControlEventTouchUpInside);
    // Cancel does not look at submitted_, so it still reaches the delegate while a code waits for
    // its answer. It leaves the entry as it is.
    view->cancelButton_->addTargetActionForControlEvents(view, [weak](const auto&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->delegate())
            delegate->passcodeLockViewCancelButtonPressed(self);
    }, PWControlEventTouchUpInside);
    // Puts the empty state on screen before the first key: four faint dots and OK disabled.
    view->updateEntry();
    return view;
}

void HTUIPasscodeLockViewSIMLockKeypad::setStatusTitle(const std::string& title)
{
    titleLabel_->setText(title);
}

void HTUIPasscodeLockViewSIMLockKeypad::setStatusSubtitle(const std::string& subtitle)
{
    subtitleLabel_->setText(subtitle);
}

void HTUIPasscodeLockViewSIMLockKeypad::forceShowStatus(bool show)
{
    titleLabel_->setHidden(!show);
    subtitleLabel_->setHidden(!show);
}

void HTUIPasscodeLockViewSIMLockKeypad::layoutSubviews()
{
    // Everything is placed upwards from the pad, which hangs from the bottom edge: dots, then
    // subtitle, then title.
    const FNRect b = bounds();
    const double padY = b.size.height - HTUIPasscodeLockNumberPad::kPadBottomMargin - HTUIPasscodeLockNumberPad::kPadHeight;
    numberPad_->setFrame(FNRect::make(0, padY, b.size.width, HTUIPasscodeLockNumberPad::kPadHeight));
    const double dotsY = padY - kDotsToPad - kDotSize;
    // This is the count of dots updateEntry() leaves visible, so the visible row is centred. Four
    // dots take 4 * 12 + 3 * 16 = 96 and start at x = 112 in a view 320 wide; six take 152 and
    // start at 84. The minimum of 4 also keeps shown - 1 from wrapping below zero.
    const std::size_t shown = std::max(passcode_.size(), kMinimumDigits);
    const double rowWidth = double(shown) * kDotSize + double(shown - 1) * kDotSpacing;
    double x = (b.size.width - rowWidth) / 2;
    for (const auto& dot : entryDots_) {
        dot->setFrame(FNRect::make(x, dotsY, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
    const double subtitleY = dotsY - 12 - kSubtitleHeight;
    subtitleLabel_->setFrame(FNRect::make(16, subtitleY, b.size.width - 32, kSubtitleHeight));
    titleLabel_->setFrame(FNRect::make(0, subtitleY - kTitleHeight, b.size.width, kTitleHeight));
    // The two buttons take the bottom row's empty corners of the pad.
    const double buttonsY = b.size.height - HTUIPasscodeLockNumberPad::kPadBottomMargin + 8;
    cancelButton_->setFrame(FNRect::make(16, buttonsY, kButtonWidth, kButtonHeight));
    okButton_->setFrame(FNRect::make(b.size.width - 16 - kButtonWidth, buttonsY, kButtonWidth, kButtonHeight));
}

void HTUIPasscodeLockViewSIMLockKeypad::reset()
{
    // Overwritten before it goes, so no copy of the code lingers in the freed buffer.
    std::fill(passcode_.begin(), passcode_.end(), '\0');
    passcode_.clear();
    submitted_ = false;
    updateEntry();
}

void HTUIPasscodeLockViewSIMLockKeypad::keyPressed(int key)
{
    // A delete on an empty entry still goes on to the delegate call below, while a ninth digit
    // returns without one.
    if (submitted_ || !isUserInteractionEnabled())
        return;
    if (key == HTNumberPadWithDelegate::kDeleteKey) {
        if (!passcode_.empty())
            passcode_.pop_back();
    } else if (passcode_.size() < kMaximumDigits) {
        passcode_.push_back(static_cast<char>('0' + key));
    } else {
        return;
    }
    updateEntry();
    if (auto delegate = this->delegate())
        delegate->passcodeLockViewPasscodeDidChange(std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this()));
}

void HTUIPasscodeLockViewSIMLockKeypad::okPressed()
{
    if (submitted_ || !isUserInteractionEnabled() || passcode_.size() < kMinimumDigits)
        return;
    // Set before the delegate is called: a delegate that calls reset() at once unlocks the view,
    // and a later assignment would lock it again.
    submitted_ = true;
    if (auto delegate = this->delegate())
        delegate->passcodeLockViewPasscodeEntered(std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this()));
}

void HTUIPasscodeLockViewSIMLockKeypad::updateEntry()
{
    const double white = lightStyle_ ? 0 : 1;
    // With two digits typed, four dots show, two solid and two faint; with six typed, six show,
    // all solid. The row's width can change with each key, hence the layout request at the end.
    for (std::size_t i = 0; i < entryDots_.size(); ++i) {
        entryDots_[i]->setHidden(i >= std::max(passcode_.size(), kMinimumDigits));
        entryDots_[i]->setBackgroundColor(PWColor::colorWithWhiteAlpha(white, i < passcode_.size() ? 1 : 0.3));
    }
    okButton_->setEnabled(passcode_.size() >= kMinimumDigits);
    setNeedsLayout();
}
