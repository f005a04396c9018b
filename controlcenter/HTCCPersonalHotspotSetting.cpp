/*
 * Drives the tethering service through a client created for each read or write and destroyed
 * straight afterwards. Activation registers for tethering and airplane-mode notifications and
 * takes a first reading; a tap sends the opposite of the module's state to the service.
 */
#include "controlcenter/HTCCPersonalHotspotSetting.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "iconmodel/HTIconSupport.h"
#include "telephony/HTTelephonyManager.h"
#include "wifi/TTHClient.h"

std::string HTCCPersonalHotspotSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_HOTSPOT_NAME");
}

bool HTCCPersonalHotspotSetting::enabledByDefault()
{
    return false;
}

void HTCCPersonalHotspotSetting::activate()
{
    _stopObserving();
    _updateStateOnNotifications({HTNetworkTetheringStateChangedNotification, HTTelephonyManagerAirplaneModeDidChangeNotification});
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCPersonalHotspotSetting::deactivate()
{
    _stopObserving();
    HTCCSettingModule::deactivate();
}

void HTCCPersonalHotspotSetting::_updateState()
{
    setInoperative(!DQGetBoolAnswer("DeviceSupportsTethering"));
    auto client = TTHClientCreate();
    // No client reads as off, and so does a service state other than on.
    setEnabled(client && TTHClientGetGlobalServiceState(client) == kTTHServiceStateOn);
    TTHClientDestroy(client);
}

bool HTCCPersonalHotspotSetting::_toggleState()
{
    const bool on = !isEnabled();
    auto client = TTHClientCreate();
    // Without a client nothing was asked, so nothing changed: the button keeps its state.
    if (!client)
        return false;
    TTHClientSetGlobalServiceState(client, on ? kTTHServiceStateOn : kTTHServiceStateOff);
    TTHClientDestroy(client);
    // The requested value is shown without reading the service back, unlike in the mute and
    // orientation lock settings.
    setEnabled(on);
    return true;
}
