/*
 * Simulates the phone's radio and answers the telephony calls that read it. One process-wide
 * TYSimulatedRadio starts from the device description and is then changed by report functions,
 * which store a value and post a notification, and by setters, which only store. Calls that take a
 * connection first pass through the telephony service's begin, whose error decides whether the
 * radio is consulted; those without a connection read the radio directly. One mutex guards the
 * radio's values once it is built.
 */
#include "telephony/TYRegistration.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "telephony/TYServerConnection.h"
#include "telephony/TYTelephonyCenter.h"

#include <map>

namespace {

// A value that is not a string becomes nullopt, so an entry of the wrong type counts as absent and
// not as empty text.
std::optional<std::string> optionalString(const FNValue& value)
{
    if (auto text = value.asString())
        return std::string(*text);
    return std::nullopt;
}

TYSimulatedRadio& radio()
{
    return *TYSimulatedRadio::sharedInstance();
}

// The error returned here is handed on to the caller unchanged, and the radio is read or changed
// only if it did not fail.
TYError begin(const std::shared_ptr<TYServerConnection>& connection, const char* operation)
{
    return TYTelephonyService::sharedInstance()->begin(connection, operation);
}

} // namespace

std::shared_ptr<TYSimulatedRadio> TYSimulatedRadio::sharedInstance()
{
    static FNProcessWide<TYSimulatedRadio> shared;
    return shared.get();
}

TYSimulatedRadio::TYSimulatedRadio()
{
    loadFromDevice();
}

// Runs from the constructor, before another thread can reach the object, so it writes the members
// without the mutex. It posts no notification: clients learn the starting values by asking.
void TYSimulatedRadio::loadFromDevice()
{
    // This local copy has to outlive the reference taken from it on the next line.
    const FNValue device = DQCopyDeviceDescription();
    const FNValue& described = device["Radio"];
    // A device that describes no radio leaves the members at their initial values.
    if (described.isNull())
        return;
    if (!described.isDictionary()) {
        FNLog("Ignoring \"Radio\" of the device: not a dictionary");
        return;
    }
    const auto cell = optionalString(described["CellStatus"]);
    const auto display = optionalString(described["DisplayStatus"]);
    // One of the two statuses is enough to make the dictionary, and the other is then null. With
    // neither, the registration info stays as it was.
    if (cell || display)
        registrationInfo_ = FNValue::dictionary({{kTYRegistrationStatus, cell ? FNValue(*cell) : FNValue()},
                                                 {kTYRegistrationDisplayStatus, display ? FNValue(*display) : FNValue()}});
    raw_ = static_cast<int>(described["SignalStrength"].integerValue());
    bars_ = static_cast<int>(described["SignalBars"].integerValue());
    operatorName_ = optionalString(described["OperatorName"]);
    SIMStatus_ = optionalString(described["SIMStatus"]);
    SIMRequired_ = described["SIMRequired"].boolValue();
    // One described code fills all three, as for a phone used in its own country; setCountryCodes
    // can set them apart later.
    subscriberMCC_ = servingMCC_ = lastKnownMCC_ = described["MobileCountryCode"].stringValue();
    if (const auto* settings = described["CarrierSettings"].asDictionary())
        carrierSettings_ = *settings;
    // The access technology is taken only together with an indicator; alone it is ignored.
    if (described["DataIndicator"].isString())
        dataStatus_ = FNValue::dictionary({{kTYRegistrationDataIndicator, described["DataIndicator"]},
                                           {kTYRegistrationRadioAccessTechnology, described["RadioAccessTechnology"]}});
    loadSIMLock(described["SIMLock"]);
}

// Like the other report functions, it stores under the lock and posts after the lock's scope ends.
// An observer that reads the radio back then finds the new value and does not run into a held
// mutex.
void TYSimulatedRadio::reportRegistration(const std::string& cellStatus, const std::string& displayStatus, bool forcedHome,
                                          bool dueToSIMRemoval)
{
    // The same dictionary is stored and posted, so a client gets equal contents from the
    // notification and from asking.
    FNValue info = FNValue::dictionary({{kTYRegistrationStatus, cellStatus},
                                        {kTYRegistrationDisplayStatus, displayStatus},
                                        {kTYRegistrationIsForcedRegisteredHome, forcedHome},
                                        {kTYRegistrationChangedDueToSimRemoval, dueToSIMRemoval}});
    {
        std::lock_guard lock(mutex_);
        registrationInfo_ = info;
    }
    TYTelephonyCenterPost(kTYRegistrationDisplayStatusChangedNotification, info);
}

