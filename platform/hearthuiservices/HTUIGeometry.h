#pragma once

#include <cmath>

// Rounding of lengths to the pixel grid of a screen of the given scale (pixels per point). A
// scale that is not positive leaves the length on whole points.

inline double HTFloatFloorForScale(double value, double scale)
{
    return scale > 0 ? std::floor(value * scale) / scale : std::floor(value);
}

inline double HTFloatCeilForScale(double value, double scale)
{
    return scale > 0 ? std::ceil(value * scale) / scale : std::ceil(value);
}

inline double HTFloatRoundForScale(double value, double scale)
{
    return scale > 0 ? std::round(value * scale) / scale : std::round(value);
}
