/*
 * Turns the coded values of a settings answer into texts to show. The functions with a value list
 * pass their key and pairs to labelFor, whose match is not yet the text but the key for a lookup
 * in the "USSD" table through USSDString. The others handle an absent value themselves:
 * enabledString gives nothing, while serviceCenterAddress and ssServiceType give a text that says
 * so. No state is kept between calls, and the dictionary is only read.
 */
#include "telephony/FNDictionary+TYHelpers.h"

#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "telephony/TYUSSD.h"

#include <initializer_list>
#include <utility>

namespace {

using Labels = std::initializer_list<std::pair<const char*, const char*>>;

// The label of the first value the key's string equals; empty (no lookup) when none does.
std::string labelFor(const FNValue& info, const char* key, Labels labels)
{
    // A value that is absent or not a string ends here with an empty label, just like a string no
    // pair names.
    const auto text = info[key].asString();
    if (!text)
        return {};
    // Pairs are tried in the order written and the first match ends the search. To support a new
    // value, add a pair to the caller's list and its label to the strings table.
    for (const auto& [value, label] : labels) {
        if (*text == value)
            return TYHelpers::USSDString(label);
    }
    return {};
}

} // namespace

namespace TYHelpers {

// The empty default passed here is what makes a missing key come back empty. Formats go through
// this lookup too, so a missing format key leaves the caller with an empty format.
std::string USSDString(const std::string& key)
{
    // A key the table lacks reads as nothing, so a missing translation hides that part.
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::string(), "USSD");
}

// The class opens several alert texts, as in "%@ Call Waiting". With no match that place stays
// empty and the rest of the text still appears.
std::string callClass(const FNValue& info)
{
    return labelFor(info, kTYSettingCallClass,
                    {{kTYSettingCallClassVoice, "Voice"},
                     {kTYSettingCallClassData, "Data"},
                     {kTYSettingCallClassFax, "Fax"},
                     {kTYSettingCallClassShortMessageSerice, "SMS"},
                     {kTYSettingCallClassDataCircuitSync, "Sync Data Circuit"},
                     {kTYSettingCallClassDataCircuitAsync, "Async Data Circuit"},
                     {kTYSettingCallClassPacketAccess, "Packet Access"},
                     {kTYSettingCallClassPADAccess, "Pad Access"}});
}

// Says when calls are forwarded, not where to; the number is a separate entry that the alert text
// reads for itself. The last two pairs name groups of conditions rather than a single one.
std::string callForwardingReason(const FNValue& info)
{
    return labelFor(info, kTYSettingCallForwardingReason,
                    {{kTYSettingCallForwardingReasonUnconditional, "On All Calls"},
                     {kTYSettingCallForwardingReasonMobileBusy, "When Busy"},
                     {kTYSettingCallForwardingReasonNoReply, "When Unanswered"},
                     {kTYSettingCallForwardingReasonNotReachable, "When Unreachable"},
                     {kTYSettingCallForwardingReasonAll, "All Calls"},
                     {kTYSettingCallForwardingReasonAllConditional, "All Conditional Calls"}});
}

// The longer labels are table keys as well, commas included. Changing one here without changing
// the table makes the facility vanish from the text.
std::string callBarringFacility(const FNValue& info)
{
    return labelFor(info, kTYSettingCallBarringFacility,
                    {{kTYSettingCallBarringFacilityAllOutgoing, "All Outgoing"},
                     {kTYSettingCallBarringFacilityAllIncoming, "All Incoming"},
                     {kTYSettingCallBarringFacilityOutgoingInternational, "Outgoing International"},
                     {kTYSettingCallBarringFacilityOutgoingInternationalExceptHomeCountry,
                      "Outgoing International, Except Home Country"},
                     {kTYSettingCallBarringFacilityIncomingWhileRoamingOutsideHomeCountry,
                      "Incoming While Roaming Outside Home Country"},
                     {kTYSettingCallBarringFacilityIncomingNotOnSim, "Incoming, Not On SIM"},
                     {kTYSettingCallBarringFacilityAllServices, "All Services"},
                     {kTYSettingCallBarringFacilityAllOutgoingServices, "All Outgoing Services"},
                     {kTYSettingCallBarringFacilityAllIncomingServices, "All Incoming Services"}});
}

