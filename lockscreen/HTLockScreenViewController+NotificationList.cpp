#include "lockscreen/HTLockScreenViewController.h"

#include "bulletins/HTBannerController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenClippedSlideController.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "notificationcenter/HTNotificationCenterController.h"

#include <algorithm>
#include <utility>

namespace {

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
        if (const auto owner = owner_.lock())
            owner->attemptToUnlockUIFromNotification();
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

// Unlock sources: the notification centre, and a notification of the list.
constexpr int kUnlockSourceNotificationCenter = 4;
constexpr int kUnlockSourceNotification = 8;
constexpr int kDismissBannerReasonRevealPasscode = 3;

} // namespace

void HTLockScreenViewController::attemptToUnlockUIFromNotification()
{
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    const bool fromCentre = HTDeviceLockController::sharedController()->isPasscodeLocked() && centre && centre->isVisible() &&
                            centre->lockScreenActionContext();
    if (fromCentre)
        _dismissNotificationCenterToRevealPasscode();
    const int source = fromCentre ? kUnlockSourceNotificationCenter : kUnlockSourceNotification;
    if (auto owner = delegate())
        owner->startUIUnlockFromSourceWithOptions(source, FNValue::dictionary({{HTUIUnlockOptionsNoPasscodeAnimationKey, fromCentre}}));
}

// The sheet goes up and the passcode page shows in the strip it leaves, so the user types the
// passcode for the action the centre holds.
void HTLockScreenViewController::_dismissNotificationCenterToRevealPasscode()
{
    if (auto banners = HTBannerController::sharedInstanceIfExists(); banners && banners->isShowingBanner())
        banners->dismissBannerWithAnimationReason(true, kDismissBannerReasonRevealPasscode);
    setForcesPasscodeViewDuringCall(true);
    auto self = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    std::weak_ptr<HTLockScreenViewController> weakSelf = self;
    auto slide = std::make_shared<HTLockScreenClippedSlideController>(self);
    const auto view = lockScreenView();
    std::shared_ptr<PWView> scrollView = view ? view->scrollView() : nullptr;
    std::shared_ptr<PWView> superview = scrollView ? scrollView->superview() : nullptr;
    std::size_t index = 0;
    if (superview) {
        const auto& siblings = superview->subviews();
        index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), scrollView) - siblings.begin());
    }
    slide->setViewToClip(scrollView);
    slide->setShouldSlideLockScreenView(false);
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    if (centre)
        centre->unregisterSharedGrabberView();
    std::weak_ptr<HTNotificationCenterController> weakCentre = centre;
    slide->performTransitionWithAnimator(
        0, [weakCentre, weakSelf, slide, scrollView, superview, index](const HTLockScreenClippedSlideController::Stepper& stepper,
                                                                              const std::function<void()>& completion) {
            auto restore = [weakSelf, slide, scrollView, superview, index, completion] {
                if (completion)
                    completion();
                slide->setViewToClip(nullptr);
                if (superview && scrollView)
                    superview->insertSubviewAtIndex(scrollView, std::min(index, superview->subviews().size()));
                // The revealed passcode page takes the typing at once.
                if (auto owner = weakSelf.lock(); owner && owner->isPasscodeLockVisible())
                    if (auto shown = owner->lockScreenView())
                        HTUIPasscodeLockViewBecomeFirstResponder(shown->passcodeView());
                // The slide controller lives one more turn, past whatever its completion set going.
                FNQueue::main()->async([slide] {});
            };
            auto owner = weakCentre.lock();
            if (!owner) {
                restore();
                return;
            }
            owner->dismissAnimatedWithStepperCompletionFromCurrentState(true, stepper, restore, false);
        });
}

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
        // The list's own look for the underlay, unless another requester's underlay is up; it
        // goes with the list's underlay, so the lock screen's own look comes back.
        const bool alone = view && !view->_hasLockContentUnderlayRequesterOtherThanRequester(kNotificationListUnderlayRequester);
        if (visible) {
            if (alone)
                view->_setLockContentUnderlayPropertiesFactoryOverride(HTLockScreenNotificationListController::underlayPropertiesFactory());
            if (view)
                view->_addLockContentUnderlayWithRequester(kNotificationListUnderlayRequester);
            FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenNotificationListDidAppearNotification, self);
        } else {
            if (view)
                view->_removeLockContentUnderlayWithRequester(kNotificationListUnderlayRequester);
            if (alone)
                view->_setLockContentUnderlayPropertiesFactoryOverride(nullptr);
            FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenNotificationListDidDisappearNotification, self);
        }
    });
    _updateLegibility();
    _evaluateLockUIForActiveCalls();
    if (notificationListController_) {
        if (visible)
            addCoordinatedPresentingController(notificationListController_);
        else
            removeCoordinatedPresentingController(notificationListController_);
    }
}

void HTLockScreenViewController::bannerEnablementChanged()
{
    // Banners take the place of the list's rows, and only then may show over the lock screen.
    const bool usingBanners = notificationListController_ && notificationListController_->isUsingBanners();
    if (const auto view = lockScreenView())
        view->setNotificationsHiddenForRequester(usingBanners, kNotificationListBannersRequester);
    setSuppressesBanners(!usingBanners);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTDisplayBannerSuppressionChangedNotification, shared_from_this());
}

bool HTLockScreenViewController::hasNotifications() const
{
    return notificationListController_ && notificationListController_->hasAnyContent();
}

std::shared_ptr<HTCoordinatedPresenting> HTLockScreenViewController::notificationController() const
{
    return notificationListController_;
}

