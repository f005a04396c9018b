/*
 * Simulates the Wi-Fi service, the network-configuration store and the cellular-fallback flag
 * inside the process. Manager clients and stores are views onto one shared, mutex-guarded service,
 * which owns the devices and values but holds clients and stores weakly. A change is written under
 * a lock, the interested objects are gathered, and their callbacks are then posted to their own
 * queues with no service lock held. Devices get their queue from the manager client that hands
 * them out, so a client is scheduled first and asked for its devices afterwards.
 */
#include "wifi/WLWiFi.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNFormat.h"
#include "foundation/FNKeptState.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

namespace {

constexpr const char* kWLKeptPowerKey = "Powered";

FNKeptState& wlKeptState()
{
    static FNProcessWide<FNKeptState> kept([] { return std::make_shared<FNKeptState>("com.varnel.wifi"); });
    return *kept.get();
}

// What every client of the simulated service shares.
struct WLService : FNObject {
    // Guards every member below. The functions here release it before taking the mutex of a
    // client, device or store, which keeps the locks from nesting in opposite orders.
    std::mutex mutex;
    std::vector<std::shared_ptr<WLDeviceClient>> devices;
    std::vector<WLNetworkRef> networks;
    FNValue properties = FNValue::dictionary();
    std::vector<std::weak_ptr<WLManagerClient>> clients;
    std::map<std::string, FNValue> storeValues;
    std::vector<std::weak_ptr<NRDynamicStore>> stores;
};

WLService& service()
{
    // A device with a radio has its one Wi-Fi device, powered and on no network, from the start.
    static FNProcessWide<WLService> shared([] {
        auto made = std::make_shared<WLService>();
        if (WLDeviceHasWiFiRadio())
            made->devices.push_back(std::make_shared<WLDeviceClient>("en0"));
        return made;
    });
    // The process-wide object outlives every use within one process state.
    return *shared.get();
}

// Drops expired entries and collects the rest in a single pass. Each entry is locked just once, so
// an object cannot expire between being kept and being returned. The caller must hold the mutex
// that guards the list.
template <typename T> std::vector<std::shared_ptr<T>> live(std::vector<std::weak_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> result;
    std::erase_if(list, [&](const auto& weak) {
        auto strong = weak.lock();
        if (strong)
            result.push_back(strong);
        return !strong;
    });
    return result;
}

} // namespace

bool WLNetworkEqual(const WLNetworkRef& a, const WLNetworkRef& b)
{
    // Two null references are equal and one null is unequal to any network; otherwise the contents
    // are compared, not the pointers.
    return a && b ? *a == *b : !a && !b;
}

std::string WLNetworkGetSSID(const WLNetworkRef& network)
{
    return network ? network->ssid : std::string();
}

bool WLNetworkIsKestraHotspot(const WLNetworkRef& network)
{
    return network && network->kestraHotspot;
}

bool WLDeviceHasWiFiRadio()
{
    return DQGetBoolAnswer("wifi");
}

// With no kept power value the radio starts on.
WLDeviceClient::WLDeviceClient(std::string interfaceName)
    : interfaceName_(std::move(interfaceName)), power_(wlKeptState().boolForKey(kWLKeptPowerKey).value_or(true))
{
}

bool WLDeviceClient::power() const
{
    std::lock_guard lock(mutex_);
    return power_;
}

WLNetworkRef WLDeviceClient::copyCurrentNetwork() const
{
    std::lock_guard lock(mutex_);
    return network_;
}

FNValue WLDeviceClient::copyProperty(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return properties_[key];
}

void WLDeviceClient::registerPowerCallback(Callback callback)
{
    std::lock_guard lock(mutex_);
    powerCallback_ = std::move(callback);
}

void WLDeviceClient::registerExtendedLinkCallback(Callback callback)
{
    std::lock_guard lock(mutex_);
    linkCallback_ = std::move(callback);
}

void WLDeviceClient::registerLQMCallback(LQMCallback callback)
{
    std::lock_guard lock(mutex_);
    lqmCallback_ = std::move(callback);
}

