/*
 * Simulates network preferences in two separately locked states: the live VPN selection with its
 * connection statuses, and the preferences files with their planned failures. Edits to a file
 * gather in the preferences object, commitChanges writes the tree to the shared store, and
 * applyChanges passes a committed VPN selection on to the live state. Clients and connections are
 * registered weakly and told of changes on their own queues. File operations that can fail go
 * through one gate, which records the call and decides its result.
 */
#include "wifi/NRPreferences.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <map>
#include <utility>
#include <vector>

namespace {

struct VPNConfiguration {
    std::mutex mutex;
    std::optional<std::string> selected;
    // Entries stay when the selection moves on, so selecting A, then B, then A again yields the
    // same object for A until a reset.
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

// Turns weak entries into owning pointers, skipping dead ones. The callers use the result after
// releasing the configuration lock, when the objects could otherwise go away.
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

// This form registers the client for selection changes; the form taking a file does not, as it has
// no callback.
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
    // The queued task holds the client weakly, so a client released before its turn is not called.
    // Getting this pointer requires the client to be owned by a shared pointer.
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
    // Indexing inserts an empty slot for a service not seen before, which is filled at once, so
    // later calls find the same object.
    auto& service = state.services[*state.selected];
    if (!service)
        service = std::make_shared<NRNetworkService>(*state.selected);
    return service;
}

// Clients are told even if the selection is unchanged; nullopt clears it. Notifying waits until
// the configuration lock is released, because notify takes each client's own lock.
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

// Until a queue is set here, status changes pass this connection by, though status still reports
// the current value.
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

// Looks up the shared map by service ID, so a new connection sees a status set before it was made.
// A service with no entry reads as 0, disconnected.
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
        // The task owns the connection, keeping it alive until the callback has run. It carries
        // the status of this change, so two quick changes, 1 then 2, arrive as two calls with
        // their own values.
        if (queue)
            queue->async([connection, status] { connection->callback_(status); });
    }
}

// MARK: - Preferences files

namespace {

struct FileConfiguration {
    std::mutex mutex;
    std::map<std::string, FNValue> trees;
    std::map<std::string, int> failures;
    std::string lastError;
};

FileConfiguration& fileConfiguration()
{
    static FileConfiguration state;
    return state;
}

const FNProcessStateReset kResetFileConfiguration([] {
    auto& state = fileConfiguration();
    std::lock_guard lock(state.mutex);
    state.trees.clear();
    state.failures.clear();
    state.lastError.clear();
    NRPreferences::recorder().clear();
});

} // namespace

// The gate for file operations. With a failure count of 2, the first call lowers it to 1 and
// fails, the second lowers it to 0 and fails, and the third succeeds. The call is recorded in each
// case, and the error text is replaced each time.
bool NRPreferences::proceed(const std::string& operation, std::vector<FNValue> arguments)
{
    recorder().record(operation, std::move(arguments));
    auto& state = fileConfiguration();
    std::lock_guard lock(state.mutex);
    auto found = state.failures.find(operation);
    if (found == state.failures.end() || found->second == 0) {
        state.lastError = "Success!";
        return true;
    }
    --found->second;
    state.lastError = "Permission denied";
    return false;
}

std::shared_ptr<NRPreferences> NRPreferences::create(const std::string& name, const std::optional<std::string>& prefsID)
{
    const std::string file = prefsID.value_or(kDefaultPreferences);
    if (!proceed("create", {FNValue(name), FNValue(file)}))
        return nullptr;
    return std::make_shared<NRPreferences>(name, nullptr, file);
}

std::string NRPreferences::lastErrorString()
{
    auto& state = fileConfiguration();
    std::lock_guard lock(state.mutex);
    return state.lastError;
}

// The result depends only on the planned failures; the wait flag is recorded but causes no
// waiting.
bool NRPreferences::lock(bool wait)
{
    return proceed("lock", {wait});
}

