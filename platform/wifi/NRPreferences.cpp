#include "wifi/NRPreferences.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <map>
#include <vector>

namespace {

struct VPNConfiguration {
    std::mutex mutex;
    std::optional<std::string> selected;
    std::map<std::string, std::shared_ptr<NRNetworkService>> services;
    std::map<std::string, int> statuses;
    std::vector<std::weak_ptr<NRPreferences>> clients;
    std::vector<std::weak_ptr<NRNetworkConnection>> connections;
};

VPNConfiguration& configuration()
{
    static auto* state = new VPNConfiguration;
    return *state;
}

const FNProcessStateReset kResetVPNConfiguration([] {
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    state.selected.reset();
    state.services.clear();
    state.statuses.clear();
    state.clients.clear();
    state.connections.clear();
});

template <typename T> std::vector<std::shared_ptr<T>> live(const std::vector<std::weak_ptr<T>>& all)
{
    std::vector<std::shared_ptr<T>> alive;
    for (const auto& weak : all) {
        if (auto object = weak.lock())
            alive.push_back(object);
    }
    return alive;
}

} // namespace

std::shared_ptr<NRPreferences> NRPreferences::create(std::string name, Callback callback)
{
    auto preferences = std::make_shared<NRPreferences>(std::move(name), std::move(callback));
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    state.clients.push_back(preferences);
    return preferences;
}

void NRPreferences::setDispatchQueue(std::shared_ptr<FNQueue> queue)
{
    std::lock_guard lock(mutex_);
    queue_ = std::move(queue);
}

void NRPreferences::notify(std::uint32_t flags)
{
    std::shared_ptr<FNQueue> queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_;
    }
    if (!queue || !callback_)
        return;
    std::weak_ptr<NRPreferences> weakSelf = std::static_pointer_cast<NRPreferences>(shared_from_this());
    queue->async([weakSelf, flags] {
        if (auto self = weakSelf.lock())
            self->callback_(self, flags);
    });
}

std::shared_ptr<NRNetworkService> NRPreferences::copySelectedVPNService() const
{
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    if (!state.selected)
        return nullptr;
    auto& service = state.services[*state.selected];
    if (!service)
        service = std::make_shared<NRNetworkService>(*state.selected);
    return service;
}

void NRPreferences::setSelectedVPNService(const std::optional<std::string>& serviceID)
{
    std::vector<std::shared_ptr<NRPreferences>> clients;
    {
        auto& state = configuration();
        std::lock_guard lock(state.mutex);
        state.selected = serviceID;
        clients = live(state.clients);
    }
    for (const auto& client : clients)
        client->notify(kNRPreferencesNotificationApply);
}

std::shared_ptr<NRNetworkConnection> NRNetworkConnection::createWithService(const std::shared_ptr<NRNetworkService>& service,
                                                                            Callback callback)
{
    if (!service)
        return nullptr;
    auto connection = std::make_shared<NRNetworkConnection>(service, std::move(callback));
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    state.connections.push_back(connection);
    return connection;
}

void NRNetworkConnection::scheduleWithQueue(std::shared_ptr<FNQueue> queue)
{
    std::lock_guard lock(mutex_);
    queue_ = std::move(queue);
}

void NRNetworkConnection::unschedule()
{
    std::lock_guard lock(mutex_);
    queue_ = nullptr;
}

int NRNetworkConnection::status() const
{
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    const auto found = state.statuses.find(service_->serviceID());
    return found == state.statuses.end() ? 0 : found->second;
}

void NRNetworkConnection::setStatusForService(const std::string& serviceID, int status)
{
    std::vector<std::shared_ptr<NRNetworkConnection>> connections;
    {
        auto& state = configuration();
        std::lock_guard lock(state.mutex);
        state.statuses[serviceID] = status;
        connections = live(state.connections);
    }
    for (const auto& connection : connections) {
        if (connection->service_->serviceID() != serviceID)
            continue;
        std::shared_ptr<FNQueue> queue;
        {
            std::lock_guard lock(connection->mutex_);
            queue = connection->queue_;
        }
        if (queue)
            queue->async([connection, status] { connection->callback_(status); });
    }
}

bool vpn_session_use_as_system_vpn()
{
    return false;
}
