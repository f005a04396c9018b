#include "telephony/HTTelephonyManager.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "core/HTDefaults.h"
#include "core/HTNotifications.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalOperatorDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/SPPhoneNumbers.h"
#include "telephony/TYServerConnection.h"

#include <utility>

namespace {

std::string& lastOperatorDefaultsPath()
{
    static std::string path;
    static const FNProcessStateReset kResetPath([] { path.clear(); });
    return path;
}

std::string describe(const std::optional<std::string>& text)
{
    return text ? *text : std::string("(null)");
}

bool isEmpty(const std::optional<std::string>& name)
{
    return !name || name->empty();
}

using CountryCopy = TYError (*)(const std::shared_ptr<TYServerConnection>&, std::string*);

// Asks the service for a mobile country code in the background and hands its ISO code to the
// handler on the main queue; a device without cellular data hears nil when none was found.
void HTUpdateCountryCodeInBackground(CountryCopy copy, std::function<void(const std::optional<std::string>&)> handler,
                                     std::function<void()> completion, const char* caller)
{
    auto result = std::make_shared<std::pair<TYError, std::optional<std::string>>>();
    HTTelephonyManager::_performQueryInBackgroundWithMainQueueResultHandler(
        [copy, result](const std::shared_ptr<TYServerConnection>& connection) {
            if (!connection)
                return;
            std::string code;
            result->first = copy(connection, &code);
            if (!result->first.failed() && !code.empty()) {
                std::string iso = TWISOCountryCodeForMCC(code);
                if (!iso.empty())
                    result->second = iso;
            }
        },
        [result, handler = std::move(handler), completion = std::move(completion), caller] {
            if (result->first.code != 0 || result->first.failed()) {
                FNLog("background TYServerConnection returned error: (%i, %i) in %s", result->first.domain, result->first.code,
                      caller);
            } else if (result->second) {
                handler(result->second);
            } else if (auto manager = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
                       manager && !manager->hasCellularData()) {
                handler(std::nullopt);
            }
            if (completion)
                completion();
        });
}

} // namespace

HTTelephonyRegistrationStatus HTRegistrationStatusFromTYStatus(const std::optional<std::string>& status)
{
    if (!status)
        return HTTelephonyRegistrationStatusNotRegistered;
    if (*status == kTYRegistrationStatusUnknown || *status == kTYRegistrationStatusSearching)
        return HTTelephonyRegistrationStatusRegistering;
    if (*status == kTYRegistrationStatusDenied || *status == kTYRegistrationStatusNotRegistered)
        return HTTelephonyRegistrationStatusNotRegistered;
    if (*status == kTYRegistrationStatusEmergencyOnly)
        return HTTelephonyRegistrationStatusEmergencyOnly;
    return HTTelephonyRegistrationStatusRegistered;
}

std::string HTStringFromRegistrationStatus(std::int32_t status)
{
    static const char* const names[] = {"unknown", "registering", "registered", "notRegistered", "emergencyOnly"};
    if (status >= 0 && status <= 4)
        return names[status];
    return FNFormat("(%i)", status);
}

std::string HTTelephonyManager::operatorPreferencesPath()
{
    return lastOperatorDefaultsPath();
}

bool HTTelephonyManager::_SIMMissingOnSIMDevice()
{
    return needsUserIdentificationModule() && SIMStatus() == std::optional<std::string>(kTYSIMSupportSIMStatusNotInserted);
}

