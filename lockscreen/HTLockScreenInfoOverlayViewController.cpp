#include "lockscreen/HTLockScreenInfoOverlayViewController.h"

#include "foundation/FNBundle.h"
#include "lockscreen/HTLockScreenInfoOverlayView.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

void HTLockScreenInfoOverlayViewController::loadView()
{
    if (!infoView_) {
        infoView_ = HTLockScreenInfoOverlayView::withFrame(PWScreen::mainScreen()->bounds());
        infoView_->subtitleLabel()->setText(title());
        infoView_->actionButton()->setTitleForState(
            FNBundle::mainBundle()->localizedStringForKeyValueTable("OK", "OK", "Hearth"), PWControlStateNormal);
        infoView_->setDelegate(std::dynamic_pointer_cast<HTUILockOverlayViewDelegate>(shared_from_this()));
        infoView_->setNeedsLayout();
    }
    setView(infoView_);
}

void HTLockScreenInfoOverlayViewController::handleTapGestureFromView(HTUILockOverlayView&)
{
    if (auto delegate = std::dynamic_pointer_cast<HTLockScreenInfoOverlayDelegate>(this->delegate()))
        delegate->infoOverlayWantsDismissal();
}
