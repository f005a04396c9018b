#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "telephony/RadioSwitchPreferences.h"
#include "telephony/TYRegistration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotification;
class FNNotificationObservation;
class FNQueue;
class FNTimer;
class HTAlertItem;
class NRDynamicStore;
class TWCall;
class TYServerConnection;
struct TYError;

// Posted (no object) as the radio's state changes; the airplane-mode change is bracketed by the
// will-process and did-process notifications.
inline constexpr const char* HTTelephonyManagerWillProcessAirplaneModeChangeNotification =
    "HTTelephonyManagerWillProcessAirplaneModeChangeNotification";
inline constexpr const char* HTTelephonyManagerAirplaneModeDidChangeNotification =
    "HTTelephonyManagerAirplaneModeDidChangeNotification";
inline constexpr const char* HTTelephonyManagerDidProcessAirplaneModeChangeNotification =
    "HTTelephonyManagerDidProcessAirplaneModeChangeNotification";
inline constexpr const char* HTLastKnownNetworkCountryCodeDidChangeNotification =
    "HTLastKnownNetworkCountryCodeDidChangeNotification";
inline constexpr const char* HTSignalStrengthChangedNotification = "HTSignalStrengthChangedNotification";
inline constexpr const char* HTTTYChangedNotification = "HTTTYChangedNotification";
inline constexpr const char* HTVPNConnectionChangedNotification = "HTVPNConnectionChangedNotification";
inline constexpr const char* HTCallForwardingChangedNotification = "HTCallForwardingChangedNotification";
inline constexpr const char* HTOperatorNameChangedNotification = "HTOperatorNameChangedNotification";
inline constexpr const char* HTServiceAvailabilityChangedNotification = "HTServiceAvailabilityChangedNotification";
inline constexpr const char* HTSIMStatusChangedNotification = "HTSIMStatusChangedNotification";
inline constexpr const char* HTNetworkTetheringStateChangedNotification = "HTNetworkTetheringStateChangedNotification";

// Posted once, on the main run loop's turn after the manager was made.
inline constexpr const char* HTTelephonyManagerDidStartNotification = "HTTelephonyManagerDidStartNotification";
// Posted after a call event changed the number of calls, and after every call-control failure.
inline constexpr const char* HTCallCountChangedNotification = "HTCallCountChangedNotification";
// Object: an FNNumber boolean, whether a call (telephone or video) is going on; also posted
// system-wide under the same name.
inline constexpr const char* HTActiveCallStateChangedNotification = "HTActiveCallStateChangedNotification";
// Object: the call that started ringing.
inline constexpr const char* HTIncomingCallPendingNotification = "HTIncomingCallPendingNotification";
inline constexpr const char* HTLockScreenTelephoneCallUINeedsUpdateNotification =
    "HTLockScreenTelephoneCallUINeedsUpdateNotification";
// Posted after the connection to the telephony service was made again.
inline constexpr const char* HTTelephonyDaemonRestartNotification = "HTTelephonyDaemonRestartNotification";
inline constexpr const char* kTYEmergencyCallBackModeStatusNotification = "kTYEmergencyCallBackModeStatusNotification";
inline constexpr const char* kTYEmergencyCallBackMode = "kTYEmergencyCallBackMode";

// A cached answer of the telephony service.
enum HTTelephonyTriState : std::int32_t {
    HTTelephonyTriStateError = -2,
    HTTelephonyTriStateNotSet = -1,
    HTTelephonyTriStateFalse = 0,
    HTTelephonyTriStateTrue = 1,
};
const char* HTStringFromTelephonyTriState(HTTelephonyTriState state);

// Posts the active-call state (a call or a video call going on) in-process and system-wide.
void HTPostActiveCallStateChanged();

// SIM states as the telephony library names them.
inline constexpr const char* kHTSIMStatusNotInserted = kTYSIMSupportSIMStatusNotInserted;
inline constexpr const char* kHTSIMStatusReady = kTYSIMSupportSIMStatusReady;
inline constexpr const char* kHTSIMStatusPINLocked = kTYSIMSupportSIMStatusPINLocked;
inline constexpr const char* kHTSIMStatusPUKLocked = kTYSIMSupportSIMStatusPUKLocked;
inline constexpr const char* kHTSIMStatusMemoryFailure = kTYSIMSupportSIMStatusMemoryFailure;
inline constexpr const char* kHTSIMStatusPermanentlyLocked = kTYSIMSupportSIMStatusPermanentlyLocked;