void HTTelephonyManager::_RegistrationStatusChangedHandler(const FNValue& payload)
{
    _updateLastKnownNetworkCountryCode();
    FNValue info = payload;
    if (info.isNull()) {
        if (auto connection = _serverConnection()) {
            const TYError error = _TYServerConnectionCopyRegistrationInfo(connection, &info);
            if (error.failed())
                _serverConnectionDidError(error);
        }
    }
    if (!info.isDictionary()) {
        HTTelephonyLog(FNFormat("%s : registrationInfo is NULL - failing update", "_RegistrationStatusChangedHandler"));
        return;
    }
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (auto value = info[key].asString())
            return std::string(*value);
        return std::nullopt;
    };
    const auto cell = text(kTYRegistrationStatus);
    const auto display = text(kTYRegistrationDisplayStatus);
    const bool forcedHome = info[kTYRegistrationIsForcedRegisteredHome].isBoolean() &&
                            info[kTYRegistrationIsForcedRegisteredHome].boolValue();
    const bool dueToSIMRemoval = info[kTYRegistrationChangedDueToSimRemoval].isBoolean() &&
                                 info[kTYRegistrationChangedDueToSimRemoval].boolValue();
    const HTTelephonyRegistrationStatus mapped = HTRegistrationStatusFromTYStatus(display);
    _setCachedTYRegistrationCellStatusDisplayStatusForcedHome(cell, display, forcedHome);

    if (mapped == HTTelephonyRegistrationStatusRegistered) {
        _setRegistrationStatus(HTTelephonyRegistrationStatusRegistered);
        _cancelFakeServiceTimer();
        std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
        _fetchOperatorNameWithCompletion([weakSelf](const auto& name) {
            if (auto self = weakSelf.lock())
                self->_reallySetOperatorName(name);
        });
        return;
    }
    const bool registering = mapped == HTTelephonyRegistrationStatusRegistering;
    switch (registrationStatus_) {
    case HTTelephonyRegistrationStatusUnknown:
        if (registering)
            _updateRegistrationNow();
        break;
    case HTTelephonyRegistrationStatusRegistering:
        if (registering)
            _updateRegistrationNow();
        else if (!pretendingToSearch_)
            _setRegistrationStatus(mapped);
        break;
    case HTTelephonyRegistrationStatusNotRegistered:
    case HTTelephonyRegistrationStatusEmergencyOnly:
        if (registering)
            _updateRegistrationNow();
        else
            _setRegistrationStatus(mapped);
        break;
    case HTTelephonyRegistrationStatusRegistered:
        if (dueToSIMRemoval || _SIMMissingOnSIMDevice())
            _updateRegistrationNow();
        else
            _startFakeServiceIfNecessary();
        break;
    }
}

void HTTelephonyManager::_setCachedTYRegistrationCellStatusDisplayStatusForcedHome(const std::optional<std::string>& cell,
                                                                                   const std::optional<std::string>& display,
                                                                                   bool forcedHome)
{
    if (!cellStatusCached_ || cell != cachedCellRegistrationStatus_) {
        HTTelephonyLog(FNFormat("%s : cell status changed from %@ to %@", "_setCachedTYRegistrationCellStatus",
                                describe(cachedCellRegistrationStatus_), describe(cell)));
        const HTTelephonyRegistrationStatus mapped = HTRegistrationStatusFromTYStatus(cell);
        if (mapped == HTTelephonyRegistrationStatusRegistered) {
            _cancelFakeCellServiceTimer();
            _setCellRegistrationStatus(HTTelephonyRegistrationStatusRegistered);
        } else if (cellRegistrationStatus_ == HTTelephonyRegistrationStatusRegistered) {
            if (!fakeCellServiceTimer_)
                _scheduleAfter(fakeCellServiceTimer_, 10.0, kFNRunLoopDefaultMode, &HTTelephonyManager::_stopFakeCellService);
        } else {
            _setCellRegistrationStatus(mapped);
        }
        cachedCellRegistrationStatus_ = cell;
        cellStatusCached_ = true;
    }
    if (!displayStatusCached_ || display != cachedDisplayRegistrationStatus_) {
        HTTelephonyLog(FNFormat("%s : display status changed from %@ to %@", "_setCachedTYRegistrationCellStatus",
                                describe(cachedDisplayRegistrationStatus_), describe(display)));
        cachedDisplayRegistrationStatus_ = display;
        displayStatusCached_ = true;
    }
    const HTTelephonyTriState home = forcedHome ? HTTelephonyTriStateTrue : HTTelephonyTriStateFalse;
    if (home != cachedForcedHome_) {
        HTTelephonyLog(FNFormat("%s : forcedHome status changed from %@ to %@", "_setCachedTYRegistrationCellStatus",
                                HTStringFromTelephonyTriState(cachedForcedHome_), HTStringFromTelephonyTriState(home)));
        cachedForcedHome_ = home;
    }
}

