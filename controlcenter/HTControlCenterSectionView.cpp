/*
 * Stores the two paddings and asks for a layout only when a value really changes, so repeated sets
 * cost nothing.
 */
#include "controlcenter/HTControlCenterSectionView.h"

void HTControlCenterSectionView::setEdgePadding(double padding)
{
    if (edgePadding_ == padding)
        return;
    edgePadding_ = padding;
    setNeedsLayout();
}

void HTControlCenterSectionView::setInterButtonPadding(double padding)
{
    if (interButtonPadding_ == padding)
        return;
    interButtonPadding_ = padding;
    setNeedsLayout();
}
