#include "workspace/HTWorkspaceAurigaAlerts.h"

#include "alerts/HTAlertManager.h"
#include "car/HTAurigaAlertToAlertWorkspaceTransaction.h"
#include "car/HTAurigaAppToAlertWorkspaceTransaction.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"

std::shared_ptr<HTAlertManager> HTWorkspaceAurigaAlertManager(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    return controller && controller->screen() ? controller->alertManager() : nullptr;
}

void HTWorkspaceActivateAurigaAlert(const std::shared_ptr<HTAurigaScreenController>& controller,
                                    const std::shared_ptr<HTAlert>& alert)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!controller || !alert || !workspace)
        return;
    std::weak_ptr<HTAurigaScreenController> weakController = controller;
    std::weak_ptr<HTMainWorkspace> weakWorkspace = workspace;
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("ActivateAurigaAlert = %@", alert->className()), [weakController, weakWorkspace, alert] {
            auto controller = weakController.lock();
            auto workspace = weakWorkspace.lock();
            auto manager = HTWorkspaceAurigaAlertManager(controller);
            if (!manager || !workspace) {
                FNLog("No alert manager for the car screen; %@ is not shown", alert->className());
                return;
            }
            auto active = manager->activeAlert();
            if (active == alert)
                return;
            auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
            request->modifyAlertContext([&alert, &active](HTWorkspaceAlertTransitionContext& context) {
                context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alert));
                context.setAlertToDeactivate(HTWorkspaceAlert::entityForAlert(active));
                context.setTransitionIsAlertActivation(true);
            });
            std::shared_ptr<HTWorkspaceTransaction> transaction;
            if (active)
                transaction = std::make_shared<HTAurigaAlertToAlertWorkspaceTransaction>(request);
            else
                transaction = std::make_shared<HTAurigaAppToAlertWorkspaceTransaction>(request);
            workspace->setCurrentTransaction(transaction);
        }));
}
