/*
 * Recomputes the status-bar record item by item from the state of the shell's managers. An update
 * method switches its item on or off, writes the item's values into data_ and reports the changes,
 * while one-shot effects are requested separately as actions. Event handlers group related updates
 * with inBlock, and some items depend on others: the service gives way to the person name and to
 * an airplane mode transition. Work that runs later holds the aggregator weakly, so it must be
 * owned by a shared pointer.
 */
#include "statusbar/HTStatusBarStateAggregator.h"

#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTDefaults.h"
#include "core/HTDebugDefaults.h"
#include "core/HTDeviceClass.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalOperatorDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTStatusBarishLogger.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "device/HTBluetoothController.h"
#include "device/HTMediaController.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTThermalController.h"
#include "device/HTWiFiManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNumberFormatter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNStringCompare.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "keelson/KLSDisplayServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "power/BYBatteryDeviceController.h"
#include "services/HTSheetController.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

// The style overrides the shell holds itself: the assistant running hidden and the hotspot.
constexpr std::uint32_t kAssistantStyleOverrides = 256;
constexpr std::uint32_t kTetheringStyleOverrides = 8;

template <typename... Args> void logLine(std::string_view format, const Args&... args)
{
    auto logger = HTStatusBarishLogger::sharedInstance();
    // Formatting is skipped at lower levels, but the arguments have already been evaluated by
    // then, so they should stay cheap and free of side effects.
    if (logger->level() > 2)
        logger->logAtLevel(3, logger->name(), FNFormat(format, args...));
}

std::string localized(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

std::shared_ptr<HTTelephonyManager> telephonyIfExists()
{
    // Passing false keeps a status-bar update from creating the telephony manager. The result can
    // be null, which callers treat as no telephony.
    return HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
}

bool simStatusMeansLocked(const std::optional<std::string>& status)
{
    return status && (*status == kHTSIMStatusPINLocked || *status == kHTSIMStatusPUKLocked);
}

std::optional<std::string> displayStringForSIMStatus(const std::optional<std::string>& status)
{
    if (!status)
        return std::nullopt;
    if (*status == kHTSIMStatusNotInserted)
        return localized("NO_SIM");
    if (*status == kHTSIMStatusMemoryFailure || *status == kHTSIMStatusPermanentlyLocked)
        return localized("BAD_SIM");
    if (simStatusMeansLocked(status))
        return localized("LOCKED_SIM");
    // No text means that the SIM has nothing to complain about; the signal strength item relies on
    // this to decide whether bars may show.
    return std::nullopt;
}

std::optional<std::string> displayStringForRegistrationStatus(int status)
{
    // Status 2 gets no text here because the service item shows the operator's name for it.
    if (status == 0 || status == 1)
        return localized("SEARCHING");
    if (status == 3 || status == 4)
        return localized("NO_SERVICE");
    return std::nullopt;
}

std::string withoutSpaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Keeps a new text of the service item (absent = empty), logging the change; answers whether it
// changed.
bool storeChangedText(std::string& stored, const std::optional<std::string>& text, const char* name)
{
    // Absent and empty are the same here, so going from no text to an empty one is not a change
    // and triggers no post or action.
    const std::string value = text.value_or("");
    if (value == stored)
        return false;
    logLine("%s changing from '%@' to '%@'", name, stored, value);
    stored = value;
    return true;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return FNLocalizedCaseInsensitiveCompare(a, b) == FNComparisonResult::Same;
}

bool hasBit(std::uint8_t bits, std::uint8_t bit) { return (bits & bit) != 0; }

// Sets or clears the bit; answers whether it changed.
bool writeBit(std::uint8_t& bits, std::uint8_t bit, bool on)
{
    // The new bits are narrowed back to one byte, and the answer compares the whole byte before
    // and after, so writing a bit that already has the wanted value reports nothing.
    const std::uint8_t updated = on ? (bits | bit) : (bits & ~bit);
    return std::exchange(bits, updated) != updated;
}

// Both arguments decide T, so a literal must have the field's exact type, as 5u does for
// dataNetworkType.
template <typename T> bool writeValue(T& field, T value) { return std::exchange(field, value) != value; }

} // namespace

// Items 1 and 2.

void HTStatusBarStateAggregator::_updateQuietModeItem()
{
    const auto controller = HTBulletinSoundController::sharedInstanceIfExists();
    const int state = controller ? controller->quietModeState() : 0;
    const bool enabled = state == 1 || state == 2;
    // State 1 shows the item with the inactive bit set, state 2 shows it with the bit clear, and
    // other states hide it with the bit set. Going from 1 to 2 changes only the bit, so both
    // results are needed to notice every change. They are computed on separate lines because ||
    // would skip the second call.
    const bool bitChanged = writeBit(data_.bitsB, kPWStatusBarBitQuietModeInactive, state != 2);
    const bool enabledChanged = _setItemEnabled(kHTStatusBarItemQuietMode, enabled);
    if (bitChanged || enabledChanged) {
        if (enabled)
            logLine("quietMode changed to %i", state != 2 ? 1 : 0);
        _requestActions(kHTStatusBarActionQuietModeChanged);
    }
}