void TYSimulatedRadio::reportSignalStrength(int raw, int bars)
{
    {
        std::lock_guard lock(mutex_);
        raw_ = raw;
        bars_ = bars;
    }
    TYTelephonyCenterPost(kTYIndicatorsSignalStrengthNotification,
         FNValue::dictionary({{kTYIndicatorsRawSignalStrength, raw}, {kTYIndicatorsGradedSignalStrength, bars}}));
}

// With no name the posted dictionary still has its key, holding null, so observers can tell that
// the name was removed.
void TYSimulatedRadio::reportOperatorName(const std::optional<std::string>& name)
{
    {
        std::lock_guard lock(mutex_);
        operatorName_ = name;
    }
    TYTelephonyCenterPost(kTYRegistrationOperatorNameChangedNotification,
         FNValue::dictionary({{kTYRegistrationOperatorName, name ? FNValue(*name) : FNValue()}}));
}

void TYSimulatedRadio::reportSIMStatus(const std::optional<std::string>& status)
{
    {
        std::lock_guard lock(mutex_);
        SIMStatus_ = status;
    }
    TYTelephonyCenterPost(kTYSIMSupportSIMStatusChangeNotification,
         FNValue::dictionary({{kTYSIMSupportSIMStatus, status ? FNValue(*status) : FNValue()}}));
}

// The new dictionary replaces the old one whole. Keys it leaves out are gone, not kept from the
// last report.
void TYSimulatedRadio::reportDataStatus(const FNValue& dataStatus)
{
    {
        std::lock_guard lock(mutex_);
        dataStatus_ = dataStatus;
    }
    TYTelephonyCenterPost(kTYRegistrationDataStatusChangedNotification, dataStatus);
}

void TYSimulatedRadio::reportCauseCode(int causeCode)
{
    {
        std::lock_guard lock(mutex_);
        causeCode_ = causeCode;
    }
    TYTelephonyCenterPost(kTYRegistrationCauseCodeNotification, FNValue::dictionary({{kTYRegistrationCauseCode, causeCode}}));
}

void TYSimulatedRadio::reportNetworkReselect(bool needed)
{
    {
        std::lock_guard lock(mutex_);
        needsReselect_ = needed;
    }
    // Only the need is announced. Clearing it is silent, and clients see that through
    // TYRegistrationNetworkNeedReselect().
    if (needed)
        TYTelephonyCenterPost(kTYRegistrationNetworkReselectNotification, FNValue());
}

// A shortcut that makes five separate reports, each with its own lock and notification. An
// observer of an early one, such as the SIM status, can still read the old operator name or
// signal.
void TYSimulatedRadio::reportInService(const std::string& operatorName, int bars, const std::string& dataIndicator)
{
    reportSIMStatus(std::string(kTYSIMSupportSIMStatusReady));
    reportRegistration(kTYRegistrationStatusRegisteredHome, kTYRegistrationStatusRegisteredHome);
    // Each bar less than 4 lowers the raw strength by 10: 4 bars give -60, 2 bars give -80 and 0
    // bars give -100.
    reportSignalStrength(-60 - 10 * (4 - bars), bars);
    reportOperatorName(operatorName);
    reportDataStatus(FNValue::dictionary({{kTYRegistrationDataIndicator, dataIndicator},
                                          {kTYRegistrationRadioAccessTechnology, kTYRegistrationRadioAccessTechnologyLTE}}));
}

// This setter and those below post nothing, so a client sees the change only when it next asks.
void TYSimulatedRadio::setSIMRequired(bool required)
{
    std::lock_guard lock(mutex_);
    SIMRequired_ = required;
}

void TYSimulatedRadio::setCountryCodes(const std::string& subscriberMCC, const std::string& servingMCC,
                                       const std::string& lastKnownMCC)
{
    std::lock_guard lock(mutex_);
    subscriberMCC_ = subscriberMCC;
    servingMCC_ = servingMCC;
    lastKnownMCC_ = lastKnownMCC;
}

void TYSimulatedRadio::setCarrierSetting(const std::string& key, const FNValue& value)
{
    std::lock_guard lock(mutex_);
    // Adds the key or overwrites it. Storing null reads back the same as a key that was never set.
    carrierSettings_[key] = value;
}

void TYSimulatedRadio::setHidesIndicators(bool ratIndicator, bool dataIndicator)
{
    std::lock_guard lock(mutex_);
    hidesRatIndicator_ = ratIndicator;
    hidesDataIndicator_ = dataIndicator;
}

void TYSimulatedRadio::setUnconditionalCallForwarding(bool enabled)
{
    std::lock_guard lock(mutex_);
    unconditionalCallForwarding_ = enabled;
}

