#include "alerts/HTRemoteAlertAdapter.h"

#include "applications/HTDeactivationSettings.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"

HTRemoteAlertAdapter::HTRemoteAlertAdapter(std::shared_ptr<HTSUIRemoteViewController> controller) : controller_(std::move(controller))
{
}

const std::string& HTRemoteAlertAdapter::serviceBundleIdentifier() const
{
    static const std::string none;
    return controller_ ? controller_->serviceName() : none;
}

bool HTRemoteAlertAdapter::disablesFadeInAnimation() const
{
    return controller_ && controller_->disablesFadeInAnimation();
}

bool HTRemoteAlertAdapter::wantsWallpaperTunnel() const
{
    return controller_ && controller_->wantsWallpaperTunnel();
}

int HTRemoteAlertAdapter::requestedBackgroundStyle() const
{
    return controller_ ? controller_->requestedBackgroundStyle() : 0;
}

void HTRemoteAlertAdapter::noteShouldStopDisablingStatusBarOverrides()
{
    if (controller_)
        controller_->noteShouldStopDisablingStatusBarOverrides();
}

void HTRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(
    const std::string& serviceName, const FNValue& options, std::function<void(std::shared_ptr<HTRemoteAlertAdapter>)> completion)
{
    const FNValue className = options[HTSUIRemoteAlertOptionViewControllerClass];
    HTSUIRemoteViewService::sharedInstance()->requestViewControllerWithServiceClass(
        serviceName, className.isString() ? className.stringValue() : std::string(),
        [completion = std::move(completion)](std::shared_ptr<HTSUIRemoteViewController> controller) {
            completion(controller ? std::make_shared<HTRemoteAlertAdapter>(std::move(controller)) : nullptr);
        });
}

bool HTRemoteAlertAdapter::matchesRemoteAlertServiceOptions(const std::string& serviceName, const FNValue& options) const
{
    const FNValue className = options[HTSUIRemoteAlertOptionViewControllerClass];
    return controller_ && controller_->serviceName() == serviceName && className.isString() &&
           controller_->className() == className.stringValue();
}

bool HTRemoteAlertAdapter::matchesAnyInCallService() const
{
    return controller_ && controller_->serviceName() == HTInCallServiceName;
}

bool HTRemoteAlertAdapter::matchesInCallUIService() const
{
    return matchesAnyInCallService() && controller_->className() == TWInCallRemoteAlertViewControllerClassName;
}

void HTRemoteAlertAdapter::setActivationHandlerDeactivationHandler(Handler activation, Handler deactivation)
{
    activationHandler_ = std::move(activation);
    deactivationHandler_ = std::move(deactivation);
}

void HTRemoteAlertAdapter::performLockUIAndDismissActions()
{
    if (auto actions = std::exchange(lockUIAndDismissActions_, nullptr))
        actions();
}

void HTRemoteAlertAdapter::noteActivatedForCustomReason(const std::string& reason)
{
    if (controller_)
        controller_->noteActivatedForCustomReason(reason);
}

void HTRemoteAlertAdapter::handleDoubleHeightStatusBarTap()
{
    if (controller_)
        controller_->handleDoubleHeightStatusBarTap();
}

void HTRemoteAlertAdapter::activate()
{
    HTAlert::activate();
    if (auto handler = std::exchange(activationHandler_, nullptr))
        handler(true);
}

void HTRemoteAlertAdapter::deactivate()
{
    const bool suspendedOnly = boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly);
    HTAlert::deactivate();
    if (suspendedOnly)
        return;
    if (auto handler = std::exchange(deactivationHandler_, nullptr))
        handler(true);
}