void HTStatusBarStateAggregator::_updateAirplaneMode()
{
    const auto telephony = HTTelephonyManager::sharedTelephonyManager();
    _setItemEnabled(kHTStatusBarItemAirplaneMode, telephony->isInAirplaneMode());
}

void HTStatusBarStateAggregator::_noteAirplaneModeChanged()
{
    const auto telephony = telephonyIfExists();
    if (!telephony)
        return;
    inBlock([&] {
        const bool airplane = telephony->isInAirplaneMode();
        _setItemEnabled(kHTStatusBarItemAirplaneMode, airplane);
        _requestActions(kHTStatusBarActionAirplaneModeChanged);
        // A new token per change makes older delayed blocks give up. If airplane mode goes on at 0
        // s with token 1, off at 2 s with token 2 and on at 3 s with token 3, the block due at 5 s
        // holds 1 and returns; the one due at 8 s ends the suppression.
        const std::uint32_t token = ++airplaneTransitionToken_;
        if (!airplane) {
            suppressCellServiceForAirplaneModeTransition_ = false;
            updateStatusBarItem(kHTStatusBarItemService);
            return;
        }
        // These items are switched off directly instead of being recomputed, so they vanish
        // together without waiting for telephony to report the loss of its connections.
        for (int item : {kHTStatusBarItemService, kHTStatusBarItemSignalStrength, kHTStatusBarItemDataNetwork,
                         kHTStatusBarItemCallForwarding, kHTStatusBarItemVPN, kHTStatusBarItemActivity})
            _setItemEnabled(item, false);
        // Set after the items are hidden, this makes _updateServiceItem keep the service off for
        // the next five seconds, even if the device is registered without cellular. Leaving
        // airplane mode clears it at once.
        suppressCellServiceForAirplaneModeTransition_ = true;
        std::weak_ptr<HTStatusBarStateAggregator> weakSelf =
            std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
        FNQueue::main()->asyncAfter(5.0, [weakSelf, token] {
            auto self = weakSelf.lock();
            if (!self || self->airplaneTransitionToken_ != token)
                return;
            self->suppressCellServiceForAirplaneModeTransition_ = false;
            self->updateStatusBarItem(kHTStatusBarItemService);
        });
    });
}

// Items 3 and 4.

void HTStatusBarStateAggregator::_updateSignalStrengthItem()
{
    // A recording shows five full bars whatever the real signal is, and switches the raw reading
    // off.
    if (showsRecordingOverrides()) {
        _setItemEnabled(kHTStatusBarItemSignalStrength, true);
        writeMarked(kHTStatusBarItemSignalStrength, writeValue(data_.gsmSignalStrengthBars, 5));
        writeMarked(kHTStatusBarItemSignalStrength, writeBit(data_.bitsB, kPWStatusBarBitDisplayRawGSMSignal, false));
        return;
    }
    const auto telephony = telephonyIfExists();
    bool show = telephony && telephony->cellularRadioCapabilityIsActive() && telephony->cellRegistrationStatus() == 2 &&
                !telephony->isInAirplaneMode();
    // On a device that needs a SIM, being registered is not enough: a missing, bad or locked SIM
    // hides the bars, since its status text belongs in the service item. When the bars are hidden
    // anyway, the SIM is not asked.
    if (telephony && telephony->needsUserIdentificationModule()) {
        if (!show) {
            _setItemEnabled(kHTStatusBarItemSignalStrength, false);
            return;
        }
        show = !displayStringForSIMStatus(telephony->SIMStatus());
    }
    _setItemEnabled(kHTStatusBarItemSignalStrength, show);
    if (!show)
        return;
    const int raw = telephony->signalStrength();
    const int bars = telephony->signalStrengthBars();
    if (bars == 0)
        logLine("Status bar data manager: telephony manager reports 0 signal strength bars and raw signal strength of %d.",
                raw);
    const bool showRaw = HTDebugShowGSMRSSI;
    // The raw reading is stored each time but counts as a change only while it is displayed. A
    // move from -71 to -73 with the same number of bars is therefore not reported in the normal
    // display.
    const bool rawChanged = writeValue(data_.gsmSignalStrengthRaw, raw);
    writeMarked(kHTStatusBarItemSignalStrength, rawChanged && showRaw);
    writeMarked(kHTStatusBarItemSignalStrength, writeValue(data_.gsmSignalStrengthBars, bars));
    writeMarked(kHTStatusBarItemSignalStrength, writeBit(data_.bitsB, kPWStatusBarBitDisplayRawGSMSignal, showRaw));
}

