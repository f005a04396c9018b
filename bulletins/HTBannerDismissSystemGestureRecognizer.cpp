#include "bulletins/HTBannerDismissSystemGestureRecognizer.h"

#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"

HTBannerDismissSystemGestureRecognizer::HTBannerDismissSystemGestureRecognizer() { setMaximumNumberOfTouches(1); }

std::shared_ptr<HTBannerDismissSystemGestureRecognizerDelegate> HTBannerDismissSystemGestureRecognizer::bannerDelegate() const
{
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
    if (location.y <= kFailureHeights * banner->bannerHeight())
        return;
    setState(State::Failed);
    HTSystemGestureLog("HTBannerDismissSystemGestureLog", "Gesture failed because there was too much movement down the screen");
}
