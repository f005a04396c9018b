#include "lockscreen/HTLockScreenViewController.h"

#include "core/HTAlarmLogger.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenFullscreenBulletinViewController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"

namespace {

constexpr const char* kFullscreenBulletinRequester = "FullscreenBulletin";
constexpr const char* kPaycardRequester = "PaycardDisplayChange";
// Above the setup background, under the passcode overlay.
constexpr std::uint32_t kFullscreenBulletinOverlayPriority = 5;

} // namespace

void HTLockScreenViewController::presentFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item)
{
    HTAlarmLogger::sharedInstance()->log("Present lock screen alarm: bulletin item=%@", item ? item->description() : "(null)");
    _addFullscreenBulletinViewWithItem(item);
}

void HTLockScreenViewController::_addFullscreenBulletinViewWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item)
{
    if (fullscreenBulletinController_)
        _removeFullscreenBulletinViewAnimated(false);
    fullscreenBulletinController_ = std::make_shared<HTLockScreenFullscreenBulletinViewController>();
    fullscreenBulletinController_->setBulletinItem(item);
    fullScreenBulletinOverlayContext_ =
        std::make_shared<HTLockOverlayContext>(fullscreenBulletinController_, kFullscreenBulletinOverlayPriority);
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    auto elements = [weakSelf](bool hidden) {
        auto self = weakSelf.lock();
        auto view = self ? self->lockScreenView() : nullptr;
        if (!view)
            return;
        view->setCameraGrabberHiddenForRequester(hidden, kFullscreenBulletinRequester);
        self->_updateDateTimerStatusBarAndLockSlider();
        view->setBottomLeftGrabberHiddenForRequester(hidden, kFullscreenBulletinRequester);
        self->_updateDateTimerStatusBarAndLockSlider();
        view->setMediaControlsHiddenForRequester(hidden, kFullscreenBulletinRequester);
        self->_updateDateTimerStatusBarAndLockSlider();
    };
    fullScreenBulletinOverlayContext_->setActivationBlock([elements] { elements(true); });
    fullScreenBulletinOverlayContext_->setDeactivationBlock([elements] { elements(false); });
    addOverlayTransitionIfNecessaryAnimatedCompletion(fullScreenBulletinOverlayContext_, true, true, {});
}

void HTLockScreenViewController::modifyFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item)
{
    if (fullscreenBulletinController_ && item && fullscreenBulletinController_->bulletinItem() == item)
        fullscreenBulletinController_->updateContent();
}

void HTLockScreenViewController::dismissFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item)
{
    if (fullscreenBulletinController_ && item && fullscreenBulletinController_->bulletinItem() == item)
        _dismissFullscreenBulletinAlertAnimated(true);
}

void HTLockScreenViewController::_dismissFullscreenBulletinAlertAnimated(bool animated)
{
    if (fullscreenBulletinController_)
        fullscreenBulletinController_->performDismissAction();
    _removeFullscreenBulletinViewAnimated(animated);
}

bool HTLockScreenViewController::handleVolumeUpButtonPressed()
{
    if (fullscreenBulletinController_ && fullscreenBulletinController_->handleVolumeUpButtonPressed())
        return true;
    return pluginController_ && pluginController_->handleVolumeUpButtonPressed();
}

bool HTLockScreenViewController::handleVolumeDownButtonPressed()
{
    if (fullscreenBulletinController_ && fullscreenBulletinController_->handleVolumeDownButtonPressed())
        return true;
    return pluginController_ && pluginController_->handleVolumeDownButtonPressed();
}

void HTLockScreenViewController::_removeFullscreenBulletinViewAnimated(bool animated)
{
    auto shown = fullscreenBulletinController_ ? fullscreenBulletinController_->bulletinItem() : nullptr;
    HTAlarmLogger::sharedInstance()->log("Remove lock screen alarm: bulletin item=%@", shown ? shown->description() : "(null)");
    auto context = std::exchange(fullScreenBulletinOverlayContext_, nullptr);
    fullscreenBulletinController_.reset();
    if (context)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, animated, {});
}

void HTLockScreenViewController::_handlePaycardDisplayChange(bool shown)
{
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(shouldShowLockStatusBarTime());
    if (auto view = lockScreenView())
        view->setTopGrabberHiddenForRequester(shown, kPaycardRequester);
}

void HTLockScreenViewController::activateCardItemAnimated(const std::shared_ptr<HTSCardItem>& item, bool animated)
{
    if (notificationListController_)
        notificationListController_->activateCardItemAnimated(item, animated);
}

void HTLockScreenViewController::updateCardItem(const std::shared_ptr<HTSCardItem>& item)
{
    if (notificationListController_)
        notificationListController_->updateCardItem(item);
}

void HTLockScreenViewController::deactivateCardItem(const std::shared_ptr<HTSCardItem>& item)
{
    if (notificationListController_)
        notificationListController_->deactivateCardItem(item);
}
