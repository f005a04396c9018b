#include "alerts/HTMainScreenAlertWindowViewController.h"

#include "alerts/HTAlert.h"
#include "assistant/HTAssistantController.h"
#include "core/HTSetupManager.h"
#include "device/HTOrientationLockManager.h"
#include "lockscreen/HTDeviceLockController.h"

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