std::optional<std::string> HTTelephonyManager::_cachedTYRegistrationCellStatus()
{
    if (!cellStatusCached_)
        _RegistrationStatusChangedHandler(FNValue());
    return cachedCellRegistrationStatus_;
}

std::optional<std::string> HTTelephonyManager::_cachedTYRegistrationDisplayStatus()
{
    if (!displayStatusCached_)
        _RegistrationStatusChangedHandler(FNValue());
    return cachedDisplayRegistrationStatus_;
}

bool HTTelephonyManager::registeredWithoutCellular()
{
    if (cachedForcedHome_ < 0) {
        HTTelephonyLog(FNFormat("%s : querying registrationInfo", "registeredWithoutCellular"));
        _RegistrationStatusChangedHandler(FNValue());
    }
    return cachedForcedHome_ == HTTelephonyTriStateTrue;
}

int HTTelephonyManager::registrationCauseCode()
{
    int cause = 0;
    if (auto connection = _serverConnection()) {
        const TYError error = _TYServerConnectionGetRegistrationCauseCode(connection, &cause);
        if (error.failed())
            _serverConnectionDidError(error);
    }
    return cause;
}

void HTTelephonyManager::_setCellRegistrationStatus(HTTelephonyRegistrationStatus status)
{
    if (status == cellRegistrationStatus_)
        return;
    HTTelephonyLog(FNFormat("%s : cell status changed from %@ to %@", "_setCellRegistrationStatus",
                            HTStringFromRegistrationStatus(cellRegistrationStatus_), HTStringFromRegistrationStatus(status)));
    cellRegistrationStatus_ = status;
    HTTelephonyPost(HTServiceAvailabilityChangedNotification);
}

void HTTelephonyManager::_setRegistrationStatus(HTTelephonyRegistrationStatus status)
{
    _cancel(updateRegistrationTimer_);
    if (status != registrationStatus_) {
        HTTelephonyLog(FNFormat("%s : status changed from %@ to %@", "_setRegistrationStatus",
                                HTStringFromRegistrationStatus(registrationStatus_), HTStringFromRegistrationStatus(status)));
        registrationStatus_ = status;
        if (status == HTTelephonyRegistrationStatusRegistering) {
            _stopFakeCellService();
            setCallForwardingIndicator(HTCallForwardingIndicatorUnknown);
        } else {
            pretendingToSearch_ = false;
            if (status == HTTelephonyRegistrationStatusRegistered) {
                updateCallForwardingIndicator();
            } else {
                _stopFakeCellService();
                setCallForwardingIndicator(HTCallForwardingIndicatorUnknown);
            }
        }
    }
    HTTelephonyPost(HTServiceAvailabilityChangedNotification);
}

void HTTelephonyManager::_updateRegistrationNow()
{
    _setRegistrationStatus(HTRegistrationStatusFromTYStatus(_cachedTYRegistrationDisplayStatus()));
    pretendingToSearch_ = false;
}

void HTTelephonyManager::_startFakeServiceIfNecessary()
{
    if (!fakeServiceTimer_ && !isInAirplaneMode())
        _scheduleAfter(fakeServiceTimer_, 10.0, kFNRunLoopDefaultMode, &HTTelephonyManager::_stopFakeService);
}

void HTTelephonyManager::_stopFakeService()
{
    _cancelFakeServiceTimer();
    _updateRegistrationNow();
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    _fetchOperatorNameWithCompletion([weakSelf](const auto& name) {
        if (auto self = weakSelf.lock())
            self->_reallySetOperatorName(name);
    });
}

void HTTelephonyManager::_stopFakeCellService()
{
    _cancelFakeCellServiceTimer();
    _setCellRegistrationStatus(HTRegistrationStatusFromTYStatus(_cachedTYRegistrationCellStatus()));
}

int HTTelephonyManager::signalStrength()
{
    if (!signalStrengthHasBeenSet_)
        _SignalStrengthChanged(FNValue());
    return signalStrength_;
}

int HTTelephonyManager::signalStrengthBars()
{
    if (!signalStrengthHasBeenSet_)
        _SignalStrengthChanged(FNValue());
    return signalStrengthBars_;
}

