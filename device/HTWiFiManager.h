#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Posted (no object): a link change is bracketed by will and did; the signal and hotspot
// notifications follow a change of either.
inline constexpr const char* HTWifiManagerLinkWillChangeNotification = "HTWifiManagerLinkWillChangeNotification";
inline constexpr const char* HTWifiManagerLinkDidChangeNotification = "HTWifiManagerLinkDidChangeNotification";
inline constexpr const char* HTWifiSignalStrengthChangedNotification = "HTWifiSignalStrengthChangedNotification";
inline constexpr const char* HTWifiManagerLinkHotSpotnessDidChangeNotification =
    "HTWifiManagerLinkHotSpotnessDidChangeNotification";

// The shell's view of the Wi-Fi link: its signal and whether it is a personal hotspot. The
// simulated device has no Wi-Fi service yet; the link's reports arrive through `_linkDidReport`.
class HTWiFiManager : public FNObject {
public:
    static std::shared_ptr<HTWiFiManager> sharedInstance();

    int signalStrengthBars() const { return bars_; }
    int signalStrengthRSSI() const { return rssi_; }
    bool isAssociatedToKestraHotspot() const { return hotspot_; }

    // The link's report, posted inside the link's will and did notifications.
    void _linkDidReport(int bars, int rssi, bool hotspot);

private:
    int bars_ = 0;
    int rssi_ = 0;
    bool hotspot_ = false;
};
