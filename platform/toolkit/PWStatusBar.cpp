#include "toolkit/PWStatusBar.h"

bool PWStatusBarStyleRequest::isDoubleHeight() const { return PWStatusBar::isDoubleHeightStyle(style_); }

bool PWStatusBarStyleRequest::isTranslucent() const
{
    // Style 1 is the opaque black bar of older applications.
    return style_ != 1;
}

double PWStatusBar::heightForStyleOrientation(std::int64_t style, int)
{
    return isDoubleHeightStyle(style) ? kDoubleHeight : kHeight;
}