inline constexpr const char* HTOperatorBundleChangedNotification = "HTOperatorBundleChangedNotification";
inline constexpr const char* HTCarrierBundleChangedNotification = "HTCarrierBundleChangedNotification";
inline constexpr const char* HTPostponementStatusChangedNotification = "HTPostponementStatusChangedNotification";

// What the user sees as service (and what the cellular registration alone is).
enum HTTelephonyRegistrationStatus : std::int32_t {
    HTTelephonyRegistrationStatusUnknown = 0,
    HTTelephonyRegistrationStatusRegistering = 1,
    HTTelephonyRegistrationStatusRegistered = 2,
    HTTelephonyRegistrationStatusNotRegistered = 3,
    HTTelephonyRegistrationStatusEmergencyOnly = 4,
};
HTTelephonyRegistrationStatus HTRegistrationStatusFromTYStatus(const std::optional<std::string>& status);
std::string HTStringFromRegistrationStatus(std::int32_t status);

enum HTCallForwardingIndicator : std::int32_t {
    HTCallForwardingIndicatorUnknown = 0,
    HTCallForwardingIndicatorActive = 1,
    HTCallForwardingIndicatorInactive = 2,
};

// 1 to 7 from the modem, 8 Bluetooth tethering, 9 Wi-Fi.
enum HTDataConnectionType : std::int32_t {
    HTDataConnectionTypeNoConnection = 0,
    HTDataConnectionType1x = 1,
    HTDataConnectionTypeGPRS = 2,
    HTDataConnectionTypeEDGE = 3,
    HTDataConnectionTypeUMTS = 4,
    HTDataConnectionTypeHSDPA = 5,
    HTDataConnectionType4GOverride = 6,
    HTDataConnectionTypeLTE = 7,
    HTDataConnectionTypeBluetooth = 8,
    HTDataConnectionTypeWiFi = 9,
    HTDataConnectionTypeOther = 10,
};
std::string HTStringFromDataConnectionType(std::int32_t type);

enum HTVPNConnectionStatus : std::int32_t {
    HTVPNConnectionStatusOff = 0,
    HTVPNConnectionStatusTransitioning = 1,
    HTVPNConnectionStatusOn = 2,
};

// The file in the home directory whose presence means the shell turned network registration off.
inline constexpr const char* kHTNetworkRegistrationCookieName = "HTNetworkRegistrationCookie";

// The shell's one client of the telephony service and of the call-control service: it follows
// their notifications on the main thread and keeps the phone state the rest of the shell shows
// (registration, signal, operator, SIM, airplane mode, data connection, VPN, tethering, calls) and
// answers the call, audio-route, TTY and emergency questions.
class HTTelephonyManager : public FNObject, public RadioSwitchPreferencesDelegate {
public:
    // The manager, made on first ask only when told to; nullptr otherwise.
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(bool create);
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManager()
    {
        return sharedTelephonyManagerCreatingIfNecessary(true);
    }
    ~HTTelephonyManager() override;

    // Core (HTTelephonyManager.cpp).
    // The telephony library's default centre, bound to the main run loop.
    static std::shared_ptr<class TYTelephonyCenter> defaultTelephonyCenter();
    bool containsCellularRadio() const { return containsCellularRadio_; }
    bool hasCellularTelephony() const { return hasCellularTelephony_; }
    bool hasCellularData() const { return hasCellularData_; }
    std::shared_ptr<TYServerConnection> _serverConnection();
    void _serverConnectionDidError(const TYError& error);
    void HTTelephonyDaemonRestartHandler();
    // The query runs on the background query queue with the background connection (nullptr when
    // it could not be made); the result block then runs on the main queue.
    static void _performQueryInBackgroundWithMainQueueResultHandler(
        std::function<void(const std::shared_ptr<TYServerConnection>&)> query, std::function<void()> result);
    void _updateState();
    void setFastDormancySuspended(bool suspended);
    void setLimitTransmitPowerPerBandEnabled(bool enabled);
    void dumpBasebandState(const std::string& reason);
    bool MALoggingEnabled();
    FNValue copyMobileEquipmentInfo();
    FNValue copyTelephonyCapabilities();
    bool isLoggingCallAudio() const { return loggingCallAudio_; }
    void HTAudioLoggingChanged();
    void _proximityChanged(const std::shared_ptr<FNNotification>& notification);