void HTTelephonyManager::_SignalStrengthChanged(const FNValue& info)
{
    _updateLastKnownNetworkCountryCode();
    long raw = 0;
    long bars = 0;
    if (!info.isNull()) {
        const FNValue& rawValue = info[kTYIndicatorsRawSignalStrength];
        const FNValue& barsValue = info[kTYIndicatorsGradedSignalStrength];
        if (rawValue.isNumber())
            raw = static_cast<std::int32_t>(rawValue.integerValue());
        if (barsValue.isNumber())
            bars = static_cast<std::int32_t>(barsValue.integerValue());
        if (!rawValue.isNumber() || !barsValue.isNumber())
            HTTelephonyLogBoth(FNFormat("%s : notification error -> raw=%li bars=%li : %@", "_SignalStrengthChanged", raw, bars, info));
    } else {
        int queriedRaw = 0;
        int queriedBars = 0;
        TYIndicatorsGetSignalStrength(&queriedRaw, &queriedBars);
        raw = queriedRaw;
        bars = queriedBars;
        HTTelephonyLog(FNFormat("%s : queried -> raw=%li bars=%li", "_SignalStrengthChanged", raw, bars));
    }
    _setSignalStrengthAndBars(static_cast<int>(raw), static_cast<int>(bars));
}

void HTTelephonyManager::_setSignalStrengthAndBars(int raw, int bars)
{
    if (signalStrengthHasBeenSet_ && raw == signalStrength_ && bars == signalStrengthBars_)
        return;
    signalStrength_ = raw;
    signalStrengthBars_ = bars;
    signalStrengthHasBeenSet_ = true;
    HTTelephonyPost(HTSignalStrengthChangedNotification);
}

std::optional<std::string> HTTelephonyManager::operatorName()
{
    if (cellularRadioCapabilityIsActive() || registeredWithoutCellular())
        return operatorName_;
    return DQCopyAnswer("GRDeviceName").asString() ? std::optional<std::string>(DQCopyAnswer("GRDeviceName").stringValue())
                                                  : std::nullopt;
}

void HTTelephonyManager::_fetchOperatorNameWithCompletion(std::function<void(const std::optional<std::string>&)> completion)
{
    auto name = std::make_shared<std::optional<std::string>>();
    _performQueryInBackgroundWithMainQueueResultHandler(
        [name](const std::shared_ptr<TYServerConnection>&) { *name = TYRegistrationCopyOperatorName(); },
        [name, completion = std::move(completion)] { completion(*name); });
}

void HTTelephonyManager::_OperatorNameChanged(const FNValue& info)
{
    std::optional<std::string> name;
    if (auto text = info[kTYRegistrationOperatorName].asString())
        name = std::string(*text);
    // Applied after every earlier background query.
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    _performQueryInBackgroundWithMainQueueResultHandler(nullptr, [weakSelf, name] {
        if (auto self = weakSelf.lock())
            self->setOperatorName(name);
    });
}

void HTTelephonyManager::setOperatorName(const std::optional<std::string>& fetched)
{
    const std::optional<std::string> name = HTTelephonyBoundedNetworkName(fetched);
    if (name == operatorName_)
        return;
    if (isEmpty(name) && isInAirplaneMode()) {
        _reallySetOperatorName(name);
        return;
    }
    if (!isEmpty(operatorName_) && isEmpty(name)) {
        if (_SIMMissingOnSIMDevice())
            _reallySetOperatorName(name);
        else
            _startFakeServiceIfNecessary();
        return;
    }
    _reallySetOperatorName(name);
}

void HTTelephonyManager::_reallySetOperatorName(const std::optional<std::string>& fetched)
{
    const std::optional<std::string> name = HTTelephonyBoundedNetworkName(fetched);
    if (name == operatorName_)
        return;
    HTTelephonyLog(FNFormat("%s : operatorName changed from '%@' to '%@'", "_reallySetOperatorName", describe(operatorName_),
                            describe(name)));
    operatorName_ = name;
    HTTelephonyPost(HTOperatorNameChangedNotification, shared_from_this());
    _cancelFakeServiceTimer();
}

