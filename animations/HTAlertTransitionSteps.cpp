#include "animations/HTAlertTransitionSteps.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWStatusBar.h"

void HTAlertTransitionHideStatusBar(std::shared_ptr<HTAppStatusBarSettingsAssertion>& slot, const std::string& reason)
{
    if (!slot)
        slot = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 6, reason);
}

void HTAlertTransitionShowStatusBar(std::shared_ptr<HTAppStatusBarSettingsAssertion>& slot)
{
    if (auto assertion = std::move(slot))
        assertion->invalidate();
}

void HTAlertTransitionConfigureFakeStatusBar(const std::shared_ptr<PWStatusBarStyleRequest>& request, bool visible)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    if (!ui)
        return;
    ui->configureFakeHearthStatusBarWithStyleRequest(request);
    ui->setFakeHearthStatusBarVisible(visible);
}

void HTAlertTransitionAnimateFakeStatusBar(const std::shared_ptr<PWStatusBarStyleRequest>& request, double duration)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    if (!ui)
        return;
    ui->setFakeHearthStatusBarVisible(true);
    auto parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
    parameters->setDuration(duration);
    ui->animateFakeStatusBarToStyleRequestWithParameters(request, parameters);
}

std::shared_ptr<PWStatusBarStyleRequest> HTAlertTransitionHomeScreenStatusBarStyleRequest()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    auto hearth = Hearth::sharedApplicationIfExists();
    if (!ui || !hearth)
        return nullptr;
    return ui->fakeStatusBarStyleRequestForStyle(hearth->currentHomescreenStatusBarStyle());
}

void HTAlertTransitionMoveAlertItemsToPending()
{
    auto items = HTAlertItemsController::sharedInstanceIfExists();
    if (!items)
        return;
    items->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
    items->moveActiveAlertsToPendingWithAnimation(true);
}

void HTAlertTransitionDismissOverlays()
{
    if (auto notifications = HTNotificationCenterController::sharedInstanceIfExists())
        notifications->dismissAnimated(false);
    if (auto controls = HTControlCenterController::sharedInstanceIfExists())
        controls->dismissAnimated(false);
    if (auto assistant = HTAssistantController::sharedInstanceIfExists())
        assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 0);
}

void HTAlertTransitionSetWallpaperTunnelActive(HTAlert& alert, bool active)
{
    if (alert.isWallpaperTunnelActive() != active)
        alert.setWallpaperTunnelActive(active);
}