bool HTStatusBarStateAggregator::_shouldShowEmergencyOnlyStatus() const
{
    const auto telephony = telephonyIfExists();
    // Status 4 alone gives the ordinary text for no service; the emergency text also needs the
    // last known network's country to be in the configured list.
    if (!telephony || !telephony->hasCellularTelephony() || telephony->registrationStatus() != 4)
        return false;
    return std::find(countryCodesShowingEmergencyOnlyStatus_.begin(), countryCodesShowingEmergencyOnlyStatus_.end(),
                     telephony->lastKnownNetworkCountryCode()) != countryCodesShowingEmergencyOnlyStatus_.end();
}

std::optional<std::string>
HTStatusBarStateAggregator::_htCarrierNameForOperator(const std::optional<std::string>& operatorName) const
{
    const FNValue dictionaries = HTDefaults::externalDefaults()->operatorDefaults()->statusBarImageDictionaries();
    const auto* list = dictionaries.asArray();
    if (!list)
        return std::nullopt;
    // The search doesn't stop at a match, so the last matching entry decides. If that entry has no
    // StatusBarCarrierName, it clears an answer found earlier, and the caller falls back to the
    // operator's own name.
    std::optional<std::string> answer;
    for (const FNValue& entry : *list) {
        if (!entry.isDictionary())
            continue;
        const auto carrier = entry["CarrierName"].asString();
        bool matches = false;
        // An entry without a carrier name stands for an operator without a name; one missing alone
        // is no match.
        if (!carrier || !operatorName) {
            matches = !carrier && !operatorName;
        } else {
            // Spaces and case don't count. The operator "Ab C Mobile" becomes "AbCMobile", which
            // matches the entry "ABC" only if that entry allows prefix matching.
            const std::string name = withoutSpaces(*operatorName);
            const std::string wanted = withoutSpaces(std::string(*carrier));
            if (entry["AllowPrefixMatching"].boolValue())
                matches = name.size() >= wanted.size() &&
                          sameIgnoringCase(name.substr(0, wanted.size()), wanted);
            else
                matches = sameIgnoringCase(name, wanted);
        }
        if (!matches)
            continue;
        const auto shown = entry["StatusBarCarrierName"].asString();
        answer = shown ? std::optional<std::string>(*shown) : std::nullopt;
    }
    return answer;
}

void HTStatusBarStateAggregator::_updateServiceItem()
{
    if (showsRecordingOverrides()) {
        _setItemEnabled(kHTStatusBarItemService, false);
        return;
    }
    const auto telephony = telephonyIfExists();
    // The person name takes the service's place. Airplane mode hides the service too, unless the
    // device is registered without cellular, and a running airplane transition hides it even then.
    // The stored texts stay as they were, so coming back with the same text only switches the item
    // on.
    if (!telephony || _shouldShowPersonName() || suppressCellServiceForAirplaneModeTransition_ ||
        (telephony->isInAirplaneMode() && !telephony->registeredWithoutCellular())) {
        _setItemEnabled(kHTStatusBarItemService, false);
        return;
    }
    _setItemEnabled(kHTStatusBarItemService, true);

    std::optional<std::string> text = telephony->operatorName();
    std::optional<std::string> crossfade;
    std::optional<std::string> operatorText;
    // The content type tells the kinds of text apart: 0 is the operator of a registered device, 1
    // a SIM or registration status, and 2 the plain operator name when the cellular radio is not
    // active.
    std::uint32_t contentType = 2;
    if (telephony->cellularRadioCapabilityIsActive()) {
        if (telephony->registrationStatus() == 2) {
            const auto carrierName = _htCarrierNameForOperator(telephony->operatorName());
            text = carrierName ? carrierName : telephony->operatorName();
            // Set only while registered, so a status such as the searching text never passes for
            // an operator name.
            operatorText = text;
            contentType = 0;
        } else {
            const auto simText = displayStringForSIMStatus(telephony->SIMStatus());
            const auto registrationText = displayStringForRegistrationStatus(telephony->registrationStatus());
            if (_shouldShowEmergencyOnlyStatus()) {
                text = localized("SOS_ONLY");
                // The emergency text would hide the reason for it, so a SIM problem is kept as the
                // second text of the crossfade.
                if (simText && telephony->needsUserIdentificationModule())
                    crossfade = simText;
            } else if (simStatusMeansLocked(telephony->SIMStatus()) || telephony->needsUserIdentificationModule()) {
                text = simText ? simText : registrationText;
            } else {
                text = registrationText;
            }
            contentType = 1;
        }
    }
    if (contentType != data_.serviceContentType) {
        logLine("serviceContent changing from %i to %i", static_cast<int>(data_.serviceContentType),
                static_cast<int>(contentType));
        data_.serviceContentType = contentType;
        _notifyItemChanged(kHTStatusBarItemService);
    }
    // Losing registration empties operatorName_, which is a change as well, so listeners also hear
    // when the operator goes away.
    if (storeChangedText(operatorName_, operatorText, "operator"))
        FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.statusbar.operatorNameChanged");
    // The full strings are compared in their own members, and the record's buffer is written only
    // on a change. The first and second text are handled apart because they ask for different
    // actions.
    if (storeChangedText(serviceString_, text, "service")) {
        PWStatusBarWriteText(data_.serviceString, serviceString_);
        _notifyItemChanged(kHTStatusBarItemService);
        _requestActions(kHTStatusBarActionServiceChanged);
    }
    if (storeChangedText(serviceCrossfadeString_, crossfade, "serviceCrossfade")) {
        PWStatusBarWriteText(data_.serviceCrossfadeString, serviceCrossfadeString_);
        _notifyItemChanged(kHTStatusBarItemService);
        _requestActions(kHTStatusBarActionServiceCrossfadeChanged);
    }
}

