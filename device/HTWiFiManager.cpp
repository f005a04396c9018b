/*
 * Tracks the WiFi device's power, current network and signal strength, and works out whether WiFi
 * is the primary interface. Callbacks from the WiFi client and the dynamic store update the state
 * under lock_; nested calls take it again on the same thread, so it has to be recursive. Results
 * are then queued to the main thread, where notifications are posted and the mainThread copies
 * change. _lock_manager creates the client on first need. Network changes go through
 * _updateCurrentNetwork and primary changes through _primaryInterfaceChanged, which depend on each
 * other's state.
 */
#include "device/HTWiFiManager.h"

#include "core/HTStatusBarishLogger.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "managedconfig/MNProfileConnection.h"
#include "wifi/WLWiFi.h"

#include <algorithm>
#include <cmath>
#include <set>

std::shared_ptr<HTWiFiManager> HTWiFiManager::sharedInstance()
{
    // Set-up happens here and not in the constructor because _lock_manager needs weakSelf, which
    // works only once a shared pointer owns the object.
    static FNProcessWide<HTWiFiManager> shared([] {
        auto manager = std::make_shared<HTWiFiManager>();
        Lock lock(manager->lock_);
        manager->_lock_manager();
        return manager;
    });
    return shared.get();
}

HTWiFiManager::HTWiFiManager() = default;

HTWiFiManager::~HTWiFiManager()
{
    if (device_) {
        device_->registerPowerCallback({});
        device_->registerExtendedLinkCallback({});
        device_->registerLQMCallback({});
    }
    if (updateTimeoutSource_)
        updateTimeoutSource_->cancel();
}

std::weak_ptr<HTWiFiManager> HTWiFiManager::weakSelf()
{
    return std::static_pointer_cast<HTWiFiManager>(shared_from_this());
}

void HTWiFiManager::_postOnMain(const char* name)
{
    // The block keeps the bare pointer, so the name must outlive this call, as a string constant
    // does.
    FNQueue::main()->async([name] { FNNotificationCenter::defaultCenter()->postNotificationName(name); });
}

void HTWiFiManager::_log(std::string message)
{
    // The status-bar log lives on the main thread; the lines keep their order there.
    FNQueue::main()->async([message = std::move(message)] {
        HTStatusBarishLogger::sharedInstance()->logAtLevel(3, "HTStatusBarishLog", message);
    });
}

bool HTWiFiManager::wifiSupported() const
{
    return WLDeviceHasWiFiRadio();
}

std::shared_ptr<WLManagerClient> HTWiFiManager::_lock_manager()
{
    Lock lock(lock_);
    if (manager_)
        return manager_;
    // Without a radio, or if creation fails, manager_ stays null and a later call tries again.
    if (!WLDeviceHasWiFiRadio())
        return nullptr;
    // Stored before the set-up below, which comes back here through _updateWiFiDevice and
    // _updateCurrentNetwork. Those nested calls must find manager_ set, or they would create
    // another client.
    manager_ = WLManagerClient::create();
    if (!manager_)
        return nullptr;
    std::weak_ptr<HTWiFiManager> weak = weakSelf();
    if (auto store = NRDynamicStore::create("com.varnel.hearth", [weak](const std::shared_ptr<NRDynamicStore>& store) {
            if (auto self = weak.lock())
                self->_networkStateDidChange(store);
        })) {
        // The global IPv4 and IPv6 entries name the primary interface, so a change in either leads
        // to _networkStateDidChange.
        std::vector<std::string> keys;
        keys.reserve(2);
        for (const char* entity : {kNREntNetIPv4, kNREntNetIPv6})
            keys.push_back(NRDynamicStoreKeyCreateNetworkGlobalEntity(kNRDynamicStoreDomainState, entity));
        if (!keys.empty()) {
            store->setNotificationKeys(std::move(keys));
            store->setDispatchQueue(FNQueue::global());
            networkStateStore_ = store;
        }
    }
    callbackQueue_ = FNQueue::serial("HTWiFiManager callback thread");
    manager_->scheduleWithQueue(callbackQueue_);
    manager_->registerServerRestartCallback([weak] {
        if (auto self = weak.lock()) {
            FNLog("_WLManagerClientServerRestartedCallback");
            self->updateDevicePresence();
            Lock relock(self->lock_);
            self->_updateWiFiState();
        }
    });
    manager_->registerDeviceAttachmentCallback([weak] {
        if (auto self = weak.lock()) {
            FNLog("_WiFiManagerDeviceAttachCallback");
            self->_updateWiFiDevice();
        }
    });
    // Picks up a device that is already attached, without waiting for the attachment callback.
    _updateWiFiDevice();
    // Called for its side effect: the first isPrimaryInterface reads the dynamic store when no
    // change has been reported yet. Queuing it lets this set-up finish first.
    FNQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->isPrimaryInterface();
    });
    return manager_;
}

