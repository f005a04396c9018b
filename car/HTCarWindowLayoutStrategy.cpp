/*
 * Works out where a car window goes from a layout kind and the side of the status-bar strip.
 * frameForWindow chooses the screen bounds and frameForScreenBounds takes the strip off them; kind
 * and configuration are fixed at construction, and frames are computed anew on each call.
 */
#include "car/HTCarWindowLayoutStrategy.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "core/HTWindow.h"
#include "foundation/FNAssert.h"
#include "toolkit/PWScreen.h"

HTCarWindowLayoutStrategy::HTCarWindowLayoutStrategy(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                     std::uint32_t layout)
    : configuration_(std::move(configuration)), layout_(layout)
{
    FN_PARAMETER_ASSERT(configuration_);
}

FNEdgeInsets HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(const HTAurigaSessionConfiguring* configuration)
{
    FN_PARAMETER_ASSERT(configuration);
    if (configuration->layoutJustification() == 1)
        return {0, 0, 0, kStatusBarStripWidth};
    return {0, kStatusBarStripWidth, 0, 0};
}

FNRect HTCarWindowLayoutStrategy::frameForScreenBounds(const FNRect& bounds) const
{
    if (layout_ == kLayoutFullScreen)
        return bounds;
    const FNEdgeInsets insets = statusBarEdgeInsetsForConfiguration(configuration_.get());
    // On bounds of 800 by 480 with the strip on the left, kind 1 gives x 44 and width 756, kinds 2
    // and 3 x 0 and width 756. Those two ignore the origin of the bounds as well as the insets.
    const FNPoint origin = _isLayoutBoundsOnly() ? FNPoint{0, 0}
                                                 : FNPoint{bounds.origin.x + insets.left, bounds.origin.y + insets.top};
    return FNRect::make(origin.x, origin.y, bounds.size.width - (insets.left + insets.right),
                        bounds.size.height - (insets.top + insets.bottom));
}

FNRect HTCarWindowLayoutStrategy::frameForWindow(const HTWindow* window) const
{
    auto screen = window ? window->screen() : nullptr;
    // A null window, or one without a screen, is measured against the configuration's screen.
    return frameForScreenBounds(screen ? screen->bounds() : configuration_->screen()->bounds());
}

bool HTCarWindowLayoutStrategy::shouldClipForWindow(const HTWindow*) const
{
    return layout_ != kLayoutBesideStatusBar && layout_ != kLayoutFullScreenAlert;
}
