#pragma once

#include "foundation/FNGeometry.h"

#include <cmath>

// A half turn has no direction of its own: animated towards the identity it could go either way.
// Nudged by a thousandth of a radian, it turns back the way it came.
inline FNAffineTransform _PWBiasPotentiallyAmbiguousTransform(const FNAffineTransform& transform)
{
    constexpr double kTolerance = 1e-9;
    const bool halfTurn = std::fabs(transform.a + 1) < kTolerance && std::fabs(transform.d + 1) < kTolerance &&
                          std::fabs(transform.b) < kTolerance && std::fabs(transform.c) < kTolerance;
    if (!halfTurn)
        return transform;
    FNAffineTransform biased = FNAffineTransform::rotation(M_PI - 0.001);
    biased.tx = transform.tx;
    biased.ty = transform.ty;
    return biased;
}
