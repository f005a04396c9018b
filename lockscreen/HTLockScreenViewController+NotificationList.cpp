#include "lockscreen/HTLockScreenViewController.h"

#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"

#include <utility>

namespace {

// Below the clock and the date.
constexpr double kNotificationListGapBelowDate = 56;
constexpr double kNotificationListUnderlayFadeDuration = 0.15;
constexpr const char* kNotificationListUnderlayRequester = "NotificationList";
constexpr const char* kNotificationListBannersRequester = "HTNotificationListBannersEnabled";

// What the list asks of the lock screen, answered for the lock screen that owns it.
class HTLockScreenNotificationListHost : public HTLockScreenNotificationListDelegate {
public:
    explicit HTLockScreenNotificationListHost(const std::shared_ptr<HTLockScreenViewController>& owner) : owner_(owner) {}

    void notificationListBecomingVisible(bool visible) override
    {
        if (visible == visible_)
            return;
        visible_ = visible;
        if (const auto owner = owner_.lock())
            owner->notificationListBecomingVisible(visible);
    }
    void bannerEnablementChanged() override
    {
        if (const auto owner = owner_.lock())
            owner->bannerEnablementChanged();
    }
    void presentFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item) override
    {
        if (const auto owner = owner_.lock())
            owner->presentFullscreenBulletinAlertWithItem(item);
    }
    void modifyFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item) override
    {
        if (const auto owner = owner_.lock())
            owner->modifyFullscreenBulletinAlertWithItem(item);
    }
    void dismissFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item) override
    {
        if (const auto owner = owner_.lock())
            owner->dismissFullscreenBulletinAlertWithItem(item);
    }
    void addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override
    {
        if (const auto owner = owner_.lock())
            owner->addCoordinatedPresentingController(controller);
    }
    void removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override
    {
        if (const auto owner = owner_.lock())
            owner->removeCoordinatedPresentingController(controller);
    }
    // The pending row action runs after the unlock. The lock's owner decides whether the passcode
    // page comes first: an action that may skip the passcode unlocks at once.
    void attemptToUnlockUIFromNotification() override
    {
        const auto owner = owner_.lock();
        if (const auto lockOwner = owner ? owner->delegate() : nullptr)
            lockOwner->startUIUnlockFromSourceWithOptions(
                8, FNValue::dictionary({{HTUIUnlockOptionsNoPasscodeAnimationKey, false}}));
    }
    void authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion) override
    {
        if (const auto owner = owner_.lock())
            owner->authenticateForNotificationActionWithCompletion(std::move(completion));
        else if (completion)
            completion(false);
    }
    std::shared_ptr<PWScrollView> lockScreenScrollView() override
    {
        const auto owner = owner_.lock();
        const auto view = owner ? owner->lockScreenView() : nullptr;
        return view ? std::static_pointer_cast<PWScrollView>(view->scrollView()) : nullptr;
    }

private:
    std::weak_ptr<HTLockScreenViewController> owner_;
    bool visible_ = false;
};

} // namespace

void HTLockScreenViewController::_addNotificationList()
{
    const auto view = lockScreenView();
    if (!view || notificationListController_)
        return;
    const auto self = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    notificationListHost_ = std::make_shared<HTLockScreenNotificationListHost>(self);
    notificationListController_ = HTLockScreenNotificationListController::make();
    notificationListController_->setDelegate(notificationListHost_);
    notificationListController_->setPresentingDelegate(hintManager_);
    view->setNotificationView(notificationListController_->view());
    view->setNotificationViewOffsetWithAnimationDuration(HTFLockScreenMetrics::dateViewBaselineY() + kNotificationListGapBelowDate, 0);
    notificationListController_->setIsOnscreen(true);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenViewControllerCanHandleAlertsNotification, shared_from_this());
}

void HTLockScreenViewController::_removeNotificationList()
{
    if (!notificationListController_)
        return;
    if (const auto view = lockScreenView())
        view->setNotificationView(nullptr);
    for (auto& item : notificationListController_->pendOrDeactivateAlertItems())
        listAlertItemsToHandBack_.push_back(std::move(item));
    notificationListController_->prepareForTeardown();
    notificationListController_.reset();
    notificationListHost_.reset();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenViewControllerCanHandleAlertsNotification, shared_from_this());
}

void HTLockScreenViewController::notificationListBecomingVisible(bool visible)
{
    if (pluginController_)
        pluginController_->setLockScreenHasNotifications(visible);
    // Banners, a plug-in that hides the list or the welcome screen keep the list out of sight.
    if (visible && ((notificationListController_ && notificationListController_->isUsingBanners()) ||
                    (pluginController_ && pluginController_->activePluginHidesNotificationList()) || stewardController_))
        return;
    const auto self = shared_from_this();
    const auto view = lockScreenView();
    PWView::animateWithDurationAnimations(kNotificationListUnderlayFadeDuration, [&] {
        if (visible) {
            if (view)
                view->_addLockContentUnderlayWithRequester(kNotificationListUnderlayRequester);
            FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenNotificationListDidAppearNotification, self);
        } else {
            if (view)
                view->_removeLockContentUnderlayWithRequester(kNotificationListUnderlayRequester);
            FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenNotificationListDidDisappearNotification, self);
        }
    });
    _updateLegibility();
    _evaluateLockUIForActiveCalls();
}

void HTLockScreenViewController::bannerEnablementChanged()
{
    // Banners take the place of the list's rows.
    if (const auto view = lockScreenView())
        view->setNotificationsHiddenForRequester(notificationListController_ && notificationListController_->isUsingBanners(),
                                                 kNotificationListBannersRequester);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTDisplayBannerSuppressionChangedNotification, shared_from_this());
}

bool HTLockScreenViewController::hasNotifications() const
{
    return notificationListController_ && notificationListController_->hasAnyContent();
}