    // Registration, signal, operator, locale and call forwarding (HTTelephonyManager+Registration.cpp).
    HTTelephonyRegistrationStatus registrationStatus() const { return registrationStatus_; }
    HTTelephonyRegistrationStatus cellRegistrationStatus() const { return cellRegistrationStatus_; }
    bool registeredWithoutCellular();
    int registrationCauseCode();
    int signalStrength();
    int signalStrengthBars();
    std::optional<std::string> operatorName();
    void setOperatorName(const std::optional<std::string>& name);
    std::optional<std::string> lastKnownNetworkCountryCode();
    void updateLocale();
    HTCallForwardingIndicator callForwardingIndicator() const { return callForwardingIndicator_; }
    void setCallForwardingIndicator(HTCallForwardingIndicator indicator);
    void updateCallForwardingIndicator();
    // Handlers of the telephony centre.
    void _RegistrationStatusChangedHandler(const FNValue& info);
    void _SignalStrengthChanged(const FNValue& info);
    void _OperatorNameChanged(const FNValue& info);
    void _ProviderNameChanged();
    void _OperatorBundleChanged();
    void _CarrierBundleChanged();
    void _CellChangedHandler();
    void _CallForwardingSettingChanged(const std::string& name, const FNValue& info);
    void _CallForwardedHandler(const FNValue& call);
    void _CallForwardingActiveHandler();
    // The last seen path of the operator preferences file.
    static std::string operatorPreferencesPath();

    // SIM, airplane mode, registration and provisioning (HTTelephonyManager+Radio.cpp).
    std::optional<std::string> SIMStatus();
    bool needsUserIdentificationModule();
    void postponementStatusChanged();
    void _SIMChangedHandler(const FNValue& info);
    void _setSIMStatus(const std::optional<std::string>& status);
    bool isInAirplaneMode();
    // Writes the radios' preferences; observers hear the change between the will-process and
    // did-process notifications once the preferences tell of it.
    void setIsInAirplaneMode(bool airplaneMode);
    // RadioSwitchPreferencesDelegate
    void airplaneModeChanged() override;
    void updateAirplaneMode();
    bool isNetworkRegistrationEnabled() const;
    void setNetworkRegistrationEnabled(bool enabled);
    void _provisioningUpdateWithStatus(int status);
    void _setCurrentActivationAlertItem(const std::shared_ptr<HTAlertItem>& item);
    int numberOfActivationFailures() const { return numberOfActivationFailures_; }
    void _RadioModuleDead();
    void _BasebandReset();

    // Data connection, Wi-Fi use, tethering and data plans (HTTelephonyManager+Data.cpp).
    HTDataConnectionType dataConnectionType();
    bool isUsingSlowDataConnection();
    bool cellularRadioCapabilityIsActive();
    bool isNetworkTethering() const { return networkTethering_; }
    int numberOfNetworkTetheredDevices() const { return numberOfNetworkTetheredDevices_; }
    HTDataConnectionType _updateModemDataConnectionTypeWithTYInfo(const FNValue& dataStatus);
    void _resetModemConnectionType();
    void _postDataConnectionTypeChanged();
    void _updateDataConnectionType();
    bool _lteConnectionShows4G();
    bool _suppressesCellDataIndicator();
    void _setSuppressesCellDataIndicator(HTTelephonyTriState value);
    void _setSuppressesCellIndicators(HTTelephonyTriState value);
    void _setIsUsingWiFiConnection(bool usingWiFi);
    void _queue_noteWirelessModemDynamicStoreChanged();
    void _setIsNetworkTetheringWithNumberOfDevices(bool tethering, int devices);
    void _DataStatusChanged(const FNValue& info);
    void _HideDataIndicatorChanged(const FNValue& info);
    void _DataPlanActivateFailed(const FNValue& info);
    void _DataPlanStatusHandler(const FNValue& info);
    void _cellularFallbackChanged(bool inUse);

