#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotification;
class FNNotificationObservation;
class FNTimer;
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
inline constexpr const char* kHTSIMStatusNotInserted = "kCTSIMSupportSIMStatusNotInserted";
inline constexpr const char* kHTSIMStatusReady = "kCTSIMSupportSIMStatusReady";
inline constexpr const char* kHTSIMStatusPINLocked = "kCTSIMSupportSIMStatusPINLocked";
inline constexpr const char* kHTSIMStatusPUKLocked = "kCTSIMSupportSIMStatusPUKLocked";
inline constexpr const char* kHTSIMStatusMemoryFailure = "kCTSIMSupportSIMStatusMemoryFailure";
inline constexpr const char* kHTSIMStatusPermanentlyLocked = "kCTSIMSupportSIMStatusPermanentlyLocked";

// What the cellular radio reports: registration, signal, operator, SIM, data connection and the
// indicators the status bar shows.
struct HTTelephonyRadioState {
    bool cellularRadioCapabilityIsActive = false;
    bool hasCellularTelephony = false;
    // 0 and 1 searching, 2 registered, 3 and 4 no service.
    int registrationStatus = 0;
    int cellRegistrationStatus = 0;
    bool registeredWithoutCellular = false;
    int signalStrength = 0;
    int signalStrengthBars = 0;
    std::optional<std::string> operatorName;
    std::optional<std::string> SIMStatus;
    bool needsUserIdentificationModule = false;
    std::string lastKnownNetworkCountryCode;
    // 0 none, 1 1x, 2 GPRS, 3 EDGE, 4 and 5 UMTS, 6 4G, 7 LTE, 8 hotspot, 9 Wi-Fi, 10 none.
    int dataConnectionType = 0;
    bool usingSlowDataConnection = false;
    bool usingVPNConnection = false;
    bool TTYEnabled = false;
    int callForwardingIndicator = 0;
    bool networkTethering = false;
    int numberOfNetworkTetheredDevices = 0;

    bool operator==(const HTTelephonyRadioState&) const = default;
};

// The shell's one client of the telephony service and of the call-control service: it follows
// their notifications on the main thread, mirrors the calls in four slots, announces whether a
// call is going on, and answers the call, audio-route, TTY and emergency questions of the rest of
// the shell. Registration, signal and the other radio reports still arrive through
// `_radioDidReportState`.
class HTTelephonyManager : public FNObject {
public:
    // The manager, made on first ask only when told to; nullptr otherwise.
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(bool create);
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManager()
    {
        return sharedTelephonyManagerCreatingIfNecessary(true);
    }
    ~HTTelephonyManager() override;

    // Core (HTTelephonyManager.cpp).
    bool containsCellularRadio() const { return containsCellularRadio_; }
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
    std::string ttyTitle() const;
    bool isEmergencyCallActive();
    bool emergencyCallSupported();
    bool isInEmergencyCallbackMode();
    void _setIsInEmergencyCallbackMode(bool mode);
    HTTelephonyTriState emergencyCallbackModeState() const { return inEmergencyCallbackMode_; }

    bool isInAirplaneMode() const { return airplaneMode_; }
    // Switches the radios off or on; observers hear the change between the will-process and
    // did-process notifications. Setting the current mode does nothing.
    void setIsInAirplaneMode(bool airplaneMode);

    const HTTelephonyRadioState& radioState() const { return radio_; }
    bool cellularRadioCapabilityIsActive() const { return radio_.cellularRadioCapabilityIsActive; }
    // The device's capability, or the radio's report of it.
    bool hasCellularTelephony() const { return hasCellularTelephony_ || radio_.hasCellularTelephony; }
    int registrationStatus() const { return radio_.registrationStatus; }
    int cellRegistrationStatus() const { return radio_.cellRegistrationStatus; }
    bool registeredWithoutCellular() const { return radio_.registeredWithoutCellular; }
    int signalStrength() const { return radio_.signalStrength; }
    int signalStrengthBars() const { return radio_.signalStrengthBars; }
    const std::optional<std::string>& operatorName() const { return radio_.operatorName; }
    const std::optional<std::string>& SIMStatus() const { return radio_.SIMStatus; }
    bool needsUserIdentificationModule() const { return radio_.needsUserIdentificationModule; }
    const std::string& lastKnownNetworkCountryCode() const { return radio_.lastKnownNetworkCountryCode; }
    int dataConnectionType() const { return radio_.dataConnectionType; }
    bool isUsingSlowDataConnection() const { return radio_.usingSlowDataConnection; }
    bool isUsingVPNConnection() const { return radio_.usingVPNConnection; }
    // The accessibility setting, or the radio's report of it.
    bool isTTYEnabled() const;
    int callForwardingIndicator() const { return radio_.callForwardingIndicator; }
    bool isNetworkTethering() const { return radio_.networkTethering; }
    int numberOfNetworkTetheredDevices() const { return radio_.numberOfNetworkTetheredDevices; }

    // The radio's report: the new state is kept and the notification of each part that changed
    // is posted.
    void _radioDidReportState(const HTTelephonyRadioState& state);

private:
    friend struct HTTelephonyManagerStart;
    void _start();
    void _subscribe();
    void _postStartupNotification();
    // A copy from the main connection; null without one or on an error (which restarts it).
    FNValue _copyFromService(TYError (*copy)(const std::shared_ptr<TYServerConnection>&, FNValue*));
    void _scheduleAfter(std::shared_ptr<FNTimer>& slot, double delay, const std::string& mode, void (HTTelephonyManager::*perform)());

    std::shared_ptr<TYServerConnection> serverConnection_;
    bool containsCellularRadio_ = false;
    bool hasCellularTelephony_ = false;
    bool hasCellularData_ = false;
    bool airplaneMode_ = false;
    HTTelephonyRadioState radio_;
    HTTelephonyTriState inEmergencyCallbackMode_ = HTTelephonyTriStateNotSet;
    bool loggingCallAudio_ = false;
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
