/*
 * Follows a pan and ends it early when the touch lies too far below the banner. Each move goes
 * through the pan recognizer first; the delegate then supplies the view to measure in and the
 * banner height that sets the limit.
 */
#include "bulletins/HTBannerDismissSystemGestureRecognizer.h"

#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"

#include <string>

HTBannerDismissSystemGestureRecognizer::HTBannerDismissSystemGestureRecognizer() { setMaximumNumberOfTouches(1); }

std::shared_ptr<HTBannerDismissSystemGestureRecognizerDelegate> HTBannerDismissSystemGestureRecognizer::bannerDelegate() const
{
    // Null when there is no delegate or it is of another type; touchesMoved then leaves the pan as
    // the base class handled it.
    return std::dynamic_pointer_cast<HTBannerDismissSystemGestureRecognizerDelegate>(delegate());
}

void HTBannerDismissSystemGestureRecognizer::touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event)
{
    PWPanGestureRecognizer::touchesMoved(touches, event);
    auto banner = bannerDelegate();
    if (touches.empty() || !banner || state() == State::Failed)
        return;
    auto self = std::static_pointer_cast<PWGestureRecognizer>(shared_from_this());
    auto view = banner->viewForSystemGestureRecognizer(self);
    const FNPoint location = HTSystemGestureLocationForTouchInView(self, touches.front(), view.get());
    // With a banner height of 64 the limit is 192: y = 192 goes on, y = 193 gives up.
    if (location.y <= kFailureHeights * banner->bannerHeight())
        return;
    // Once under way the swipe is cancelled, not failed: its target hears that it ended and lets
    // the banner go back to rest.
    const bool underWay = state() == State::Began || state() == State::Changed;
    setState(underWay ? State::Cancelled : State::Failed);
    HTSystemGestureLog("HTBannerDismissSystemGestureLog", "Gesture %@ because there was too much movement down the screen",
                       std::string(underWay ? "cancelled" : "failed"));
}
