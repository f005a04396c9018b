#include "workspace/HTAppsToAlertWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

std::shared_ptr<HTAlert> HTAppsToAlertWorkspaceTransaction::alertToActivate() const
{
    auto context = transitionRequest()->alertContext();
    auto alert = context && context->alertToActivate() ? context->alertToActivate()->alert() : nullptr;
    return alert && alert != HTWorkspaceActiveAlert() ? alert : nullptr;
}

std::shared_ptr<HTAlert> HTAppsToAlertWorkspaceTransaction::alertToDeactivate() const
{
    auto context = transitionRequest()->alertContext();
    auto alert = context && context->alertToDeactivate() ? context->alertToDeactivate()->alert() : nullptr;
    auto manager = HTWorkspaceAlertManager();
    return alert && manager && manager->containsAlert(alert) ? alert : nullptr;
}

void HTAppsToAlertWorkspaceTransaction::_begin()
{
    HTMainWorkspaceTransaction::_begin();
    if (auto alert = alertToActivate())
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(HTWorkspaceAlertManager(), alert));
}