bool NRPreferences::unlock()
{
    return proceed("unlock");
}

// Drops the uncommitted tree and any selection not yet applied, so the next read comes from the
// store. It bypasses the gate, so no failure can be planned for it and the last error text stays.
void NRPreferences::synchronize()
{
    recorder().record("synchronize");
    changed_ = false;
    pending_ = FNValue();
    pendingSelectedVPN_.reset();
    committedSelectedVPN_ = false;
}

void NRPreferences::setCurrentSetSelectedVPNService(const std::string& serviceID)
{
    pendingSelectedVPN_ = serviceID;
    // A new selection needs its own commit, even if an earlier one was committed but not yet
    // applied.
    committedSelectedVPN_ = false;
}

bool NRPreferences::serviceIsVPN(const FNValue& service)
{
    const FNValue interface = service[kInterfaceKey];
    const std::string type = interface[kInterfaceTypeKey].stringValue();
    const std::string subType = interface[kInterfaceSubTypeKey].stringValue();
    // PPP alone is not enough: PPP with L2TP counts as a VPN, while PPP with any subtype other
    // than L2TP or PPTP does not.
    return type == "VPN" || type == "IPSec" || (type == "PPP" && (subType == "L2TP" || subType == "PPTP"));
}

FNValue NRPreferences::pathGetValue(const std::string& path) const
{
    // An object sees its own uncommitted tree, while other objects keep reading the stored one
    // until the commit.
    if (changed_ && path == "/")
        return pending_;
    if (path != "/")
        return FNValue();
    const FNValue tree = treeForSimulation(prefsID_);
    // A file without a stored tree reads as an empty dictionary, so callers can add keys to the
    // root without a special case.
    return tree.isDictionary() ? tree : FNValue::dictionary();
}

bool NRPreferences::pathSetValue(const std::string& path, const FNValue& value)
{
    if (!proceed("pathSetValue", {FNValue(path), value}) || path != "/")
        return false;
    // The value replaces the whole tree rather than merging, so a caller has to read the root,
    // edit it and write all of it back.
    pending_ = value;
    changed_ = true;
    return true;
}

bool NRPreferences::commitChanges()
{
    // A failed commit returns before anything is touched, so the pending tree and selection remain
    // for another try.
    if (!proceed("commitChanges"))
        return false;
    if (changed_)
        setTreeForSimulation(prefsID_, pending_);
    changed_ = false;
    committedSelectedVPN_ = pendingSelectedVPN_.has_value();
    return true;
}

bool NRPreferences::applyChanges()
{
    // Failure leaves the committed selection in place for a retry. On success the exchange empties
    // the pending selection as it is handed over, so a second apply does not announce it again.
    if (!proceed("applyChanges"))
        return false;
    // Only a committed selection takes effect; one never committed waits.
    if (committedSelectedVPN_)
        setSelectedVPNService(std::exchange(pendingSelectedVPN_, std::nullopt));
    committedSelectedVPN_ = false;
    return true;
}

void NRPreferences::setTreeForSimulation(const std::string& prefsID, const FNValue& tree)
{
    auto& state = fileConfiguration();
    std::lock_guard lock(state.mutex);
    state.trees[prefsID] = tree;
}

// An empty value means that no tree is stored, which pathGetValue relies on to supply its default.
FNValue NRPreferences::treeForSimulation(const std::string& prefsID)
{
    auto& state = fileConfiguration();
    std::lock_guard lock(state.mutex);
    auto found = state.trees.find(prefsID);
    return found == state.trees.end() ? FNValue() : found->second;
}

void NRPreferences::failNextForSimulation(const std::string& operation, int times)
{
    auto& state = fileConfiguration();
    std::lock_guard lock(state.mutex);
    // Counts add up: asking for one failure and then two more makes the next three calls of that
    // operation fail.
    state.failures[operation] += times;
}

FNCallRecorder& NRPreferences::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