// Each getter copies its member while the lock is held, so what the caller gets does not change
// with later reports. Two getter calls can still straddle a report; values that must match need
// one shared lock, as in signalStrength().
#define TY_GETTER(type, name, member)                                                                                  \
    type TYSimulatedRadio::name() const                                                                                \
    {                                                                                                                  \
        std::lock_guard lock(mutex_);                                                                                  \
        return member;                                                                                                 \
    }
TY_GETTER(bool, registrationEnabled, registrationEnabled_)
TY_GETTER(int, OTASPStarts, OTASPStarts_)
TY_GETTER(FNValue, registrationInfo, registrationInfo_)
TY_GETTER(std::optional<std::string>, operatorName, operatorName_)
TY_GETTER(std::optional<std::string>, SIMStatus, SIMStatus_)
TY_GETTER(bool, SIMRequired, SIMRequired_)
TY_GETTER(int, causeCode, causeCode_)
TY_GETTER(std::string, subscriberMCC, subscriberMCC_)
TY_GETTER(std::string, servingMCC, servingMCC_)
TY_GETTER(std::string, lastKnownMCC, lastKnownMCC_)
TY_GETTER(FNValue, dataStatus, dataStatus_)
TY_GETTER(bool, hidesRatIndicator, hidesRatIndicator_)
TY_GETTER(bool, hidesDataIndicator, hidesDataIndicator_)
TY_GETTER(bool, unconditionalCallForwarding, unconditionalCallForwarding_)
TY_GETTER(bool, networkNeedsReselect, needsReselect_)
#undef TY_GETTER

std::pair<int, int> TYSimulatedRadio::signalStrength() const
{
    // Both numbers are read under one lock, so they come from the same report. The macro cannot
    // produce this function: the comma in std::pair<int, int> would split its arguments.
    std::lock_guard lock(mutex_);
    return {raw_, bars_};
}

FNValue TYSimulatedRadio::carrierSetting(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    const auto found = carrierSettings_.find(key);
    return found == carrierSettings_.end() ? FNValue() : found->second;
}

void TYSimulatedRadio::setRegistrationEnabled(bool enabled)
{
    // Only the flag changes. The registration info stays as last reported, and no notification
    // goes out.
    std::lock_guard lock(mutex_);
    registrationEnabled_ = enabled;
}

void TYSimulatedRadio::noteOTASPStarted()
{
    std::lock_guard lock(mutex_);
    ++OTASPStarts_;
}

// The pattern of most calls below: begin runs even when the out pointer is null, so a caller may
// ask for the error alone. On failure the output is overwritten with an empty value, so no old
// content is left in it.
TYError _TYServerConnectionCopyRegistrationInfo(const std::shared_ptr<TYServerConnection>& connection, FNValue* info)
{
    const TYError error = begin(connection, "CopyRegistrationInfo");
    if (info)
        *info = error.failed() ? FNValue() : radio().registrationInfo();
    return error;
}

TYError _TYServerConnectionGetSIMStatus(const std::shared_ptr<TYServerConnection>& connection, std::optional<std::string>* status)
{
    const TYError error = begin(connection, "GetSIMStatus");
    // nullopt can mean a failed call or a radio with no SIM status; only the returned error tells
    // them apart.
    if (status)
        *status = error.failed() ? std::nullopt : radio().SIMStatus();
    return error;
}

TYError _TYServerConnectionIsUserIdentityModuleRequired(const std::shared_ptr<TYServerConnection>& connection, bool* required)
{
    const TYError error = begin(connection, "IsUserIdentityModuleRequired");
    // False also stands for a failed call, so check the error before relying on it.
    if (required)
        *required = !error.failed() && radio().SIMRequired();
    return error;
}

TYError _TYServerConnectionGetRegistrationCauseCode(const std::shared_ptr<TYServerConnection>& connection, int* causeCode)
{
    const TYError error = begin(connection, "GetRegistrationCauseCode");
    // Unlike its neighbours, this call leaves the output untouched on failure, so the caller must
    // set it beforehand or check the error first.
    if (causeCode && !error.failed())
        *causeCode = radio().causeCode();
    return error;
}

TYError _TYServerConnectionCopyOperatorName(const std::shared_ptr<TYServerConnection>& connection, std::optional<std::string>* name)
{
    const TYError error = begin(connection, "CopyOperatorName");
    if (name)
        *name = error.failed() ? std::nullopt : radio().operatorName();
    return error;
}

namespace {

// The member pointer names the getter to use, and it is called only if begin succeeded and the
// caller wants the code. A failed call gives an empty string.
TYError copyCode(const std::shared_ptr<TYServerConnection>& connection, const char* operation, std::string* code,
                 std::string (TYSimulatedRadio::*read)() const)
{
    const TYError error = begin(connection, operation);
    if (code)
        *code = error.failed() ? std::string() : (radio().*read)();
    return error;
}

} // namespace

