/*
 * Takes a passcode of fixed length from a number pad and submits it by itself when the last digit
 * is in. keyPressed() edits passcode_, and passcodeChanged() redraws the dots and tells the
 * delegate after each change. A complete entry goes one of two ways: to entryAction_, with the
 * view emptied and ready for more, or to the delegate, with submitted_ blocking the keys until a
 * reset. updateEntry() draws title, subtitle and dots from the current state, so code that changes
 * that state calls it afterwards.
 */
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"

#include "compositing/LYLayer.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <string>

namespace {

// The title and the dots stand above the number pad.
constexpr double kKeypadDotSize = 13;
constexpr double kKeypadDotSpacing = 24;
constexpr double kKeypadTitleHeight = 24;
constexpr double kKeypadTitleToDots = 18;
constexpr double kKeypadSubtitleFontSize = 14;
constexpr double kKeypadSubtitleLineHeight = 18;
constexpr int kKeypadSubtitleLines = 2;
constexpr double kKeypadSubtitleMargin = 24;
constexpr double kKeypadTitleToSubtitle = 4;
constexpr double kKeypadDotsToPad = 40;

} // namespace

HTUIPasscodeLockViewWithKeypad::HTUIPasscodeLockViewWithKeypad(int style)
    : HTUIPasscodeLockView(style), numberPad_(std::make_shared<HTUIPasscodeLockNumberPad>()),
      titleLabel_(std::make_shared<PWLabel>()), subtitleLabel_(std::make_shared<PWLabel>())
{
    titleLabel_->setFont(PWFont::systemFontOfSize(20));
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_->setFont(PWFont::systemFontOfSize(kKeypadSubtitleFontSize));
    subtitleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    subtitleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    subtitleLabel_->setNumberOfLines(kKeypadSubtitleLines);
    subtitleLabel_->setHidden(true);
    // The base class is built first, so style() already answers here and gives the number of dots.
    for (std::size_t i = 0; i < passcodeLength(); ++i) {
        auto dot = std::make_shared<PWView>();
        dot->setOpaque(false);
        dot->layer()->setCornerRadius(kKeypadDotSize / 2);
        entryDots_.push_back(dot);
    }
}

std::shared_ptr<HTUIPasscodeLockViewWithKeypad> HTUIPasscodeLockViewWithKeypad::withStyle(int style)
{
    auto view = std::make_shared<HTUIPasscodeLockViewWithKeypad>(style);
    view->emergencyCallButton_ =
        view->_makeReportingButton("Emergency", &HTUIPasscodeLockViewDelegate::passcodeLockViewEmergencyCallButtonPressed);
    view->cancelButton_ = view->_makeReportingButton("Cancel", &HTUIPasscodeLockViewDelegate::passcodeLockViewCancelButtonPressed);
    view->addSubview(view->titleLabel_);
    view->addSubview(view->subtitleLabel_);
    for (const auto& dot : view->entryDots_)
        view->addSubview(dot);
    view->addSubview(view->numberPad_);
    view->addSubview(view->emergencyCallButton_);
    view->addSubview(view->cancelButton_);
    // The pad belongs to the view and keeps these actions, so they hold the view weakly; otherwise
    // neither would be freed.
    std::weak_ptr<HTUIPasscodeLockViewWithKeypad> weak = view;
    view->numberPad_->setKeyAction([weak](int key) {
        if (auto self = weak.lock())
            self->keyPressed(key);
    });
    view->numberPad_->setPressAction([weak](bool down) {
        if (auto self = weak.lock())
            self->_noteKeypadKeyTouched(down);
    });
    view->updateEntry();
    return view;
}

std::size_t HTUIPasscodeLockViewWithKeypad::passcodeLength() const
{
    // Every style but the six-digit one counts as four digits, so the length is never 0.
    return style() == HTUIPasscodeStyleSixDigit ? 6 : 4;
}

