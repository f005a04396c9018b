#pragma once

// What the panel's sizes depend on: the kind of device and the main screen's portrait height and
// scale.
bool HTControlCenterIsTablet();
double HTControlCenterMainScreenHeight();
double HTControlCenterMainScreenScale();
// The shell's interface orientation, portrait before it has one.
int HTControlCenterActiveInterfaceOrientation();
inline bool HTControlCenterIsPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}
// The largest finite 32-bit float: no bound.
inline constexpr double HTControlCenterUnbounded = 3.4028234663852886e38;
