#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TYServerConnection;
struct TYError;

// Names and keys of the telephony library's registration, indicator, SIM, power, provisioning,
// carrier-settings and data-plan families; each string is its own name.
#define TY_NAME(name) inline constexpr const char* name = #name
TY_NAME(kTYRegistrationDisplayStatusChangedNotification);
TY_NAME(kTYRegistrationCellChangedNotification);
TY_NAME(kTYRegistrationNewServingNetworkNotification);
TY_NAME(kTYRegistrationOperatorNameChangedNotification);
TY_NAME(kTYRegistrationServiceProviderNameChangedNotification);
TY_NAME(kTYRegistrationDataStatusChangedNotification);
TY_NAME(kTYRegistrationCellularDataPlanActivateFailedNotification);
TY_NAME(kTYRegistrationCellularDataPlanHideIndicatorNotification);
TY_NAME(kTYRegistrationNetworkReselectNotification);
TY_NAME(kTYRegistrationCauseCodeNotification);
TY_NAME(kTYCellularDataPlanStatusNotification);
TY_NAME(kTYIndicatorsSignalStrengthNotification);
TY_NAME(kTYIndicatorsUnconditionalCallForwardingNotification);
TY_NAME(kTYSIMSupportSIMStatusChangeNotification);
TY_NAME(kTYPostponementStatusChangeNotification);
TY_NAME(kTYPowerRadioModuleDeadNotification);
TY_NAME(kTYPowerRadioModuleResetNotification);
TY_NAME(kTYServiceProvisioningStartedNotification);
TY_NAME(kTYServiceProvisioningSuccessfulNotification);
TY_NAME(kTYServiceProvisioningFailedNotification);
TY_NAME(kTYCallForwardedNotification);
TY_NAME(kTYCallForwardingActiveNotification);
TY_NAME(kTYCarrierSettingsNewOperatorNotification);
TY_NAME(kTYCarrierSettingsNewCarrierNotification);

TY_NAME(kTYRegistrationStatus);
TY_NAME(kTYRegistrationDisplayStatus);
TY_NAME(kTYRegistrationIsForcedRegisteredHome);
TY_NAME(kTYRegistrationChangedDueToSimRemoval);
TY_NAME(kTYRegistrationOperatorName);
TY_NAME(kTYRegistrationCauseCode);
TY_NAME(kTYIndicatorsRawSignalStrength);
TY_NAME(kTYIndicatorsGradedSignalStrength);
TY_NAME(kTYSIMSupportSIMStatus);

TY_NAME(kTYRegistrationStatusUnknown);
TY_NAME(kTYRegistrationStatusSearching);
TY_NAME(kTYRegistrationStatusDenied);
TY_NAME(kTYRegistrationStatusNotRegistered);
TY_NAME(kTYRegistrationStatusEmergencyOnly);
TY_NAME(kTYRegistrationStatusRegisteredHome);
TY_NAME(kTYRegistrationStatusRegisteredRoaming);

TY_NAME(kTYSIMSupportSIMStatusReady);
TY_NAME(kTYSIMSupportSIMStatusNotInserted);
TY_NAME(kTYSIMSupportSIMStatusPINLocked);
TY_NAME(kTYSIMSupportSIMStatusPUKLocked);
TY_NAME(kTYSIMSupportSIMStatusMemoryFailure);
TY_NAME(kTYSIMSupportSIMStatusPermanentlyLocked);

TY_NAME(kTYRegistrationDataIndicator);
TY_NAME(kTYRegistrationDataIndicatorOverride);
TY_NAME(kTYRegistrationRadioAccessTechnology);
TY_NAME(kTYRegistrationDataIndicatorNone);
TY_NAME(kTYRegistrationDataIndicator2G);
TY_NAME(kTYRegistrationDataIndicator2_5G);
TY_NAME(kTYRegistrationDataIndicator3G);
TY_NAME(kTYRegistrationDataIndicator3_5G);
TY_NAME(kTYRegistrationDataIndicator3_75G);
TY_NAME(kTYRegistrationDataIndicator4G);
TY_NAME(kTYRegistrationRadioAccessTechnologyGSM);
TY_NAME(kTYRegistrationRadioAccessTechnologyUMTS);
TY_NAME(kTYRegistrationRadioAccessTechnologyLTE);
TY_NAME(kTYRegistrationRadioAccessTechnologyCDMA1x);
TY_NAME(kTYRegistrationRadioAccessTechnologyCDMAEVDO);
TY_NAME(kTYRegistrationRadioAccessTechnologyCDMAHybrid);
TY_NAME(kTYRegistrationRadioAccessTechnologyeHRPD);
TY_NAME(kTYRegistrationSuppressRatIndicator);
TY_NAME(kTYRegistrationDataHideIndicator);

