#include "layout/HTLayoutElementPinResizeGrabberView.h"

#include "toolkit/PWColor.h"

HTLayoutElementPinResizeGrabberView::HTLayoutElementPinResizeGrabberView() : PWView(FNRect::make(0, 0, 4, 44))
{
    setUserInteractionEnabled(true);
}

const std::shared_ptr<PWView>& HTLayoutElementPinResizeGrabberView::solidView()
{
    // Made on first use: a view takes subviews only once it is shared.
    if (!solidView_) {
        solidView_ = std::make_shared<PWView>(bounds());
        solidView_->setClipsToBounds(true);
        solidView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.67, 1));
        addSubview(solidView_);
    }
    return solidView_;
}

void HTLayoutElementPinResizeGrabberView::layoutSubviews()
{
    PWView::layoutSubviews();
    solidView()->setFrame(bounds());
}
