/*
 * Runs a timed progress change: each step adds elapsed time, turns the total into a fraction along
 * the easing curve, and only then has the subclass draw it through update.
 */
#include "homescreen/icons/_HTIconProgressTimedTransition.h"

#include "compositing/LYMediaTimingFunction.h"

_HTIconProgressTimedTransition::_HTIconProgressTimedTransition(bool easesOut)
{
    setTimingFunctionEasingOut(easesOut);
}

void _HTIconProgressTimedTransition::setTimingFunctionEasingOut(bool easesOut)
{
    timingFunction_ = LYMediaTimingFunction::functionWithName(easesOut ? kLYMediaTimingFunctionEaseOut
                                                                       : kLYMediaTimingFunctionEaseIn);
}

void _HTIconProgressTimedTransition::advance(double elapsed)
{
    totalElapsedTime_ += elapsed;
    // The end is set to exactly 1 because isComplete tests for equality. With a duration of 0.5, a
    // total of 0.25 solves the curve at 0.5.
    if (totalElapsedTime_ >= duration_)
        fraction_ = 1;
    else
        fraction_ = static_cast<float>(timingFunction_->_solveForInput(totalElapsedTime_ / duration_));
}

void _HTIconProgressTimedTransition::updateViewWithElapsedTime(HTIconProgressView& view, double elapsed)
{
    advance(elapsed);
    update(view);
}

// Jumps to the end without adding time, so totalElapsedTime_ stays where it was.
void _HTIconProgressTimedTransition::completeTransitionAndUpdateView(HTIconProgressView& view)
{
    complete();
    update(view);
}