void HTUIPasscodeLockViewWithKeypad::layoutSubviews()
{
    const FNRect b = bounds();
    const double padY = b.size.height - HTUIPasscodeLockNumberPad::kPadBottomMargin - HTUIPasscodeLockNumberPad::kPadHeight;
    numberPad_->setFrame(FNRect::make(0, padY, b.size.width, HTUIPasscodeLockNumberPad::kPadHeight));
    const double dotsY = padY - kKeypadDotsToPad - kKeypadDotSize;
    // Four dots take 4 * 13 + 3 * 24 = 124 and six take 198; in a view 320 wide the rows start 98
    // and 61 from the left edge. There are at least four dots, so size() - 1 cannot wrap.
    const double rowWidth = double(entryDots_.size()) * kKeypadDotSize + double(entryDots_.size() - 1) * kKeypadDotSpacing;
    double x = b.origin.x + (b.size.width - rowWidth) / 2;
    for (const auto& dot : entryDots_) {
        dot->setFrame(FNRect::make(x, dotsY, kKeypadDotSize, kKeypadDotSize));
        x += kKeypadDotSize + kKeypadDotSpacing;
    }
    // A subtitle stands between the title and the dots, which stay where they are.
    double titleBottom = dotsY - kKeypadTitleToDots;
    if (!subtitleLabel_->isHidden()) {
        const double subtitleHeight = kKeypadSubtitleLines * kKeypadSubtitleLineHeight;
        subtitleLabel_->setFrame(FNRect::make(kKeypadSubtitleMargin, titleBottom - subtitleHeight,
                                              std::max(0.0, b.size.width - 2 * kKeypadSubtitleMargin), subtitleHeight));
        // With the dots at 200 the title would end at 182. A subtitle takes 146 to 182 and pushes
        // the title's end up by 36 + 4 to 142.
        titleBottom -= subtitleHeight + kKeypadTitleToSubtitle;
    }
    titleLabel_->setFrame(FNRect::make(0, titleBottom - kKeypadTitleHeight, b.size.width, kKeypadTitleHeight));

    _layoutButtonsUnderPad(*numberPad_, *emergencyCallButton_, *cancelButton_, HTUIPasscodeLockNumberPad::kPadBottomMargin);
}

void HTUIPasscodeLockViewWithKeypad::reset()
{
    passcode_.clear();
    submitted_ = false;
    showsFailure_ = false;
    updateEntry();
}

void HTUIPasscodeLockViewWithKeypad::resetForFailedPasscode()
{
    // Runs before the flag is raised because reset() lowers it; the second updateEntry() then
    // replaces the ordinary title.
    reset();
    showsFailure_ = true;
    updateEntry();
}

void HTUIPasscodeLockViewWithKeypad::keyPressed(int key)
{
    // A whole passcode waits for its answer; the keys do nothing meanwhile.
    if (submitted_)
        return;
    // Lowered before passcodeChanged(), so the redraw for a new digit already shows the ordinary
    // title.
    showsFailure_ = false;
    if (key == HTNumberPadWithDelegate::kDeleteKey) {
        if (passcode_.empty())
            return;
        passcode_.pop_back();
        passcodeChanged();
        return;
    }
    passcode_.push_back(static_cast<char>('0' + key));
    passcodeChanged();
    // Checked after the delegate has heard of the change: if it resets the view during that call,
    // the entry is empty again and nothing is submitted.
    if (passcode_.size() < passcodeLength())
        return;
    if (entryAction_) {
        // The entry is moved out and the view emptied before the action runs, so a reset or
        // failure the action sets is not overwritten afterwards. clear() is needed because a
        // moved-from string has no guaranteed content. submitted_ stays false on this path, and
        // the next digit starts a new entry.
        const std::string entered = std::move(passcode_);
        passcode_.clear();
        updateEntry();
        entryAction_(entered);
        return;
    }
    // Set ahead of the call, so a reset made inside it lasts. passcode_ is kept, and the dots stay
    // filled while the answer is awaited.
    submitted_ = true;
    if (auto delegate = this->delegate())
        delegate->passcodeLockViewPasscodeEntered(std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this()));
}

void HTUIPasscodeLockViewWithKeypad::passcodeChanged()
{
    // The dots are redrawn first, so the delegate finds the view already matching passcode().
    updateEntry();
    if (auto delegate = this->delegate())
        delegate->passcodeLockViewPasscodeDidChange(std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this()));
}

void HTUIPasscodeLockViewWithKeypad::updateEntry()
{
    // This also runs when the status text changes, and a failure title still wins over the new
    // text then.
    titleLabel_->setText(showsFailure_ ? std::string("Wrong Passcode") : statusText().value_or("Enter Passcode"));
    const std::string subtitle = statusSubtitle().value_or("");
    subtitleLabel_->setText(subtitle);
    subtitleLabel_->setHidden(subtitle.empty());
    // With two of four digits typed, dots 0 and 1 are solid and 2 and 3 faint.
    for (std::size_t i = 0; i < entryDots_.size(); ++i)
        entryDots_[i]->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, i < passcode_.size() ? 1 : 0.3));
}
