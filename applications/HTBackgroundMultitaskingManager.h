#pragma once

#include "applications/HTWorkStore.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class FNQueue;
class HTApplication;
class HTBackgroundFetchTask;
class LaunchStatsClient;
class PWFetchContentInBackgroundAction;

// Launches applications in the background to fetch content: for pushes with content, for the
// usage-statistics service's and the test recommender's recommendations. Each launch is a
// suspended activation with one fetch action, and each running fetch a task that ends when the
// application answers, comes to the foreground or loses its process assertion. A push keeps the
// device from idle sleep until it has been handled or its watchdog fires, and may be deferred as
// pending work when the service says later.
class HTBackgroundMultitaskingManager : public FNObject, public HTWorkStoreObserver {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<HTBackgroundMultitaskingManager> sharedInstance();
    static std::shared_ptr<HTBackgroundMultitaskingManager> sharedInstanceIfExists();
    HTBackgroundMultitaskingManager();
    ~HTBackgroundMultitaskingManager() override;

    // Applications that do not declare the fetch mode may be launched for fetching (internal installs).
    static bool shouldFakeAdoption();
    // 1 first; unique across threads.
    static std::int32_t nextSequenceNumber();

    void applicationDidSetMinimumFetchInterval(const std::string& bundleIdentifier, double seconds);
    // Read from the defaults each time; below 0 no watchdog runs.
    double watchdogTimeout();
    // Main thread. The completion runs once, whatever happens to the push.
    void handlePushNotificationFromApplicationUserInfoPriorityCompletion(const std::string& bundleIdentifier,
                                                                        const FNValue& userInfo, std::int64_t priority,
                                                                        Completion completion);

    // HTWorkStoreObserver
    void workDidChange(const std::shared_ptr<HTWorkStore>& store) override;

    bool _launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(const std::string& bundleIdentifier,
                                                                                        std::uint32_t trigger,
                                                                                        const FNValue& payload,
                                                                                        Completion completion);
    std::vector<std::string> _opportunisticallyUpdateApplicationsTrigger(const std::vector<std::string>& bundleIdentifiers,
                                                                         std::uint32_t trigger);
    void _performPendingWorkForBundleID(const std::string& bundleIdentifier);
    void _appFinishedBackgroundUpdatingSequenceNumberResult(const std::string& bundleIdentifier, std::int32_t sequenceNumber,
                                                            std::int64_t result);
    static bool _appIsBeingDebugged(const std::string& bundleIdentifier);

    const std::shared_ptr<HTWorkStore>& pendingWorkStore() const { return pendingWork_; }
    // The running tasks of the application (a copy, read on the queue).
    std::vector<std::shared_ptr<HTBackgroundFetchTask>> backgroundTasksForApplication(const std::string& bundleIdentifier) const;

    void _startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
        const std::string& bundleIdentifier, std::uint32_t trigger, std::int32_t sequenceNumber, Completion completion);

    // Makes the process-wide manager and wires it to its collaborators.
    static std::shared_ptr<HTBackgroundMultitaskingManager> _makeSharedInstance();

private:
    void _backgroundTaskFinishedForApplication(const std::shared_ptr<HTBackgroundFetchTask>& task, const std::string& bundleIdentifier);
    void _fireWatchdoggableCompletion(const HTBackgroundFetchTask* task);
    void _watchdogFired(const HTBackgroundFetchTask* task);
    void _appStateDidChange(const std::shared_ptr<HTApplication>& application, std::uint32_t state, std::uint32_t previous);
    void _askTestRecommender(const std::string& bundleIdentifier, const FNValue& payload, Completion completion);

    // Touched only on queue_.
    std::map<std::string, std::vector<std::shared_ptr<HTBackgroundFetchTask>>> tasksByApplication_;
    std::map<const HTBackgroundFetchTask*, Completion> watchdoggableCompletions_;
    // Any thread, under its mutex.
    std::mutex watchdogsMutex_;
    std::map<const HTBackgroundFetchTask*, std::shared_ptr<FNCancellable>> watchdogs_;
    const std::shared_ptr<FNQueue> queue_;
    std::shared_ptr<HTWorkStore> pendingWork_;
    std::shared_ptr<LaunchStatsClient> usageStatistics_;
    double watchdogTimeout_ = 0;
    std::shared_ptr<FNNotificationObservation> appStateObservation_;
};

// A background fetch another process asked for with its open-application request: the fetch action
// goes with the launch, and the fetch task starts once the launch has been answered.
class HTBackgroundFetchExternalRequest : public FNObject {
public:
    static std::shared_ptr<HTBackgroundFetchExternalRequest> initForBundleID(const std::string& bundleIdentifier);
    HTBackgroundFetchExternalRequest(std::string bundleIdentifier, std::int32_t sequenceNumber);

    void execute();
    const std::shared_ptr<PWFetchContentInBackgroundAction>& action() const { return action_; }
    std::int32_t sequenceNumber() const { return sequenceNumber_; }
    const std::string& bundleID() const { return bundleID_; }

private:
    std::shared_ptr<PWFetchContentInBackgroundAction> action_;
    const std::int32_t sequenceNumber_;
    const std::string bundleID_;
};