void HTStatusBarStateAggregator::_operatorHandler()
{
    // Signal strength depends on the registration and SIM state as the service does, so both are
    // recomputed in one block and can go out together.
    inBlock([this] {
        updateStatusBarItem(kHTStatusBarItemService);
        updateStatusBarItem(kHTStatusBarItemSignalStrength);
    });
}

// Item 5.

bool HTStatusBarStateAggregator::_shouldShowPersonName()
{
    // A name set as an override shows without any check for several users or a login session.
    if (overridePersonName_)
        return true;
    const auto controller = _userSessionController();
    return controller && controller->isMultiUserSupported() && controller->user() && !controller->isLoginSession();
}

void HTStatusBarStateAggregator::_updatePersonNameItem()
{
    std::optional<std::string> name;
    if (_shouldShowPersonName())
        name = overridePersonName_ ? overridePersonName_ : std::optional(_userSessionController()->user()->username());
    // The controller and its user can be used without a test here: with no override,
    // _shouldShowPersonName is true only when both exist.
    const std::string text = name.value_or("");
    // personName_ starts out absent rather than empty, so the first call goes through even with an
    // empty name and brings the record into a known state.
    if (personName_ && *personName_ == text)
        return;
    logLine("personName changing from '%@' to '%@'", personName_.value_or(""), text);
    personName_ = text;
    inBlock([&] {
        _setItemEnabled(kHTStatusBarItemPersonName, !text.empty());
        PWStatusBarWriteText(data_.personName, text);
        _notifyItemChanged(kHTStatusBarItemPersonName);
        // The service item depends on whether a person name shows, so it is recomputed in the same
        // block; otherwise the bar could show both or neither for a while.
        updateStatusBarItem(kHTStatusBarItemService);
    });
}

// Item 6.

void HTStatusBarStateAggregator::_updateDataNetworkItem()
{
    constexpr int kItem = kHTStatusBarItemDataNetwork;
    // A recording shows Wi-Fi, type 5, at three bars, whatever connection is in use.
    if (showsRecordingOverrides()) {
        const bool enabledChanged = _setItemEnabled(kItem, true);
        bool changed = writeValue(data_.dataNetworkType, 5u);
        changed |= writeValue(data_.wifiSignalStrengthBars, 3);
        changed |= writeValue(data_.wifiSignalStrengthRaw, 0);
        changed |= writeBit(data_.bitsB, kPWStatusBarBitDisplayRawWifiSignal, false);
        writeMarked(kItem, changed || enabledChanged);
        return;
    }
    const auto telephony = telephonyIfExists();
    std::optional<std::uint32_t> type;
    int bars = 0;
    int raw = 0;
    if (telephony) {
        // Telephony's connection types are renumbered for the record: 7 becomes 4, which the log
        // calls LTE, and both 4 and 5 become 2, UMTS. Type 9 is Wi-Fi, recorded as a hotspot when
        // the network is one. A type not listed, such as 0, leaves the item without a type and so
        // switched off.
        switch (telephony->dataConnectionType()) {
        case 1: type = 7; break;
        case 2: type = 0; break;
        case 3: type = 1; break;
        case 4:
        case 5: type = 2; break;
        case 6: type = 3; break;
        case 7: type = 4; break;
        case 8: type = 6; break;
        case 9: {
            const auto wifi = HTWiFiManager::sharedInstance();
            type = wifi->isAssociatedToKestraHotspot() ? 6 : 5;
            bars = wifi->signalStrengthBars();
            raw = wifi->signalStrengthRSSI();
            break;
        }
        default: break;
        }
    }
    const bool enabled = type.has_value();
    const bool showRaw = HTDebugShowRSSI;
    const bool enabledChanged = _setItemEnabled(kItem, enabled);
    const bool typeChanged = type && writeValue(data_.dataNetworkType, *type);
    // For a connection other than Wi-Fi the bars and the raw reading are 0 here, so no old Wi-Fi
    // strength stays in the record.
    const bool barsChanged = writeValue(data_.wifiSignalStrengthBars, bars);
    const bool rawChanged = writeValue(data_.wifiSignalStrengthRaw, raw);
    const bool displayChanged = writeBit(data_.bitsB, kPWStatusBarBitDisplayRawWifiSignal, showRaw);
    // With the item off, the values above are still stored but not marked as changes, since
    // nothing displays them. The type keeps its last value.
    if (!enabled)
        return;
    writeMarked(kItem, typeChanged || barsChanged || displayChanged || (rawChanged && showRaw));
    if (typeChanged || enabledChanged)
        logLine("dataNetworkType changed to %@", HTStatusBarDataNetworkTypeName(static_cast<int>(data_.dataNetworkType)));
}