std::shared_ptr<FNQueue> HTWiFiManager::wifiCallbackQueue()
{
    Lock lock(lock_);
    // Called only so that the queue gets created; the result is null if there is no manager.
    _lock_manager();
    return callbackQueue_;
}

void HTWiFiManager::_updateWiFiDevice()
{
    Lock lock(lock_);
    if (!manager_)
        return;
    const auto devices = manager_->copyDevices();
    // Only the first device is used. If the list is empty while a device is known, neither branch
    // runs and device_ is kept.
    if (!devices.empty() && devices.front() && devices.front() != device_) {
        _lock_setWiFiDevice(devices.front());
    } else if (devices.empty() && !device_) {
        const std::string message = "ERROR: WiFi device not found, no WiFi untill a device is attached";
        FNLog("%@", message);
        _log(message);
    }
}

void HTWiFiManager::_lock_setWiFiDevice(const std::shared_ptr<WLDeviceClient>& device)
{
    Lock lock(lock_);
    // A null or unchanged device alters nothing here; only the presence is checked again.
    if (!device || device == device_) {
        updateDevicePresence();
        return;
    }
    if (device_) {
        _log(FNFormat("HTWiFiManager-_setWiFiDevice: unexpected device change from '%@' -> '%@'", device_->description(),
                      device->description()));
        // The old device must stop reporting, or its callbacks would go on changing state that now
        // describes the new one.
        device_->registerPowerCallback({});
        device_->registerExtendedLinkCallback({});
        device_->registerLQMCallback({});
        device_.reset();
        deviceInterfaceName_.clear();
    }
    device_ = device;
    std::weak_ptr<HTWiFiManager> weak = weakSelf();
    // The manager owns the device, so its callbacks hold the manager weakly to avoid a reference
    // cycle.
    device_->registerPowerCallback([weak] {
        if (auto self = weak.lock()) {
            FNLog("_WLDeviceClientPowerCallback");
            self->_powerStateDidChange();
        }
    });
    device_->registerExtendedLinkCallback([weak] {
        if (auto self = weak.lock()) {
            FNLog("_WLDeviceClientExtendedLinkCallback");
            self->_linkDidChange();
        }
    });
    device_->registerLQMCallback([weak](const FNValue& report) {
        auto self = weak.lock();
        if (!self || !report.isDictionary())
            return;
        // A missing or non-numeric entry counts as 0, which still shows one bar while associated.
        const FNValue& scaled = report["SCALED_RSSI"];
        const FNValue& raw = report["RSSI"];
        self->updateSignalStrengthFromRawRSSIAndScaledRSSI(raw.isNumber() ? static_cast<int>(raw.integerValue()) : 0,
                                                           scaled.isNumber() ? static_cast<float>(scaled.doubleValue()) : 0.0f);
    });
    // Must be set before the state updates below, since they can reach _networkStateDidChange,
    // which compares this name with the primary interface.
    deviceInterfaceName_ = device_->interfaceName();
    _postOnMain(HTWifiManagerCurrentDeviceDidChangeNotification);
    _powerStateDidChange();
    _linkDidChange();
    updateDevicePresence();
}

