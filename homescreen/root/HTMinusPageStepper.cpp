/*
 * Registers two named timing functions on one shared curve, 0.75 long for the blur and 0.65 for
 * the dots, which the two getters read back by the same names.
 */
#include "homescreen/root/HTMinusPageStepper.h"

#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWAnimationSettings.h"

namespace {

constexpr const char* kMinusPageBlurAlphaName = "backgroundBlurAlpha";
constexpr const char* kMinusPageDotsAlphaName = "pageControlAlpha";

} // namespace

_HTMinusPageStepper::_HTMinusPageStepper()
{
    const auto curve = LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0);
    addTimingFunctionWithNameFromNormalizedAnimationSettings(
        kMinusPageBlurAlphaName, GWAnimationSettings::settingsWithDurationDelayTimingFunction(0.75, 0, curve));
    addTimingFunctionWithNameFromNormalizedAnimationSettings(
        kMinusPageDotsAlphaName, GWAnimationSettings::settingsWithDurationDelayTimingFunction(0.65, 0, curve));
}

float _HTMinusPageStepper::backgroundBlurAlpha() const { return valueForFunctionWithName(kMinusPageBlurAlphaName); }

float _HTMinusPageStepper::pageControlAlpha() const { return 1 - valueForFunctionWithName(kMinusPageDotsAlphaName); }
