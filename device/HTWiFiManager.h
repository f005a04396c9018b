#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNCancellable;
class FNQueue;
class NRDynamicStore;
class WLDeviceClient;
class WLManagerClient;
struct WLNetwork;

// Posted on the main queue (no object) as the Wi-Fi state changes.
inline constexpr const char* HTWifiManagerCurrentDeviceDidChangeNotification = "HTWifiManagerCurrentDeviceDidChangeNotification";
inline constexpr const char* HTWifiManagerDevicePresenceDidChangeNotification = "HTWifiManagerDevicePresenceDidChangeNotification";
inline constexpr const char* HTWifiManagerPowerStateDidChangeNotification = "HTWifiManagerPowerStateDidChangeNotification";
inline constexpr const char* HTWifiManagerLinkWillChangeNotification = "HTWifiManagerLinkWillChangeNotification";
inline constexpr const char* HTWifiManagerLinkDidChangeNotification = "HTWifiManagerLinkDidChangeNotification";
inline constexpr const char* HTWifiSignalStrengthChangedNotification = "HTWifiSignalStrengthChangedNotification";
inline constexpr const char* HTWifiManagerLinkHotSpotnessDidChangeNotification =
    "HTWifiManagerLinkHotSpotnessDidChangeNotification";
inline constexpr const char* HTWifiManagerPrimaryInterfaceMayHaveChangedNotification =
    "HTWifiManagerPrimaryInterfaceMayHaveChangedNotification";

// The shell's one model of the device's Wi-Fi: presence, power, the associated network, whether
// it is a hotspot, whether Wi-Fi carries the primary route, and the signal. The service's
// callbacks arrive on a queue of the manager's own; every change is posted on the main queue.
// Getters marked main thread answer cached values at once.
class HTWiFiManager : public FNObject {
public:
    static std::shared_ptr<HTWiFiManager> sharedInstance();
    HTWiFiManager();
    ~HTWiFiManager() override;

    bool wifiSupported() const;
    bool devicePresent() const { return mainThreadDevicePresent_; } // main thread
    void updateDevicePresence();
    bool isAssociated();
    bool isAssociatedToKestraHotspot(); // main thread
    std::optional<std::string> currentNetworkName();
    bool isPowered();
    void setPowered(bool powered);
    bool wiFiEnabled();
    void setWiFiEnabled(bool enabled);
    int signalStrengthBars();  // main thread
    int signalStrengthRSSI();  // main thread
    void updateSignalStrength();
    void updateSignalStrengthFromRawRSSIAndScaledRSSI(int raw, float scaled);
    std::optional<std::vector<std::shared_ptr<const WLNetwork>>> knownNetworks();
    void resetSettings();
    bool isPrimaryInterface();
    // The queue the service's callbacks arrive on (made on first use).
    std::shared_ptr<FNQueue> wifiCallbackQueue();

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    std::shared_ptr<WLManagerClient> _lock_manager();
    void _updateWiFiDevice();
    void _lock_setWiFiDevice(const std::shared_ptr<WLDeviceClient>& device);
    void _powerStateDidChange();
    void _linkDidChange();
    void _updateWiFiState();
    void _updateCurrentNetwork();
    bool _cachedIsAssociated();
    std::string _wifiInterface();
    void _setPrimaryInterfaceHasBeenSet();
    void _primaryInterfaceChanged(bool isPrimary);
    void _networkStateDidChange(const std::shared_ptr<NRDynamicStore>& store);
    void _firstUsePower();
    void _postOnMain(const char* name);
    void _log(std::string message);
    std::weak_ptr<HTWiFiManager> weakSelf();

    std::recursive_mutex lock_;
    std::shared_ptr<FNQueue> callbackQueue_;
    std::shared_ptr<WLManagerClient> manager_;
    std::shared_ptr<WLDeviceClient> device_;
    std::string deviceInterfaceName_;
    bool mainThreadDevicePresent_ = false;
    std::shared_ptr<const WLNetwork> currentNetwork_;
    std::shared_ptr<const WLNetwork> previousNetwork_;
    bool currentNetworkHasBeenSet_ = false;
    bool currentNetworkIsKestraHotspot_ = false;
    bool currentNetworkIsKestraHotspotHasBeenSet_ = false;
    bool powered_ = false;
    bool poweredHasBeenSet_ = false;
    int mainThreadSignalStrengthBars_ = 0;
    int mainThreadSignalStrengthRSSI_ = 0;
    bool mainThreadSignalStrengthHasBeenSet_ = false;
    std::shared_ptr<NRDynamicStore> networkStateStore_;
    std::shared_ptr<FNCancellable> updateTimeoutSource_;
    std::shared_ptr<const WLNetwork> primaryInterface_;
    bool primaryInterfaceHasBeenSet_ = false;
    bool isPrimaryInterface_ = false;
    bool isPrimaryInterfaceChanging_ = false;
};
