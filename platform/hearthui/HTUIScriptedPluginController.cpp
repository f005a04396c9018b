#include "hearthui/HTUIScriptedPluginController.h"

bool HTUIScriptedPluginController::handleActivationEventEventSourceContext(int event, int eventSource, const FNValue& context)
{
    handled_.push_back({event, eventSource, context});
    auto host = this->host();
    return host && host->uiPluginWantsActivationForEventCompletion(*this, event, nullptr);
}

bool HTUIScriptedPluginController::wantsActivationEventEventSourceInterval(int, int, double* interval)
{
    if (script_.declinesActivationEvents)
        return false;
    if (interval)
        *interval = script_.activationInterval;
    return true;
}

bool HTUIScriptedPluginController::handledPasscodeUnlockWithCompletion(std::function<void(bool)> completion)
{
    if (!script_.handlesPasscodeUnlock)
        return false;
    if (completion)
        completion(false);
    return true;
}
