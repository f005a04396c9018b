/*
 * Measures the angle of the line between two fingers and sums its small turns into a running
 * rotation.
 */
#include "toolkit/PWRotationGestureRecognizer.h"

#include <cmath>
#include <numbers>

namespace {

double pwRotationAngle(FNPoint span)
{
    return std::atan2(span.y, span.x);
}

// The smallest turn from one angle to the other.
double pwRotationTurn(double from, double to)
{
    // The remainder lies within half a turn either way, so crossing the atan2 seam causes no jump:
    // from 3.0 to -3.0 gives about 0.28, not -6.0.
    return std::remainder(to - from, 2 * std::numbers::pi);
}

} // namespace

bool PWRotationGestureRecognizer::_canBeginWithSpans(FNPoint initial, FNPoint current) const
{
    return std::fabs(pwRotationTurn(pwRotationAngle(initial), pwRotationAngle(current))) >= kHysteresis;
}

void PWRotationGestureRecognizer::_spansChanged(FNPoint initial, FNPoint current)
{
    const double angle = pwRotationAngle(current);
    // The first call measures from the initial line, so the turn made before recognition is
    // counted too.
    if (!following_) {
        following_ = true;
        lastAngle_ = pwRotationAngle(initial);
    }
    turned_ += pwRotationTurn(lastAngle_, angle);
    lastAngle_ = angle;
    rotation_ = turned_;
}

void PWRotationGestureRecognizer::setRotation(double rotation)
{
    // lastAngle_ stays as it is, so later turns add to the given value.
    turned_ = rotation;
    rotation_ = rotation;
}

void PWRotationGestureRecognizer::reset()
{
    PWTwoFingerGestureRecognizer::reset();
    following_ = false;
    lastAngle_ = turned_ = rotation_ = 0;
}
