#include "telephony/HTTelephonyManager.h"

#include "core/HTNotifications.h"
#include "device/HTBluetoothController.h"
#include "device/HTWiFiManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYServerConnection.h"
#include "wifi/TTHClient.h"
#include "wifi/WLWiFi.h"

#include <mutex>

namespace {

std::shared_ptr<FNQueue> wifiUpdateQueue()
{
    static std::shared_ptr<FNQueue> queue;
    static std::mutex mutex;
    static const FNProcessStateReset kResetQueue([] { FNProcessState::retire(std::exchange(queue, nullptr)); });
    std::lock_guard lock(mutex);
    if (!queue)
        queue = FNQueue::serial("wifiUpdateQueue");
    return queue;
}

HTTelephonyTriState triStateFromBoolean(const FNValue& value)
{
    if (!value.isBoolean())
        return HTTelephonyTriStateNotSet;
    return value.boolValue() ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
}

} // namespace

std::string HTStringFromDataConnectionType(std::int32_t type)
{
    static const char* const names[] = {"noConnection",   "1xConnection",         "gprsConnection", "edgeConnection",
                                        "umtsConnection", "hsdpaConnection",      "4GOverrideConnection",
                                        "lteConnection",  "bluetoothConnection",  "wifiConnection", "otherConnection"};
    if (type >= 0 && type <= 10)
        return names[type];
    return FNFormat("(%i)", type);
}

HTDataConnectionType HTTelephonyManager::dataConnectionType()
{
    if (!fallingBackToCellular_) {
        if (auto bluetooth = HTBluetoothController::sharedInstance(); bluetooth && bluetooth->tetheringConnected())
            return HTDataConnectionTypeBluetooth;
        if (usingWiFi_)
            return HTDataConnectionTypeWiFi;
    }
    if (isInAirplaneMode() || !cellularRadioCapabilityIsActive() || _suppressesCellDataIndicator())
        return HTDataConnectionTypeNoConnection;
    if (!modemDataConnectionTypeIsKnown_)
        return _updateModemDataConnectionTypeWithTYInfo(FNValue());
    return modemDataConnectionType_;
}

bool HTTelephonyManager::isUsingSlowDataConnection()
{
    const HTDataConnectionType type = dataConnectionType();
    return type == HTDataConnectionType1x || type == HTDataConnectionTypeGPRS || type == HTDataConnectionTypeEDGE;
}

bool HTTelephonyManager::cellularRadioCapabilityIsActive()
{
    if (hasCellularTelephony_)
        return true;
    if (!containsCellularRadio_)
        return false;
    if (suppressesCellIndicators_ < 0) {
        HTTelephonyTriState value = HTTelephonyTriStateError;
        if (auto connection = _serverConnection()) {
            bool hidden = false;
            const TYError error = _TYServerConnectionHideDataIndicator(connection, &hidden);
            if (error.failed())
                _serverConnectionDidError(error);
            else
                value = hidden ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
        }
        if (value >= 0) {
            HTTelephonyLog(FNFormat(
                "HTTelephonyManager-cellularRadioCapabilityIsActive - queried for _suppressesCellIndicators with new state=%@",
                HTStringFromTelephonyTriState(value)));
            if (suppressesCellIndicators_ == HTTelephonyTriStateError)
                _setSuppressesCellIndicators(value);
            else
                suppressesCellIndicators_ = value;
        } else {
            suppressesCellIndicators_ = HTTelephonyTriStateError;
        }
    }
    return suppressesCellIndicators_ != HTTelephonyTriStateTrue;
}

HTDataConnectionType HTTelephonyManager::_updateModemDataConnectionTypeWithTYInfo(const FNValue& given)
{
    const FNValue dataStatus = given.isNull() ? TYRegistrationCopyDataStatus() : given;
    const FNValue& indicator = dataStatus[kTYRegistrationDataIndicator];
    HTDataConnectionType type = HTDataConnectionTypeNoConnection;
    if (!indicator.isString()) {
        HTTelephonyLog(FNFormat("%s - No data connection indicated in dataStatus dictionary -> %@",
                                "_updateModemDataConnectionTypeWithTYInfo", dataStatus));
    } else {
        const std::string value = indicator.stringValue();
        if (value == kTYRegistrationDataIndicator2G) {
            const std::string technology = dataStatus[kTYRegistrationRadioAccessTechnology].stringValue();
            const bool cdma = technology == kTYRegistrationRadioAccessTechnologyCDMA1x ||
                              technology == kTYRegistrationRadioAccessTechnologyCDMAEVDO ||
                              technology == kTYRegistrationRadioAccessTechnologyCDMAHybrid ||
                              technology == kTYRegistrationRadioAccessTechnologyeHRPD;
            type = cdma ? HTDataConnectionType1x : HTDataConnectionTypeGPRS;
        } else if (value == kTYRegistrationDataIndicator2_5G) {
            type = HTDataConnectionTypeEDGE;
        } else if (value == kTYRegistrationDataIndicator3G) {
            type = HTDataConnectionTypeUMTS;
        } else if (value == kTYRegistrationDataIndicator3_5G || value == kTYRegistrationDataIndicator3_75G) {
            type = HTDataConnectionTypeHSDPA;
        } else if (value == kTYRegistrationDataIndicator4G) {
            type = _lteConnectionShows4G() ? HTDataConnectionType4GOverride : HTDataConnectionTypeLTE;
        }
        if ((type == HTDataConnectionTypeUMTS || type == HTDataConnectionTypeHSDPA) &&
            dataStatus[kTYRegistrationDataIndicatorOverride].stringValue() == kTYRegistrationDataIndicator4G)
            type = HTDataConnectionType4GOverride;
    }
    if (type != modemDataConnectionType_) {
        HTTelephonyLog(FNFormat("%s - cellular data connection changed from %@ to %@", "_updateModemDataConnectionTypeWithTYInfo",
                                HTStringFromDataConnectionType(modemDataConnectionType_), HTStringFromDataConnectionType(type)));
        modemDataConnectionType_ = type;
    }
    modemDataConnectionTypeIsKnown_ = true;
    return modemDataConnectionType_;
}

