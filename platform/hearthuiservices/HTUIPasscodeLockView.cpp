#include "hearthuiservices/HTUIPasscodeLockView.h"

#include "hearthuiservices/HTNumberPadWithDelegate.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

void HTUIPasscodeLockView::updateBackground()
{
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (customBackgroundColor_ && customBackgroundColor_->getRedGreenBlueAlpha(&red, &green, &blue, &alpha)) {
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(red, green, blue, alpha * backgroundAlpha_));
        return;
    }
    double white = 0;
    if (customBackgroundColor_ && customBackgroundColor_->getWhiteAlpha(&white, &alpha))
        setBackgroundColor(PWColor::colorWithWhiteAlpha(white, alpha * backgroundAlpha_));
    else
        setBackgroundColor(nullptr);
}

void HTUIPasscodeLockView::updateStatusTextSubtitleAnimated(std::optional<std::string> text, std::optional<std::string> subtitle,
                                                            bool)
{
    statusText_ = std::move(text);
    statusSubtitle_ = std::move(subtitle);
    _statusTextDidChange();
    setNeedsLayout();
}

namespace {

constexpr double kTextButtonWidth = 100;
constexpr double kTextButtonHeight = 30;

} // namespace

void HTUIPasscodeLockView::_layoutButtonsUnderPad(const HTNumberPadWithDelegate& pad, PWButton& emergency, PWButton& cancel,
                                                  double margin)
{
    const FNRect padFrame = pad.frame();
    const double y = padFrame.origin.y + padFrame.size.height + (margin - kTextButtonHeight) / 2;
    const auto under = [&](std::size_t slot) {
        const FNRect key = pad.slotFrame(slot);
        return FNRect::make(padFrame.origin.x + key.midX() - kTextButtonWidth / 2, y, kTextButtonWidth, kTextButtonHeight);
    };
    // The bottom row's first and last slots stand in the first and last columns.
    emergency.setFrame(under(9));
    cancel.setFrame(under(11));
    emergency.setHidden(!showsEmergencyCallButton());
    cancel.setHidden(!showsCancelButton());
}

void HTUIPasscodeLockView::_noteKeypadKeyTouched(bool down)
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    auto self = std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this());
    if (down)
        delegate->passcodeLockViewKeypadKeyDown(self);
    else
        delegate->passcodeLockViewKeypadKeyUp(self);
}

std::shared_ptr<PWButton> HTUIPasscodeLockView::_makeReportingButton(const char* title, DelegateReport report)
{
    auto button = std::make_shared<PWButton>();
    button->setTitleForState(std::string(title), PWControlStateNormal);
    button->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
    button->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 0.5), PWControlStateHighlighted);
    button->titleLabel()->setFont(PWFont::systemFontOfSize(16));
    std::weak_ptr<HTUIPasscodeLockView> weak = std::static_pointer_cast<HTUIPasscodeLockView>(shared_from_this());
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weak, report](const std::shared_ptr<PWControl>&) {
            auto self = weak.lock();
            if (auto delegate = self ? self->delegate() : nullptr)
                (delegate.get()->*report)(self);
        },
        PWControlEventTouchUpInside);
    return button;
}
