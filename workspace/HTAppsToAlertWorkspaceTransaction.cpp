#include "workspace/HTAppsToAlertWorkspaceTransaction.h"

#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

void HTAppsToAlertWorkspaceTransaction::_begin()
{
    HTMainWorkspaceTransaction::_begin();
    if (auto context = transitionRequest()->alertContext(); context && context->alertToActivate())
        HTWorkspaceActivateAlert(context->alertToActivate()->alert());
}
