#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class KLSApplicationStateMonitor;

// The application data stores and application states of the simulated event-routing server. A
// state change reaches the handler of every live monitor, in the order the monitors were made, on
// the posting thread, as a dictionary of KLSApplicationStateDisplayIDKey and KLSApplicationStateKey;
// each posted dictionary is recorded. Monitors outlive resets. Thread-safe.
class KLSApplicationStateSimulation : public FNObject {
public:
    void resetForTesting();

    // The keys to hand over with a store.
    void setApplicationDataStorePrefetchedKeys(std::vector<std::string> keys)
    {
        std::lock_guard lock(mutex_);
        prefetchedDataStoreKeys_ = std::move(keys);
    }
    std::vector<std::string> applicationDataStorePrefetchedKeys() const
    {
        std::lock_guard lock(mutex_);
        return prefetchedDataStoreKeys_;
    }

    void postApplicationStateChange(const std::string& bundleIdentifier, std::uint32_t state);
    std::vector<FNValue> postedApplicationStatesForTesting() const;

private:
    friend class KLSApplicationStateMonitor;

    using Handler = std::function<void(const FNValue&)>;
    struct MonitorEntry {
        const KLSApplicationStateMonitor* monitor;
        std::shared_ptr<const Handler> handler;
    };

    void addMonitor(const KLSApplicationStateMonitor* monitor);
    void setMonitorHandler(const KLSApplicationStateMonitor* monitor, Handler handler);
    void removeMonitor(const KLSApplicationStateMonitor* monitor);

    mutable std::mutex mutex_;
    std::vector<std::string> prefetchedDataStoreKeys_;
    std::vector<FNValue> postedApplicationStates_;
    std::vector<MonitorEntry> monitors_;
};