// Copies the queue under the mutex and posts after releasing it. Without a queue the call is
// dropped, not saved for later.
void WLDeviceClient::deliver(std::function<void()> call) const
{
    std::shared_ptr<FNQueue> queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_;
    }
    if (queue)
        queue->async(std::move(call));
}

// The callback is looked up when the task runs, not when it is posted, so one replaced or cleared
// in between takes effect. Capturing self keeps the device alive until then. The callback is
// copied out and run unlocked, because it may call power() or another method that takes the same
// non-recursive mutex.
void WLDeviceClient::deliverCallback(Callback WLDeviceClient::*which) const
{
    deliver([this, self = shared_from_this(), which] {
        Callback callback;
        {
            std::lock_guard lock(mutex_);
            callback = this->*which;
        }
        if (callback)
            callback();
    });
}

void WLDeviceClient::setPower(bool power)
{
    {
        std::lock_guard lock(mutex_);
        power_ = power;
    }
    // The new power is in place and kept before the callback is posted, so a callback that reads
    // power() does not see the old value. Setting the same power again still calls back.
    wlKeptState().setObjectForKey(power, kWLKeptPowerKey);
    deliverCallback(&WLDeviceClient::powerCallback_);
}

void WLDeviceClient::associate(WLNetworkRef network)
{
    // Must come before the reference is moved away below. A null network means leaving the current
    // one: it adds nothing to the known networks but still triggers the link callback.
    if (network)
        WLManagerClient::addKnownNetwork(network);
    {
        std::lock_guard lock(mutex_);
        network_ = std::move(network);
    }
    deliverCallback(&WLDeviceClient::linkCallback_);
}

// For example, setRSSI(0.5, -60) stores 0.5 under "SCALED_RSSI" and a dictionary with
// "RSSI_CTL_AGR" = -60 under "RSSI". Other properties stay as they were.
void WLDeviceClient::setRSSI(double scaled, int raw)
{
    std::lock_guard lock(mutex_);
    properties_.mutableDictionary()[kWLScaledRSSIKey] = FNValue(scaled);
    properties_.mutableDictionary()[kWLRSSIKey] = FNValue::dictionary({{"RSSI_CTL_AGR", FNValue(raw)}});
}

void WLDeviceClient::reportLinkQuality(const FNValue& report)
{
    // The report is captured by value, since the caller's reference may be gone when the task
    // runs.
    deliver([this, self = shared_from_this(), report] {
        LQMCallback callback;
        {
            std::lock_guard lock(mutex_);
            callback = lqmCallback_;
        }
        if (callback)
            callback(report);
    });
}

std::string WLDeviceClient::description() const
{
    return FNFormat("<WLDeviceClient %@>", interfaceName_);
}

std::shared_ptr<WLManagerClient> WLManagerClient::create()
{
    if (!WLDeviceHasWiFiRadio())
        return nullptr;
    auto client = std::make_shared<WLManagerClient>();
    std::lock_guard lock(service().mutex);
    // The service keeps a weak reference, so a client stops being notified once its owners release
    // it.
    service().clients.push_back(client);
    return client;
}

// Handing the devices out also routes their callbacks: each takes over this client's queue and run
// loop. Devices are shared, so the last scheduled client to call this receives the callbacks. The
// service, client and device locks are taken one after another.
std::vector<std::shared_ptr<WLDeviceClient>> WLManagerClient::copyDevices() const
{
    std::vector<std::shared_ptr<WLDeviceClient>> devices;
    {
        std::lock_guard lock(service().mutex);
        devices = service().devices;
    }
    std::shared_ptr<FNQueue> queue;
    std::weak_ptr<FNRunLoop> loop;
    std::string mode;
    {
        std::lock_guard lock(mutex_);
        queue = queue_;
        loop = runLoop_;
        mode = runLoopMode_;
    }
    for (const auto& device : devices) {
        std::lock_guard deviceLock(device->mutex_);
        // A client without a queue leaves the device on whatever queue an earlier client gave it.
        if (queue)
            device->queue_ = queue;
        if (!loop.expired()) {
            device->runLoop_ = loop;
            device->runLoopMode_ = mode;
        }
    }
    return devices;
}

