#pragma once

#include "animations/HTSteppedAnimationTimingFunctionCalculator.h"

// Eases the wallpaper blur in and the page dots out as the pages scroll onto the search page: the
// blur is full from three quarters of the way, the dots gone from 65 %.
class _HTMinusPageStepper : public HTSteppedAnimationTimingFunctionCalculator {
public:
    _HTMinusPageStepper();
    float backgroundBlurAlpha() const;
    float pageControlAlpha() const;
};