void HTStatusBarStateAggregator::_wifiHandler()
{
    // The activity item asks for the connection type too, so a Wi-Fi change can switch it on or
    // off.
    inBlock([this] {
        updateStatusBarItem(kHTStatusBarItemDataNetwork);
        updateStatusBarItem(kHTStatusBarItemActivity);
    });
}

// Items 8, 9 and 10.

bool HTStatusBarStateAggregator::_shouldShowNotChargingItem() const
{
    return HTDeviceIsTablet() && HTUIController::isConnectedToChargeIncapablePowerSource();
}

void HTStatusBarStateAggregator::_updateBatteryItems(const std::shared_ptr<BYBatteryDevice>& device)
{
    // The items describe the device's own battery, so an accessory's battery is refused. Null is
    // allowed and means that the level and state already in the record are used again, as when
    // only the charging power source changed.
    if (device && !device->isInternal())
        FNRaiseInternalInconsistency("[batteryDevice isInternal]");
    const bool notCharging = !showsRecordingOverrides() && _shouldShowNotChargingItem();
    const auto hearth = std::dynamic_pointer_cast<Hearth>(PWApplication::sharedApplication());
    const bool saver = hearth && hearth->isBatterySaverModeActive();
    int level = data_.batteryCapacity;
    std::uint32_t state = data_.batteryState;
    if (showsRecordingOverrides()) {
        level = 100;
    } else if (device) {
        level = device->percentCharge();
        // Charging gives 1. A battery that is not charging on power source state 2 counts as
        // charged, 2, unless the source can't charge the device; the rest is 0, draining.
        state = device->isCharging() ? 1 : (!notCharging && device->powerSourceState() == 2) ? 2 : 0;
    }
    // A reading of 0 is raised to 1, so a running device never shows an empty battery.
    level = std::max(level, 1);

    bool showPercent = false;
    std::string detail;
    if (!notCharging) {
        auto defaults = HTDefaults::localDefaults()->statusBarDefaults();
        // showBatteryLevel shows the percentage on its own. Otherwise the device needs a gas
        // gauge, and then battery saver mode or the user's setting turns it on. With the
        // not-charging text up, showPercent stays false because that text is built from the level
        // itself.
        if (defaults->showBatteryLevel())
            showPercent = true;
        else if (HTPlatformController::sharedInstance()->hasGasGauge())
            showPercent = saver || defaults->showBatteryPercentage();
        FNNumberFormatter formatter;
        formatter.setNumberStyle(FNNumberFormatterStyle::Percent);
        // The percent style expects a fraction, so 57 is passed as 0.57; dividing by the integer
        // 100 would give 0.
        detail = formatter.stringFromNumber(level / 100.0);
    } else {
        detail = PWStatusBarLocalizedNotChargingString(level);
        // This overrules a state of 1 or 2 found above, so the battery is never shown as charging
        // or charged beside the not-charging text.
        state = 0;
    }

    const bool textChanged = detail != batteryDetailString_;
    if (textChanged) {
        batteryDetailString_ = detail;
        PWStatusBarWriteText(data_.batteryDetailString, detail);
    }
    const bool valuesChanged = data_.batteryCapacity != level || data_.batteryState != state ||
                               hasBit(data_.bitsC, kPWStatusBarBitBatterySaverModeActive) != saver;
    if (valuesChanged) {
        data_.batteryCapacity = level;
        data_.batteryState = state;
        writeBit(data_.bitsC, kPWStatusBarBitBatterySaverModeActive, saver);
    }
    _setItemEnabled(kHTStatusBarItemBattery, true);
    _setItemEnabled(kHTStatusBarItemBatteryPercent, showPercent);
    _setItemEnabled(kHTStatusBarItemNotCharging, notCharging);
    if (textChanged || valuesChanged) {
        logLine("battery info changed to (%@ %i) with detail='%@'", HTStatusBarBatteryStateName(static_cast<int>(state)),
                level, detail);
        // Level, state and detail text are shared by the three items, so a change to one of them
        // concerns all three, whichever is switched on.
        for (int item : {kHTStatusBarItemBattery, kHTStatusBarItemBatteryPercent, kHTStatusBarItemNotCharging})
            _notifyItemChanged(item);
    }
}

void HTStatusBarStateAggregator::_updateAllInternalBatteryItems()
{
    // Only the first internal battery is used. If none is connected, the record keeps its last
    // values.
    for (const auto& device : BYBatteryDeviceController::sharedInstance()->connectedDevices())
        if (device->isInternal()) {
            _updateBatteryItems(device);
            return;
        }
}