// A value of "unknown" or "not available" still gets a text of its own; only a value outside the
// list reads as empty.
std::string callingLineIDRestrictionValue(const FNValue& info)
{
    return labelFor(info, kTYSettingCallingLineIdRestriction,
                    {{kTYSettingCallingLineIdRestrictionDisabled, "Disabled"},
                     {kTYSettingCallingLineIdRestrictionEnabled, "Enabled"},
                     {kTYSettingCallingLineIdRestrictionUnknown, "Unknown"},
                     {kTYSettingCallingLineIdRestrictionNetworkControlled, "Network Controlled"},
                     {kTYSettingCallingLineIdRestrictionTemporarilyEnabled, "Network Controlled"},
                     {kTYSettingCallingLineIdRestrictionTemporarilyDisabled, "Network Controlled"},
                     {kTYSettingCallingLineIdRestrictionNotAvailable, "Not Available"}});
}

std::string callingLinePresentationValue(const FNValue& info)
{
    return labelFor(info, kTYSettingCallingLinePresentation,
                    {{kTYSettingCallingLinePresentationDisabled, "Disabled"},
                     {kTYSettingCallingLinePresentationEnabled, "Enabled"},
                     {kTYSettingCallingLinePresentationNotAvailable, "Not Available"},
                     {kTYSettingCallingLinePresentationUnknown, "Unknown"}});
}

// The wording here is Available or Not Available, with no Enabled or Disabled as in the
// presentation functions, because the listed values differ.
std::string connectedLineIDRestrictionValue(const FNValue& info)
{
    return labelFor(info, kTYSettingConnectedLineIdRestriction,
                    {{kTYSettingConnectedLineIdRestrictionNotAvailable, "Not Available"},
                     {kTYSettingConnectedLineIdRestrictionAvailable, "Available"},
                     {kTYSettingConnectedLineIdRestrictionUnknown, "Unknown"}});
}

std::string connectedLinePresentationValue(const FNValue& info)
{
    return labelFor(info, kTYSettingConnectedLinePresentation,
                    {{kTYSettingConnectedLinePresentationDisabled, "Disabled"},
                     {kTYSettingConnectedLinePresentationEnabled, "Enabled"},
                     {kTYSettingConnectedLinePresentationNotAvailable, "Not Available"},
                     {kTYSettingConnectedLinePresentationUnknown, "Unknown"}});
}

// This list has no "not available" pair, unlike those of the two line presentations, so only these
// three values give a text.
std::string callingNamePresentationValue(const FNValue& info)
{
    return labelFor(info, kTYSettingCallingNamePresentation,
                    {{kTYSettingCallingNamePresentationDisabled, "Disabled"},
                     {kTYSettingCallingNamePresentationEnabled, "Enabled"},
                     {kTYSettingCallingNamePresentationUnknown, "Unknown"}});
}

// The result is a word to be put into another text: with a table that maps keys to themselves, an
// activation turns "Setting %@ Succeeded" into "Setting Activation Succeeded".
std::string mmiProcedure(const FNValue& info)
{
    return labelFor(info, kTYSettingMMIProcedure,
                    {{kTYSettingMMIProcedureActivation, "Activation"},
                     {kTYSettingMMIProcedureDeactivation, "Deactivation"},
                     {kTYSettingMMIProcedureInterrogation, "Interrogation"},
                     {kTYSettingMMIProcedureRegistration, "Registration"},
                     {kTYSettingMMIProcedureErasure, "Erasure"}});
}

std::string enabledString(const FNValue& info)
{
    const FNValue& enabled = info[kTYSettingEnabled];
    // There are three outcomes, not two: a missing entry gives an empty text, so that an answer
    // without this information is not shown as disabled.
    if (enabled.isNull())
        return {};
    return USSDString(enabled.boolValue() ? "Enabled" : "Disabled");
}

std::string serviceCenterAddress(const FNValue& info)
{
    // Only a missing entry gives "No Address". An entry that is there is returned as it stands,
    // without a table lookup, since it is data and not a label.
    const FNValue& address = info[kTYSettingServiceCenterAddress];
    if (address.isNull())
        return USSDString("No Address");
    return address.stringValue();
}

std::string ssServiceType(const FNValue& info)
{
    const FNValue& type = info[kTYSettingSupplementaryServiceType];
    // The null test comes before the number is read, so a missing type is not mistaken for type 0,
    // which would read "Type 0".
    if (type.isNull())
        return USSDString("No Service Specified");
    // The format is itself a table text, so each translation must keep exactly one %d. The cast
    // gives the argument the int that %d expects.
    return FNFormat(USSDString("Type %d"), static_cast<int>(type.integerValue()));
}

// The raw value is handed back, not a label, and it is null when the entry is missing; callers
// compare it with the type constants.
FNValue settingType(const FNValue& info)
{
    return info[kTYSettingType];
}

} // namespace TYHelpers