void HTTelephonyManager::_resetModemConnectionType()
{
    modemDataConnectionTypeIsKnown_ = false;
    _postDataConnectionTypeChanged();
}

void HTTelephonyManager::_postDataConnectionTypeChanged()
{
    HTTelephonyPost(HTDataConnectionTypeChangedNotification);
}

void HTTelephonyManager::_DataStatusChanged(const FNValue& info)
{
    _updateModemDataConnectionTypeWithTYInfo(info);
    _postDataConnectionTypeChanged();
}

bool HTTelephonyManager::_lteConnectionShows4G()
{
    if (lteConnectionShows4G_ < 0) {
        if (auto connection = _serverConnection()) {
            FNValue value;
            const TYError error = _TYServerConnectionCarrierSettingsCopyValue(connection, "DataIndicatorOverrideForLTE", &value);
            if (error.failed()) {
                _serverConnectionDidError(error);
            } else {
                lteConnectionShows4G_ = value.stringValue() == "4G" ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
                HTTelephonyLog(FNFormat("HTTelephonyManager updating _lteConnectionShows4G to %@",
                                        HTStringFromTelephonyTriState(lteConnectionShows4G_)));
            }
        }
    }
    return lteConnectionShows4G_ == HTTelephonyTriStateTrue;
}

bool HTTelephonyManager::_suppressesCellDataIndicator()
{
    if (suppressesCellDataIndicator_ < 0) {
        HTTelephonyTriState value = HTTelephonyTriStateError;
        if (auto connection = _serverConnection()) {
            bool hidden = false;
            const TYError error = _TYServerConnectionHideRatIndicator(connection, &hidden);
            if (error.failed())
                _serverConnectionDidError(error);
            else
                value = hidden ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
        }
        if (value >= 0) {
            HTTelephonyLog(FNFormat("HTTelephonyManager - queried for _suppressesCellDataIndicator with new state=%@",
                                    HTStringFromTelephonyTriState(value)));
            if (suppressesCellDataIndicator_ == HTTelephonyTriStateError)
                _setSuppressesCellDataIndicator(value);
            else
                suppressesCellDataIndicator_ = value;
        } else {
            suppressesCellDataIndicator_ = HTTelephonyTriStateError;
        }
    }
    return suppressesCellDataIndicator_ == HTTelephonyTriStateTrue;
}

void HTTelephonyManager::_setSuppressesCellDataIndicator(HTTelephonyTriState value)
{
    if (value == suppressesCellDataIndicator_)
        return;
    suppressesCellDataIndicator_ = value;
    HTTelephonyPost(HTDataConnectionTypeChangedNotification);
}

void HTTelephonyManager::_setSuppressesCellIndicators(HTTelephonyTriState value)
{
    if (value == suppressesCellIndicators_)
        return;
    suppressesCellIndicators_ = value;
    HTTelephonyPost(HTOperatorNameChangedNotification);
    HTTelephonyPost(HTDataConnectionTypeChangedNotification);
    HTTelephonyPost(HTSignalStrengthChangedNotification);
}

void HTTelephonyManager::_HideDataIndicatorChanged(const FNValue& info)
{
    HTTelephonyLog(FNFormat("HTTelephonyManager::_HideDataIndicatorChanged received status info -> %@", info));
    _setSuppressesCellDataIndicator(triStateFromBoolean(info[kTYRegistrationSuppressRatIndicator]));
    _setSuppressesCellIndicators(triStateFromBoolean(info[kTYRegistrationDataHideIndicator]));
}

void HTTelephonyManager::_updateDataConnectionType()
{
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    // The VPN status is read here on the main queue: the check's queue never waits on the main one.
    const HTVPNConnectionStatus vpn = vpnConnectionStatus_;
    wifiUpdateQueue()->async([weakSelf, vpn] {
        auto wifi = HTWiFiManager::sharedInstance();
        bool inUse = false;
        if (!wifi->isPowered()) {
            inUse = false;
        } else if (wifi->isPrimaryInterface()) {
            inUse = wifi->isAssociated();
            if (!inUse)
                HTTelephonyLogBoth(FNFormat("NO WIFI BARS: current WiFi network name is %@",
                                            wifi->currentNetworkName().value_or("(null)")));
        } else {
            // Traffic behind a VPN leaves through Wi-Fi although the VPN interface is primary.
            inUse = vpn != HTVPNConnectionStatusOff && wifi->isAssociated();
        }
        FNQueue::main()->async([weakSelf, inUse] {
            if (auto self = weakSelf.lock())
                self->_setIsUsingWiFiConnection(inUse);
        });
    });
}