void HTStatusBarStateAggregator::_noteNotChargingStatusChanged()
{
    // Cancelling the earlier wait leaves only the newest change to act on.
    if (pendingNotChargingChange_)
        pendingNotChargingChange_->cancel();
    std::weak_ptr<HTStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
    // Showing waits 0.6 s while hiding is queued without delay, so a source that turns out able to
    // charge within that time doesn't make the text flash up. The block asks for the state again
    // when it runs instead of relying on the one seen now.
    pendingNotChargingChange_ = FNQueue::main()->asyncAfter(_shouldShowNotChargingItem() ? 0.6 : 0.0, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_setShowingNotChargingItem();
    });
}

void HTStatusBarStateAggregator::_setShowingNotChargingItem()
{
    const bool show = _shouldShowNotChargingItem();
    if (show == showingNotChargingItem_)
        return;
    showingNotChargingItem_ = show;
    inBlock([this] { _updateBatteryItems(nullptr); });
}

// Items 11 to 27.

void HTStatusBarStateAggregator::_updateBluetoothBatteryItem()
{
    constexpr int kItem = kHTStatusBarItemBluetoothBattery;
    if (!DQGetBoolAnswer("bluetooth")) {
        _setItemEnabled(kItem, false);
        return;
    }
    const auto bluetooth = HTBluetoothController::sharedInstance();
    const bool enabled = bluetooth->canReportBatteryLevel();
    _setItemEnabled(kItem, enabled);
    // The capacity is written only while a level can be reported; with the item off the record
    // keeps the last one.
    if (enabled)
        writeMarked(kItem, writeValue(data_.bluetoothBatteryCapacity, bluetooth->batteryLevel()));
}

void HTStatusBarStateAggregator::_updateBluetoothItem()
{
    constexpr int kItem = kHTStatusBarItemBluetooth;
    const HTBluetoothLinkState link =
        DQGetBoolAnswer("bluetooth") ? HTBluetoothController::sharedInstance()->linkState() : HTBluetoothLinkState{};
    // Scanning, advertising or being connectable is enough to show the item. The connected bit
    // tells such a link from a real connection, and it is cleared here so that a later connection
    // counts as a change.
    if (!link.connected && !link.connectable && !link.anyoneScanning && !link.anyoneAdvertising) {
        const bool enabledChanged = _setItemEnabled(kItem, false);
        const bool bitChanged = writeBit(data_.bitsB, kPWStatusBarBitBluetoothConnected, false);
        if (enabledChanged || bitChanged)
            logLine("bluetoothConnected changed to %i", 0);
        return;
    }
    const bool enabledChanged = _setItemEnabled(kItem, true);
    const bool bitChanged = writeBit(data_.bitsB, kPWStatusBarBitBluetoothConnected, link.connected);
    if (bitChanged) {
        _notifyItemChanged(kItem);
        // The effect belongs to a new connection only; a link that stays connected or drops
        // doesn't ask for it.
        if (link.connected)
            _requestActions(kHTStatusBarActionBluetoothConnected);
    }
    if (enabledChanged || bitChanged)
        logLine("bluetoothConnected changed to %i", link.connected ? 1 : 0);
}

void HTStatusBarStateAggregator::_updateTTYItem()
{
    _setItemEnabled(kHTStatusBarItemTTY, HTTelephonyManager::sharedTelephonyManager()->isTTYEnabled());
}

void HTStatusBarStateAggregator::_updateAlarmItem() { _setItemEnabled(kHTStatusBarItemAlarm, alarmEnabled_); }

void HTStatusBarStateAggregator::_updateLocationItem()
{
    constexpr int kItem = kHTStatusBarItemLocation;
    const bool enabled = locationStatusBarIconType_ != 0;
    const bool enabledChanged = _setItemEnabled(kItem, enabled);
    bool bitChanged = false;
    if (enabled) {
        // The lowest bit of the type picks the icon: type 1 sets the record's bit and type 2
        // clears it. With type 0 the item is off and the bit keeps its old value.
        bitChanged = writeBit(data_.bitsB, kPWStatusBarBitLocationIconType, locationStatusBarIconType_ & 1);
        writeMarked(kItem, bitChanged);
    }
    if (enabledChanged || bitChanged)
        logLine("locationType changed to %i", hasBit(data_.bitsB, kPWStatusBarBitLocationIconType) ? 1 : 0);
}

void HTStatusBarStateAggregator::_updateRotationLockItem()
{
    _setItemEnabled(kHTStatusBarItemRotationLock, HTOrientationLockManager::sharedInstance()->isUserLocked());
}

void HTStatusBarStateAggregator::_updateSkycastItem()
{
    _setItemEnabled(kHTStatusBarItemSkycast, HTMediaController::sharedInstance()->isScreenSharing());
}