TYError _TYServerConnectionCopyMobileSubscriberCountryCode(const std::shared_ptr<TYServerConnection>& connection, std::string* code)
{
    return copyCode(connection, "CopyMobileSubscriberCountryCode", code, &TYSimulatedRadio::subscriberMCC);
}

// The plain country code is that of the serving network, which can differ from the subscriber's
// when roaming. It is the stored mobile code, such as "262", which TWISOCountryCodeForMCC turns
// into "de".
TYError _TYServerConnectionCopyCountryCode(const std::shared_ptr<TYServerConnection>& connection, std::string* code)
{
    return copyCode(connection, "CopyCountryCode", code, &TYSimulatedRadio::servingMCC);
}

TYError _TYServerConnectionCopyLastKnownCountryCode(const std::shared_ptr<TYServerConnection>& connection, std::string* code)
{
    return copyCode(connection, "CopyLastKnownCountryCode", code, &TYSimulatedRadio::lastKnownMCC);
}

TYError _TYServerConnectionCarrierSettingsCopyValue(const std::shared_ptr<TYServerConnection>& connection, const std::string& key,
                                                    FNValue* value)
{
    // Calls the service directly because the helper above has no room for arguments, and here the
    // key goes along with the operation.
    const TYError error = TYTelephonyService::sharedInstance()->begin(connection, "CarrierSettingsCopyValue", {FNValue(key)});
    if (value)
        *value = error.failed() ? FNValue() : radio().carrierSetting(key);
    return error;
}

TYError _TYServerConnectionEnableRegistration(const std::shared_ptr<TYServerConnection>& connection)
{
    const TYError error = begin(connection, "EnableRegistration");
    // A failed call must not change the radio, so the flag is set only after begin succeeded.
    if (!error.failed())
        radio().setRegistrationEnabled(true);
    return error;
}

TYError _TYServerConnectionDisableRegistration(const std::shared_ptr<TYServerConnection>& connection)
{
    const TYError error = begin(connection, "DisableRegistration");
    if (!error.failed())
        radio().setRegistrationEnabled(false);
    return error;
}

TYError _TYServerConnectionHideRatIndicator(const std::shared_ptr<TYServerConnection>& connection, bool* hidden)
{
    const TYError error = begin(connection, "HideRatIndicator");
    // A failed call reports the indicator as not hidden.
    if (hidden)
        *hidden = !error.failed() && radio().hidesRatIndicator();
    return error;
}

TYError _TYServerConnectionHideDataIndicator(const std::shared_ptr<TYServerConnection>& connection, bool* hidden)
{
    const TYError error = begin(connection, "HideDataIndicator");
    if (hidden)
        *hidden = !error.failed() && radio().hidesDataIndicator();
    return error;
}

// From here on the calls take no connection and skip begin, so they have no error to return and
// give whatever the radio holds.
FNValue TYRegistrationCopyDataStatus()
{
    return radio().dataStatus();
}

std::optional<std::string> TYRegistrationCopyOperatorName()
{
    return radio().operatorName();
}

void TYIndicatorsGetSignalStrength(int* raw, int* bars)
{
    // One read fetches both values, so raw and bars belong together. Either pointer may be null
    // when only the other value is wanted.
    const auto [rawValue, barsValue] = radio().signalStrength();
    if (raw)
        *raw = rawValue;
    if (bars)
        *bars = barsValue;
}

bool TYGetUnconditionalCallForwardingEnabled()
{
    return radio().unconditionalCallForwarding();
}

bool TYRegistrationNetworkNeedReselect()
{
    return radio().networkNeedsReselect();
}

// Nothing is activated: the radio counts the call, and OTASPStarts() gives the count.
void TYStartOTASP()
{
    radio().noteOTASPStarted();
}

std::string TWISOCountryCodeForMCC(const std::string& mobileCountryCode)
{
    // Several mobile codes can share a country: "310" and "311" both give "us". The results are
    // lower case and each is a key in the country table behind SPPhoneNumbersEqual, so they can be
    // passed to it; a country added here needs an entry there too.
    static const std::map<std::string, std::string> table = {
        {"310", "us"}, {"311", "us"}, {"302", "ca"}, {"234", "gb"}, {"235", "gb"}, {"262", "de"}, {"208", "fr"},
        {"222", "it"}, {"214", "es"}, {"204", "nl"}, {"228", "ch"}, {"232", "at"}, {"505", "au"}, {"440", "jp"},
        {"460", "cn"}, {"404", "in"}, {"724", "br"},
    };
    const auto found = table.find(mobileCountryCode);
    // The match is exact, so an unknown or empty code gives an empty string.
    return found == table.end() ? std::string() : found->second;
}