void HTTelephonyManager::_setIsUsingWiFiConnection(bool usingWiFi)
{
    if (usingWiFi == usingWiFi_)
        return;
    usingWiFi_ = usingWiFi;
    HTTelephonyPost(HTDataConnectionTypeChangedNotification);
}

void HTTelephonyManager::_startCellularFallbackWatcher()
{
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    auto handler = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto watcher = std::static_pointer_cast<NWFallbackWatcher>(self->cellularFallbackWatcher_);
        self->_cellularFallbackChanged(tcp_fallback_watcher_fallback_inuse(watcher));
    };
    cellularFallbackWatcher_ = tcp_connection_fallback_watcher_create(FNQueue::main(), handler);
    FNQueue::main()->async(handler);
}

void HTTelephonyManager::_cellularFallbackChanged(bool inUse)
{
    if (inUse == fallingBackToCellular_)
        return;
    fallingBackToCellular_ = inUse;
    HTTelephonyLog(FNFormat("cellular fallback is %@", inUse ? "on" : "off"));
    HTTelephonyPost(HTDataConnectionTypeChangedNotification);
}

void HTTelephonyManager::_startTetheringWatcher()
{
    wirelessModemQueue_ = FNQueue::serial("com.varnel.hearth.wirelessModemDynamicStore");
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    auto queue = wirelessModemQueue_;
    queue->async([weakSelf, queue] {
        auto client = TTHClientCreate();
        if (!client) {
            HTTelephonyLog("_TTHClientCreate failed");
            return;
        }
        std::optional<std::string> key;
        if (const char* text = TTHClientGetDynamicStoreKey(client))
            key = std::string(text);
        else
            HTTelephonyLog("_TTHClientGetDynamicStoreKey failed");
        TTHClientDestroy(client);
        auto self = weakSelf.lock();
        if (!key || !self)
            return;
        self->sharingKey_ = key;
        self->wirelessModemStore_ = NRDynamicStore::create("com.varnel.hearth", [weakSelf](const auto&) {
            if (auto manager = weakSelf.lock())
                manager->_queue_noteWirelessModemDynamicStoreChanged();
        });
        self->wirelessModemStore_->setNotificationKeys({*key});
        self->wirelessModemStore_->setDispatchQueue(queue);
        self->_queue_noteWirelessModemDynamicStoreChanged();
    });
}

void HTTelephonyManager::_queue_noteWirelessModemDynamicStoreChanged()
{
    FN_ASSERT(wirelessModemQueue_ && wirelessModemQueue_->isCurrent(), "not on the wireless modem queue");
    FN_ASSERT(wirelessModemStore_ != nullptr, "got an update without a store");
    FN_ASSERT(sharingKey_.has_value(), "got an update without an observed key");
    int count = 0;
    bool tethering = false;
    const FNValue sharing = wirelessModemStore_->copyValue(*sharingKey_);
    const FNValue& interfaces = sharing["InternalInterfaces"];
    if (sharing.isDictionary() && interfaces.isArray() && interfaces.count() > 0 && interfaces[0].isString()) {
        const std::string stateKey =
            NRDynamicStoreKeyCreateNetworkInterfaceEntity(kNRDynamicStoreDomainState, interfaces[0].stringValue(), kNREntNetIPv4);
        if (!wirelessModemStore_->copyValue(stateKey).isNull()) {
            const FNValue& hosts = sharing["Hosts"];
            if (hosts.isDictionary() && hosts.count() > 0)
                count = static_cast<int>(hosts["Current"].integerValue());
            tethering = count > 0;
        }
    }
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    FNQueue::main()->async([weakSelf, tethering, count] {
        HTTelephonyLog(FNFormat("Received notification that wireless modem state changed. Tethering is currently %@ with %d "
                                "devices connected.",
                                tethering ? "ON" : "OFF", count));
        if (auto self = weakSelf.lock())
            self->_setIsNetworkTetheringWithNumberOfDevices(tethering, count);
    });
}

void HTTelephonyManager::_setIsNetworkTetheringWithNumberOfDevices(bool tethering, int devices)
{
    if (tethering == networkTethering_ && devices == numberOfNetworkTetheredDevices_)
        return;
    HTTelephonyLog(FNFormat("Previous tethering state was %@ with %d devices connected; new state is %@ with %d devices "
                            "connected; updating UI.",
                            networkTethering_ ? "ON" : "OFF", numberOfNetworkTetheredDevices_, tethering ? "ON" : "OFF", devices));
    networkTethering_ = tethering;
    numberOfNetworkTetheredDevices_ = devices;
    HTTelephonyPost(HTNetworkTetheringStateChangedNotification);
}
