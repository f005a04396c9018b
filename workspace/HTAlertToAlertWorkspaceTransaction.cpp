#include "workspace/HTAlertToAlertWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

void HTAlertToAlertWorkspaceTransaction::_begin()
{
    HTMainWorkspaceTransaction::_begin();
    auto manager = HTWorkspaceAlertManager();
    auto from = alertToDeactivate();
    auto context = transitionRequest()->alertContext();
    // A dismissed alert leaves the stack, and the manager brings the next one back itself; a new
    // alert over the active one keeps it stacked below.
    if (from && context->alertToDeactivate()->boolForDeactivationSetting(HTDeactivationSettingAlertDismissalRequested)) {
        from->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertEventOnly);
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, from, false));
    } else if (auto to = alertToActivate()) {
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, to, from == HTWorkspaceActiveAlert() ? from : nullptr));
    }
}
