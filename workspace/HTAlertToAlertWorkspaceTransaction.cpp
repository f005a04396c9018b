#include "workspace/HTAlertToAlertWorkspaceTransaction.h"

#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

void HTAlertToAlertWorkspaceTransaction::_begin()
{
    if (auto context = transitionRequest()->alertContext(); context && context->alertToDeactivate())
        HTWorkspaceDeactivateAlert(context->alertToDeactivate()->alert());
    HTAppsToAlertWorkspaceTransaction::_begin();
}
