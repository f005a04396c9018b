/*
 * Turns saved status bar settings into exactly one state bit, so one AND tests them against a mask
 * of accepted states; a mask of 0 matches nothing.
 */
#include "framekeep/FKStatusBarSettings.h"

#include "toolkit/PWStatusBar.h"

std::uint32_t FKStatusBarStateMaskForSettings(const std::shared_ptr<FKStatusBarSettings>& settings)
{
    if (!settings)
        return 1u << 1;
    if (settings->isHidden())
        return 1u << 0;
    return PWStatusBar::isDoubleHeightStyle(settings->style()) ? 1u << 2 : 1u << 1;
}

bool FKStatusBarStateMaskMatchesSettings(std::uint32_t mask, const std::shared_ptr<FKStatusBarSettings>& settings)
{
    return (mask & FKStatusBarStateMaskForSettings(settings)) != 0;
}
