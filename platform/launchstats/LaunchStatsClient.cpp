/*
 * Plays both ends of a usage-statistics service inside the process. Client calls leave a line in a
 * shared record, and the simulation side reads that record, sets the decision and calls back into
 * the clients' handlers. One mutex guards the service's state and another guards each client's
 * handlers. Neither is recursive, so code here releases its lock before calling another function
 * that takes the same one, and before running a handler.
 */
#include "launchstats/LaunchStatsClient.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

#include <algorithm>

namespace {

// What the simulated service knows: its clients, its decision, and what it was told.
struct LaunchStatsService {
    std::mutex mutex;
    std::vector<std::weak_ptr<LaunchStatsClient>> clients;
    std::int64_t decision = 1;
    std::vector<std::string> record;
    std::vector<std::string> pendingWorkQueue;
};

// The service is allocated once and never freed, so it stays usable by code that runs during
// static destruction.
LaunchStatsService& launchStatsService()
{
    static LaunchStatsService* service = new LaunchStatsService();
    return *service;
}

// Takes the service lock itself, so callers must not hold it. At 512 lines the oldest is dropped
// before the new one is added, which keeps the size at 512.
void launchStatsRecord(std::string line)
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    if (service.record.size() >= 512)
        service.record.erase(service.record.begin());
    service.record.push_back(std::move(line));
}

// Answers strong references gathered under the lock, so that the callers can run handlers after it
// is released and no client dies during their loop. Expired clients are pruned on the way.
std::vector<std::shared_ptr<LaunchStatsClient>> launchStatsClients()
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    std::vector<std::shared_ptr<LaunchStatsClient>> clients;
    std::erase_if(service.clients, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : service.clients)
        if (auto client = weak.lock())
            clients.push_back(client);
    return clients;
}

std::string launchStatsJoined(const std::vector<std::string>& identifiers)
{
    std::string joined;
    // The comma depends on what has been joined so far: "a" and "b" give "a,b", and an empty first
    // identifier adds no leading comma.
    for (const auto& identifier : identifiers)
        joined += (joined.empty() ? "" : ",") + identifier;
    return joined;
}

} // namespace

LaunchStatsClient::LaunchStatsClient() = default;
LaunchStatsClient::~LaunchStatsClient() = default;

void LaunchStatsClient::setRecommendationHandler(RecommendationHandler handler)
{
    {
        std::lock_guard lock(mutex_);
        recommendationHandler_ = std::move(handler);
    }
    // Only this call enters a client in the list that recommend() and performPendingWork() walk.
    // The client must already be owned by a shared_ptr for shared_from_this(), and the search
    // keeps a second call from listing it twice.
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    auto self = std::static_pointer_cast<LaunchStatsClient>(shared_from_this());
    if (std::none_of(service.clients.begin(), service.clients.end(), [&self](const auto& weak) { return weak.lock() == self; }))
        service.clients.push_back(self);
}

void LaunchStatsClient::setPendingHandler(PendingHandler handler, std::shared_ptr<FNQueue> queue)
{
    // Handler and queue change under one lock, so performPendingWork() never pairs a new handler
    // with an old queue.
    std::lock_guard lock(mutex_);
    pendingHandler_ = std::move(handler);
    pendingQueue_ = std::move(queue);
}

void LaunchStatsClient::setDelayLaunchForWith(const std::string& bundleIdentifier, double seconds)
{
    launchStatsRecord(FNFormat("delayLaunch %@ %f", bundleIdentifier, seconds));
}

void LaunchStatsClient::setPendingWorkQueue(const std::vector<std::string>& bundleIdentifiers)
{
    // Recorded before the lock below is taken, since launchStatsRecord() locks the same mutex.
    launchStatsRecord("pendingWorkQueue " + launchStatsJoined(bundleIdentifiers));
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    service.pendingWorkQueue = bundleIdentifiers;
}

void LaunchStatsClient::okToLaunchMessageForForReasonsWithHandler(const std::string& bundleIdentifier,
                                                                  const std::vector<std::int64_t>& reasons, DecisionHandler handler)
{
    // The decision is read at the time of the call: a setPushDecision() made before the queued
    // handler runs does not alter this answer. The record holds the number of reasons, not their
    // values, and is written even without a handler.
    const std::int64_t decision = LaunchStatsSimulation::pushDecision();
    launchStatsRecord(FNFormat("okToLaunch %@ reasons %d -> %d", bundleIdentifier,
                               static_cast<std::int64_t>(reasons.size()), decision));
    if (!handler)
        return;
    FNQueue::main()->async([handler = std::move(handler), decision] { handler(decision); });
}

void LaunchStatsClient::preWarmHasStartedWithResultWithTriggerTypeWithSequence(const std::string& bundleIdentifier,
                                                                               std::int64_t result, std::int64_t triggerType,
                                                                               std::int64_t sequence)
{
    launchStatsRecord(FNFormat("started %@ result %d trigger %d sequence %d", bundleIdentifier, result, triggerType, sequence));
}

void LaunchStatsClient::preWarmHasEndedWithResultWithTriggerTypeWithSequence(const std::string& bundleIdentifier,
                                                                             std::int64_t result, std::int64_t triggerType,
                                                                             std::int64_t sequence)
{
    launchStatsRecord(FNFormat("ended %@ result %d trigger %d sequence %d", bundleIdentifier, result, triggerType, sequence));
}

void LaunchStatsClient::startEventWithName(const std::string& name)
{
    launchStatsRecord("start event " + name);
}

void LaunchStatsClient::endEventWithName(const std::string& name)
{
    launchStatsRecord("end event " + name);
}

void LaunchStatsSimulation::setPushDecision(std::int64_t decision)
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    service.decision = decision;
}

std::int64_t LaunchStatsSimulation::pushDecision()
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    return service.decision;
}

std::vector<std::string> LaunchStatsSimulation::recommend(const std::vector<std::string>& bundleIdentifiers)
{
    std::vector<std::string> launched;
    for (const auto& client : launchStatsClients()) {
        LaunchStatsClient::RecommendationHandler handler;
        {
            // The handler is copied out and run unlocked, so it may call back into its client,
            // even to replace itself.
            std::lock_guard lock(client->mutex_);
            handler = client->recommendationHandler_;
        }
        // Each client with a handler overwrites the answer, while one without leaves it as it was;
        // with no handlers at all the result is empty.
        if (handler)
            launched = handler(bundleIdentifiers);
    }
    return launched;
}

void LaunchStatsSimulation::performPendingWork(const std::string& bundleIdentifier)
{
    for (const auto& client : launchStatsClients()) {
        LaunchStatsClient::PendingHandler handler;
        std::shared_ptr<FNQueue> queue;
        {
            std::lock_guard lock(client->mutex_);
            handler = client->pendingHandler_;
            queue = client->pendingQueue_;
        }
        // A client that gave no handler or no queue is passed over. The block holds its own copy
        // of the handler, so replacing the handler later does not affect work already queued.
        if (handler && queue)
            queue->async([handler, bundleIdentifier] { handler(bundleIdentifier); });
    }
}

std::vector<std::string> LaunchStatsSimulation::record()
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    return service.record;
}

std::vector<std::string> LaunchStatsSimulation::pendingWorkQueue()
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    return service.pendingWorkQueue;
}

// Clients stay registered with their handlers; only the decision, the record and the pending list
// go back to their starting state.
void LaunchStatsSimulation::reset()
{
    auto& service = launchStatsService();
    std::lock_guard lock(service.mutex);
    service.decision = 1;
    service.record.clear();
    service.pendingWorkQueue.clear();
}
