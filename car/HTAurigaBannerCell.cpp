/*
 * Keeps a cell's banner view in step with the context it is given: a new context replaces the
 * view, and the appearance and dismissal notes go to the current view or are dropped when there is
 * none. The session configuration is read only while a view is being built, so it must be set
 * before the context for the night backdrop to apply.
 */
#include "car/HTAurigaBannerCell.h"

#include "bulletins/HTBannerContextView.h"
#include "car/HTAurigaBannerView.h"
#include "car/HTAurigaSessionConfiguring.h"

std::shared_ptr<HTUIBannerContext> HTAurigaBannerCell::bannerContext() const
{
    return contextView_ ? contextView_->bannerContext() : nullptr;
}

void HTAurigaBannerCell::setBannerContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    // The same context keeps its view. Null skips this test so that it goes on to remove the view.
    if (context && context == bannerContext())
        return;
    if (contextView_) {
        contextView_->removeFromSuperview();
        contextView_ = nullptr;
    }
    if (!context)
        return;
    const bool night = configuration_ && configuration_->isAmbientBrightnessNighttime();
    contextView_ = HTBannerContextView::withFrameBackdropStyle(contentView()->bounds(), night ? kNightBackdropStyle : kDayBackdropStyle);
    contextView_->setGrabberVisible(false);
    contentView()->insertSubviewAtIndex(contextView_, 0);
    PWView::performWithoutAnimation([&] { contextView_->setBannerContextWithReplaceReason(context, 0); });
}

bool HTAurigaBannerCell::shouldBorrowScreen() const
{
    // A banner view of another class casts to null and does not borrow the screen.
    auto banner = contextView_ ? std::dynamic_pointer_cast<HTAurigaBannerView>(contextView_->bannerView()) : nullptr;
    return banner && banner->shouldBorrowScreen();
}

void HTAurigaBannerCell::noteWillAppear()
{
    if (contextView_)
        contextView_->noteWillAppear();
}

void HTAurigaBannerCell::noteDidAppear()
{
    if (contextView_)
        contextView_->noteDidAppear();
}

void HTAurigaBannerCell::noteWillDismissWithReason(int reason)
{
    if (contextView_)
        contextView_->noteWillDismissWithReason(reason);
}

void HTAurigaBannerCell::noteDidDismiss()
{
    if (contextView_)
        contextView_->noteDidDismissWithReason(0);
}

void HTAurigaBannerCell::prepareForReuse()
{
    // The view goes, but the session configuration stays for the next context.
    setBannerContext(nullptr);
    HTCollectionViewCell::prepareForReuse();
}

void HTAurigaBannerCell::layoutSubviews()
{
    HTCollectionViewCell::layoutSubviews();
    // The chrome resizes with the cell.
    if (contextView_)
        contextView_->setFrame(contentView()->bounds());
}