void HTWiFiManager::updateDevicePresence()
{
    std::weak_ptr<HTWiFiManager> weak = weakSelf();
    FNQueue::global()->async([weak] {
        // A fresh client is queried on a global queue without touching manager_ or lock_, so
        // callers need not hold the lock and do not wait for the answer.
        const auto client = WLManagerClient::create();
        const bool present = client && !client->copyDevices().empty();
        // The comparison and the write both happen on the main thread, so several checks in flight
        // post only when the presence really differs from the last one seen.
        FNQueue::main()->async([weak, present] {
            auto self = weak.lock();
            if (!self || present == self->mainThreadDevicePresent_)
                return;
            self->mainThreadDevicePresent_ = present;
            HTStatusBarishLogger::sharedInstance()->logAtLevel(
                3, "HTStatusBarishLog", FNFormat("HTWiFiManager: WiFi device is: %@", present ? "PRESENT" : "NOT PRESENT"));
            FNNotificationCenter::defaultCenter()->postNotificationName(HTWifiManagerDevicePresenceDidChangeNotification);
        });
    });
}

void HTWiFiManager::_powerStateDidChange()
{
    _log("HTWiFiManager-_powerStateDidChange");
    {
        Lock lock(lock_);
        // No device counts as powered off.
        powered_ = device_ && device_->power();
        // Must precede _updateWiFiState, which skips the signal strength until power has been
        // noted.
        poweredHasBeenSet_ = true;
        _updateWiFiState();
    }
    updateDevicePresence();
    _postOnMain(HTWifiManagerPowerStateDidChangeNotification);
}

void HTWiFiManager::_linkDidChange()
{
    _log("HTWiFiManager-_linkDidChange");
    // Both notifications are queued to the main thread in this order, but the update between them
    // does not wait for the first to be delivered.
    _postOnMain(HTWifiManagerLinkWillChangeNotification);
    _updateWiFiState();
    _postOnMain(HTWifiManagerLinkDidChangeNotification);
}

void HTWiFiManager::_updateWiFiState()
{
    Lock lock(lock_);
    _updateCurrentNetwork();
    if (poweredHasBeenSet_)
        updateSignalStrength();
}

void HTWiFiManager::_updateCurrentNetwork()
{
    Lock lock(lock_);
    // Makes sure the client exists; creating it may also set device_, which is read next.
    _lock_manager();
    std::shared_ptr<const WLNetwork> network;
    if (device_)
        network = device_->copyCurrentNetwork();
    else
        _log("HTWiFiManager-_updateCurrentNetwork: no _device to query current network - assuming nil");
    bool changed = false;
    // Going from A to no network makes A the previous one; from none to B clears the previous one;
    // from A straight to B makes it A.
    if (!WLNetworkEqual(network, currentNetwork_)) {
        changed = true;
        if (!network) {
            previousNetwork_ = std::move(currentNetwork_);
            currentNetwork_.reset();
        } else {
            // The network left last stays the previous one until another is left.
            if (currentNetwork_)
                previousNetwork_ = std::move(currentNetwork_);
            else
                previousNetwork_.reset();
            currentNetwork_ = network;
            // Matters only while WiFi is thought primary. During _primaryInterfaceChanged it is
            // skipped, because that method is about to choose primaryInterface_ itself.
            if (isPrimaryInterface_ && !isPrimaryInterfaceChanging_) {
                if (isPrimaryInterface()) {
                    _log("_NRUpdateTimeout: all is good but need to fire a notification that primary may have changed");
                    _postOnMain(HTWifiManagerPrimaryInterfaceMayHaveChangedNotification);
                    if (updateTimeoutSource_) {
                        updateTimeoutSource_->cancel();
                        updateTimeoutSource_.reset();
                    }
                } else if (!updateTimeoutSource_) {
                    _log("_NRUpdateTimeout: wifi is primary but the current network is not - scheduling a timer");
                    std::weak_ptr<HTWiFiManager> weak = weakSelf();
                    // Example: WiFi is primary on A and joins B. primaryInterface_ is still A, so
                    // the dynamic store gets 5 seconds to report a change. An existing timer is
                    // left running, so further joins do not extend the wait.
                    updateTimeoutSource_ = FNQueue::global()->asyncAfter(5.0, [weak] {
                        auto self = weak.lock();
                        if (!self)
                            return;
                        Lock relock(self->lock_);
                        // Checked again because the primary state or the network may have changed
                        // during the wait.
                        if (self->isPrimaryInterface_ && !self->isPrimaryInterface()) {
                            self->_log("_NRUpdateTimeout: didn't receive a netkeepd update - assuming the new network is primary");
                            // Passing true again makes the current network the primary one and
                            // clears the timer.
                            self->_primaryInterfaceChanged(self->isPrimaryInterface_);
                        }
                    });
                }
            }
        }
    }
    if (changed) {
        const std::string ssid = currentNetwork_ ? FNFormat("%@", currentNetwork_->ssid) : std::string("(null)");
        _log(FNFormat("HTWiFiManager-_updateCurrentNetwork: network change -> '%@'", ssid));
    }
    // Set even when no device could be asked, so _cachedIsAssociated then relies on the stored
    // answer.
    currentNetworkHasBeenSet_ = true;
    // Worked out under the lock and handed over by value, so the main-thread block needs no lock.
    const bool hotspot = WLNetworkIsKestraHotspot(currentNetwork_);
    std::weak_ptr<HTWiFiManager> weak = weakSelf();
    FNQueue::main()->async([weak, hotspot] {
        auto self = weak.lock();
        if (!self)
            return;
        self->currentNetworkIsKestraHotspotHasBeenSet_ = true;
        const bool changed = hotspot != self->currentNetworkIsKestraHotspot_;
        self->currentNetworkIsKestraHotspot_ = hotspot;
        if (changed)
            FNNotificationCenter::defaultCenter()->postNotificationName(HTWifiManagerLinkHotSpotnessDidChangeNotification);
    });
}

