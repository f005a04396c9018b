#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FNCancellable;
class FNQueue;
class FNRunLoop;

// A Wi-Fi network as the service describes it; two descriptions of the same network are equal.
struct WLNetwork {
    std::string ssid;
    // A personal hotspot shared by another device of the platform.
    bool kestraHotspot = false;
    // The raw country element (802.11d) the access point announces; empty when it announces none.
    std::string countryInformation;
    bool operator==(const WLNetwork&) const = default;
};
using WLNetworkRef = std::shared_ptr<const WLNetwork>;

// Value equality, a missing network equal only to another.
bool WLNetworkEqual(const WLNetworkRef& a, const WLNetworkRef& b);
std::string WLNetworkGetSSID(const WLNetworkRef& network);
bool WLNetworkIsKestraHotspot(const WLNetworkRef& network);
// Copies up to the buffer's three bytes of the network's announced country element; false when
// it announces none.
bool WLNetworkGet11dCountryCodeFromIe(const WLNetworkRef& network, char (&code)[3], std::size_t* length);
// Whether the device has a Wi-Fi radio (its "wifi" answer).
bool WLDeviceHasWiFiRadio();

// Device properties: the scaled RSSI (a number from 0 to 1) and the raw readings (a dictionary
// whose "RSSI_CTL_AGR" is the combined RSSI).
inline constexpr const char* kWLScaledRSSIKey = "SCALED_RSSI";
inline constexpr const char* kWLRSSIKey = "RSSI";

// The one Wi-Fi device of the simulated service. Its callbacks arrive on the queue of the
// manager client that handed it out, one at a time.
class WLDeviceClient : public FNObject {
public:
    using Callback = std::function<void()>;
    using LQMCallback = std::function<void(const FNValue& report)>;
    // The networks found (none on error) and whether the scan failed.
    using ScanCallback = std::function<void(const std::vector<WLNetworkRef>* networks, bool error)>;
    // How the simulated device answers its next scans.
    enum class ScanOutcome { Networks, Refused, Error };

    // Its radio's power is as it was left before the device restarted.
    explicit WLDeviceClient(std::string interfaceName);

    const std::string& interfaceName() const { return interfaceName_; }
    bool power() const;
    WLNetworkRef copyCurrentNetwork() const;
    FNValue copyProperty(const std::string& key) const;

    // An empty callback removes the registered one.
    void registerPowerCallback(Callback callback);
    void registerExtendedLinkCallback(Callback callback);
    void registerLQMCallback(LQMCallback callback);

    // One scan at a time: false when it cannot start. The result arrives once, after the
    // device's scan time, on the run loop (or else the queue) of the client that handed the
    // device out, unless scanCancel() comes first (WLWiFiScanning.cpp).
    bool scanAsync(const FNValue& parameters, ScanCallback callback);
    void scanCancel();
    // The simulated device's scans: what they find, how long they take on the clock, how they end.
    void setScanScript(std::vector<WLNetworkRef> networks, double seconds, ScanOutcome outcome = ScanOutcome::Networks);
    int scansStarted() const;
    int scansCancelled() const;

    // The simulated device: each change calls back as the service does.
    void setPower(bool power);
    void associate(WLNetworkRef network);
    // The properties the next read gives (no callback: the device reads them on demand).
    void setRSSI(double scaled, int raw);
    // A link-quality report, any dictionary (or none).
    void reportLinkQuality(const FNValue& report);

    std::string description() const override;

private:
    friend class WLManagerClient;
    void deliver(std::function<void()> call) const;
    void deliverCallback(Callback WLDeviceClient::*which) const;

    const std::string interfaceName_;
    mutable std::mutex mutex_;
    bool power_ = true;
    WLNetworkRef network_;
    FNValue properties_ = FNValue::dictionary();
    Callback powerCallback_;
    Callback linkCallback_;
    LQMCallback lqmCallback_;
    std::shared_ptr<FNQueue> queue_;
    std::weak_ptr<FNRunLoop> runLoop_;
    std::string runLoopMode_;
    std::vector<WLNetworkRef> scanNetworks_;
    double scanSeconds_ = 0;
    ScanOutcome scanOutcome_ = ScanOutcome::Networks;
    std::shared_ptr<FNCancellable> pendingScan_;
    int scansStarted_ = 0;
    int scansCancelled_ = 0;
};

