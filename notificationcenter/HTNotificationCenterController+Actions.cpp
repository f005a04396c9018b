/*
 * Runs a bulletin's action from the notification centre, or hands it to the lock screen when a
 * lock stands in the way. A request brings an immediate action and a context saying what the
 * action needs; the need for a UI unlock is checked first, then the need for authentication, and
 * the immediate action runs only when neither holds. Both deferred paths return false, although
 * the action may still run later. The remaining methods pass changes of lock state, settings and
 * reachability on to the view controller while there is one.
 */
#include "notificationcenter/HTNotificationCenterController.h"

#include "core/HTCommon.h"
#include "gestures/HTChevronView.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "postwall/POBulletin.h"
#include "settings/HTNotificationCenterSettings.h"

namespace {

// The lock source of the notification centre.
constexpr int kNCActionsLockSource = 4;
// The bulletin server's origins of a row tap in the centre, and of its lock-screen context.
constexpr int kNCActionsDefaultOrigin = 1;
constexpr int kNCActionsLockedOrigin = 6;

// May be null, so callers test the result before using it.
std::shared_ptr<HTLockScreenViewController> ncActionsLockScreenViewController()
{
    return HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
}

} // namespace

// True means that the bulletin had a block for the action and it ran during this call. Without a
// bulletin the completion is not called either.
bool HTNotificationCenterController::handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action,
                                                                            const std::shared_ptr<POBulletin>& bulletin,
                                                                            const std::function<void()>& completion)
{
    if (!bulletin)
        return false;
    // Both closures capture by reference, which holds only because they are called, if at all,
    // before this call returns. Storing either for later would leave it with dangling references.
    return _handleActionOrRequestWithDefaultActionLockedAction(
        [&] {
            auto block = bulletin->actionBlockForActionWithOriginContext(action, kNCActionsDefaultOrigin, nullptr);
            if (block)
                block(false);
            // Runs even when the bulletin had no block and the result is false. On the deferred
            // paths this closure is never reached; the completion was handed to the context
            // instead.
            if (completion)
                completion();
            return block != nullptr;
        },
        [&] {
            return HTLockScreenActionContextFactory::sharedInstance()
                ->lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(bulletin, action, kNCActionsLockedOrigin,
                                                                                                      false, nullptr, completion);
        });
}

bool HTNotificationCenterController::_handleActionOrRequestWithDefaultActionLockedAction(
    const std::function<bool()>& defaultAction, const std::function<std::shared_ptr<HTLockScreenActionContext>()>& lockedAction)
{
    // The context is built first, always, even when no lock is in force.
    const auto context = lockedAction ? lockedAction() : nullptr;
    // A context that needs both an unlock and authentication takes this branch while any lock
    // state holds, and the authentication check is not reached. A null context fails both checks,
    // so the default action runs at once.
    if (_requiresUIUnlockForActionContext(context)) {
        _handleActionContextRequiringUIUnlock(context);
        return false;
    }
    if (_requiresAuthenticationForActionContext(context)) {
        _handleActionContextRequiringAuthentication(context);
        return false;
    }
    return defaultAction ? defaultAction() : false;
}

bool HTNotificationCenterController::_requiresUIUnlockForActionContext(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    // The context's wish alone is not enough: with no lock state in force the action goes ahead.
    return context && context->requiresUIUnlock() && HTLockStateAggregator::sharedInstance()->hasAnyLockState();
}

bool HTNotificationCenterController::_requiresAuthenticationForActionContext(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    if (!context)
        return false;
    // An authentication already given for a notification action waives the check, even while the
    // passcode lock still holds.
    if (auto lockScreen = ncActionsLockScreenViewController(); lockScreen && lockScreen->hasAuthenticatedForNotificationAction())
        return false;
    return context->requiresAuthentication() && HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked();
}

void HTNotificationCenterController::_handleActionContextRequiringUIUnlock(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    auto manager = HTLockScreenManager::sharedInstance();
    // Some lock state can hold while the UI itself is not locked; the UI is then locked first,
    // without animation, so that there is a lock screen to unlock from.
    if (!manager->isUILocked())
        manager->lockUIFromSourceWithOptions(kNCActionsLockSource, FNValue::dictionary({{HTUILockOptionsAnimateLockScreenActivationKey, false},
                                                                                        {HTUILockOptionsUseScreenOffModeKey, false}}));
    lockScreenActionContext_ = context;
    // Looked up only after the locking above, which may be what brings the lock screen up.
    auto lockScreen = ncActionsLockScreenViewController();
    if (!lockScreen)
        return;
    // The lock screen runs the context once it unlocks; behind the passcode when there is one.
    lockScreen->setCustomLockScreenActionContext(context);
    // The context must be set before this attempt, or an unlock that finishes at once would not
    // find it.
    lockScreen->attemptToUnlockUIFromNotification();
}

void HTNotificationCenterController::_handleActionContextRequiringAuthentication(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    dismissAnimated(true);
    auto lockScreen = ncActionsLockScreenViewController();
    if (!lockScreen)
        return;
    // The closure holds the context by shared pointer, as the answer may come after this method
    // has returned.
    lockScreen->authenticateForNotificationActionWithCompletion([context](bool authenticated) {
        // A failed authentication drops the action.
        if (authenticated && context && context->action())
            context->action()();
    });
}

void HTNotificationCenterController::biometricEventMonitorDidAuthenticate()
{
    if (isVisible())
        _updateForChangeInLockedState();
}

void HTNotificationCenterController::_updateForChangeInLockedState()
{
    if (viewController_)
        viewController_->updateForChangeInLockedState();
}

void HTNotificationCenterController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key != "grabberAnimationDuration" || !viewController_ || !settings_)
        return;
    // The duration is read from settings_, not from the settings object passed in.
    if (const auto& grabber = viewController_->grabberView())
        grabber->setAnimationDuration(settings_->grabberAnimationDuration());
}

void HTNotificationCenterController::handleReachabilityModeActivated()
{
    // A change that comes while the sheet is hidden or in transition is dropped, not kept for
    // later.
    if (isVisible() && !isTransitioning() && viewController_)
        viewController_->handleReachabilityModeActivated();
}

void HTNotificationCenterController::handleReachabilityModeDeactivated()
{
    // The conditions are judged afresh here, so the view controller may be told of a deactivation
    // without having been told of the activation.
    if (isVisible() && !isTransitioning() && viewController_)
        viewController_->handleReachabilityModeDeactivated();
}
