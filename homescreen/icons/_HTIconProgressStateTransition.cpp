/*
 * Animates a change of progress state: the factory picks a subclass by the pair of states, and on
 * each step update sets the target state before applyToView sets the alphas and the radius from
 * the fraction. One subclass serves both directions of its pair and tells them apart by fromState.
 */
#include "homescreen/icons/_HTIconProgressStateTransition.h"

#include "homescreen/icons/HTIconProgressView.h"

#include <cmath>

_HTIconProgressStateTransition::_HTIconProgressStateTransition(int fromState, int toState)
    : _HTIconProgressTimedTransition(fromState < toState), fromState_(fromState), toState_(toState)
{
}

std::shared_ptr<_HTIconProgressStateTransition>
_HTIconProgressStateTransition::newTransitionFromStateToState(int fromState, int toState)
{
    const auto pair = [&](int a, int b) {
        return (fromState == a && toState == b) || (fromState == b && toState == a);
    };
    if (pair(HTIconProgressView::kStateNone, HTIconProgressView::kStateWaiting))
        return std::make_shared<_HTIconProgressNoneWaitingStateTransition>(fromState, toState);
    if (pair(HTIconProgressView::kStateWaiting, HTIconProgressView::kStateLoading))
        return std::make_shared<_HTIconProgressWaitingLoadingStateTransition>(fromState, toState);
    if (pair(HTIconProgressView::kStateLoading, HTIconProgressView::kStateNone))
        return std::make_shared<_HTIconProgressLoadingNoneStateTransition>(fromState, toState);
    return nullptr;
}

void _HTIconProgressStateTransition::update(HTIconProgressView& view)
{
    view.setDisplayedState(toState_);
    // The pie is emptied only at the end, so it keeps its fraction while it fades; a change to
    // loading leaves the fraction alone.
    if (isComplete() && toState_ != HTIconProgressView::kStateLoading)
        view.setDisplayedFraction(0);
    applyToView(view);
}

void _HTIconProgressNoneWaitingStateTransition::applyToView(HTIconProgressView& view)
{
    view.setCircleRadiusFraction(0);
    view.setForegroundAlpha(0);
    view.setBackgroundAlpha(fromState() == HTIconProgressView::kStateNone ? fraction() : 1 - fraction());
    view.setNeedsDisplay();
}

void _HTIconProgressWaitingLoadingStateTransition::applyToView(HTIconProgressView& view)
{
    view.setBackgroundAlpha(1);
    view.setForegroundAlpha(1);
    view.setCircleRadiusFraction(fromState() == HTIconProgressView::kStateWaiting ? fraction() : 1 - fraction());
    view.setNeedsDisplayInRect(view.circleBoundingRect());
}

void _HTIconProgressLoadingNoneStateTransition::applyToView(HTIconProgressView& view)
{
    view.setBackgroundAlpha(1);
    const FNRect bounds = view.bounds();
    const double corner = std::hypot(bounds.width() / 2, bounds.height() / 2);
    // The distance from centre to corner in ring radii, rounded up so that the circle reaches the
    // corner: a distance of 2.3 radii gives 3 - 1 = 2, so the radius fraction runs from 1 to 3 and
    // is 2 halfway.
    const float widening = static_cast<float>(std::ceil(corner / HTIconProgressView::kRingRadius) - 1);
    const float f = fraction();
    if (fromState() == HTIconProgressView::kStateLoading) {
        view.setForegroundAlpha(1 - f);
        view.setCircleRadiusFraction(widening * f + 1);
    } else {
        // The way back starts wide and transparent and ends at radius fraction 1 and full alpha,
        // the same values on which the change from waiting to loading ends.
        view.setForegroundAlpha(f);
        view.setCircleRadiusFraction(widening * (1 - f) + 1);
    }
    view.setNeedsDisplay();
}
