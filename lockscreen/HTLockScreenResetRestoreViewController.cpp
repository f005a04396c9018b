/*
 * Builds the overlay view once at main-screen size and writes the caller's text into its title.
 */
#include "lockscreen/HTLockScreenResetRestoreViewController.h"

#include "lockscreen/HTLockOverlayView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

void HTLockScreenResetRestoreViewController::loadView()
{
    if (!resetRestoreView_)
        resetRestoreView_ = HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), HTLockOverlayView::kDefaultStyle);
    setView(resetRestoreView_);
}

void HTLockScreenResetRestoreViewController::setResetRestoreText(const std::optional<std::string>& text)
{
    // view() loads the view if needed, so resetRestoreView_ is set before use.
    view();
    resetRestoreView_->titleLabel()->setText(text);
    resetRestoreView_->setNeedsLayout();
}
