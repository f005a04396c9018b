#include "workspace/HTWorkspaceAlerts.h"

#include "alerts/HTAlert.h"
#include "device/HTBacklightController.h"
#include "foundation/FNProcessState.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceEntity.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::shared_ptr<HTAlert>>& alertStack()
{
    static std::vector<std::shared_ptr<HTAlert>> stack;
    return stack;
}

const FNProcessStateReset kResetAlertStack([] { alertStack().clear(); });

// Who gets the hardware events depends on whether an alert is up.
void noteAlertsChanged()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (workspace && workspace->isInitialized())
        workspace->_updateFrontMostApplicationEventPort();
}

} // namespace

std::shared_ptr<HTAlert> HTWorkspaceActiveAlert()
{
    const auto& stack = alertStack();
    return stack.empty() ? nullptr : stack.back();
}

void HTWorkspaceActivateAlert(const std::shared_ptr<HTAlert>& alert)
{
    if (!alert)
        return;
    auto& stack = alertStack();
    std::erase(stack, alert);
    stack.push_back(alert);
    noteAlertsChanged();
}

void HTWorkspaceDeactivateAlert(const std::shared_ptr<HTAlert>& alert)
{
    std::erase(alertStack(), alert);
    noteAlertsChanged();
}

bool HTWorkspaceIsAlertActiveOrPending(const std::shared_ptr<HTAlert>& alert)
{
    const auto& stack = alertStack();
    return alert && std::find(stack.begin(), stack.end(), alert) != stack.end();
}
