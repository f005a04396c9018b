#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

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

// The shell's view of the device's telephony: whether a call is up, airplane mode and what the
// radio reports. The simulated device has no telephony service of its own yet: a call shows only
// as the audio system's "PhoneCall" category, and the radio's reports arrive through
// `_radioDidReportState`.
class HTTelephonyManager : public FNObject {
public:
    // The manager, made on first ask only when told to; nullptr otherwise.
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManagerCreatingIfNecessary(bool create);
    static std::shared_ptr<HTTelephonyManager> sharedTelephonyManager()
    {
        return sharedTelephonyManagerCreatingIfNecessary(true);
    }

    bool inCall() const;
    // A call ringing for an answer. The simulated device's calls are only the audio system's call
    // category, which begins once a call is up, so none ever rings.
    bool incomingCallExists() const { return false; }
    // Ends every telephone call: the call's audio goes with it.
    void disconnectAllCalls();

    bool isInAirplaneMode() const { return airplaneMode_; }
    // Switches the radios off or on; observers hear the change between the will-process and
    // did-process notifications. Setting the current mode does nothing.
    void setIsInAirplaneMode(bool airplaneMode);

    const HTTelephonyRadioState& radioState() const { return radio_; }
    bool cellularRadioCapabilityIsActive() const { return radio_.cellularRadioCapabilityIsActive; }
    bool hasCellularTelephony() const { return radio_.hasCellularTelephony; }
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
    bool isTTYEnabled() const { return radio_.TTYEnabled; }
    int callForwardingIndicator() const { return radio_.callForwardingIndicator; }
    bool isNetworkTethering() const { return radio_.networkTethering; }
    int numberOfNetworkTetheredDevices() const { return radio_.numberOfNetworkTetheredDevices; }

    // The radio's report: the new state is kept and the notification of each part that changed
    // is posted.
    void _radioDidReportState(const HTTelephonyRadioState& state);

private:
    bool airplaneMode_ = false;
    HTTelephonyRadioState radio_;
};
