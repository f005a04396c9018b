/*
 * Hosts the media controls' view inside a plain view and fits it to the bounds on each layout
 * pass.
 */
#include "mediaui/MYCarNowPlayingView.h"

#include "mediaui/MYUSystemMediaControlsViewController.h"

std::shared_ptr<MYCarNowPlayingView> MYCarNowPlayingView::make(const FNRect& frame)
{
    auto view = std::make_shared<MYCarNowPlayingView>(frame);
    // Style 1 draws light on dark, as the car's screen is.
    view->controls_ = std::make_shared<MYUSystemMediaControlsViewController>(1);
    view->addSubview(view->controls_->view());
    view->setNeedsLayout();
    return view;
}

MYCarNowPlayingView::MYCarNowPlayingView(const FNRect& frame) : PWView(frame) {}

void MYCarNowPlayingView::layoutSubviews()
{
    PWView::layoutSubviews();
    // Null until make() has set the controls, and for good in a view built by the constructor
    // alone.
    if (!controls_)
        return;
    controls_->view()->setFrame(bounds());
    controls_->view()->layoutIfNeeded();
}
