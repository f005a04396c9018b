#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "aggregation/AGClient.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "core/HTDeviceClass.h"
#include "core/HTPolicyAggregator.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenFullscreenBulletinViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenModalAlertViewController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenSlideUpToAppController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"

#include <algorithm>

namespace {

constexpr const char* kUnlockWithoutBulletinsKey = "com.varnel.hearth.lockscreen.unlockwithoutbulletins";

// Sources that unlock without the user's hand on the lock screen: keyboard, smart cover, finger.
bool unlockIsAutomaticSource(int source) { return source == 2 || source == 3 || source == 15; }

// With nothing else pending, the active plug-in may name the application the unlock opens.
void unlockToPluginSpecifiedApplication(HTLockScreenViewController& lockScreen)
{
    const auto plugin = lockScreen.activeLockScreenPluginController();
    const auto identifier = plugin ? plugin->bundleIDForUnlock() : std::nullopt;
    if (!identifier)
        return;
    const auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    if (!policy || !policy->allowsCapability(HTPolicyCapabilityUnlockToPluginSpecifiedApplication) ||
        HTDeviceLockController::sharedController()->isPasscodeLocked())
        return;
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*identifier);
    if (!application) {
        FNLog("The lock-screen plug-in asks to unlock to %@, which is not installed", *identifier);
        return;
    }
    // The lock screen goes once the application is up; the plug-in's own look already leads there.
    lockScreen.setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
    application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
    HTWorkspaceActivateApplication(application);
}

} // namespace

std::shared_ptr<HTLockScreenActionContext> HTLockScreenViewController::_effectiveLockScreenActionContext() const
{
    if (const auto& custom = customLockScreenActionContext())
        return custom;
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        if (const auto& chosen = banners->lockScreenActionContext())
            return chosen;
    if (notificationListController_)
        if (const auto& row = notificationListController_->lockScreenActionContext())
            return row;
    if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
        if (const auto& pulled = centre->lockScreenActionContext())
            return pulled;
    return bioLockScreenActionContext_;
}

bool HTLockScreenViewController::requiresPasscodeInputForUIUnlockFromSourceWithOptions(int source,
                                                                                      const FNValue& options) const
{
    if (!HTDeviceLockController::sharedController()->isPasscodeLocked())
        return false;
    // The passcode held back during a call is not waived by it: an unlock then, from any source,
    // goes to the passcode page, which takes the user back to the call screen over the lock.
    const auto context = _effectiveLockScreenActionContext();
    if (context && context->canBypassPinLock())
        return false;
    // Other processes (source 0) cannot waive the passcode with an option.
    return source == 0 || !options[HTUIUnlockOptionsBypassPasscodeKey].boolValue();
}

bool HTLockScreenViewController::canBeDeactivatedForUIUnlockFromSource(int source) const
{
    const auto context = _effectiveLockScreenActionContext();
    if (source == 2 || source == 3 || (source == 15 && !context))
        return true;
    if (!context || context->deactivateAwayController())
        return true;
    // The lock screen stays, and the action the user chose runs over it.
    if (context->action())
        context->action()();
    return false;
}

void HTLockScreenViewController::finishUIUnlockFromSource(int source)
{
    HTLockScreenViewControllerBase::finishUIUnlockFromSource(source);
    // The plug-in shown stays as it is while the lock screen goes.
    if (pluginController_)
        pluginController_->setAllowDisplayOfPlugins(false);
    // One pending action at most. A custom context's action waits until the lock screen has gone
    // (see _didUnlockUI).
    if (!HTDeviceLockController::sharedController()->isBlocked() && !customLockScreenActionContext()) {
        if (auto item = modalAlertController_->currentAlertItem()) {
            item->performUnlockAction();
        } else if (fullscreenBulletinController_) {
            fullscreenBulletinController_->performUnlockAction();
            _removeFullscreenBulletinViewAnimated(false);
        } else {
            if (auto context = _effectiveLockScreenActionContext(); context && context->action())
                context->action()();
            else
                unlockToPluginSpecifiedApplication(*this);
            if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
                centre->invalidateLockScreenActionContext();
            if (auto banners = HTBannerController::sharedInstanceIfExists())
                banners->invalidateLockScreenActionContext();
        }
    }
    // Bulletins that came while the list was off screen were never seen: they stay unread.
    const bool missedUnread = notificationListController_ && notificationListController_->hasMissedUnreadNotifications();
    if (notificationListController_)
        notificationListController_->removeItemsForUnlock();
    // The cover and the keyboard do not show the lock screen's bulletins to the user.
    if (source != 2 && source != 3 && !missedUnread)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMarkLockedBulletinsAsReadNotification);
    AGClientAddValueForScalarKey(kUnlockWithoutBulletinsKey, 1);
    _clearAlphaStatusBarAssertion();
    HTScreenFadeAnimationController::sharedInstance()->setDateViewAlpha(0);
    wasAutoUnlocked_ = unlockIsAutomaticSource(source);
}

