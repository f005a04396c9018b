#include "workspace/HTWorkspaceAurigaAlerts.h"

#include "alerts/HTAlertManager.h"
#include "car/HTAurigaScreenController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspace.h"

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
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("ActivateAurigaAlert = %@", alert->className()), [weakController, alert] {
            auto manager = HTWorkspaceAurigaAlertManager(weakController.lock());
            if (!manager) {
                FNLog("No alert manager for the car screen; %@ is not shown", alert->className());
                return;
            }
            if (manager->activeAlert() != alert)
                manager->activate(alert);
        }));
}
