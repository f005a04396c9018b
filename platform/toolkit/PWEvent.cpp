/*
 * Picks an event's touches by comparing the view or window each reports with the given pointer, in
 * stored order; the set is empty when none match.
 */
#include "toolkit/PWEvent.h"

#include "toolkit/PWWindow.h"

PWTouchSet PWEvent::touchesForView(const PWView* view) const
{
    PWTouchSet touches;
    for (const auto& touch : touches_)
        if (touch->view().get() == view)
            touches.push_back(touch);
    return touches;
}

PWTouchSet PWEvent::touchesForWindow(const PWWindow* window) const
{
    PWTouchSet touches;
    for (const auto& touch : touches_)
        if (touch->window().get() == window)
            touches.push_back(touch);
    return touches;
}
