#include "workspace/HTWorkspaceAurigaAlerts.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTAlertWindow.h"
#include "car/HTAurigaScreenController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainWorkspace.h"

#include <map>

namespace {

// One alert manager per car screen, over the whole screen at the alert windows' level.
class HTWorkspaceAurigaAlertManagers : public FNObject, public HTAlertManagerDelegate {
public:
    std::shared_ptr<HTAlertManager> managerFor(const std::shared_ptr<HTAurigaScreenController>& controller)
    {
        std::erase_if(managers_, [](const auto& entry) { return entry.second.controller.expired(); });
        auto screen = controller ? controller->screen() : nullptr;
        if (!screen) {
            if (controller)
                managers_.erase(controller.get());
            return nullptr;
        }
        auto& entry = managers_[controller.get()];
        if (!entry.manager || entry.manager->screen() != screen) {
            entry.controller = controller;
            entry.manager = HTAlertManager::make<HTAlertManager>(
                screen, std::static_pointer_cast<HTWorkspaceAurigaAlertManagers>(shared_from_this()));
        }
        return entry.manager;
    }

    // HTAlertManagerDelegate
    FNRect sceneFrameForAlerts(const std::shared_ptr<PWScreen>& screen) const override { return screen->bounds(); }
    double sceneLevelForAlerts() const override { return HTAlertWindow::windowLevel(); }

private:
    struct Entry {
        std::weak_ptr<HTAurigaScreenController> controller;
        std::shared_ptr<HTAlertManager> manager;
    };
    std::map<const HTAurigaScreenController*, Entry> managers_;
};

std::shared_ptr<HTWorkspaceAurigaAlertManagers> htWorkspaceAurigaAlertManagers()
{
    static FNProcessWide<HTWorkspaceAurigaAlertManagers> shared;
    return shared.get();
}

} // namespace

std::shared_ptr<HTAlertManager> HTWorkspaceAurigaAlertManager(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    return htWorkspaceAurigaAlertManagers()->managerFor(controller);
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
