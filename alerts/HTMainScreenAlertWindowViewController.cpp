#include "alerts/HTMainScreenAlertWindowViewController.h"

#include "alerts/HTAlert.h"
#include "assistant/HTAssistantController.h"
#include "core/HTHUDController.h"
#include "core/HTSetupManager.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "device/HTOrientationLockManager.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"

namespace {

bool inSetupMode()
{
    return HTSetupManager::sharedInstance()->isInSetupMode();
}

} // namespace

bool HTMainScreenAlertWindowViewController::alertWindowCanAnimateInAlert(const HTAlertWindow&, const HTAlert& alert) const
{
    if (HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked())
        return alert.isFullscreenPluginAlert();
    return true;
}

void HTMainScreenAlertWindowViewController::noteAlertWindowDidDisplayAlert(HTAlertWindow& window, const std::shared_ptr<HTAlert>& alert)
{
    if (alert && alert->_shouldDismissSwitcherOnActivation())
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 1);
    HTAlertWindowViewController::noteAlertWindowDidDisplayAlert(window, alert);
}

bool HTMainScreenAlertWindowViewController::shouldAutorotate() const
{
    if (inSetupMode() || HTOrientationLockManager::sharedInstance()->lockOverrideEnabled())
        return false;
    return HTAlertWindowViewController::shouldAutorotate();
}

PWInterfaceOrientationMask HTMainScreenAlertWindowViewController::supportedInterfaceOrientations() const
{
    if (inSetupMode())
        return PWInterfaceOrientationMaskPortrait;
    return HTAlertWindowViewController::supportedInterfaceOrientations();
}

void HTMainScreenAlertWindowViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    coordinator->animateAlongsideTransitionCompletion(
        [](const std::shared_ptr<PWViewControllerTransitionCoordinator>&) {
            auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
            if (lockScreen && lockScreen->isUILocked())
                HTHUDController::sharedHUDController()->reorientHUDIfNeeded(true);
        },
        [](const std::shared_ptr<PWViewControllerTransitionCoordinator>&) {
            if (auto ui = HTUIController::sharedInstanceIfExists(); ui && ui->contentView())
                ui->contentView()->setHidden(false);
        });
    HTAlertWindowViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

void HTMainScreenAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<HTAlert>& alert,
                                                                                               const std::function<void()>& block)
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (alert && alert->isRemote() && backlight && backlight->isPendingScreenUnblankAfterLYCommit()) {
        alert->synchronizeAnimationsInActions(block);
        return;
    }
    HTAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(alert, block);
}
