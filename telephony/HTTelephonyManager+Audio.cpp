#include "telephony/HTTelephonyManager.h"

#include "alerts/HTAlertItemsController.h"
#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "core/HTStatusBarishLogger.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "telephony/TYServerConnection.h"

namespace {

std::string pickedRouteName(const FNValue& route)
{
    return std::string(route[AQController_RouteDescriptionKey_AQAudioRouteName].asString().value_or(""));
}

bool audioAttribute(const char* key)
{
    return AQSystemController::sharedInstance()->attributeForKey(key).boolValue();
}

} // namespace

bool HTTelephonyManager::isTTYEnabled() const
{
    return HTDefaults::localDefaults()->accessibilityDefaults()->isTTYEnabled();
}

FNValue HTTelephonyManager::_fastPickedRouteForCall() const
{
    auto call = displayedCall();
    if (!call)
        return FNValue();
    for (const auto& route : TWAudioSystemController::sharedAudioSystemController()->pickableRoutesForCategoryAndMode(
             call->audioCategory(), call->audioMode())) {
        if (route[AQController_RouteDescriptionKey_RouteCurrentlyPicked].boolValue())
            return route;
    }
    return FNValue();
}

bool HTTelephonyManager::inCallUsingSpeakerOrReceiver() const
{
    if (!inCall())
        return false;
    const std::string name = pickedRouteName(_fastPickedRouteForCall());
    return name == "Receiver" || name == "Speaker" || name == "BluetoothLEOutput";
}

bool HTTelephonyManager::callWouldUseReceiver(bool considerBluetooth) const
{
    std::string route = pickedRouteName(_fastPickedRouteForCall());
    if (route.empty()) {
        auto call = displayedCall();
        std::optional<std::string> category = call ? call->audioCategory() : std::nullopt;
        if (!category)
            category = hasCellularTelephony_ ? "PhoneCall" : "PlayAndRecord";
        route = AQSystemController::sharedInstance()->routeForCategory(*category).asString().value_or("");
    }
    const bool lowEnergy = route == "BluetoothLEOutput";
    bool result = lowEnergy || route == "Receiver";
    // A plain receiver route does not count while a Bluetooth device is connected.
    if (considerBluetooth && result && BTLinkManager::sharedInstance()->connected())
        result = lowEnergy;
    return result;
}

bool HTTelephonyManager::shouldHangUpOnLock() const
{
    const FNValue attribute = AQSystemController::sharedInstance()->attributeForKey(AQController_ActiveAudioRouteAttribute);
    const auto route = attribute.asString();
    return !route || *route == "Receiver";
}

bool HTTelephonyManager::shouldPromptForTTY() const
{
    return isTTYEnabled() && audioAttribute(AQSystemController_HeadphoneJackIsConnectedAttribute) &&
           audioAttribute(AQSystemController_HeadphoneJackHasInputAttribute);
}

void HTTelephonyManager::configureForTTY(bool enabled)
{
    auto connection = _serverConnection();
    if (!connection)
        return;
    const TYError error = _TYServerConnectionSetCTMMode(connection, enabled ? 1 : 0);
    if (error.failed())
        _serverConnectionDidError(error);
}

void HTTelephonyManager::_resetCTMMode()
{
    configureForTTY(shouldPromptForTTY());
}

void HTTelephonyManager::_headphoneChanged()
{
    if (!isTTYEnabled())
        return;
    configureForTTY(audioAttribute(AQSystemController_HeadphoneJackIsConnectedAttribute) &&
                    audioAttribute(AQSystemController_HeadphoneJackHasInputAttribute));
}

void HTTelephonyManager::updateTTYIndicator()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTTTYChangedNotification);
    _resetCTMMode();
}

std::string HTTelephonyManager::ttyTitle()
{
    const bool noSIM = _SIMMissingOnSIMDevice();
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(noSIM ? "TTY (No SIM)" : "TTY", std::nullopt, "Hearth");
}

bool HTTelephonyManager::isEmergencyCallActive()
{
    auto connection = _serverConnection();
    if (!connection)
        return false;
    bool active = false;
    const TYError error = _TYServerConnectionGetEmergencyCallStatus(connection, &active);
    if (error.failed()) {
        _serverConnectionDidError(error);
        return false;
    }
    return active;
}

bool HTTelephonyManager::emergencyCallSupported()
{
    return DQGetBoolAnswer("CellularTelephonyCapability") && (callCount() == 0 || isEmergencyCallActive());
}

bool HTTelephonyManager::isInEmergencyCallbackMode()
{
    if (inEmergencyCallbackMode_ < 0 && serverConnection_) {
        bool mode = false;
        const TYError error = _TYServerConnectionGetEmergencyCallBackMode(serverConnection_, &mode);
        if (error.failed())
            _serverConnectionDidError(error);
        else
            _setIsInEmergencyCallbackMode(mode);
    }
    return inEmergencyCallbackMode_ == HTTelephonyTriStateTrue;
}

void HTTelephonyManager::_setIsInEmergencyCallbackMode(bool mode)
{
    const HTTelephonyTriState old = inEmergencyCallbackMode_;
    inEmergencyCallbackMode_ = mode ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
    if (old != inEmergencyCallbackMode_)
        FNLog("%s : status changed from %@ to %@", "_setIsInEmergencyCallbackMode", HTStringFromTelephonyTriState(old),
              HTStringFromTelephonyTriState(inEmergencyCallbackMode_));
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(isInEmergencyCallbackMode(),
                                                                           "isInEmergencyCallbackMode");
}