    // VPN (HTTelephonyManager+VPN.cpp).
    bool isUsingVPNConnection() const { return vpnConnectionStatus_ == HTVPNConnectionStatusOn; }
    HTVPNConnectionStatus vpnConnectionStatus() const { return vpnConnectionStatus_; }
    void _setVPNConnectionStatus(HTVPNConnectionStatus status);

    // Calls (HTTelephonyManager+Calls.cpp).
    unsigned callCount() const;
    unsigned telephonyCallCount() const { return _callCountForService(1); }
    unsigned vistelAudioCallCount() const { return _callCountForService(2); }
    unsigned _callCountForService(int service) const;
    // A lone ringing call is not being in a call.
    bool inCall() const;
    bool incomingCallExists() const { return incomingCall_ != nullptr; }
    bool activeCallExists() const { return activeCall_ != nullptr; }
    bool heldCallExists() const { return heldCall_ != nullptr; }
    bool outgoingCallExists() const { return outgoingCall_ != nullptr; }
    const std::shared_ptr<TWCall>& incomingCall() const { return incomingCall_; }
    const std::shared_ptr<TWCall>& activeCall() const { return activeCall_; }
    const std::shared_ptr<TWCall>& heldCall() const { return heldCall_; }
    const std::shared_ptr<TWCall>& outgoingCall() const { return outgoingCall_; }
    std::shared_ptr<TWCall> displayedCall() const;
    bool multipleCallsExist() const;
    // -1.0 with no displayed call or while it is still being placed.
    double inCallDuration() const;
    void disconnectIncomingCall();
    void swapCalls();
    void disconnectAllCalls();
    void disconnectCallAndActivateHeld();
    void _prepareToAnswerCall();
    void callEventHandler(const std::shared_ptr<FNNotification>& notification);
    void updateCalls();
    void handleCallControlFailure(const std::shared_ptr<FNNotification>& notification);
    void updateHearth();
    void telephonyAudioChangeHandler();
    // The active-call flag or a video call, posted in-process and system-wide.
    static bool activeCallStateValue();

    // Audio routes, TTY and emergency (HTTelephonyManager+Audio.cpp).
    FNValue _fastPickedRouteForCall() const;
    bool inCallUsingSpeakerOrReceiver() const;
    bool callWouldUseReceiver(bool considerBluetooth) const;
    bool shouldHangUpOnLock() const;
    bool shouldPromptForTTY() const;
    void configureForTTY(bool enabled);
    void _resetCTMMode();
    void _headphoneChanged();
    void updateTTYIndicator();
    std::string ttyTitle();
    bool isTTYEnabled() const;
    bool isEmergencyCallActive();
    bool emergencyCallSupported();
    bool isInEmergencyCallbackMode();
    void _setIsInEmergencyCallbackMode(bool mode);
    HTTelephonyTriState emergencyCallbackModeState() const { return inEmergencyCallbackMode_; }

private:
    friend struct HTTelephonyManagerStart;
    void _start();
    void _subscribe();
    void _subscribeRadio();
    void _postStartupNotification();
    // A copy from the main connection; null without one or on an error (which restarts it).
    FNValue _copyFromService(TYError (*copy)(const std::shared_ptr<TYServerConnection>&, FNValue*));
    void _scheduleAfter(std::shared_ptr<FNTimer>& slot, double delay, const std::string& mode, void (HTTelephonyManager::*perform)());
    static void _cancel(std::shared_ptr<FNTimer>& slot);

    // Registration steps.
    void _setCachedTYRegistrationCellStatusDisplayStatusForcedHome(const std::optional<std::string>& cell,
                                                                   const std::optional<std::string>& display, bool forcedHome);
    std::optional<std::string> _cachedTYRegistrationCellStatus();
    std::optional<std::string> _cachedTYRegistrationDisplayStatus();
    void _setCellRegistrationStatus(HTTelephonyRegistrationStatus status);
    void _setRegistrationStatus(HTTelephonyRegistrationStatus status);
    void _updateRegistrationNow();
    void _startFakeServiceIfNecessary();
    void _cancelFakeServiceTimer() { _cancel(fakeServiceTimer_); }
    void _stopFakeService();
    void _cancelFakeCellServiceTimer() { _cancel(fakeCellServiceTimer_); }
    void _stopFakeCellService();
    bool _pretendingToSearch() const { return pretendingToSearch_; }
    void _setSignalStrengthAndBars(int raw, int bars);
    void _fetchOperatorNameWithCompletion(std::function<void(const std::optional<std::string>&)> completion);
    void _reallySetOperatorName(const std::optional<std::string>& name);
    void _operatorBundleChanged();
    void _carrierBundleChanged();
    void _updateNetworkLocale();
    void _updateLastKnownNetworkCountryCode();
    bool _SIMMissingOnSIMDevice();
    void _noteOperatorPreferencesPathAtStart();
    // Data steps.
    void _startTetheringWatcher();
    void _startCellularFallbackWatcher();
    void _startVPNWatchers();

