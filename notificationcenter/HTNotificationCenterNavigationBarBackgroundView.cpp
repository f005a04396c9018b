/*
 * Builds a bar background from stacked parts chosen once by the layout mode. A backdrop lies at
 * the bottom; a pad mode puts a plain view that can take a colour above it, and other modes put a
 * separator along the lower edge. The factories construct the view and then call install(), and
 * layoutSubviews() fits the parts to later sizes.
 */
#include "notificationcenter/HTNotificationCenterNavigationBarBackgroundView.h"

#include "notificationcenter/HTNotificationSeparatorView.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"

HTNotificationCenterNavigationBarBackgroundView::HTNotificationCenterNavigationBarBackgroundView(const FNRect& frame, int layoutMode)
    : PWView(frame), layoutMode_(layoutMode)
{
}

std::shared_ptr<HTNotificationCenterNavigationBarBackgroundView> HTNotificationCenterNavigationBarBackgroundView::withFrame(const FNRect& frame)
{
    return withFrameForLayoutMode(frame, 0);
}

std::shared_ptr<HTNotificationCenterNavigationBarBackgroundView>
HTNotificationCenterNavigationBarBackgroundView::withFrameForLayoutMode(const FNRect& frame, int layoutMode)
{
    auto view = std::make_shared<HTNotificationCenterNavigationBarBackgroundView>(frame, layoutMode);
    view->install();
    return view;
}

// Meant to run once per view: it adds parts without removing earlier ones, so a second call would
// stack another set.
void HTNotificationCenterNavigationBarBackgroundView::install()
{
    const FNRect bounds = this->bounds();
    backdropView_ = std::make_shared<_PWBackdropView>(bounds, _PWBackdropViewSettings::settingsForPrivateStyle(kBackdropStyle));
    backdropView_->setGroupName(kBackdropGroupName);
    addSubview(backdropView_);
    if (isPadLayoutMode(layoutMode_)) {
        // One point shorter than the bar: a bar 64 high gets a view 63 high, and the backdrop
        // alone fills the last point.
        backgroundView_ = std::make_shared<PWView>(FNRect::make(0, 0, bounds.size.width, bounds.size.height - 1));
        insertSubviewAboveSubview(backgroundView_, backdropView_);
    } else {
        separatorView_ = HTNotificationSeparatorView::separatorForCurrentState();
        addSubview(separatorView_);
    }
    // The separator was given no frame above; the layout pass requested here places it.
    setNeedsLayout();
}

std::shared_ptr<PWColor> HTNotificationCenterNavigationBarBackgroundView::backgroundColor() const
{
    return backgroundView_ ? backgroundView_->backgroundColor() : nullptr;
}

// Without a background view the colour is dropped, and backgroundColor() goes on returning null.
void HTNotificationCenterNavigationBarBackgroundView::setBackgroundColor(const std::shared_ptr<PWColor>& color)
{
    if (backgroundView_)
        backgroundView_->setBackgroundColor(color);
}

void HTNotificationCenterNavigationBarBackgroundView::layoutSubviews()
{
    // The parts follow the bar's width (and the tablet's background its height).
    const FNRect bounds = this->bounds();
    if (backdropView_)
        backdropView_->setFrame(bounds);
    if (backgroundView_)
        backgroundView_->setFrame(FNRect::make(bounds.minX(), bounds.minY(), bounds.size.width, bounds.size.height - 1));
    if (separatorView_) {
        // The separator keeps its own height and only moves: with a height of 1 in a bar 64 high,
        // it goes to y = 63.
        const double height = separatorView_->bounds().size.height;
        separatorView_->setFrame(FNRect::make(bounds.minX(), bounds.maxY() - height, bounds.size.width, height));
    }
}
