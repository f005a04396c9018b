#include "animations/HTUIAnimationSwitcherDismissToRemoteAlert.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTAlertTransitionSteps.h"
#include "applications/HTDisplayItem.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationSwitcherDismissToRemoteAlert::HTUIAnimationSwitcherDismissToRemoteAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    auto workspaceAlert = context ? context->alertToActivate() : nullptr;
    FN_PARAMETER_ASSERT_TEXT(workspaceAlert && workspaceAlert->representsAlertOfClass<HTRemoteAlertAdapter>(),
                             "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]");
    alert_ = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(workspaceAlert->alert());
    alertManager_ = alert_->alertManager();
}

double HTUIAnimationSwitcherDismissToRemoteAlert::animationDuration() const
{
    return HTAlertTransitionTabletDuration();
}

void HTUIAnimationSwitcherDismissToRemoteAlert::_prepareAnimation()
{
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, HTDisableSwitcherRotationForAlertActivation);
    rotationLocked_ = true;
}

void HTUIAnimationSwitcherDismissToRemoteAlert::_startAnimation()
{
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, alert_->serviceBundleIdentifier());
    if (auto controls = HTControlCenterController::sharedInstanceIfExists())
        controls->dismissAnimated(true);
    if (auto notifications = HTNotificationCenterController::sharedInstanceIfExists())
        notifications->dismissAnimated(true);
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 1, true);
    auto weak = _weakSelfAs<HTUIAnimationSwitcherDismissToRemoteAlert>();
    // The commit goes first: a switcher with nothing to move finishes at once.
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.5));
    HTMainSwitcherViewController::sharedInstance()->performDismissAnimationForTransitionRequestToDisplayItemWithCompletion(
        transitionRequest(), std::move(item), [weak] {
            if (auto self = weak.lock())
                self->_noteAnimationDidFinish();
        });
}

void HTUIAnimationSwitcherDismissToRemoteAlert::_cleanupAnimation()
{
    if (rotationLocked_) {
        rotationLocked_ = false;
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, HTDisableSwitcherRotationForAlertActivation);
    }
    if (HTWorkspaceActiveAlert() == alert_) {
        if (alert_->wantsWallpaperTunnel())
            HTAlertTransitionSetWallpaperTunnelActive(*alert_, true);
        HTAlertTransitionApplyRequestedBackgroundStyle(*alert_, alert_->requestedBackgroundStyle(), 0);
    }
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
