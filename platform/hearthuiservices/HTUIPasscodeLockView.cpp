#include "hearthuiservices/HTUIPasscodeLockView.h"

#include "toolkit/PWColor.h"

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
