/*
 * Builds the push and pop timing curve from four fixed control point coordinates.
 */
#include "layout/HTAnimationUtilities.h"

#include "compositing/LYMediaTimingFunction.h"

std::shared_ptr<LYMediaTimingFunction> HTAnimationUtilities::timingFunctionForPushAndPop()
{
    return LYMediaTimingFunction::functionWithControlPoints(0.22368, 0.002045, 0.55342, 0.95297);
}
