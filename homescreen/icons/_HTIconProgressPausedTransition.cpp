/*
 * Drives the radius of the pause disc from the fraction that the timed base class keeps, and can
 * turn round midway.
 */
#include "homescreen/icons/_HTIconProgressPausedTransition.h"

#include "compositing/LYMediaTimingFunction.h"
#include "homescreen/icons/HTIconProgressView.h"

#include <cmath>
#include <optional>

_HTIconProgressPausedTransition::_HTIconProgressPausedTransition(bool toPaused)
    : _HTIconProgressTimedTransition(toPaused), toPaused_(toPaused)
{
}

std::shared_ptr<_HTIconProgressPausedTransition> _HTIconProgressPausedTransition::newTransitionToPaused(bool toPaused)
{
    return std::make_shared<_HTIconProgressPausedTransition>(toPaused);
}

void _HTIconProgressPausedTransition::updateToPaused(bool paused)
{
    if (paused == toPaused_)
        return;
    toPaused_ = paused;
    // When shrinking, the radius is read as 1 - fraction_, so flipping keeps the size: growing at
    // 0.3 becomes shrinking at 0.7, which is again a radius of 0.3.
    fraction_ = 1 - fraction_;
    setTimingFunctionEasingOut(paused);
    // Find the time at which the new curve reaches the fraction, so the disc goes on from its size.
    double low = 0;
    double high = 1;
    std::optional<double> found;
    // The halving relies on a curve that rises with time; at most seven rounds bring the range
    // from 1 to below 0.01.
    while (high - low > 0.01) {
        const double middle = (low + high) / 2;
        const double value = timingFunction_->_solveForInput(middle);
        if (std::fabs(value - fraction_) <= 0.01) {
            found = middle;
            break;
        }
        if (value < fraction_)
            low = middle;
        else
            high = middle;
    }
    totalElapsedTime_ = found ? *found * duration_ : 0;
}

void _HTIconProgressPausedTransition::update(HTIconProgressView& view)
{
    view.setPauseRadiusFraction(toPaused_ ? fraction_ : 1 - fraction_);
    // The view's paused flag changes only at the end, so while the disc shrinks away the flag is
    // not yet cleared.
    if (isComplete())
        view.setDisplayingPaused(toPaused_);
    view.setNeedsDisplayInRect(view.circleBoundingRect());
}