    std::shared_ptr<TYServerConnection> serverConnection_;
    bool containsCellularRadio_ = false;
    bool hasCellularTelephony_ = false;
    bool hasCellularData_ = false;
    std::optional<std::string> cachedCellRegistrationStatus_;
    std::optional<std::string> cachedDisplayRegistrationStatus_;
    bool cellStatusCached_ = false;
    bool displayStatusCached_ = false;
    HTTelephonyTriState cachedForcedHome_ = HTTelephonyTriStateNotSet;
    HTTelephonyRegistrationStatus cellRegistrationStatus_ = HTTelephonyRegistrationStatusUnknown;
    HTTelephonyRegistrationStatus registrationStatus_ = HTTelephonyRegistrationStatusUnknown;
    std::shared_ptr<FNTimer> fakeServiceTimer_;
    std::shared_ptr<FNTimer> fakeCellServiceTimer_;
    std::shared_ptr<FNTimer> updateRegistrationTimer_;
    bool signalStrengthHasBeenSet_ = false;
    int signalStrength_ = 0;
    int signalStrengthBars_ = 0;
    std::optional<std::string> operatorName_;
    std::optional<std::string> lastKnownNetworkCountryCode_;
    bool lastKnownNetworkCountryCodeKnown_ = false;
    bool usingWiFi_ = false;
    HTVPNConnectionStatus vpnConnectionStatus_ = HTVPNConnectionStatusOff;
    bool pretendingToSearch_ = false;
    HTCallForwardingIndicator callForwardingIndicator_ = HTCallForwardingIndicatorUnknown;
    std::shared_ptr<FNQueue> wirelessModemQueue_;
    std::shared_ptr<NRDynamicStore> wirelessModemStore_;
    std::optional<std::string> sharingKey_;
    bool networkTethering_ = false;
    int numberOfNetworkTetheredDevices_ = 0;
    bool hasShownWaitingAlert_ = false;
    std::shared_ptr<HTAlertItem> activationAlertItem_;
    int numberOfActivationFailures_ = 0;
    HTTelephonyTriState inEmergencyCallbackMode_ = HTTelephonyTriStateNotSet;
    bool loggingCallAudio_ = false;
    std::shared_ptr<RadioSwitchPreferences> radioPreferences_;
    HTTelephonyTriState needsUserIdentificationModule_ = HTTelephonyTriStateNotSet;
    std::optional<std::string> SIMStatus_;
    bool SIMStatusKnown_ = false;
    HTTelephonyTriState suppressesCellDataIndicator_ = HTTelephonyTriStateNotSet;
    HTTelephonyTriState suppressesCellIndicators_ = HTTelephonyTriStateNotSet;
    HTTelephonyTriState lteConnectionShows4G_ = HTTelephonyTriStateNotSet;
    HTDataConnectionType modemDataConnectionType_ = HTDataConnectionTypeNoConnection;
    bool modemDataConnectionTypeIsKnown_ = false;
    bool fallingBackToCellular_ = false;
    std::shared_ptr<FNObject> cellularFallbackWatcher_;
    std::shared_ptr<TWCall> incomingCall_;
    std::shared_ptr<TWCall> activeCall_;
    std::shared_ptr<TWCall> heldCall_;
    std::shared_ptr<TWCall> outgoingCall_;
    std::shared_ptr<FNTimer> restartTimer_;
    std::shared_ptr<FNTimer> updateCallsTimer_;
    std::shared_ptr<FNTimer> startupNotificationTimer_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<int> notifyTokens_;
};