// A client of the simulated Wi-Fi service: its devices, known networks and properties, which all
// clients share. Null from create() on a device without a Wi-Fi radio.
class WLManagerClient : public FNObject {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<WLManagerClient> create();

    std::vector<std::shared_ptr<WLDeviceClient>> copyDevices() const;
    // The client's and its devices' callbacks run on the queue.
    void scheduleWithQueue(std::shared_ptr<FNQueue> queue);
    // Or on a thread's run loop, in one mode (the loop is held weakly); unscheduling detaches it.
    void scheduleWithRunLoop(const std::shared_ptr<FNRunLoop>& loop, const std::string& mode);
    void unscheduleFromRunLoop(const std::shared_ptr<FNRunLoop>& loop, const std::string& mode);
    void registerServerRestartCallback(Callback callback);
    void registerDeviceAttachmentCallback(Callback callback);
    void setPower(bool power);
    // Null when unset; setting null removes the property.
    FNValue copyProperty(const std::string& key) const;
    void setProperty(const std::string& key, const FNValue& value);
    std::vector<WLNetworkRef> copyNetworks() const;
    void removeNetwork(const WLNetworkRef& network);

    // The simulated service, for every client: a device attached, a network joined once (known
    // from then on), the service restarted.
    static void attachDevice(const std::shared_ptr<WLDeviceClient>& device);
    static void addKnownNetwork(WLNetworkRef network);
    static void restartServer();

private:
    void deliver(const Callback& callback) const;
    static void notifyClients(Callback WLManagerClient::*which);

    mutable std::mutex mutex_;
    std::shared_ptr<FNQueue> queue_;
    std::weak_ptr<FNRunLoop> runLoop_;
    std::string runLoopMode_;
    Callback restartCallback_;
    Callback attachCallback_;
};

// The network-configuration store, simulated in the process: keys of the state domain with their
// values; a store is told of changes to the keys it watches, on its queue.
inline constexpr const char* kNRDynamicStoreDomainState = "State:";
inline constexpr const char* kNREntNetIPv4 = "IPv4";
inline constexpr const char* kNREntNetIPv6 = "IPv6";
inline constexpr const char* kNRDynamicStorePropNetPrimaryInterface = "PrimaryInterface";

std::string NRDynamicStoreKeyCreateNetworkGlobalEntity(const std::string& domain, const std::string& entity);
std::string NRDynamicStoreKeyCreateNetworkInterfaceEntity(const std::string& domain, const std::string& interface,
                                                          const std::string& entity);

class NRDynamicStore : public FNObject {
public:
    using Callback = std::function<void(const std::shared_ptr<NRDynamicStore>& store)>;

    static std::shared_ptr<NRDynamicStore> create(std::string name, Callback callback);

    const std::string& name() const { return name_; }
    void setNotificationKeys(std::vector<std::string> keys);
    void setDispatchQueue(std::shared_ptr<FNQueue> queue);
    FNValue copyValue(const std::string& key) const;

    // The simulated network configuration: a key's new value (null removes it), told to the
    // stores that watch it.
    static void setValue(const std::string& key, const FNValue& value);

    NRDynamicStore(std::string name, Callback callback) : name_(std::move(name)), callback_(std::move(callback)) {}

private:
    const std::string name_;
    const Callback callback_;
    mutable std::mutex mutex_;
    std::vector<std::string> keys_;
    std::shared_ptr<FNQueue> queue_;
};

// The network library's watcher of connections falling back from Wi-Fi to cellular: its handler
// runs on its queue whenever the simulated network says fallback started or stopped.
class NWFallbackWatcher : public FNObject {
public:
    using Handler = std::function<void()>;
    NWFallbackWatcher(std::shared_ptr<FNQueue> queue, Handler handler) : queue_(std::move(queue)), handler_(std::move(handler)) {}
    void notify() const;

private:
    const std::shared_ptr<FNQueue> queue_;
    const Handler handler_;
};
std::shared_ptr<NWFallbackWatcher> tcp_connection_fallback_watcher_create(std::shared_ptr<FNQueue> queue, NWFallbackWatcher::Handler handler);
bool tcp_fallback_watcher_fallback_inuse(const std::shared_ptr<NWFallbackWatcher>& watcher);
// The simulated network.
void NWSetCellularFallbackInUse(bool inUse);