namespace {

// The operator file is a link into the carrier's bundle: a new provider shows as a new path.
std::string computeOperatorPreferencesPath()
{
    return FNFileManager::defaultManager()->stringByResolvingSymlinksInPath(FNDevice::preferencesDirectory() +
                                                                            "/com.varnel.operator.plist");
}

} // namespace

void HTTelephonyManager::_noteOperatorPreferencesPathAtStart()
{
    lastOperatorDefaultsPath() = computeOperatorPreferencesPath();
    HTTelephonyLog(FNFormat("__lastOperatorDefaults changed (via OperatorBundleChanged) to %@", lastOperatorDefaultsPath()));
}

void HTTelephonyManager::_ProviderNameChanged()
{
    const std::string path = computeOperatorPreferencesPath();
    if (path == lastOperatorDefaultsPath())
        return;
    lastOperatorDefaultsPath() = path;
    HTTelephonyLog(FNFormat("__lastOperatorDefaults changed (via ProviderNameChanged) to %@", path));
    HTDefaults::externalDefaults()->operatorDefaults()->synchronizeOperatorPreferences();
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    _fetchOperatorNameWithCompletion([weakSelf](const auto& name) {
        if (auto self = weakSelf.lock())
            self->setOperatorName(name);
    });
}

void HTTelephonyManager::_OperatorBundleChanged()
{
    const std::string path = computeOperatorPreferencesPath();
    if (path != lastOperatorDefaultsPath()) {
        lastOperatorDefaultsPath() = path;
        HTTelephonyLog(FNFormat("__lastOperatorDefaults changed (via OperatorBundleChanged) to %@", path));
    }
    _operatorBundleChanged();
}

void HTTelephonyManager::_operatorBundleChanged()
{
    HTDefaults::externalDefaults()->operatorDefaults()->synchronizeOperatorPreferences();
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    _fetchOperatorNameWithCompletion([weakSelf](const auto& name) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        if (isEmpty(name) || (!isEmpty(self->operatorName_) && self->operatorName_ != name)) {
            self->setOperatorName(name);
            return;
        }
        self->operatorName_ = name;
        HTTelephonyPost(HTOperatorBundleChangedNotification, self);
        self->_cancelFakeServiceTimer();
    });
}

void HTTelephonyManager::_CarrierBundleChanged()
{
    _carrierBundleChanged();
}

void HTTelephonyManager::_carrierBundleChanged()
{
    HTDefaults::externalDefaults()->carrierDefaults()->synchronizeTelephonyPreferences();
    if (needsUserIdentificationModule_ != HTTelephonyTriStateNotSet)
        HTTelephonyLog("HTTelephonyManager resetting _needsUserIdentificationModule (for carrier bundle change)");
    needsUserIdentificationModule_ = HTTelephonyTriStateNotSet;
    if (lteConnectionShows4G_ != HTTelephonyTriStateNotSet)
        HTTelephonyLog("HTTelephonyManager resetting _lteConnectionShows4G (for carrier bundle change)");
    lteConnectionShows4G_ = HTTelephonyTriStateNotSet;
    updateLocale();
    HTTelephonyPost(HTCarrierBundleChangedNotification, shared_from_this());
    HTTelephonyPost(HTDataConnectionTypeChangedNotification, shared_from_this());
}

std::optional<std::string> HTTelephonyManager::lastKnownNetworkCountryCode()
{
    if (!lastKnownNetworkCountryCode_)
        _updateLastKnownNetworkCountryCode();
    return lastKnownNetworkCountryCode_;
}

void HTTelephonyManager::updateLocale()
{
    if (!hasCellularData_) {
        HTTelephonyLog(FNFormat("%s clearing country code info for non-cellular device", "updateLocale"));
        SPPhoneNumberSetActiveCountryCode(std::nullopt);
        SPPhoneNumberSetHomeCountryCode(std::nullopt);
        SPPhoneNumberSetNetworkCountryCode(std::nullopt);
        return;
    }
    HTUpdateCountryCodeInBackground(
        &_TYServerConnectionCopyMobileSubscriberCountryCode,
        [](const std::optional<std::string>& code) { SPPhoneNumberSetActiveCountryCode(code); },
        [] {
            auto home = HTDefaults::externalDefaults()->carrierDefaults()->homeCountryCode();
            SPPhoneNumberSetHomeCountryCode(home ? home : SPPhoneNumberCopyActiveCountryCode());
        },
        "updateLocale");
}