// Devices already handed out keep their former queue until copyDevices() is called again.
void WLManagerClient::scheduleWithQueue(std::shared_ptr<FNQueue> queue)
{
    std::lock_guard lock(mutex_);
    queue_ = std::move(queue);
}

void WLManagerClient::registerServerRestartCallback(Callback callback)
{
    std::lock_guard lock(mutex_);
    restartCallback_ = std::move(callback);
}

void WLManagerClient::registerDeviceAttachmentCallback(Callback callback)
{
    std::lock_guard lock(mutex_);
    attachCallback_ = std::move(callback);
}

void WLManagerClient::setPower(bool power)
{
    std::vector<std::shared_ptr<WLDeviceClient>> devices;
    {
        std::lock_guard lock(service().mutex);
        // Works on a copy so that the service lock is free while each device locks itself, stores
        // its power and posts its callback.
        devices = service().devices;
    }
    for (const auto& device : devices)
        device->setPower(power);
}

FNValue WLManagerClient::copyProperty(const std::string& key) const
{
    std::lock_guard lock(service().mutex);
    return service().properties[key];
}

void WLManagerClient::setProperty(const std::string& key, const FNValue& value)
{
    std::lock_guard lock(service().mutex);
    if (value.isNull())
        service().properties.mutableDictionary().erase(key);
    else
        service().properties.mutableDictionary()[key] = value;
}

std::vector<WLNetworkRef> WLManagerClient::copyNetworks() const
{
    std::lock_guard lock(service().mutex);
    return service().networks;
}

void WLManagerClient::removeNetwork(const WLNetworkRef& network)
{
    std::lock_guard lock(service().mutex);
    // Removes by value, so a separate description with the same SSID, hotspot flag and country
    // element also matches.
    std::erase_if(service().networks, [&](const auto& known) { return WLNetworkEqual(known, network); });
}

void WLManagerClient::deliver(const Callback& callback) const
{
    std::shared_ptr<FNQueue> queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_;
    }
    if (queue && callback)
        queue->async(callback);
}

// The attachment callback carries no device; a client finds the new one through copyDevices(),
// which also gives it the client's queue.
void WLManagerClient::attachDevice(const std::shared_ptr<WLDeviceClient>& device)
{
    {
        std::lock_guard lock(service().mutex);
        service().devices.push_back(device);
    }
    notifyClients(&WLManagerClient::attachCallback_);
}

void WLManagerClient::addKnownNetwork(WLNetworkRef network)
{
    std::lock_guard lock(service().mutex);
    auto& networks = service().networks;
    // Equality covers all fields, so the same SSID with different country information becomes a
    // second entry.
    if (std::none_of(networks.begin(), networks.end(), [&](const auto& known) { return WLNetworkEqual(known, network); }))
        networks.push_back(std::move(network));
}

void WLManagerClient::restartServer()
{
    notifyClients(&WLManagerClient::restartCallback_);
}

// Sends one kind of callback, chosen by member pointer, to each living client. The callback is
// copied in an inner scope because deliver() locks the same client mutex again and would deadlock
// if it were still held.
void WLManagerClient::notifyClients(Callback WLManagerClient::*which)
{
    std::vector<std::shared_ptr<WLManagerClient>> clients;
    {
        std::lock_guard lock(service().mutex);
        clients = live(service().clients);
    }
    for (const auto& client : clients) {
        Callback callback;
        {
            std::lock_guard lock(client->mutex_);
            callback = client.get()->*which;
        }
        client->deliver(callback);
    }
}

std::string NRDynamicStoreKeyCreateNetworkGlobalEntity(const std::string& domain, const std::string& entity)
{
    // "State:" and "IPv4" give "State:/Network/Global/IPv4".
    return domain + "/Network/Global/" + entity;
}

std::string NRDynamicStoreKeyCreateNetworkInterfaceEntity(const std::string& domain, const std::string& interface,
                                                          const std::string& entity)
{
    // "State:", "en0" and "IPv6" give "State:/Network/Interface/en0/IPv6".
    return domain + "/Network/Interface/" + interface + "/" + entity;
}