TY_NAME(kTYRegistrationCellularDataPlanAccountURL);
TY_NAME(kTYRegistrationCellularDataPlanNewAccount);
TY_NAME(kTYCellularDataPlanStatusTypeKey);
TY_NAME(kTYCellularDataPlanActivationStatus);
TY_NAME(kTYCellularDataPlanUsageStatus);
TY_NAME(kTYCellularDataPlanActivationSuccessKey);
TY_NAME(kTYCellularDataPlanUsageKey);
TY_NAME(kTYCellularDataPlanBucketPlanSizeKey);
TY_NAME(kTYCellularDataPlanTimedPlanUsageCapKey);
TY_NAME(kTYCellularDataPlanAutorenewEnabledKey);
TY_NAME(kTYCellularDataPlanTimedPlanPeriodEndDateKey);
#undef TY_NAME

// The simulated cellular radio behind the telephony service: what it reports (registration,
// signal, operator, SIM, country codes, carrier settings, data status, indicator suppression) and
// what the shell did to it (registration switched, provisioning restarted). A simulated device
// may describe its radio under "Radio" in its device.plist; a `report...` call changes the value
// and posts its notification on the default centre, as the daemon does. Thread-safe.
class TYSimulatedRadio : public FNObject {
public:
    static std::shared_ptr<TYSimulatedRadio> sharedInstance();

    // Reports posted on the default centre (the payload as the daemon sends it).
    void reportRegistration(const std::string& cellStatus, const std::string& displayStatus, bool forcedHome = false,
                            bool dueToSIMRemoval = false);
    void reportSignalStrength(int raw, int bars);
    void reportOperatorName(const std::optional<std::string>& name);
    void reportSIMStatus(const std::optional<std::string>& status);
    void reportDataStatus(const FNValue& dataStatus);
    void reportCauseCode(int causeCode);
    void reportNetworkReselect(bool needed);

    // A ready SIM registered at home with the operator, the bars and the data indicator, each part
    // reported in turn.
    void reportInService(const std::string& operatorName, int bars,
                         const std::string& dataIndicator = kTYRegistrationDataIndicator4G);

    // Values asked for without a notification.
    void setSIMRequired(bool required);
    void setCountryCodes(const std::string& subscriberMCC, const std::string& servingMCC, const std::string& lastKnownMCC);
    void setCarrierSetting(const std::string& key, const FNValue& value);
    void setHidesIndicators(bool ratIndicator, bool dataIndicator);
    void setUnconditionalCallForwarding(bool enabled);

    // What the shell asked.
    bool registrationEnabled() const;
    int OTASPStarts() const;

    // The library's side.
    FNValue registrationInfo() const;
    std::pair<int, int> signalStrength() const;
    std::optional<std::string> operatorName() const;
    std::optional<std::string> SIMStatus() const;
    bool SIMRequired() const;
    int causeCode() const;
    std::string subscriberMCC() const;
    std::string servingMCC() const;
    std::string lastKnownMCC() const;
    FNValue carrierSetting(const std::string& key) const;
    FNValue dataStatus() const;
    bool hidesRatIndicator() const;
    bool hidesDataIndicator() const;
    bool unconditionalCallForwarding() const;
    bool networkNeedsReselect() const;
    void setRegistrationEnabled(bool enabled);
    void noteOTASPStarted();

    // The SIM's lock (TYSIMSupport.cpp). A device describes it under "SIMLock" of its "Radio" as
    // SIMLockDescription makes it: the codes only as salted, stretched digests. A right PIN or PUK
    // makes the SIM ready; each wrong one costs an attempt and is reported with the new status.
    static FNValue SIMLockDescription(const std::string& PIN, const std::string& PUK, int PINAttempts = 3,
                                      int PUKAttempts = 10);
    void unlockWithPIN(const std::string& PIN);
    void unlockWithPUK(const std::string& PUK, const std::string& newPIN);
    int remainingPINAttempts() const;
    int remainingPUKAttempts() const;
    // Whether the SIM's PIN is this one (checked against its digest).
    bool SIMHasPIN(const std::string& PIN) const;
    // The unlocks asked for, by the library function's name, with the virtual time of each.
    std::vector<std::pair<std::string, double>> unlockRequests() const;
    // A new SIM in the tray: its status, then the insertion notification.
    void reportNewSIMInserted(const std::string& status);
    void reportNetworkPersonalizationError(const std::string& status);