bool HTWiFiManager::_cachedIsAssociated()
{
    Lock lock(lock_);
    if (!currentNetworkHasBeenSet_) {
        // Set before the query because creating the manager inside it can lead back here through
        // updateSignalStrength; the flag stops that from starting another query.
        currentNetworkHasBeenSet_ = true;
        _updateCurrentNetwork();
    }
    return currentNetwork_ != nullptr;
}

bool HTWiFiManager::isAssociated()
{
    return _cachedIsAssociated();
}

bool HTWiFiManager::isAssociatedToKestraHotspot()
{
    // The first call starts a refresh in the background and returns the value held so far; a
    // change arrives later as a notification. Setting the flag at once keeps further calls from
    // queuing more refreshes.
    if (!currentNetworkIsKestraHotspotHasBeenSet_) {
        currentNetworkIsKestraHotspotHasBeenSet_ = true;
        std::weak_ptr<HTWiFiManager> weak = weakSelf();
        FNQueue::global()->async([weak] {
            if (auto self = weak.lock()) {
                Lock lock(self->lock_);
                self->_updateCurrentNetwork();
            }
        });
    }
    return currentNetworkIsKestraHotspot_;
}

std::optional<std::string> HTWiFiManager::currentNetworkName()
{
    Lock lock(lock_);
    // Reads the stored network only and starts no query, so it is empty until some other path has
    // found one.
    if (!currentNetwork_)
        return std::nullopt;
    return WLNetworkGetSSID(currentNetwork_);
}

void HTWiFiManager::_firstUsePower()
{
    Lock lock(lock_);
    if (!poweredHasBeenSet_) {
        // The link update reaches _lock_manager, which attaches a device if one is present and so
        // reads its power through _powerStateDidChange. The flag is set afterwards even without a
        // device, so this runs once.
        _linkDidChange();
        poweredHasBeenSet_ = true;
    }
}

bool HTWiFiManager::isPowered()
{
    Lock lock(lock_);
    _firstUsePower();
    return powered_;
}

void HTWiFiManager::setPowered(bool powered)
{
    Lock lock(lock_);
    _firstUsePower();
    // Only passes the request on. powered_ changes when _powerStateDidChange reads the device
    // again.
    if (auto manager = _lock_manager())
        manager->setPower(powered);
}

bool HTWiFiManager::wiFiEnabled()
{
    Lock lock(lock_);
    const auto manager = _lock_manager();
    // Without a manager the answer is false.
    return manager && manager->copyProperty("AllowEnable").boolValue();
}