std::shared_ptr<NRDynamicStore> NRDynamicStore::create(std::string name, Callback callback)
{
    auto store = std::make_shared<NRDynamicStore>(std::move(name), std::move(callback));
    std::lock_guard lock(service().mutex);
    service().stores.push_back(store);
    return store;
}

// Replaces the whole list of watched keys. Values set earlier are not reported; a store reads
// those with copyValue().
void NRDynamicStore::setNotificationKeys(std::vector<std::string> keys)
{
    std::lock_guard lock(mutex_);
    keys_ = std::move(keys);
}

void NRDynamicStore::setDispatchQueue(std::shared_ptr<FNQueue> queue)
{
    std::lock_guard lock(mutex_);
    queue_ = std::move(queue);
}

FNValue NRDynamicStore::copyValue(const std::string& key) const
{
    std::lock_guard lock(service().mutex);
    const auto found = service().storeValues.find(key);
    return found == service().storeValues.end() ? FNValue() : found->second;
}

void NRDynamicStore::setValue(const std::string& key, const FNValue& value)
{
    std::vector<std::shared_ptr<NRDynamicStore>> stores;
    {
        std::lock_guard lock(service().mutex);
        if (value.isNull())
            service().storeValues.erase(key);
        else
            service().storeValues[key] = value;
        // Taken under the same lock as the change, so the stores told are those registered when
        // the value was written.
        stores = live(service().stores);
    }
    for (const auto& store : stores) {
        std::lock_guard lock(store->mutex_);
        // Keys must match exactly, with no patterns. Values are not compared, so writing an equal
        // value notifies too. The task holds the store strongly, keeping it alive until its
        // callback has run.
        if (store->queue_ && std::find(store->keys_.begin(), store->keys_.end(), key) != store->keys_.end())
            store->queue_->async([store] { store->callback_(store); });
    }
}

namespace {

struct FallbackState {
    std::mutex mutex;
    bool inUse = false;
    std::vector<std::weak_ptr<NWFallbackWatcher>> watchers;
};

FallbackState& fallbackState()
{
    static auto* state = new FallbackState;
    return *state;
}

const FNProcessStateReset kResetFallback([] {
    auto& state = fallbackState();
    std::lock_guard lock(state.mutex);
    state.inUse = false;
    state.watchers.clear();
});

} // namespace

void NWFallbackWatcher::notify() const
{
    // Both members are const and set at construction, so they are read without a lock.
    if (queue_ && handler_)
        queue_->async(handler_);
}

std::shared_ptr<NWFallbackWatcher> tcp_connection_fallback_watcher_create(std::shared_ptr<FNQueue> queue, NWFallbackWatcher::Handler handler)
{
    auto watcher = std::make_shared<NWFallbackWatcher>(std::move(queue), std::move(handler));
    auto& state = fallbackState();
    std::lock_guard lock(state.mutex);
    // Held weakly: the caller must keep the returned watcher for as long as it wants to be
    // notified.
    state.watchers.push_back(watcher);
    return watcher;
}

bool tcp_fallback_watcher_fallback_inuse(const std::shared_ptr<NWFallbackWatcher>& watcher)
{
    auto& state = fallbackState();
    std::lock_guard lock(state.mutex);
    // The flag is shared by all watchers; a null watcher reads false whatever its value.
    return watcher && state.inUse;
}

void NWSetCellularFallbackInUse(bool inUse)
{
    std::vector<std::shared_ptr<NWFallbackWatcher>> watchers;
    {
        auto& state = fallbackState();
        std::lock_guard lock(state.mutex);
        // Set before any handler is posted, so a handler that asks whether fallback is in use gets
        // the new answer. Handlers are posted even when the flag did not change.
        state.inUse = inUse;
        for (const auto& weak : state.watchers) {
            if (auto watcher = weak.lock())
                watchers.push_back(watcher);
        }
    }
    for (const auto& watcher : watchers)
        watcher->notify();
}
