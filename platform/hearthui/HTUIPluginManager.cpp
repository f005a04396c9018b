/*
 * Answers activation events from values its setters leave behind: a flag and an interval settle
 * whether an event is wanted, and handling passes the event to the installed host. Callers reach
 * one instance through FNProcessWide.
 */
#include "hearthui/HTUIPluginManager.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTUIPluginManager> HTUIPluginManager::sharedInstance()
{
    static FNProcessWide<HTUIPluginManager> shared;
    return shared.get();
}

bool HTUIPluginManager::wantsActivationEventEventSourceInterval(int, int, double* interval)
{
    if (declines_)
        return false;
    if (interval)
        *interval = interval_;
    return true;
}

void HTUIPluginManager::prepareForActivationEventEventSourceAfterInterval(int event, int, double)
{
    prepared_.push_back(event);
}

bool HTUIPluginManager::handleActivationEventEventSourceWithContext(int event, int eventSource, const FNValue& context)
{
    // Recorded before the host is asked, so the event is listed even when there is no host or it
    // refuses.
    handled_.push_back({event, eventSource, context});
    return host_ && host_(event, context);
}
