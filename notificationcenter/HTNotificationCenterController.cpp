#include "notificationcenter/HTNotificationCenterController.h"

#include "bulletins/HTBulletinWindowController.h"
#include "core/HTWindow.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTDeviceLockController.h"
#include "managedconfig/MNRestrictionManager.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <utility>

namespace {


std::shared_ptr<HTNotificationCenterController>& notificationCenterController()
{
    static auto* shared = new std::shared_ptr<HTNotificationCenterController>;
    return *shared;
}

const FNProcessStateReset kResetNotificationCenterController([] { FNProcessState::retire(std::exchange(notificationCenterController(), nullptr)); });

} // namespace

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstance()
{
    if (!notificationCenterController()) {
        auto controller = std::make_shared<HTNotificationCenterController>();
        controller->settings_ = HTPrototypeController::sharedInstance()->rootSettings()->notificationCenterSettings();
        notificationCenterController() = std::move(controller);
    }
    return notificationCenterController();
}

std::shared_ptr<HTNotificationCenterController> HTNotificationCenterController::sharedInstanceIfExists()
{
    return notificationCenterController();
}

int HTNotificationCenterController::layoutMode() const
{
    if (viewController_)
        return viewController_->layoutMode();
    // No sheet yet: the tall layout of the device's kind.
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 2 : 0;
}

std::shared_ptr<HTBulletinObserverViewController> HTNotificationCenterController::notificationsColumn() const
{
    return viewController_ ? viewController_->layoutViewController()->notificationsViewController() : nullptr;
}

bool HTNotificationCenterController::handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>&,
                                                                            const std::shared_ptr<POBulletin>&,
                                                                            const std::function<void()>&)
{
    // Nothing runs a row's action from the centre yet.
    return false;
}

void HTNotificationCenterController::registerPresentedViewController(const std::shared_ptr<FNObject>& viewController)
{
    if (isVisible())
        _registerNotificationCenterBulletinWindowClient(viewController);
}

void HTNotificationCenterController::unregisterPresentedViewController(const std::shared_ptr<FNObject>& viewController)
{
    _unregisterNotificationCenterBulletinWindowClient(viewController.get());
}

void HTNotificationCenterController::_registerNotificationCenterBulletinWindowClient(const std::shared_ptr<FNObject>& client)
{
    if (!bulletinWindowClients_) {
        bulletinWindowClients_.emplace();
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, HTNotificationCenterControllerOrientationLockForShowList);
        HTBulletinWindowController::sharedInstance()->addWindowClient(self());
    }
    auto& clients = *bulletinWindowClients_;
    if (std::none_of(clients.begin(), clients.end(), [&](const auto& each) { return each.lock() == client; }))
        clients.push_back(client);
}

void HTNotificationCenterController::_unregisterNotificationCenterBulletinWindowClient(const FNObject* client)
{
    if (bulletinWindowClients_) {
        std::erase_if(*bulletinWindowClients_, [&](const auto& each) {
            auto object = each.lock();
            return !object || object.get() == client;
        });
        if (!bulletinWindowClients_->empty())
            return;
    }
    HTBulletinWindowController::sharedInstance()->removeWindowClient(self());
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, HTNotificationCenterControllerOrientationLockForShowList);
    bulletinWindowClients_.reset();
}

bool HTNotificationCenterController::isAvailableWhileLocked() const
{
    return HTDeviceLockController::sharedController()->deviceHasBeenPasscodeUnlockedOnceSinceBoot() &&
           (isTodayViewAvailableWhileLocked() || isNotificationsViewAvailableWhileLocked());
}

bool HTNotificationCenterController::isTodayViewAvailableWhileLocked() const
{
    return _isNotificationCenterViewAvailableWhileLocked(MNFeatureLockScreenTodayViewAllowed);
}

bool HTNotificationCenterController::isNotificationsViewAvailableWhileLocked() const
{
    return _isNotificationCenterViewAvailableWhileLocked(MNFeatureLockScreenNotificationsViewAllowed);
}

bool HTNotificationCenterController::_isNotificationCenterViewAvailableWhileLocked(const std::string& key)
{
    bool lockedDown = false;
    const bool available = _isNotificationCenterViewWithFeatureKeyAvailableWhileLocked(key, &lockedDown);
    return available && !lockedDown;
}

bool HTNotificationCenterController::_isNotificationCenterViewWithFeatureKeyAvailableWhileLocked(const std::string& key,
                                                                                                 bool* isLockedDownByRestrictions)
{
    auto manager = MNRestrictionManager::sharedManager();
    if (isLockedDownByRestrictions)
        *isLockedDownByRestrictions = manager && manager->isFeatureLockedDownByRestrictions(key);
    return !manager || manager->effectiveRestrictedBoolValueForSetting(key) != 2;
}

void HTNotificationCenterController::presentAnimated(bool)
{
    _registerNotificationCenterBulletinWindowClient(shared_from_this());
    presentedState_ = Presented;
    const auto& shown = window();
    if (!viewController_) {
        viewController_ = HTNotificationCenterViewController::make();
        viewController_->setDelegate(self());
        shown->addSubview(viewController_->view());
    }
    const auto& sheet = viewController_->view();
    sheet->setFrame(shown->bounds());
    sheet->layoutIfNeeded();
    viewController_->positionContentForTouchAtLocation({0, shown->bounds().size.height});
    const bool appearing = shown->isHidden();
    // The pages hear that they appear (the notifications page filters for the lock state then).
    if (appearing)
        viewController_->hostWillPresent();
    shown->setHidden(false);
    if (appearing)
        viewController_->hostDidPresent();
}

void HTNotificationCenterController::dismissAnimatedCompletion(bool animated, Completion completion)
{
    const bool wasVisible = isVisible();
    presentedState_ = Dismissed;
    const bool disappearing = window_ && !window_->isHidden() && viewController_;
    if (disappearing)
        viewController_->hostWillDismiss();
    if (window_)
        window_->setHidden(true);
    if (disappearing) {
        viewController_->positionContentForTouchAtLocation({0, 0});
        viewController_->hostDidDismiss();
    }
    std::weak_ptr<HTNotificationCenterController> weakSelf = std::static_pointer_cast<HTNotificationCenterController>(shared_from_this());
    auto finish = [weakSelf, wasVisible, completion = std::move(completion)] {
        if (wasVisible) {
            // A presentation begun meanwhile keeps its registration.
            if (auto self = weakSelf.lock(); self && !self->isVisible())
                self->_unregisterNotificationCenterBulletinWindowClient(self.get());
            FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerDidDismissNotification);
        }
        if (completion)
            completion();
    };
    if (!wasVisible || !animated) {
        finish();
        return;
    }
    FNQueue::main()->asyncAfter(transitionAnimationDuration(), std::move(finish));
}

void HTNotificationCenterController::dismissAnimatedWithStepperCompletionFromCurrentState(
    bool animated, const std::function<void(double)>& stepper, Completion completion, bool fromCurrentState)
{
    (void)fromCurrentState;
    if (stepper) {
        if (animated && isVisible())
            PWView::animateWithDurationAnimations(transitionAnimationDuration(), [&stepper] { stepper(1); });
        else
            stepper(1);
    }
    dismissAnimatedCompletion(animated, std::move(completion));
}

const std::shared_ptr<HTWindow>& HTNotificationCenterController::window()
{
    if (!window_) {
        auto screen = PWScreen::mainScreen();
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(screen->bounds());
        auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier("com.varnel.hearth.notificationcenter", settings);
        window_ = std::make_shared<HTWindow>(screen, nullptr, "NotificationCenter", scene);
    }
    return window_;
}
