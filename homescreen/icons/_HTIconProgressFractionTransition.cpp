/*
 * Moves the view's displayed fraction up to the target step by step; the progress made lives in
 * the view, not in the transition.
 */
#include "homescreen/icons/_HTIconProgressFractionTransition.h"

#include "homescreen/icons/HTIconProgressView.h"

#include <algorithm>

std::shared_ptr<_HTIconProgressFractionTransition> _HTIconProgressFractionTransition::newTransitionToFraction(float fraction)
{
    return std::make_shared<_HTIconProgressFractionTransition>(fraction);
}

void _HTIconProgressFractionTransition::updateViewWithElapsedTime(HTIconProgressView& view, double elapsed)
{
    // The elapsed time counts from the last step, in seconds: from 0.5, half a second gives 0.65,
    // and a target of 0.6 caps it there. A target below the displayed fraction is taken at once.
    const float moved = view.displayedFraction() + static_cast<float>(kSpeed * elapsed);
    view.setDisplayedFraction(std::min(moved, targetFraction_));
    view.setNeedsDisplayInRect(view.circleBoundingRect());
}

void _HTIconProgressFractionTransition::completeTransitionAndUpdateView(HTIconProgressView& view)
{
    view.setDisplayedFraction(targetFraction_);
    view.setNeedsDisplayInRect(view.circleBoundingRect());
}

bool _HTIconProgressFractionTransition::isCompleteWithView(const HTIconProgressView& view) const
{
    return HTFloatEqualsFloat(view.displayedFraction(), targetFraction_);
}
