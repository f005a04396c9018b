#include "device/HTWiFiManager.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTWiFiManager> HTWiFiManager::sharedInstance()
{
    static FNProcessWide<HTWiFiManager> shared;
    return shared.get();
}

void HTWiFiManager::_linkDidReport(int bars, int rssi, bool hotspot)
{
    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTWifiManagerLinkWillChangeNotification);
    const bool signalChanged = bars != bars_ || rssi != rssi_;
    const bool hotspotChanged = hotspot != hotspot_;
    bars_ = bars;
    rssi_ = rssi;
    hotspot_ = hotspot;
    if (signalChanged)
        center->postNotificationName(HTWifiSignalStrengthChangedNotification);
    if (hotspotChanged)
        center->postNotificationName(HTWifiManagerLinkHotSpotnessDidChangeNotification);
    center->postNotificationName(HTWifiManagerLinkDidChangeNotification);
}
