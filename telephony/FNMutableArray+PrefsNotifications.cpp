/*
 * Collects settings notifications in an array and turns them into one alert text.
 * addPrefNotificationWithUserInfo stores the name and the information of each;
 * prefsNotificationsAlertString walks the array and has _alertStringForPref build each part. The
 * name decides the heading, and the setting's type picks the builder for the body. Labels and
 * formats come from the "USSD" table, so the wording and the line breaks within a part are those
 * of the table.
 */
#include "telephony/FNMutableArray+PrefsNotifications.h"

#include "foundation/FNFormat.h"
#include "telephony/FNDictionary+TYHelpers.h"
#include "telephony/TYUSSD.h"

using namespace TYHelpers;

namespace PrefsNotifications {

namespace {

bool isType(const FNValue& info, const char* type)
{
    // The local keeps the returned value alive while its string is read. A missing type, or one
    // that is not a string, matches nothing.
    const FNValue setting = settingType(info);
    const auto text = setting.asString();
    return text && *text == type;
}

} // namespace

void addPrefNotificationWithUserInfo(FNValue& array, const std::string& name, const FNValue& info)
{
    // The caller's value is changed in place. One that is not an array, such as a null value on
    // first use, is replaced by an empty array, and what it held is lost.
    if (!array.isArray())
        array = FNValue::array({});
    // _alertStringForPref reads the entry back by these two key strings, so they must be changed
    // in both places.
    array.append(FNValue::dictionary({{"PrefNotificationName", name}, {"PrefNotificationInfo", info}}));
}

std::string prefsNotificationsAlertString(const FNValue& array)
{
    std::string text;
    const auto* entries = array.asArray();
    if (!entries)
        return text;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // The blank line goes between entries only: three entries get two separators, and one
        // entry gets none.
        if (i > 0)
            text += "\n\n";
        text += _alertStringForPref((*entries)[i]);
    }
    return text;
}

std::string _alertStringForPref(const FNValue& entry)
{
    const std::string name = entry["PrefNotificationName"].stringValue();
    const FNValue& info = entry["PrefNotificationInfo"];
    std::string procedure = mmiProcedure(info);
    // For the two PIN types the word PIN or PIN2 takes the procedure's place. With a table that
    // maps keys to themselves, a failed save reads "Setting PIN Failed".
    if (isType(info, kTYSettingTypePIN))
        procedure = USSDString("PIN");
    else if (isType(info, kTYSettingTypePIN2))
        procedure = USSDString("PIN2");
    // A name that matches none of the four leaves the heading empty, but the body is still added.
    // The procedure appears only in the two save headings.
    std::string heading;
    if (name == kTYSettingRequestSuccessNotification)
        heading = USSDString("Setting Interrogation Succeeded");
    else if (name == kTYSettingRequestErrorNotification)
        heading = USSDString("Setting Interrogation Failed");
    else if (name == kTYSettingSaveSuccessNotification)
        heading = FNFormat(USSDString("Setting %@ Succeeded"), procedure);
    else if (name == kTYSettingSaveErrorNotification)
        heading = FNFormat(USSDString("Setting %@ Failed"), procedure);

    using Builder = std::string (*)(const FNValue&);
    // A new setting type needs a pair here; until then its alert consists of the heading alone, as
    // it does for the PIN types.
    const std::pair<const char*, Builder> bodies[] = {
        {kTYSettingTypeCallForwarding, _callForwardingString},
        {kTYSettingTypeCallWaiting, _callWaitingString},
        {kTYSettingTypeCallBarring, _callBarringString},
        {kTYSettingTypeFixedDialing, _fixedDialingString},
        {kTYSettingTypeConnectedLinePresentation, _connectedLinePresentationString},
        {kTYSettingTypeCallingLinePresentation, _callingLinePresentationString},
        {kTYSettingTypeConnectedLineIdRestriction, _connectedLineIDRestrictionString},
        {kTYSettingTypeCallingLineIdRestriction, _callingLineIDRestrictionString},
        {kTYSettingTypeSIMLock, _simLockString},
        {kTYSettingTypeServiceCenterAddress, _serviceCenterAddressString},
        {kTYSettingTypeSupplementaryServicePassword, _ssPasswordString},
        {kTYSettingTypeCallingNamePresentation, _callingNamePresentationString},
    };
    for (const auto& [type, build] : bodies) {
        // The first matching type ends the search. Nothing is put between heading and body, so a
        // break there must come from the table's texts.
        if (isType(info, type))
            return heading + build(info);
    }
    return heading;
}

std::string _callForwardingString(const FNValue& info)
{
    // The forwarding line carries its own line break, so without a number the whole line
    // disappears. For a voice class, all calls, number 123 and enabled, the four lines are "Voice
    // Call Forwarding", "On All Calls", "Forwards to 123" and "Enabled", given a table that maps
    // keys to themselves.
    const auto number = info[kTYSettingCallForwardingNumber].asString();
    const std::string forward = number && !number->empty() ? FNFormat(USSDString("Forwards to %@\n"), std::string(*number))
                                                           : std::string();
    return FNFormat(USSDString("%@ Call Forwarding\n%@\n%@%@"), callClass(info), callForwardingReason(info), forward,
                    enabledString(info));
}

std::string _callWaitingString(const FNValue& info)
{
    // The break before the state belongs to the format, so it stays even when enabledString is
    // empty.
    return FNFormat(USSDString("%@ Call Waiting\n%@"), callClass(info), enabledString(info));
}

std::string _callBarringString(const FNValue& info)
{
    return FNFormat(USSDString("%@ Call Barring\n%@\n%@"), callClass(info), callBarringFacility(info), enabledString(info));
}

std::string _fixedDialingString(const FNValue& info)
{
    // Here the break is part of the argument instead, so an answer without a state leaves no empty
    // line at the end.
    const std::string enabled = enabledString(info);
    return FNFormat(USSDString("%@ Fixed Dialing%@"), callClass(info), enabled.empty() ? std::string() : "\n" + enabled);
}

std::string _connectedLinePresentationString(const FNValue& info)
{
    return FNFormat(USSDString("Connected Line Presentation\n%@"), connectedLinePresentationValue(info));
}

std::string _callingLinePresentationString(const FNValue& info)
{
    return FNFormat(USSDString("Calling Line Presentation\n%@"), callingLinePresentationValue(info));
}

std::string _connectedLineIDRestrictionString(const FNValue& info)
{
    return FNFormat(USSDString("Connected Line ID Restriction\n%@"), connectedLineIDRestrictionValue(info));
}

std::string _callingLineIDRestrictionString(const FNValue& info)
{
    return FNFormat(USSDString("Calling Line ID Restriction\n%@"), callingLineIDRestrictionValue(info));
}

std::string _simLockString(const FNValue& info)
{
    // The state is all that is shown below the title; the dictionary's other entries are not used.
    return FNFormat(USSDString("SIM Lock\n%@"), enabledString(info));
}

std::string _serviceCenterAddressString(const FNValue& info)
{
    // The second line is filled even without an address, because the helper then gives its "No
    // Address" text.
    return FNFormat(USSDString("Service Center Address\n%@"), serviceCenterAddress(info));
}

std::string _ssPasswordString(const FNValue& info)
{
    // Names the service the password belongs to, by number or as not specified; the password
    // itself is not read.
    return FNFormat(USSDString("Supplementary Service Password\n%@"), ssServiceType(info));
}

std::string _callingNamePresentationString(const FNValue& info)
{
    return FNFormat(USSDString("Calling Name Presentation\n%@"), callingNamePresentationValue(info));
}

} // namespace PrefsNotifications