std::shared_ptr<HTSStatusBarStyleOverridesAssertion> HTStatusBarStateAggregator::_acquireStyleOverride(
    std::uint32_t overrides, const char* failureLog,
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> HTStatusBarStateAggregator::*field)
{
    auto assertion = std::make_shared<HTSStatusBarStyleOverridesAssertion>(overrides, static_cast<std::int32_t>(::getpid()), true, true);
    std::weak_ptr<HTStatusBarStateAggregator> weakSelf = std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
    // The handler is stored with the assertion, so a strong pointer in it could keep the assertion
    // alive for good.
    std::weak_ptr<HTSStatusBarStyleOverridesAssertion> weakAssertion = assertion;
    assertion->acquireWithHandlerInvalidationHandler(
        [failureLog](bool acquired) {
            if (!acquired)
                logLine(failureLog);
        },
        [weakSelf, weakAssertion, field] {
            // The check waits for a later turn of the main queue. If the assertion ended while it
            // was still being acquired, the caller would not have stored it in the field yet, and
            // a check made at once would miss it.
            FNQueue::main()->async([weakSelf, weakAssertion, field] {
                auto self = weakSelf.lock();
                // Only the assertion the server ended is dropped, not one taken since.
                if (!self || !(self.get()->*field) || (self.get()->*field) != weakAssertion.lock())
                    return;
                std::exchange(self.get()->*field, nullptr)->invalidate();
            });
        });
    return assertion;
}

void HTStatusBarStateAggregator::_removeAssistantEyesFreeStatusBarStyleOverride()
{
    if (!vesperEyesFreeStatusBarStyleOverrideAssertion_)
        return;
    logLine("removing assistant style override");
    // The field is emptied before the call, so an invalidation handler that runs because of it
    // finds nothing left to drop.
    std::exchange(vesperEyesFreeStatusBarStyleOverrideAssertion_, nullptr)->invalidate();
}

void HTStatusBarStateAggregator::_removeTetheringStatusBarStyleOverrideAssertion()
{
    if (tetheringStatusBarStyleOverrideAssertion_)
        std::exchange(tetheringStatusBarStyleOverrideAssertion_, nullptr)->invalidate();
}

void HTStatusBarStateAggregator::_updateAssistantItem()
{
    const bool hidden = HTAssistantController::isAssistantRunningHidden();
    _setItemEnabled(kHTStatusBarItemAssistant, hidden);
    // Only a change of the hidden state goes further, so repeated updates neither take the
    // override again nor log it again. An assertion ended from outside is taken anew only after
    // the assistant has stopped and started.
    if (hidden == applyingAssistantStyle_)
        return;
    applyingAssistantStyle_ = hidden;
    if (!hidden) {
        _removeAssistantEyesFreeStatusBarStyleOverride();
        return;
    }
    logLine("apply assistant style override");
    if (!vesperEyesFreeStatusBarStyleOverrideAssertion_)
        vesperEyesFreeStatusBarStyleOverrideAssertion_ =
            _acquireStyleOverride(kAssistantStyleOverrides, "Failed to acquire Assistant Eyes Free status bar style override",
                                  &HTStatusBarStateAggregator::vesperEyesFreeStatusBarStyleOverrideAssertion_);
}

void HTStatusBarStateAggregator::_updateAutocastItem()
{
    const auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    _setItemEnabled(kHTStatusBarItemAutocast, manager && manager->shouldShowAutocastStatusBarItem());
}

void HTStatusBarStateAggregator::_updateVPNItem()
{
    const auto telephony = telephonyIfExists();
    const int type = telephony ? telephony->dataConnectionType() : 0;
    // Types 0 and 10 count as having no data connection, here as in the activity item, so a VPN is
    // not shown for them.
    _setItemEnabled(kHTStatusBarItemVPN, telephony && type != 0 && type != 10 && telephony->isUsingVPNConnection());
}

void HTStatusBarStateAggregator::_updateCallForwardingItem()
{
    const auto telephony = telephonyIfExists();
    _setItemEnabled(kHTStatusBarItemCallForwarding, telephony && telephony->callForwardingIndicator() == 1);
}

