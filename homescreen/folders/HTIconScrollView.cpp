/*
 * Passes offset changes and touch cancellation to the toolkit, with delegate calls around them.
 */
#include "homescreen/folders/HTIconScrollView.h"

void HTIconScrollView::setContentOffset(FNPoint offset)
{
    if (auto delegate = iconDelegate())
        delegate->iconScrollViewWillSetContentOffset(std::static_pointer_cast<HTIconScrollView>(weak_from_this().lock()),
                                                     &offset);
    // Uses the local copy whose address the delegate was given, so a changed offset takes effect.
    PWScrollView::setContentOffset(offset);
}

void HTIconScrollView::cancelTouchTracking()
{
    // Held across the toolkit call so both callbacks reach one delegate.
    auto delegate = iconDelegate();
    auto me = std::static_pointer_cast<HTIconScrollView>(shared_from_this());
    if (delegate)
        delegate->iconScrollViewWillCancelTouchTracking(me);
    PWScrollView::cancelTouchTracking();
    if (delegate)
        delegate->iconScrollViewDidCancelTouchTracking(me);
}
