#include "telephony/HTTelephonyRadio.h"

#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalWifiDefaults.h"
#include "core/HTShellCoreNeighbours.h"
#include "hearthfoundation/HTLocalDefaults.h"

bool HTIsRadioBlockedForThermalCondition()
{
    return HTDefaults::localDefaults()->securityDefaults()->radioBlockedForThermalCondition();
}

void HTSetRadioBlockedForThermalCondition(bool blocked)
{
    auto security = HTDefaults::localDefaults()->securityDefaults();
    if (security->radioBlockedForThermalCondition() == blocked)
        return;
    auto network = HTDefaults::externalDefaults()->networkDefaults();
    if (blocked) {
        HTNeighbourTell("telephony.setCellularRegistrationEnabled NO");
        const bool wifiOn = network->wifiEnabled();
        security->setWifiWasOnBeforeThermalBlock(wifiOn);
        if (wifiOn)
            network->setWifiEnabled(false);
    } else {
        HTNeighbourTell("telephony.setCellularRegistrationEnabled YES");
        if (security->wifiWasOnBeforeThermalBlock())
            network->setWifiEnabled(true);
        security->setWifiWasOnBeforeThermalBlock(false);
    }
    security->setRadioBlockedForThermalCondition(blocked);
}
