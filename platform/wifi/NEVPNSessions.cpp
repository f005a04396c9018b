/*
 * Simulates VPN configurations and sessions with one shared world guarded by a single mutex.
 * Managers and sessions are registered there as weak pointers, so registration does not keep them
 * alive. A simulated change updates the world and copies out the interested queues and handlers
 * under the lock, then queues the calls after releasing it. Statuses belong to an identifier and
 * type rather than to a session object, so they can be set before a session exists.
 */
#include "wifi/NEVPNSessions.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

class VPNSession : public FNObject {
public:
    VPNSession(std::string identifier, int type) : identifier_(std::move(identifier)), type_(type) {}

    const std::string identifier_;
    const int type_;
    // The queue, the handler and the cancelled flag are guarded by the world's mutex; the constant
    // identifier and type can be read without it.
    std::shared_ptr<FNQueue> eventQueue_;
    std::function<void(int)> eventHandler_;
    bool cancelled_ = false;
};

namespace {

struct VPNSessionWorld {
    std::mutex mutex;
    NEConfigurations configurations;
    std::vector<std::weak_ptr<VPNConfigurationManager>> managers;
    std::vector<std::weak_ptr<VPNSession>> sessions;
    std::map<std::pair<std::string, int>, int> statuses;
    bool useAsSystemVPN = false;
    int created = 0;
    int cancelled = 0;
};

// The state is allocated once and not destroyed, so code running during process exit can still
// take its mutex.
VPNSessionWorld& world()
{
    static auto* state = new VPNSessionWorld;
    return *state;
}

// Managers and sessions still owned elsewhere survive a reset but are no longer registered, so
// later simulated changes do not reach them.
const FNProcessStateReset kResetVPNSessionWorld([] {
    auto& state = world();
    std::lock_guard lock(state.mutex);
    state.configurations.clear();
    state.managers.clear();
    state.sessions.clear();
    state.statuses.clear();
    state.useAsSystemVPN = false;
    state.created = 0;
    state.cancelled = 0;
});

// Takes the world's mutex itself, and that mutex is not recursive, so a caller must not already
// hold it. A pair whose status was not set counts as disconnected.
int statusOf(const VPNSession& session)
{
    auto& state = world();
    std::lock_guard lock(state.mutex);
    auto found = state.statuses.find({session.identifier_, session.type_});
    return found == state.statuses.end() ? kVPNSessionStatusDisconnected : found->second;
}

} // namespace

std::shared_ptr<VPNConfigurationManager> VPNConfigurationManager::create()
{
    auto manager = std::make_shared<VPNConfigurationManager>();
    auto& state = world();
    std::lock_guard lock(state.mutex);
    state.managers.push_back(manager);
    return manager;
}

void VPNConfigurationManager::loadConfigurationsWithCompletionQueueHandler(std::shared_ptr<FNQueue> queue, Completion completion)
{
    // The list is copied under the lock, so the completion sees the configurations as they were at
    // the call, even if they are replaced before the queue runs it.
    NEConfigurations configurations;
    {
        auto& state = world();
        std::lock_guard lock(state.mutex);
        configurations = state.configurations;
    }
    if (queue && completion)
        queue->async([configurations, completion = std::move(completion)] { completion(configurations, std::nullopt); });
}

void VPNConfigurationManager::setChangedQueueAndHandler(std::shared_ptr<FNQueue> queue, std::function<void()> handler)
{
    auto& state = world();
    std::lock_guard lock(state.mutex);
    changedQueue_ = std::move(queue);
    changedHandler_ = std::move(handler);
}

// Handlers get no arguments, so a listener has to load again to see the new list. The list is
// stored before they are queued, which lets such a load find it.
void VPNConfigurationManager::setConfigurationsForSimulation(NEConfigurations configurations)
{
    std::vector<std::pair<std::shared_ptr<FNQueue>, std::function<void()>>> told;
    {
        auto& state = world();
        std::lock_guard lock(state.mutex);
        state.configurations = std::move(configurations);
        std::erase_if(state.managers, [](const auto& manager) { return manager.expired(); });
        for (const auto& weak : state.managers)
            if (auto manager = weak.lock(); manager && manager->changedQueue_ && manager->changedHandler_)
                told.emplace_back(manager->changedQueue_, manager->changedHandler_);
    }
    for (auto& [queue, handler] : told)
        queue->async(handler);
}

