/*
 * Turns the finger spans handed over by the two-finger base class into a scale, measured against a
 * stored unit distance that setScale can move.
 */
#include "toolkit/PWPinchGestureRecognizer.h"

#include <cmath>

namespace {

double pwPinchLength(FNPoint span)
{
    return std::hypot(span.x, span.y);
}

} // namespace

bool PWPinchGestureRecognizer::_canBeginWithSpans(FNPoint initial, FNPoint current) const
{
    return std::fabs(pwPinchLength(current) - pwPinchLength(initial)) >= kHysteresis;
}

void PWPinchGestureRecognizer::_spansChanged(FNPoint initial, FNPoint current)
{
    // Later calls keep the unit, so setScale holds: 100 growing to 150 gives 1.5; after
    // setScale(1) there, 300 gives 2.
    if (state() == State::Possible)
        unitDistance_ = pwPinchLength(initial);
    scale_ = unitDistance_ > 0 ? pwPinchLength(current) / unitDistance_ : 1;
}

void PWPinchGestureRecognizer::setScale(double scale)
{
    const double distance = pwPinchLength(currentSpan());
    if (scale > 0 && distance > 0)
        unitDistance_ = distance / scale;
    scale_ = scale;
}

void PWPinchGestureRecognizer::reset()
{
    PWTwoFingerGestureRecognizer::reset();
    unitDistance_ = 0;
    scale_ = 1;
}
