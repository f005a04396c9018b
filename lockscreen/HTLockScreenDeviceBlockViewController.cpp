#include "lockscreen/HTLockScreenDeviceBlockViewController.h"

#include "foundation/FNBundle.h"
#include "hearthfoundation/HTFDeviceBlockTimer.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockOverlayView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

HTLockScreenDeviceBlockViewController::~HTLockScreenDeviceBlockViewController()
{
    if (blockTimer_)
        blockTimer_->invalidate();
}

std::string HTLockScreenDeviceBlockViewController::slideToUnlockText() const
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_EMERGENCY_LABEL", std::nullopt, "Hearth");
}

void HTLockScreenDeviceBlockViewController::start()
{
    if (blockTimer_)
        blockTimer_->start();
}

void HTLockScreenDeviceBlockViewController::loadView()
{
    if (!blockView_) {
        blockTimer_ = std::make_shared<HTFDeviceBlockTimer>(HTDeviceLockController::sharedController());
        std::weak_ptr<HTLockScreenDeviceBlockViewController> weakSelf =
            std::static_pointer_cast<HTLockScreenDeviceBlockViewController>(shared_from_this());
        blockTimer_->setHandler([weakSelf] {
            auto self = weakSelf.lock();
            if (!self || !self->blockView_ || !self->blockTimer_)
                return;
            self->blockView_->subtitleLabel()->setText(self->blockTimer_->subtitleText());
            self->blockView_->setNeedsLayout();
        });
        blockView_ = HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), 1);
        blockView_->titleLabel()->setText(blockTimer_->titleText());
        blockView_->subtitleLabel()->setText(blockTimer_->subtitleText());
        blockView_->setNeedsLayout();
    }
    setView(blockView_);
}

void HTLockScreenDeviceBlockViewController::viewWillAppear(bool animated)
{
    start();
    HTLockOverlayViewController::viewWillAppear(animated);
}

void HTLockScreenDeviceBlockViewController::viewDidDisappear(bool animated)
{
    if (blockTimer_)
        blockTimer_->invalidate();
    HTLockOverlayViewController::viewDidDisappear(animated);
}
