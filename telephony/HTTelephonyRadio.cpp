#include "telephony/HTTelephonyRadio.h"

#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalWifiDefaults.h"
#include "foundation/FNFormat.h"
#include "device/HTWiFiManager.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYRegistration.h"
#include "telephony/TYServerConnection.h"

bool HTIsRadioBlockedForThermalCondition()
{
    const bool blocked = HTDefaults::localDefaults()->securityDefaults()->radioBlockedForThermalCondition();
    HTTelephonyLogBoth(FNFormat("*** Get BRICK MODE = %d", static_cast<int>(blocked)));
    return blocked;
}

void HTSetRadioBlockedForThermalCondition(bool blocked)
{
    if (blocked == HTIsRadioBlockedForThermalCondition()) {
        HTTelephonyLogBoth(FNFormat("*** BRICK MODE already set to %d", static_cast<int>(blocked)));
        return;
    }
    HTTelephonyLogBoth(FNFormat("*** Setting BRICK MODE = %d", static_cast<int>(blocked)));
    // The radio stops registering with the network while blocked; the manager's connection tells it.
    auto manager = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (auto connection = manager ? manager->_serverConnection() : nullptr) {
        const TYError error =
            blocked ? _TYServerConnectionDisableRegistration(connection) : _TYServerConnectionEnableRegistration(connection);
        if (error.failed())
            manager->_serverConnectionDidError(error);
    } else {
        HTTelephonyLogBoth("*** Couldn't change BRICK MODE state. _TYServerConnectionCreate() failed.");
    }
    // Wi-Fi is kept off through the Wi-Fi manager's permission to enable it; the network
    // preferences' switch follows so that the settings show it off.
    auto security = HTDefaults::localDefaults()->securityDefaults();
    auto network = HTDefaults::externalDefaults()->networkDefaults();
    auto wifi = HTWiFiManager::sharedInstance();
    if (blocked) {
        if (wifi && wifi->wiFiEnabled()) {
            wifi->setWiFiEnabled(false);
            security->setWifiWasOnBeforeThermalBlock(true);
        }
        network->setWifiEnabled(false);
    } else if (security->wifiWasOnBeforeThermalBlock()) {
        if (wifi)
            wifi->setWiFiEnabled(true);
        network->setWifiEnabled(true);
        security->setWifiWasOnBeforeThermalBlock(false);
    }
    security->setRadioBlockedForThermalCondition(blocked);
}
