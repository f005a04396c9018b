/*
 * Puts the background view at index 0 and sends it back there on each layout, in case other
 * subviews were inserted beneath it.
 */
#include "controlcenter/HTControlCenterRootView.h"

void HTControlCenterRootView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    backgroundView_ = view;
    if (view && view->superview().get() != this)
        insertSubviewAtIndex(view, 0);
}

void HTControlCenterRootView::layoutSubviews()
{
    PWView::layoutSubviews();
    if (backgroundView_ && backgroundView_->superview().get() == this)
        sendSubviewToBack(backgroundView_);
}