void HTWiFiManager::setWiFiEnabled(bool enabled)
{
    Lock lock(lock_);
    if (auto manager = _lock_manager())
        manager->setProperty("AllowEnable", FNValue(enabled));
}

int HTWiFiManager::signalStrengthBars()
{
    // Until the first value reaches the main thread, each call queues another refresh and returns
    // the value held so far.
    if (!mainThreadSignalStrengthHasBeenSet_) {
        std::weak_ptr<HTWiFiManager> weak = weakSelf();
        FNQueue::global()->async([weak] {
            if (auto self = weak.lock())
                self->updateSignalStrength();
        });
    }
    return mainThreadSignalStrengthBars_;
}

int HTWiFiManager::signalStrengthRSSI()
{
    // Called only to request a first value if none has arrived; its result is not needed.
    signalStrengthBars();
    return mainThreadSignalStrengthRSSI_;
}

void HTWiFiManager::updateSignalStrength()
{
    Lock lock(lock_);
    // Both stay 0 without an associated device, and the zeros are still passed on so that the bars
    // drop.
    float scaled = 0;
    int raw = 0;
    if (_cachedIsAssociated() && device_) {
        scaled = static_cast<float>(device_->copyProperty(kWLScaledRSSIKey).doubleValue());
        raw = static_cast<int>(device_->copyProperty(kWLRSSIKey)["RSSI_CTL_AGR"].integerValue());
    }
    updateSignalStrengthFromRawRSSIAndScaledRSSI(raw, scaled);
}

void HTWiFiManager::updateSignalStrengthFromRawRSSIAndScaledRSSI(int raw, float scaled)
{
    Lock lock(lock_);
    int bars = 0;
    int rssi = 0;
    if (_cachedIsAssociated()) {
        // Scaled 0.5 gives 1.5, rounded up to 2 bars; 0.7 gives 2.1 and so 3. A scaled value of 0
        // is raised to 1, so 0 bars means not associated.
        const float ceiling = std::ceil(3.0f * scaled);
        // NaN is handled separately because clamp would let it through and converting it to int is
        // undefined.
        bars = std::isnan(ceiling) ? 1 : static_cast<int>(std::clamp(ceiling, 1.0f, 3.0f));
        rssi = raw;
    }
    std::weak_ptr<HTWiFiManager> weak = weakSelf();
    FNQueue::main()->async([weak, bars, rssi] {
        auto self = weak.lock();
        if (!self)
            return;
        // The first result posts even if it equals the initial values, so observers learn that a
        // real value is in; later ones post only on a change.
        const bool post = !self->mainThreadSignalStrengthHasBeenSet_ || bars != self->mainThreadSignalStrengthBars_ ||
                          rssi != self->mainThreadSignalStrengthRSSI_;
        self->mainThreadSignalStrengthBars_ = bars;
        self->mainThreadSignalStrengthRSSI_ = rssi;
        self->mainThreadSignalStrengthHasBeenSet_ = true;
        if (post)
            FNNotificationCenter::defaultCenter()->postNotificationName(HTWifiSignalStrengthChangedNotification);
    });
}

std::optional<std::vector<std::shared_ptr<const WLNetwork>>> HTWiFiManager::knownNetworks()
{
    Lock lock(lock_);
    const auto manager = _lock_manager();
    // Empty optional means there is no manager, unlike an empty list, which means no known
    // networks.
    if (!manager)
        return std::nullopt;
    return manager->copyNetworks();
}

void HTWiFiManager::resetSettings()
{
    Lock lock(lock_);
    const auto manager = _lock_manager();
    if (!manager)
        return;
    const auto networks = knownNetworks();
    const auto managedNames = MNProfileConnection::sharedConnection()->managedWiFiNetworkNames();
    // Networks named by a managed profile survive the reset; all other known ones are removed
    // below.
    std::set<std::string> managed;
    if (managedNames)
        managed.insert(managedNames->begin(), managedNames->end());
    for (const auto& network : networks.value_or(std::vector<std::shared_ptr<const WLNetwork>>{}))
        if (!managed.contains(WLNetworkGetSSID(network)))
            manager->removeNetwork(network);
    // Join mode and custom settings are cleared only when no managed names exist, while the enable
    // setting is cleared either way.
    if (managed.empty()) {
        manager->setProperty("JoinMode", FNValue());
        manager->setProperty("Custom network settings", FNValue());
    }
    manager->setProperty("AllowEnable", FNValue());
}

