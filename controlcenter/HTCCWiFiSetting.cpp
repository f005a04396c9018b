/*
 * Drives a Wi-Fi switch from the shared Wi-Fi manager: activate subscribes and then reads the
 * state once, _updateState copies the manager's state into the switch, and _toggleState writes the
 * other way.
 */
#include "controlcenter/HTCCWiFiSetting.h"

#include "core/HTDefaults.h"
#include "device/HTWiFiManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCWiFiSetting::classDisplayName()
{
    return HTIconLocalizedShellString(DQGetBoolAnswer("wapi") ? "CONTROL_CENTER_STATUS_WLAN_NAME" : "CONTROL_CENTER_STATUS_WIFI_NAME");
}

bool HTCCWiFiSetting::isControlCenterDemo()
{
    return HTDefaults::localDefaults()->controlCenterDefaults()->isControlCenterDemo();
}

void HTCCWiFiSetting::activate()
{
    _stopObserving();
    _updateStateOnNotifications({HTWifiManagerPowerStateDidChangeNotification, HTWifiManagerCurrentDeviceDidChangeNotification,
                                 HTWifiManagerDevicePresenceDidChangeNotification});
    // Presence is refreshed before _updateState, which reads devicePresent.
    HTWiFiManager::sharedInstance()->updateDevicePresence();
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCWiFiSetting::deactivate()
{
    _stopObserving();
    HTCCSettingModule::deactivate();
}

void HTCCWiFiSetting::_updateState()
{
    auto wifi = HTWiFiManager::sharedInstance();
    if (HTCCWiFiSetting::isControlCenterDemo()) {
        setEnabled(true);
    } else if (!wifi->devicePresent()) {
        // With no device the switch is inoperative and off; the early return keeps the last line
        // from making it operative again.
        setInoperative(true);
        setEnabled(false);
        return;
    } else {
        setEnabled(wifi->isPowered());
    }
    setInoperative(false);
}

bool HTCCWiFiSetting::_toggleState()
{
    // The new power state is the opposite of what the switch shows, not of what the manager
    // reports.
    const bool on = !isEnabled();
    HTWiFiManager::sharedInstance()->setPowered(on);
    setEnabled(on);
    return true;
}
