#include "workspace/HTAlertToAppsWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "foundation/FNAssert.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

// The lock screen taken away comes from the lock screen, unless the request says who asked.
std::shared_ptr<HTWorkspaceTransitionRequest> preparedForAlertDeactivation(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    auto context = request ? request->alertContext() : nullptr;
    if (!context || !context->alertToDeactivate())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "alertToDeactivate != nil"));
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    if (main && context->alertToDeactivate()->representsAlertOfClass<HTLockScreenViewController>() &&
        main->source() == HTMainWorkspaceTransitionSourceUnspecified)
        main->setSource(HTMainWorkspaceTransitionSourceLockScreen);
    return request;
}

} // namespace

HTAlertToAppsWorkspaceTransaction::HTAlertToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTToAppsWorkspaceTransaction(preparedForAlertDeactivation(std::move(request)))
{
}

void HTAlertToAppsWorkspaceTransaction::_willActivateApplications()
{
    auto alert = transitionRequest()->alertContext()->alertToDeactivate()->alert();
    auto manager = HTWorkspaceAlertManager();
    if (manager && manager->containsAlert(alert))
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, alert, false));
}
