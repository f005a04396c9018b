#include "lockscreen/HTSlideUpAppGrabberView.h"

namespace {

constexpr double kGrabberSide = 44;
constexpr double kTopPadding = 20;

} // namespace

HTSlideUpAppGrabberView::HTSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets)
    : additionalTopPadding_(additionalTopPadding), invertVerticalInsets_(invertVerticalInsets)
{
    setOpaque(false);
}

FNSize HTSlideUpAppGrabberView::sizeThatFits(FNSize) const
{
    return {kGrabberSide, kGrabberSide + (additionalTopPadding_ ? kTopPadding : 0)};
}

FNEdgeInsets HTSlideUpAppGrabberView::hitTestEdgeInsets() const
{
    // The finger may start a little outside the grabber, more so above it unless inverted.
    const double above = invertVerticalInsets_ ? -5 : -15;
    const double below = invertVerticalInsets_ ? -15 : -5;
    return {above, -10, below, -10};
}
