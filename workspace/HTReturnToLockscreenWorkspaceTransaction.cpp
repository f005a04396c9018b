/*
 * Runs the activation under the lock screen with a slide animation and tells the application that
 * was in front about its part in it. The constructor finds that application and decides whether
 * movement is allowed, and _begin copies the lock screen's timing to it. The two animation
 * callbacks then bracket its deactivation, linked by a flag so that the end is reported just when
 * the start was.
 */
#include "workspace/HTReturnToLockscreenWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "animations/HTUILockscreenSlideAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "layout/HTLayoutRole.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTReturnToLockscreenWorkspaceTransaction::HTReturnToLockscreenWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTLockScreenViewControllerBase> lockScreenController)
    : HTActivateAppUnderLockScreenWorkspaceTransaction(std::move(request), std::move(lockScreenController))
{
    // The request must carry an application context, as it is used here without a test.
    auto& context = *transitionRequest()->applicationContext();
    // Stays null when the previous primary entity is missing or is not an application; each later
    // use tests for that.
    fromApp_ = std::dynamic_pointer_cast<HTWorkspaceApplication>(context.previousEntityForLayoutRole(HTLayoutRolePrimary));
    // Only a lock screen coming over an unlocked interface moves; an interface that is locked
    // already shows it.
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    // The controller must also be the manager's own; with any other one the context keeps its
    // animation setting.
    if (lock && !lock->isUILocked() && this->lockScreenController() == lock->lockScreenViewController())
        context.setAnimationDisabled(false);
}

void HTReturnToLockscreenWorkspaceTransaction::_begin()
{
    const auto& lockScreen = lockScreenController();
    // The start and duration must be copied before the base class begins, so they are in place
    // when the transition runs.
    if (fromApp_ && !lockScreen->boolForActivationSetting(HTActivationSettingNoAnimate) &&
        lockScreen->boolForActivationSetting(HTActivationSettingAnimateOthersSuspension)) {
        fromApp_->setObjectForDeactivationSetting(lockScreen->objectForActivationSetting(HTActivationSettingAnimationStartForOthersSuspension),
                                                  HTDeactivationSettingAppAnimationStart);
        fromApp_->setObjectForDeactivationSetting(lockScreen->objectForActivationSetting(HTActivationSettingAnimationDurationForOthersSuspension),
                                                  HTDeactivationSettingAppAnimationDuration);
    }
    HTActivateAppUnderLockScreenWorkspaceTransaction::_begin();
}

std::shared_ptr<HTUIAnimationController> HTReturnToLockscreenWorkspaceTransaction::_setupAnimation()
{
    return std::make_shared<HTUILockscreenSlideAnimationController>(transitionRequest());
}

void HTReturnToLockscreenWorkspaceTransaction::_animationWillBegin(bool animated)
{
    // Without animation, arriving applications or a previous application there is no deactivation
    // to announce, and the flag stays false.
    if (!animated || toApplications().empty() || !fromApp_ || !fromApp_->application())
        return;
    animatedAppDeactivation_ = true;
    fromApp_->application()->willAnimateDeactivation(true);
}

void HTReturnToLockscreenWorkspaceTransaction::_animationDidFinish()
{
    if (!animatedAppDeactivation_)
        return;
    // Cleared first, so a second finish reports nothing.
    animatedAppDeactivation_ = false;
    if (fromApp_ && fromApp_->application())
        fromApp_->application()->didAnimateDeactivation();
    if (auto manager = HTWorkspaceAlertManager())
        manager->applicationFinishedAnimatingBeneathAlert();
}

FNValue::Dictionary HTReturnToLockscreenWorkspaceTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTActivateAppUnderLockScreenWorkspaceTransaction::_customizedDescriptionProperties();
    // "Hearth" stands for the case with no previous application.
    properties["fromApp"] = fromApp_ ? fromApp_->description() : std::string("Hearth");
    properties["toAlert"] = lockScreenController()->description();
    return properties;
}
