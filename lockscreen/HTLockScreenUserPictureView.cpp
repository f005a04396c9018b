#include "lockscreen/HTLockScreenUserPictureView.h"

#include "login/HTUserMonogramView.h"

#include <algorithm>

namespace {

// The picture's centre, as a share of the overlay's height.
constexpr double kUserPictureCentreFraction = 0.3;

} // namespace

HTLockScreenUserPictureView::HTLockScreenUserPictureView(const FNRect& frame, int style) : HTLockOverlayView(frame, style) {}

std::shared_ptr<HTLockScreenUserPictureView> HTLockScreenUserPictureView::withFrameStyle(const FNRect& frame, int style)
{
    auto view = std::make_shared<HTLockScreenUserPictureView>(frame, style);
    view->_setUpSubviews();
    view->monogramView_ = HTUserMonogramView::withDiameter(view->diameter_);
    view->addSubview(view->monogramView_);
    return view;
}

void HTLockScreenUserPictureView::setContact(std::optional<CTContact> contact)
{
    contact_ = std::move(contact);
    monogramView_->setContact(contact_);
}

void HTLockScreenUserPictureView::setDiameter(double diameter)
{
    diameter = std::max(diameter, 0.0);
    if (diameter == diameter_)
        return;
    diameter_ = diameter;
    monogramView_->removeFromSuperview();
    monogramView_ = HTUserMonogramView::withDiameter(diameter_);
    monogramView_->setContact(contact_);
    addSubview(monogramView_);
    setNeedsLayout();
}

void HTLockScreenUserPictureView::layoutSubviews()
{
    HTLockOverlayView::layoutSubviews();
    const FNRect bounds = this->bounds();
    monogramView_->setFrame(FNRect{(bounds.size.width - diameter_) / 2, bounds.size.height * kUserPictureCentreFraction - diameter_ / 2,
                                   diameter_, diameter_});
}
