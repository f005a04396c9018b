#include "notificationcenter/HTNotificationSeparatorView.h"

#include "core/HTCommon.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"

HTNotificationSeparatorView::HTNotificationSeparatorView(const FNRect& frame, int)
    : PWView(frame), height_(float(frame.size.height))
{
}

int HTNotificationSeparatorView::separatorViewModeForCurrentState()
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return HighContrast;
    return HTGraphicsQuality() == 100 ? Blended : Plain;
}

std::shared_ptr<PWColor> HTNotificationSeparatorView::colorForMode(int mode) const
{
    switch (mode) {
    case HighContrast:
        return PWColor::colorWithWhiteAlpha(1.0, 1.0);
    case Blended:
        return PWColor::colorWithWhiteAlpha(0.52, 1.0);
    default:
        return PWColor::colorWithWhiteAlpha(1.0, 0.15);
    }
}

float HTNotificationSeparatorView::currentScreenScale()
{
    return float(HTScreenScaleOrOne());
}

void HTNotificationSeparatorView::updateForCurrentState()
{
    setBackgroundColor(color());
    setDrawsAsBackdropOverlayWithBlendMode(blendMode());
}

void HTNotificationSeparatorView::setFrame(const FNRect& frame)
{
    PWView::setFrame(FNRect::make(frame.origin.x, frame.origin.y, frame.size.width, height_));
}

void HTNotificationSeparatorView::setBounds(const FNRect& bounds)
{
    PWView::setBounds(FNRect::make(bounds.origin.x, bounds.origin.y, bounds.size.width, height_));
}
