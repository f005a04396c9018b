#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;

// The network-configuration preferences, simulated in the process: the current network set and
// its selected VPN service. A preferences client hears each applied change (flags 2) on its queue.
inline constexpr std::uint32_t kNRPreferencesNotificationApply = 2;

class NRNetworkService : public FNObject {
public:
    explicit NRNetworkService(std::string serviceID) : serviceID_(std::move(serviceID)) {}
    const std::string& serviceID() const { return serviceID_; }

private:
    const std::string serviceID_;
};

// The network configuration's preferences: one tree of values per preferences file (the default
// one, "preferences.plist", or a named file such as "com.varnel.wifi.plist"), changed under a lock
// and then committed and applied, and the current network set's selected VPN service. A client
// made with a callback hears each applied change (flags 2) on its queue. The simulated
// configuration keeps each tree in memory; any file operation can be told to fail on demand, and
// every such call is recorded.
class NRPreferences : public FNObject {
public:
    static constexpr const char* kDefaultPreferences = "preferences.plist";
    static constexpr const char* kNetworkServicesKey = "NetworkServices";

    using Callback = std::function<void(const std::shared_ptr<NRPreferences>&, std::uint32_t flags)>;
    static std::shared_ptr<NRPreferences> create(std::string name, Callback callback);
    // Nothing, with the error in lastErrorString, when the preferences cannot be opened.
    static std::shared_ptr<NRPreferences> create(const std::string& name, const std::optional<std::string>& prefsID);
    static std::string lastErrorString();
    NRPreferences(std::string name, Callback callback, std::string prefsID = kDefaultPreferences)
        : name_(std::move(name)), callback_(std::move(callback)), prefsID_(std::move(prefsID))
    {
    }

    const std::string& name() const { return name_; }
    void setDispatchQueue(std::shared_ptr<FNQueue> queue);
    void notify(std::uint32_t flags);
    // The services ever selected keep one object each, so an unchanged selection is the same object.
    std::shared_ptr<NRNetworkService> copySelectedVPNService() const;
    // The current set's VPN service from the next applied change on.
    void setCurrentSetSelectedVPNService(const std::string& serviceID);
    // Whether a service's entry (under kNetworkServicesKey) has a VPN interface: its interface type
    // is VPN or IPSec, or PPP over L2TP or PPTP.
    static bool serviceIsVPN(const FNValue& service);
    static constexpr const char* kInterfaceKey = "Interface";
    static constexpr const char* kInterfaceTypeKey = "Type";
    static constexpr const char* kInterfaceSubTypeKey = "SubType";

    bool lock(bool wait);
    bool unlock();
    void synchronize();
    FNValue pathGetValue(const std::string& path) const;
    bool pathSetValue(const std::string& path, const FNValue& value);
    bool commitChanges();
    bool applyChanges();

    // The simulated network configuration: the selected VPN service (none: nullopt), applied and
    // told to every client.
    static void setSelectedVPNService(const std::optional<std::string>& serviceID);
    // The simulation's control interface: a tree, and the next calls of an operation ("create",
    // "lock", "pathSetValue", "commitChanges", "applyChanges", "unlock") that fail.
    static void setTreeForSimulation(const std::string& prefsID, const FNValue& tree);
    static FNValue treeForSimulation(const std::string& prefsID);
    static void failNextForSimulation(const std::string& operation, int times = 1);
    static FNCallRecorder& recorder();

private:
    static bool proceed(const std::string& operation, std::vector<FNValue> arguments = {});

    const std::string name_;
    const Callback callback_;
    mutable std::mutex mutex_;
    std::shared_ptr<FNQueue> queue_;
    const std::string prefsID_;
    FNValue pending_;
    bool changed_ = false;
    std::optional<std::string> pendingSelectedVPN_;
    bool committedSelectedVPN_ = false;
};

// A VPN service's connection: its status, and a callback on its queue when the status changes.
// Statuses: 0 disconnected, 1 connecting, 2 connected, 3 disconnecting.
class NRNetworkConnection : public FNObject {
public:
    using Callback = std::function<void(int status)>;
    static std::shared_ptr<NRNetworkConnection> createWithService(const std::shared_ptr<NRNetworkService>& service,
                                                                  Callback callback);
    NRNetworkConnection(std::shared_ptr<NRNetworkService> service, Callback callback)
        : service_(std::move(service)), callback_(std::move(callback))
    {
    }
    void scheduleWithQueue(std::shared_ptr<FNQueue> queue);
    void unschedule();
    int status() const;

    // The simulated VPN: a service's connection status, told to the scheduled connections.
    static void setStatusForService(const std::string& serviceID, int status);

private:
    const std::shared_ptr<NRNetworkService> service_;
    const Callback callback_;
    mutable std::mutex mutex_;
    std::shared_ptr<FNQueue> queue_;
};

// Whether VPN status comes from the network-extension sessions rather than the selected service
// (NEVPNSessions.cpp; off unless the simulation turns it on).
bool vpn_session_use_as_system_vpn();
