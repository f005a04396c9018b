#include "lockscreen/HTLockScreenFullscreenBulletinViewController.h"

#include "foundation/FNBundle.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen/HTLockOverlayView.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

namespace {

constexpr double kAlarmTitleFontSize = 44;

} // namespace

void HTLockScreenFullscreenBulletinViewController::setBulletinItem(const std::shared_ptr<HTAwayBulletinListItem>& item)
{
    bulletinItem_ = item;
    updateContent();
}

void HTLockScreenFullscreenBulletinViewController::loadView()
{
    if (!alarmView_) {
        alarmView_ = HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), 0);
        alarmView_->titleLabel()->setFont(PWFont::lightSystemFontOfSize(kAlarmTitleFontSize));
        alarmView_->subtitleLabel()->setNumberOfLines(3);
        alarmView_->actionButton()->setTitleForState(
            FNBundle::mainBundle()->localizedStringForKeyValueTable("ALARM_STOP", "Stop", "Hearth"), PWControlStateNormal);
        alarmView_->setDelegate(std::dynamic_pointer_cast<HTUILockOverlayViewDelegate>(shared_from_this()));
    }
    setView(alarmView_);
    updateContent();
}

void HTLockScreenFullscreenBulletinViewController::updateContent()
{
    if (!alarmView_ || !bulletinItem_)
        return;
    alarmView_->titleLabel()->setText(bulletinItem_->title());
    alarmView_->subtitleLabel()->setText(bulletinItem_->message().value_or(""));
    alarmView_->setNeedsLayout();
}

void HTLockScreenFullscreenBulletinViewController::performDismissAction()
{
    if (std::exchange(didPerformDismissAction_, true) || !bulletinItem_)
        return;
    auto bulletin = bulletinItem_->activeBulletin();
    auto observer = bulletinItem_->observer();
    if (bulletin && observer && bulletin->dismissAction())
        observer->sendResponseForBulletinAction(bulletin, bulletin->dismissAction()->identifier());
}

void HTLockScreenFullscreenBulletinViewController::handleTapGestureFromView(HTUILockOverlayView&)
{
    performDismissAction();
}
