#include "lockscreen/HTLockScreenFullscreenBulletinViewController.h"

#include "bulletins/HTBulletinSoundController.h"
#include "core/HTAlarmLogger.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

namespace {

constexpr double kAlarmTitleFontSize = 44;
// The unlock acts as from the lock screen's full-screen alert.
constexpr int kFullscreenBulletinActionOrigin = 4;

} // namespace

HTLockScreenFullscreenBulletinViewController::HTLockScreenFullscreenBulletinViewController()
{
    // The observations end with the controller, so the raw pointer never outlives it.
    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(HTLockButtonPressedNotification, nullptr, nullptr,
                                                       [this](const auto&) { lockButtonPressed(); }));
    observations_.push_back(center->addObserverForName(HTVolumeChangedNotification, nullptr, nullptr,
                                                       [this](const auto&) { handleVolumeButtonPressed(); }));
}

HTLockScreenFullscreenBulletinViewController::~HTLockScreenFullscreenBulletinViewController() = default;

void HTLockScreenFullscreenBulletinViewController::setBulletinItem(const std::shared_ptr<HTAwayBulletinListItem>& item)
{
    bulletinItem_ = item;
    if (bulletinView_)
        updateContent();
}

void HTLockScreenFullscreenBulletinViewController::loadView()
{
    if (!bulletinView_) {
        bulletinView_ = HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), 1);
        bulletinView_->titleLabel()->setFont(PWFont::lightSystemFontOfSize(kAlarmTitleFontSize));
        bulletinView_->subtitleLabel()->setNumberOfLines(3);
        updateContent();
    }
    setView(bulletinView_);
}

void HTLockScreenFullscreenBulletinViewController::viewDidAppear(bool animated)
{
    HTLockOverlayViewController::viewDidAppear(animated);
    HTAlarmLogger::sharedInstance()->log("Lock screen alarm did appear: bulletin item=%@",
                                         bulletinItem_ ? bulletinItem_->description() : "(null)");
}

void HTLockScreenFullscreenBulletinViewController::updateContent()
{
    HTAlarmLogger::sharedInstance()->log("Update content for lock screen alarm: bulletin item=%@",
                                         bulletinItem_ ? bulletinItem_->description() : "(null)");
    if (!bulletinView_)
        return;
    bulletinView_->titleLabel()->setText(bulletinItem_ ? std::optional<std::string>(bulletinItem_->title()) : std::nullopt);
    bulletinView_->subtitleLabel()->setText(bulletinItem_ ? bulletinItem_->message() : std::nullopt);
    bulletinView_->actionButton()->setTitleForState(_titleForAlternateActionButton(), PWControlStateNormal);
    bulletinView_->setDelegate(std::dynamic_pointer_cast<HTUILockOverlayViewDelegate>(shared_from_this()));
    bulletinView_->setNeedsLayout();
}

bool HTLockScreenFullscreenBulletinViewController::handleVolumeButtonPressed()
{
    auto snooze = _snoozeAction();
    if (!isPlayingSound() || !snooze)
        return false;
    performSnoozeAction();
    return true;
}

void HTLockScreenFullscreenBulletinViewController::lockButtonPressed()
{
    if (_alternateAction())
        performAlternateAction();
    else
        performDismissAction();
}

void HTLockScreenFullscreenBulletinViewController::handleTapGestureFromView(HTUILockOverlayView&)
{
    performAlternateAction();
}

std::optional<std::string> HTLockScreenFullscreenBulletinViewController::slideToUnlockText() const
{
    auto context = _lockScreenActionContext();
    return context ? std::optional<std::string>(context->lockLabel()) : std::nullopt;
}

std::shared_ptr<HTLockScreenActionContext> HTLockScreenFullscreenBulletinViewController::_lockScreenActionContext() const
{
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    if (!bulletin)
        return nullptr;
    return HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
        bulletin, _dismissAction(), kFullscreenBulletinActionOrigin, false, nullptr, nullptr);
}

bool HTLockScreenFullscreenBulletinViewController::isPlayingSound() const
{
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    auto sounds = HTBulletinSoundController::sharedInstanceIfExists();
    return bulletin && sounds && sounds->isPlayingSoundForBulletin(bulletin);
}

std::optional<std::string> HTLockScreenFullscreenBulletinViewController::_titleForAlternateActionButton() const
{
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    if (!bulletin || !bulletin->alternateAction())
        return std::nullopt;
    if (const auto& full = bulletin->fullAlternateActionLabel())
        return full;
    if (const auto& label = bulletin->alternateActionLabel())
        return FNFormat(FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_ALERT_ALTERNATE_LABEL_FORMAT", "%@", "Hearth"), *label);
    return std::nullopt;
}

std::shared_ptr<POAction> HTLockScreenFullscreenBulletinViewController::_alternateAction() const
{
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    return bulletin ? bulletin->alternateAction() : nullptr;
}

std::shared_ptr<POAction> HTLockScreenFullscreenBulletinViewController::_dismissAction() const
{
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    return bulletin ? bulletin->dismissAction() : nullptr;
}

std::shared_ptr<POAction> HTLockScreenFullscreenBulletinViewController::_snoozeAction() const
{
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    return bulletin ? bulletin->snoozeAction() : nullptr;
}

void HTLockScreenFullscreenBulletinViewController::performAction(const std::shared_ptr<POAction>& action)
{
    if (!action)
        return;
    if (performedAction_) {
        FNLog("[%s already performed action", "HTLockScreenFullscreenBulletinViewController");
        return;
    }
    performedAction_ = true;
    auto bulletin = bulletinItem_ ? bulletinItem_->activeBulletin() : nullptr;
    auto observer = bulletinItem_ ? bulletinItem_->observer() : nullptr;
    if (bulletin && observer)
        observer->sendResponseForBulletinAction(bulletin, action->identifier());
}
