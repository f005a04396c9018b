#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FNQueue;

// The client of the usage-statistics service, which learns when applications are used: it
// recommends applications to refresh in the background, decides whether a push may launch one now
// (1 yes, 0 no, 3 later, as pending work it asks for when the time is right) and hears how the
// background launches went. The service is simulated: its decisions, recommendations and requests
// come from LaunchStatsSimulation, and every call made to it is recorded.
class LaunchStatsClient : public FNObject {
public:
    using RecommendationHandler = std::function<std::vector<std::string>(const std::vector<std::string>& bundleIdentifiers)>;
    using PendingHandler = std::function<void(const std::string& bundleIdentifier)>;
    using DecisionHandler = std::function<void(std::int64_t decision)>;

    LaunchStatsClient();
    ~LaunchStatsClient() override;

    void setRecommendationHandler(RecommendationHandler handler);
    void setPendingHandler(PendingHandler handler, std::shared_ptr<FNQueue> queue);
    void setDelayLaunchForWith(const std::string& bundleIdentifier, double seconds);
    void setPendingWorkQueue(const std::vector<std::string>& bundleIdentifiers);
    // The decision arrives on the main queue, never inside the call.
    void okToLaunchMessageForForReasonsWithHandler(const std::string& bundleIdentifier, const std::vector<std::int64_t>& reasons,
                                                   DecisionHandler handler);
    void preWarmHasStartedWithResultWithTriggerTypeWithSequence(const std::string& bundleIdentifier, std::int64_t result,
                                                                std::int64_t triggerType, std::int64_t sequence);
    void preWarmHasEndedWithResultWithTriggerTypeWithSequence(const std::string& bundleIdentifier, std::int64_t result,
                                                              std::int64_t triggerType, std::int64_t sequence);
    // A named stretch of use (a surface shown, say) begins and ends; the service learns from it.
    void startEventWithName(const std::string& name);
    void endEventWithName(const std::string& name);

private:
    friend class LaunchStatsSimulation;
    mutable std::mutex mutex_;
    RecommendationHandler recommendationHandler_;
    PendingHandler pendingHandler_;
    std::shared_ptr<FNQueue> pendingQueue_;
};

// The simulated service's side, for tests and the scenario runner (main thread).
class LaunchStatsSimulation {
public:
    // The decision every push gets from now on (1 until set).
    static void setPushDecision(std::int64_t decision);
    static std::int64_t pushDecision();
    // Hands the clients the recommendation; answers what the last client launched.
    static std::vector<std::string> recommend(const std::vector<std::string>& bundleIdentifiers);
    // Asks the clients to run the application's pending work, on the queue they gave.
    static void performPendingWork(const std::string& bundleIdentifier);
    // One line per call made to the service, oldest first (at most the last 512).
    static std::vector<std::string> record();
    // The identifiers last reported to have pending work.
    static std::vector<std::string> pendingWorkQueue();
    static void reset();
};