void HTStatusBarStateAggregator::_updateActivityItem()
{
    constexpr int kItem = kHTStatusBarItemActivity;
    const bool syncing = syncActivityIndicatorCount_ >= 1;
    const auto telephony = telephonyIfExists();
    // A running sync switches the indicator on by itself, without looking at the connection, the
    // sheets or the top application. It also leaves the identifier empty and the slow bit clear.
    bool enabled = syncing;
    std::string identifier;
    if (!syncing) {
        const int type = telephony ? telephony->dataConnectionType() : 0;
        const auto sessions = _userSessionController();
        // Without a data connection the indicator needs another way to the network, a tethered
        // display, or a login session; otherwise a request for it is ignored.
        const bool canUseNetwork = (telephony && type != 0 && type != 10) || KLSDisplayServicesDisplayIsTethered() ||
                                   (sessions && sessions->isLoginSession());
        if (canUseNetwork) {
            // Shell-wide requests and a waiting sheet come before the application. With no
            // application on top, or with an alert over it, the home screen's own flag decides.
            if (activityIndicatorEverywhereCount_ >= 1 || HTSheetController::sharedInstance()->sheetWantsProgress()) {
                enabled = true;
            } else {
                const auto top = HTWorkspaceTopApplication();
                if (!top || HTWorkspaceActiveAlert()) {
                    enabled = showsActivityIndicatorOnHomeScreen_;
                } else {
                    enabled = top->showsProgress();
                    // The identifier is filled in even if the application shows no progress, so
                    // switching between two idle applications still changes the record.
                    identifier = top->bundleIdentifier();
                }
            }
        }
    }
    const bool slow = !syncing && telephony && telephony->isUsingSlowDataConnection();
    const bool enabledChanged = _setItemEnabled(kItem, enabled);
    bool dataChanged = false;
    if (hasBit(data_.bitsA, kPWStatusBarBitSlowActivity) != slow ||
        hasBit(data_.bitsA, kPWStatusBarBitSyncActivity) != syncing || identifier != activityDisplayIdentifier_) {
        writeBit(data_.bitsA, kPWStatusBarBitSlowActivity, slow);
        writeBit(data_.bitsA, kPWStatusBarBitSyncActivity, syncing);
        activityDisplayIdentifier_ = identifier;
        PWStatusBarWriteText(data_.activityDisplayId, identifier);
        _notifyItemChanged(kItem);
        dataChanged = true;
    }
    if (enabled && (enabledChanged || dataChanged))
        logLine("activity info changed to slow=%i sync=%i identifier=%@", slow ? 1 : 0, syncing ? 1 : 0, identifier);
}

int HTStatusBarStateAggregator::_thermalColorForLevel(int level)
{
    static constexpr int kColors[] = {6, 5, 1, 2, 3, 4};
    // Levels 1 to 6 index the table from 0, so level 1 gives 6 and level 3 gives 1. A level
    // outside that range gives 0, which hides the item.
    return level >= 1 && level <= 6 ? kColors[level - 1] : 0;
}

void HTStatusBarStateAggregator::_updateThermalColorItem()
{
    const auto thermal = HTThermalController::sharedInstance();
    const int color = _thermalColorForLevel(thermal->level());
    // Sunlight counts only together with a colour, so the bit can't stay set or cause a change
    // while the item is hidden.
    const bool sunlight = color != 0 && thermal->isInSunlight();
    _setItemEnabled(kHTStatusBarItemThermalColor, color != 0);
    if (color != data_.thermalColor || sunlight != hasBit(data_.bitsA, kPWStatusBarBitThermalSunlightMode)) {
        data_.thermalColor = color;
        writeBit(data_.bitsA, kPWStatusBarBitThermalSunlightMode, sunlight);
        _notifyItemChanged(kHTStatusBarItemThermalColor);
    }
}

void HTStatusBarStateAggregator::_updateTetheringState()
{
    const auto telephony = HTTelephonyManager::sharedTelephonyManager();
    std::uint32_t count = 0;
    std::string text;
    if (telephony->isNetworkTethering()) {
        count = static_cast<std::uint32_t>(telephony->numberOfNetworkTetheredDevices());
        auto strings = FNBundle::mainBundle();
        // Only exactly one device gets the singular text; a hotspot with no devices yet uses the
        // plural one with the number 0.
        if (count == 1) {
            text = strings->localizedStringForKeyValueTable("INTERNET_TETHERING_SINGLE_HOST", std::nullopt, "Hearth");
        } else {
            auto shell = Hearth::sharedApplicationIfExists();
            const std::string number = shell ? shell->formattedDecimalStringForNumber(count) : std::to_string(count);
            text = FNFormat(strings->localizedStringForKeyValueTable("INTERNET_TETHERING_MULTIPLE_HOSTS", std::nullopt, "Hearth"), number);
        }
        // The assertion is held for as long as the hotspot is on, so a new device changes only its
        // text. If it was ended from outside and dropped, the next update takes a new one.
        if (!tetheringStatusBarStyleOverrideAssertion_)
            tetheringStatusBarStyleOverrideAssertion_ =
                _acquireStyleOverride(kTetheringStyleOverrides, "Failed to acquire tethering status bar style override",
                                      &HTStatusBarStateAggregator::tetheringStatusBarStyleOverrideAssertion_);
    } else {
        _removeTetheringStatusBarStyleOverrideAssertion();
    }
    // Set after the assertion is taken, so a new one gets its text at once; when the hotspot is
    // off the field is already empty and this is skipped.
    if (tetheringStatusBarStyleOverrideAssertion_)
        tetheringStatusBarStyleOverrideAssertion_->setStatusString(text);
    if (count != data_.tetheringConnectionCount) {
        data_.tetheringConnectionCount = count;
        // The count belongs to no single item, so it is reported as a change of the record's other
        // data.
        _notifyNonItemDataChanged();
    }
}