void HTTelephonyManager::_updateNetworkLocale()
{
    HTUpdateCountryCodeInBackground(
        &_TYServerConnectionCopyCountryCode,
        [](const std::optional<std::string>& code) {
            HTTelephonyLog(FNFormat("%s got updated country code: %@", "_updateNetworkLocale", describe(code)));
            SPPhoneNumberSetNetworkCountryCode(code);
        },
        nullptr, "_updateNetworkLocale");
}

void HTTelephonyManager::_updateLastKnownNetworkCountryCode()
{
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    HTUpdateCountryCodeInBackground(
        &_TYServerConnectionCopyLastKnownCountryCode,
        [weakSelf](const std::optional<std::string>& code) {
            auto self = weakSelf.lock();
            // Readers of the code ask again when it is missing; telling them of an unchanged one
            // would have them ask without end.
            if (!self || (self->lastKnownNetworkCountryCodeKnown_ && self->lastKnownNetworkCountryCode_ == code))
                return;
            self->lastKnownNetworkCountryCodeKnown_ = true;
            self->lastKnownNetworkCountryCode_ = code;
            HTTelephonyLog(FNFormat("%s got last known network country code: %@", "_updateLastKnownNetworkCountryCode",
                                    describe(code)));
            HTTelephonyPost(HTLastKnownNetworkCountryCodeDidChangeNotification);
        },
        nullptr, "_updateLastKnownNetworkCountryCode");
}

void HTTelephonyManager::_CellChangedHandler()
{
    _updateNetworkLocale();
    _updateLastKnownNetworkCountryCode();
}

void HTTelephonyManager::updateCallForwardingIndicator()
{
    if (_SIMMissingOnSIMDevice())
        setCallForwardingIndicator(HTCallForwardingIndicatorInactive);
    else if (registrationStatus_ == HTTelephonyRegistrationStatusRegistered && hasCellularTelephony_)
        setCallForwardingIndicator(TYGetUnconditionalCallForwardingEnabled() ? HTCallForwardingIndicatorActive
                                                                             : HTCallForwardingIndicatorInactive);
    else
        setCallForwardingIndicator(HTCallForwardingIndicatorUnknown);
}

void HTTelephonyManager::setCallForwardingIndicator(HTCallForwardingIndicator indicator)
{
    if (indicator == callForwardingIndicator_)
        return;
    callForwardingIndicator_ = indicator;
    static const char* const names[] = {"unknown", "active", "inactive"};
    HTTelephonyLog(FNFormat("HTTelephonyManager updated _callForwardingIndicator to %@", names[indicator >= 0 && indicator <= 2 ? indicator : 0]));
    HTTelephonyPost(HTCallForwardingChangedNotification);
}

void HTTelephonyManager::_CallForwardingSettingChanged(const std::string& name, const FNValue& info)
{
    HTTelephonyLog(FNFormat("%s (%@) -> %@", "_CallForwardingSettingChanged", name, info));
    updateCallForwardingIndicator();
}

namespace {

void showCallForwardingAlert(const char* key)
{
    auto item = std::make_shared<HTDismissOnlyAlertItem>(HTAlertItem::localizedString(key), std::string());
    item->setAutoDismissInterval(5.0);
    item->setOrderOverHTAlert(true);
    HTAlertItemsController::sharedInstance()->activateAlertItem(item);
}

} // namespace

void HTTelephonyManager::_CallForwardedHandler(const FNValue& call)
{
    showCallForwardingAlert(call["outgoing"].boolValue() ? "OUTGOING_CALL_FORWARDED" : "INCOMING_CALL_FORWARDED");
}

void HTTelephonyManager::_CallForwardingActiveHandler()
{
    showCallForwardingAlert("CALL_FORWARDING_ACTIVE");
}