    // USSD and supplementary-service answers (TYUSSD.cpp), posted as the daemon posts them.
    void reportUSSDSessionBegin();
    void reportUSSDString(const std::string& text, bool responseRequested, std::optional<bool> outgoing = std::nullopt);
    void reportUSSDSessionEnd();
    void reportUSSDSessionError(const std::optional<std::string>& errorCode);
    void reportUSSDSessionTerminated();
    void reportSettingResult(const std::string& notification, const FNValue& info);
    void reportClass0Message(const std::string& text, const std::optional<std::string>& address);
    // What the shell answered: the replies sent, in order, and the cancels.
    std::vector<std::string> USSDResponses() const;
    int USSDCancels() const;
    void noteUSSDResponse(const std::string& text);
    void noteUSSDCancel();

    TYSimulatedRadio();

private:
    struct SIMLock {
        bool described = false;
        FNData PINDigest, PINSalt, PUKDigest, PUKSalt;
        std::uint32_t rounds = 1;
        int PINAttempts = 3, PUKAttempts = 10, PINAttemptsLeft = 3, PUKAttemptsLeft = 10;
        std::vector<std::pair<std::string, double>> requests;
    };
    struct USSDRecord {
        std::vector<std::string> responses;
        int cancels = 0;
    };
    void loadFromDevice();
    void loadSIMLock(const FNValue& described);

    mutable std::mutex mutex_;
    FNValue registrationInfo_;
    int raw_ = 0;
    int bars_ = 0;
    std::optional<std::string> operatorName_;
    std::optional<std::string> SIMStatus_;
    bool SIMRequired_ = false;
    int causeCode_ = 0;
    std::string subscriberMCC_;
    std::string servingMCC_;
    std::string lastKnownMCC_;
    FNValue::Dictionary carrierSettings_;
    FNValue dataStatus_;
    bool hidesRatIndicator_ = false;
    bool hidesDataIndicator_ = false;
    bool unconditionalCallForwarding_ = false;
    bool needsReselect_ = false;
    bool registrationEnabled_ = true;
    int OTASPStarts_ = 0;
    SIMLock SIMLock_;
    USSDRecord USSD_;
};

// Questions and commands on a connection (recorded and scripted by the telephony service).
TYError _TYServerConnectionCopyRegistrationInfo(const std::shared_ptr<TYServerConnection>& connection, FNValue* info);
TYError _TYServerConnectionGetSIMStatus(const std::shared_ptr<TYServerConnection>& connection, std::optional<std::string>* status);
TYError _TYServerConnectionIsUserIdentityModuleRequired(const std::shared_ptr<TYServerConnection>& connection, bool* required);
TYError _TYServerConnectionGetRegistrationCauseCode(const std::shared_ptr<TYServerConnection>& connection, int* causeCode);
TYError _TYServerConnectionCopyOperatorName(const std::shared_ptr<TYServerConnection>& connection, std::optional<std::string>* name);
TYError _TYServerConnectionCopyMobileSubscriberCountryCode(const std::shared_ptr<TYServerConnection>& connection, std::string* code);
TYError _TYServerConnectionCopyCountryCode(const std::shared_ptr<TYServerConnection>& connection, std::string* code);
TYError _TYServerConnectionCopyLastKnownCountryCode(const std::shared_ptr<TYServerConnection>& connection, std::string* code);
TYError _TYServerConnectionCarrierSettingsCopyValue(const std::shared_ptr<TYServerConnection>& connection, const std::string& key,
                                                    FNValue* value);
TYError _TYServerConnectionEnableRegistration(const std::shared_ptr<TYServerConnection>& connection);
TYError _TYServerConnectionDisableRegistration(const std::shared_ptr<TYServerConnection>& connection);
TYError _TYServerConnectionHideRatIndicator(const std::shared_ptr<TYServerConnection>& connection, bool* hidden);
TYError _TYServerConnectionHideDataIndicator(const std::shared_ptr<TYServerConnection>& connection, bool* hidden);

// Functions without a connection.
FNValue TYRegistrationCopyDataStatus();
std::optional<std::string> TYRegistrationCopyOperatorName();
void TYIndicatorsGetSignalStrength(int* raw, int* bars);
bool TYGetUnconditionalCallForwardingEnabled();
bool TYRegistrationNetworkNeedReselect();
void TYStartOTASP();
// The ISO country code ("us") of a mobile country code ("310"); empty when unknown.
std::string TWISOCountryCodeForMCC(const std::string& mobileCountryCode);