std::string HTWiFiManager::_wifiInterface()
{
    Lock lock(lock_);
    return deviceInterfaceName_;
}

void HTWiFiManager::_setPrimaryInterfaceHasBeenSet()
{
    Lock lock(lock_);
    primaryInterfaceHasBeenSet_ = true;
}

void HTWiFiManager::_networkStateDidChange(const std::shared_ptr<NRDynamicStore>& store)
{
    const std::string interface = _wifiInterface();
    bool primary = false;
    // One matching entry is enough: WiFi counts as primary if it is so for IPv4 or for IPv6.
    for (const char* entity : {kNREntNetIPv4, kNREntNetIPv6}) {
        const std::string key = NRDynamicStoreKeyCreateNetworkGlobalEntity(kNRDynamicStoreDomainState, entity);
        const FNValue value = store->copyValue(key);
        if (value.isNull()) {
            _log(FNFormat("WiFi: *** no info for entityKey: %@", key));
        } else if (value.isDictionary() && value.contains(kNRDynamicStorePropNetPrimaryInterface)) {
            const FNValue& name = value[kNRDynamicStorePropNetPrimaryInterface];
            // The name is empty until a device is attached, and an empty name must not match.
            if (!interface.empty() && name.stringValue() == interface)
                primary = true;
            _log(FNFormat("WiFi: *** primary is %@ for entityKey  : %@", name, key));
        } else {
            _log(FNFormat("WiFi: *** NRDynamicStoreCopyValue(%@, %@) returned %@", store->name(), key, value));
        }
    }
    // Must come before _primaryInterfaceChanged, which posts its notification only once this flag
    // is set.
    _setPrimaryInterfaceHasBeenSet();
    _primaryInterfaceChanged(primary);
}

void HTWiFiManager::_primaryInterfaceChanged(bool isPrimary)
{
    Lock lock(lock_);
    isPrimaryInterface_ = isPrimary;
    // Keeps _updateCurrentNetwork from comparing the network with the outdated primaryInterface_
    // and starting a timeout.
    isPrimaryInterfaceChanging_ = true;
    _updateCurrentNetwork();
    primaryInterface_.reset();
    if (!isPrimary) {
        _log("HTWiFiManager-_primaryInterfaceChanged: wifi is no longer primary");
    } else if (currentNetwork_) {
        _log("HTWiFiManager-_primaryInterfaceChanged: marking current network as primary");
        primaryInterface_ = currentNetwork_;
    } else if (previousNetwork_) {
        _log("HTWiFiManager-_primaryInterfaceChanged: current network is nil, marking previous network as primary");
        // If network A has just dropped while WiFi is still reported primary, A is remembered.
        // isPrimaryInterface stays false without a current network, but becomes true as soon as A
        // is joined again, with no timeout.
        primaryInterface_ = previousNetwork_;
    } else {
        _log("HTWiFiManager-_primaryInterfaceChanged: primary is wifi but no networks known - marking as not primary");
    }
    isPrimaryInterfaceChanging_ = false;
    if (primaryInterfaceHasBeenSet_)
        _postOnMain(HTWifiManagerPrimaryInterfaceMayHaveChangedNotification);
    // The primary network has just been settled, so a pending timeout has nothing left to decide.
    if (updateTimeoutSource_) {
        updateTimeoutSource_->cancel();
        updateTimeoutSource_.reset();
    }
}

bool HTWiFiManager::isPrimaryInterface()
{
    Lock lock(lock_);
    // Before any change has been reported, the store is read directly here; that sets the flag, so
    // it happens once.
    if (!primaryInterfaceHasBeenSet_ && networkStateStore_)
        _networkStateDidChange(networkStateStore_);
    // Being on the primary interface is not enough: the current network must also equal the one
    // recorded as primary. After a switch from A to B this is false until B is adopted.
    return currentNetwork_ && primaryInterface_ && WLNetworkEqual(currentNetwork_, primaryInterface_);
}
