/*
 * Gives the card of a switcher service its rounded, clipped shape and a size that follows the
 * orientation.
 */
#include "switcher/HTAppSwitcherServiceCellView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWScreen.h"

HTAppSwitcherServiceCellView::HTAppSwitcherServiceCellView(const FNRect& frame) : PWView(frame)
{
    // Without clipping, content placed inside would stick out past the rounded corners of the
    // layer.
    setClipsToBounds(true);
}

void HTAppSwitcherServiceCellView::setCornerRadius(double radius)
{
    layer()->setCornerRadius(radius);
}

double HTAppSwitcherServiceCellView::cornerRadius() const
{
    return layer()->cornerRadius();
}

void HTAppSwitcherServiceCellView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    setNeedsLayout();
}

FNSize HTAppSwitcherServiceCellView::sizeThatFits(FNSize) const
{
    const FNSize size = PWScreen::mainScreen()->_referenceBounds().size;
    // Orientations 3 and 4 lie sideways, so a screen of 100 by 200 gives 200 by 100.
    return orientation_ == 3 || orientation_ == 4 ? FNSize{size.height, size.width} : size;
}
