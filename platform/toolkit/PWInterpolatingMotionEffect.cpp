/*
 * Blends each component of the two transforms separately by the tilt.
 */
#include "toolkit/PWInterpolatingMotionEffect.h"

#include <algorithm>

FNAffineTransform PWInterpolatingMotionEffect::relativeValueForTilt(double tilt) const
{
    // Maps -1..1 to 0..1: -0.5 gives 0.25, and tilts beyond the range stay at the nearer end.
    const double t = (std::clamp(tilt, -1.0, 1.0) + 1) / 2;
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(minimum_.a, maximum_.a),   mix(minimum_.b, maximum_.b),   mix(minimum_.c, maximum_.c),
            mix(minimum_.d, maximum_.d),   mix(minimum_.tx, maximum_.tx), mix(minimum_.ty, maximum_.ty)};
}
