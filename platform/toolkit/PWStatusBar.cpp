#include "toolkit/PWStatusBar.h"

#include "foundation/FNProcessState.h"

#include <algorithm>
#include <atomic>
#include <bit>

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

std::int64_t PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(std::int64_t style, std::uint32_t styleOverrides)
{
    if (styleOverrides == 0)
        return style;
    return 202 + std::min(std::countr_zero(styleOverrides), 9);
}

namespace {

std::atomic<std::uint32_t>& serverStyleOverrides()
{
    static std::atomic<std::uint32_t> overrides{0};
    static const FNProcessStateReset kResetOverrides([] { overrides.store(0); });
    return overrides;
}

} // namespace

std::uint32_t PWStatusBarServer::getStyleOverrides()
{
    return serverStyleOverrides().load();
}

void PWStatusBarServer::setStyleOverrides(std::uint32_t styleOverrides)
{
    serverStyleOverrides().store(styleOverrides);
}