vpn_session_t vpn_session_create(const std::string& configurationIdentifier, int type)
{
    // The range test relies on the session types being consecutive: 1 to 3 pass, while 0 and 4
    // give nothing and leave the created count alone.
    if (configurationIdentifier.empty() || type < kVPNSessionTypeVPN || type > kVPNSessionTypeAlwaysOnVPN)
        return nullptr;
    auto session = std::make_shared<VPNSession>(configurationIdentifier, type);
    auto& state = world();
    std::lock_guard lock(state.mutex);
    // Expired entries are dropped at each creation so the list does not keep growing with dead
    // sessions.
    std::erase_if(state.sessions, [](const auto& each) { return each.expired(); });
    state.sessions.push_back(session);
    ++state.created;
    return session;
}

void vpn_session_get_status(const vpn_session_t& session, std::shared_ptr<FNQueue> queue, std::function<void(int status)> handler)
{
    if (!session || !queue || !handler)
        return;
    // The status is read now, not when the handler runs: if it goes from 2 to 3 while the call is
    // queued, the handler still gets 2.
    const int status = statusOf(*session);
    queue->async([handler = std::move(handler), status] { handler(status); });
}

// Replaces the earlier queue and handler together. Setting a handler on a cancelled session does
// not revive it, because status changes also check the cancelled flag.
void vpn_session_set_event_handler(const vpn_session_t& session, std::shared_ptr<FNQueue> queue, std::function<void(int event)> handler)
{
    if (!session)
        return;
    std::lock_guard lock(world().mutex);
    session->eventQueue_ = std::move(queue);
    session->eventHandler_ = std::move(handler);
}

std::string vpn_session_get_configuration_id(const vpn_session_t& session)
{
    return session ? session->identifier_ : std::string();
}

void vpn_session_cancel(const vpn_session_t& session)
{
    if (!session)
        return;
    auto& state = world();
    std::lock_guard lock(state.mutex);
    // The exchange returns the old flag, so cancelling one session twice raises the count by one.
    if (!std::exchange(session->cancelled_, true))
        ++state.cancelled;
    session->eventHandler_ = nullptr;
}

// Only unregisters the session, which ends its status events; the caller's pointer stays valid and
// the cancelled count is unchanged.
void vpn_session_release(const vpn_session_t& session)
{
    if (!session)
        return;
    auto& state = world();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sessions, [&](const auto& each) { return each.expired() || each.lock() == session; });
}

void vpn_session_set_status_for_simulation(const std::string& configurationIdentifier, int type, int status)
{
    std::vector<std::pair<std::shared_ptr<FNQueue>, std::function<void(int)>>> told;
    {
        auto& state = world();
        std::lock_guard lock(state.mutex);
        // Identifier and type form the key together, so a status for type 1 leaves type 2 of the
        // same configuration as it was. Setting the same status again still sends an event.
        state.statuses[{configurationIdentifier, type}] = status;
        for (const auto& weak : state.sessions)
            if (auto session = weak.lock(); session && !session->cancelled_ && session->identifier_ == configurationIdentifier &&
                                            session->type_ == type && session->eventQueue_ && session->eventHandler_)
                told.emplace_back(session->eventQueue_, session->eventHandler_);
    }
    // The event says only that the status changed; the handler has to ask for the new value. Each
    // task owns a copy of its handler because the local list ends with this function.
    for (auto& [queue, handler] : told)
        queue->async([tell = handler] { tell(kVPNSessionEventStatusChanged); });
}

void vpn_session_set_use_as_system_vpn_for_simulation(bool use)
{
    std::lock_guard lock(world().mutex);
    world().useAsSystemVPN = use;
}

bool vpn_session_use_as_system_vpn()
{
    std::lock_guard lock(world().mutex);
    return world().useAsSystemVPN;
}

int vpn_session_created_count_for_simulation()
{
    std::lock_guard lock(world().mutex);
    return world().created;
}

int vpn_session_cancelled_count_for_simulation()
{
    std::lock_guard lock(world().mutex);
    return world().cancelled;
}
