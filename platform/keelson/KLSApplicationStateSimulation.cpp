#include "keelson/KLSApplicationStateSimulation.h"

#include "keelson/KLSApplicationStateMonitor.h"

#include <utility>

void KLSApplicationStateSimulation::resetForTesting()
{
    std::lock_guard lock(mutex_);
    prefetchedDataStoreKeys_.clear();
    postedApplicationStates_.clear();
}

void KLSApplicationStateSimulation::postApplicationStateChange(const std::string& bundleIdentifier,
                                                               std::uint32_t state)
{
    const FNValue info =
        FNValue::dictionary({{KLSApplicationStateDisplayIDKey, bundleIdentifier}, {KLSApplicationStateKey, state}});
    std::vector<std::shared_ptr<const Handler>> handlers;
    {
        std::lock_guard lock(mutex_);
        postedApplicationStates_.push_back(info);
        for (const MonitorEntry& entry : monitors_)
            if (entry.handler)
                handlers.push_back(entry.handler);
    }
    // Outside the lock: a handler may make or end monitors.
    for (const auto& handler : handlers)
        (*handler)(info);
}

std::vector<FNValue> KLSApplicationStateSimulation::postedApplicationStatesForTesting() const
{
    std::lock_guard lock(mutex_);
    return postedApplicationStates_;
}

void KLSApplicationStateSimulation::addMonitor(const KLSApplicationStateMonitor* monitor)
{
    std::lock_guard lock(mutex_);
    monitors_.push_back({monitor, nullptr});
}

void KLSApplicationStateSimulation::setMonitorHandler(const KLSApplicationStateMonitor* monitor, Handler handler)
{
    std::lock_guard lock(mutex_);
    for (MonitorEntry& entry : monitors_)
        if (entry.monitor == monitor)
            entry.handler = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
}

void KLSApplicationStateSimulation::removeMonitor(const KLSApplicationStateMonitor* monitor)
{
    std::lock_guard lock(mutex_);
    std::erase_if(monitors_, [&](const MonitorEntry& entry) { return entry.monitor == monitor; });
}