bool HTLockScreenViewController::_forcesPortraitOrientation() const { return !HTDeviceIsTablet(); }

bool HTLockScreenViewController::shouldAutorotate() const
{
    return !_forcesPortraitOrientation();
}

PWInterfaceOrientationMask HTLockScreenViewController::supportedInterfaceOrientations() const
{
    return _forcesPortraitOrientation() ? PWInterfaceOrientationMaskPortrait
                                        : HTLockScreenViewControllerBase::supportedInterfaceOrientations();
}

int HTLockScreenViewController::preferredInterfaceOrientationForPresentation() const
{
    return _forcesPortraitOrientation() ? 1 : HTLockScreenViewControllerBase::preferredInterfaceOrientationForPresentation();
}

void HTLockScreenViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    auto container = coordinator ? coordinator->containerView() : nullptr;
    auto window = std::dynamic_pointer_cast<PWWindow>(container);
    if (!window && container)
        window = container->window();
    const int to = window ? window->_toWindowOrientation() : 1;
    const int from = window ? window->_fromWindowOrientation() : 1;
    const double duration = coordinator ? coordinator->transitionDuration() : 0;
    willRotateToInterfaceOrientationDuration(to, duration);
    if (coordinator) {
        std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
        coordinator->animateAlongsideTransitionCompletion(
            [weak, to, duration](const auto&) {
                if (auto self = weak.lock())
                    self->willAnimateRotationToInterfaceOrientationDuration(to, duration);
            },
            [weak, from](const auto&) {
                if (auto self = weak.lock())
                    self->didRotateFromInterfaceOrientation(from);
            });
    }
    HTLockScreenViewControllerBase::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // A plug-in's controller that is not a child hears of the turn all the same.
    auto plugin = pluginController_ ? pluginController_->displayedPlugin() : nullptr;
    if (plugin && std::find(childViewControllers().begin(), childViewControllers().end(), plugin) == childViewControllers().end())
        plugin->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

void HTLockScreenViewController::willRotateToInterfaceOrientationDuration(int orientation, double duration)
{
    for (const auto& controller : {cameraSlideUpController_, bottomLeftSlideUpController_})
        if (controller)
            controller->willRotateToInterfaceOrientationDuration(orientation, duration);
    if (auto view = lockScreenView(); view && isPasscodeLockVisible())
        view->setTopBottomGrabbersHiddenForRequester(true, "rotation");
}

void HTLockScreenViewController::willAnimateRotationToInterfaceOrientationDuration(int orientation, double duration)
{
    for (const auto& controller : {cameraSlideUpController_, bottomLeftSlideUpController_})
        if (controller)
            controller->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // A page scroll under way lands on its page by itself; set back now it would undo the slide.
    if (auto view = lockScreenView(); view && !view->isScrolling())
        view->resetContentOffsetToCurrentPage();
}

void HTLockScreenViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    for (const auto& controller : {cameraSlideUpController_, bottomLeftSlideUpController_})
        if (controller)
            controller->didRotateFromInterfaceOrientation(fromOrientation);
    if (auto view = lockScreenView()) {
        view->invalidateGrabberOrigins();
        view->setTopBottomGrabbersHiddenForRequester(false, "rotation");
        if (!view->isScrolling())
            view->resetContentOffsetToCurrentPage();
    }
}
