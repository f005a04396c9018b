#include "telephony/HTTelephonyManager.h"

#include "audio/AQSystemController.h"
#include "core/HTNotifications.h"
#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

#include <utility>

namespace {

std::shared_ptr<HTTelephonyManager>& sharedManager()
{
    static std::shared_ptr<HTTelephonyManager> manager;
    static const FNProcessStateReset kResetManager([] { FNProcessState::retire(std::exchange(manager, nullptr)); });
    return manager;
}

void post(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name);
}

} // namespace

std::shared_ptr<HTTelephonyManager> HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(bool create)
{
    auto& manager = sharedManager();
    if (!manager && create)
        manager = std::make_shared<HTTelephonyManager>();
    return manager;
}

bool HTTelephonyManager::inCall() const
{
    const FNValue category = AQSystemController::sharedInstance()->attributeForKey(AQSystemController_CurrentlyActiveCategoryAttribute);
    const auto name = category.asString();
    return name && *name == "PhoneCall";
}

void HTTelephonyManager::disconnectAllCalls()
{
    if (!inCall())
        return;
    FNLog("Disconnecting all calls");
    AQSystemController::sharedInstance()->setAttributeForKey(FNValue(), AQSystemController_CurrentlyActiveCategoryAttribute);
}

void HTTelephonyManager::setIsInAirplaneMode(bool airplaneMode)
{
    if (airplaneMode == airplaneMode_)
        return;
    post(HTTelephonyManagerWillProcessAirplaneModeChangeNotification);
    airplaneMode_ = airplaneMode;
    HTNeighbourTell(airplaneMode ? "telephony.setAirplaneMode YES" : "telephony.setAirplaneMode NO");
    post(HTTelephonyManagerAirplaneModeDidChangeNotification);
    post(HTTelephonyManagerDidProcessAirplaneModeChangeNotification);
}

void HTTelephonyManager::_radioDidReportState(const HTTelephonyRadioState& state)
{
    const HTTelephonyRadioState old = std::exchange(radio_, state);
    if (old.cellularRadioCapabilityIsActive != state.cellularRadioCapabilityIsActive ||
        old.hasCellularTelephony != state.hasCellularTelephony || old.registrationStatus != state.registrationStatus ||
        old.cellRegistrationStatus != state.cellRegistrationStatus ||
        old.registeredWithoutCellular != state.registeredWithoutCellular)
        post(HTServiceAvailabilityChangedNotification);
    if (old.SIMStatus != state.SIMStatus || old.needsUserIdentificationModule != state.needsUserIdentificationModule)
        post(HTSIMStatusChangedNotification);
    if (old.operatorName != state.operatorName)
        post(HTOperatorNameChangedNotification);
    if (old.lastKnownNetworkCountryCode != state.lastKnownNetworkCountryCode)
        post(HTLastKnownNetworkCountryCodeDidChangeNotification);
    if (old.signalStrength != state.signalStrength || old.signalStrengthBars != state.signalStrengthBars)
        post(HTSignalStrengthChangedNotification);
    if (old.dataConnectionType != state.dataConnectionType ||
        old.usingSlowDataConnection != state.usingSlowDataConnection)
        post(HTDataConnectionTypeChangedNotification);
    if (old.usingVPNConnection != state.usingVPNConnection)
        post(HTVPNConnectionChangedNotification);
    if (old.TTYEnabled != state.TTYEnabled)
        post(HTTTYChangedNotification);
    if (old.callForwardingIndicator != state.callForwardingIndicator)
        post(HTCallForwardingChangedNotification);
    if (old.networkTethering != state.networkTethering ||
        old.numberOfNetworkTetheredDevices != state.numberOfNetworkTetheredDevices)
        post(HTNetworkTetheringStateChangedNotification);
}
