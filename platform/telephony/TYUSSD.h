/*
 * Defines the notification names, dictionary keys and values shared by whoever posts and whoever
 * listens, and declares the two client calls for a USSD session. A temporary macro makes each
 * constant's text equal to its identifier, and is undefined at the end so that it doesn't leak
 * into including files.
 */
#pragma once

#include "telephony/TYRegistration.h"

#include <string>

// Names and keys of the telephony library's USSD, supplementary-service setting and class-0 SMS
// families; each string is its own name.
#define TY_NAME(name) inline constexpr const char* name = #name
// Expands to a constant kTYUSSDSessionBeginNotification holding the text
// "kTYUSSDSessionBeginNotification". Renaming a constant therefore changes the string that is
// sent. These are plain char pointers, so comparing two with == compares addresses; compare them
// as std::string.
TY_NAME(kTYUSSDSessionBeginNotification);
TY_NAME(kTYUSSDSessionStringNotification);
TY_NAME(kTYUSSDSessionEndNotification);
TY_NAME(kTYUSSDSessionErrorNotification);
TY_NAME(kTYUSSDSessionTerminatedNotification);
// Information keys start here. The session string and the response flag come with each string
// notification, the outgoing flag only when the direction is known.
TY_NAME(kTYUSSDSessionString);
TY_NAME(kTYUSSDSessionResponseRequested);
TY_NAME(kTYUSSDSessionStringIsOutgoing);
// Present in the error notification only when the radio was given an error code.
TY_NAME(kTYUSSDSessionErrorString);

// Setting results go through reportSettingResult, which takes the notification name and the
// dictionary from its caller and adds nothing to either.
TY_NAME(kTYSettingRequestSuccessNotification);
TY_NAME(kTYSettingRequestErrorNotification);
TY_NAME(kTYSettingSaveSuccessNotification);
TY_NAME(kTYSettingSaveErrorNotification);

// The notification always carries the message text; the address key is there only when the
// sender's address was supplied.
TY_NAME(kTYSMSClass0StringReceivedNotification);
TY_NAME(kTYSMSClass0String);
TY_NAME(kTYSMSClass0AddressString);

// This text is also the beginning of the type names below, so match whole strings and not
// prefixes.
TY_NAME(kTYSettingType);
TY_NAME(kTYSettingTypeCallForwarding);
TY_NAME(kTYSettingTypeCallWaiting);
TY_NAME(kTYSettingTypeCallBarring);
TY_NAME(kTYSettingTypeFixedDialing);
TY_NAME(kTYSettingTypeConnectedLinePresentation);
TY_NAME(kTYSettingTypeCallingLinePresentation);
TY_NAME(kTYSettingTypeConnectedLineIdRestriction);
TY_NAME(kTYSettingTypeCallingLineIdRestriction);
TY_NAME(kTYSettingTypeSIMLock);
TY_NAME(kTYSettingTypeServiceCenterAddress);
// Another prefix pair: the PIN name is the start of the PIN2 name, and only a full comparison
// separates them.
TY_NAME(kTYSettingTypePIN);
TY_NAME(kTYSettingTypePIN2);
TY_NAME(kTYSettingTypeSupplementaryServicePassword);
TY_NAME(kTYSettingTypeCallingNamePresentation);

TY_NAME(kTYSettingCallClass);
TY_NAME(kTYSettingCallClassVoice);
TY_NAME(kTYSettingCallClassData);
TY_NAME(kTYSettingCallClassFax);
// The string takes exactly this spelling, so editing the identifier would change the value that
// listeners compare against.
TY_NAME(kTYSettingCallClassShortMessageSerice);
TY_NAME(kTYSettingCallClassDataCircuitSync);
TY_NAME(kTYSettingCallClassDataCircuitAsync);
TY_NAME(kTYSettingCallClassPacketAccess);
TY_NAME(kTYSettingCallClassPADAccess);
TY_NAME(kTYSettingCallForwardingReason);
TY_NAME(kTYSettingCallForwardingReasonUnconditional);
TY_NAME(kTYSettingCallForwardingReasonMobileBusy);
TY_NAME(kTYSettingCallForwardingReasonNoReply);
TY_NAME(kTYSettingCallForwardingReasonNotReachable);
TY_NAME(kTYSettingCallForwardingReasonAll);
TY_NAME(kTYSettingCallForwardingReasonAllConditional);
TY_NAME(kTYSettingCallForwardingNumber);
TY_NAME(kTYSettingCallBarringFacility);
TY_NAME(kTYSettingCallBarringFacilityAllOutgoing);
TY_NAME(kTYSettingCallBarringFacilityAllIncoming);
// Also the start of the name that follows, which adds ExceptHomeCountry; a prefix test would
// confuse the two.
TY_NAME(kTYSettingCallBarringFacilityOutgoingInternational);
TY_NAME(kTYSettingCallBarringFacilityOutgoingInternationalExceptHomeCountry);
TY_NAME(kTYSettingCallBarringFacilityIncomingWhileRoamingOutsideHomeCountry);
TY_NAME(kTYSettingCallBarringFacilityIncomingNotOnSim);
TY_NAME(kTYSettingCallBarringFacilityAllServices);
TY_NAME(kTYSettingCallBarringFacilityAllOutgoingServices);
TY_NAME(kTYSettingCallBarringFacilityAllIncomingServices);
// Distinct from kTYSettingTypeCallingLineIdRestriction above: the two differ by the word Type and
// aren't interchangeable.
TY_NAME(kTYSettingCallingLineIdRestriction);
TY_NAME(kTYSettingCallingLineIdRestrictionDisabled);
TY_NAME(kTYSettingCallingLineIdRestrictionEnabled);
TY_NAME(kTYSettingCallingLineIdRestrictionUnknown);
TY_NAME(kTYSettingCallingLineIdRestrictionNetworkControlled);
TY_NAME(kTYSettingCallingLineIdRestrictionTemporarilyEnabled);
TY_NAME(kTYSettingCallingLineIdRestrictionTemporarilyDisabled);
TY_NAME(kTYSettingCallingLineIdRestrictionNotAvailable);
TY_NAME(kTYSettingCallingLinePresentation);
TY_NAME(kTYSettingCallingLinePresentationDisabled);
TY_NAME(kTYSettingCallingLinePresentationEnabled);
TY_NAME(kTYSettingCallingLinePresentationNotAvailable);
TY_NAME(kTYSettingCallingLinePresentationUnknown);
TY_NAME(kTYSettingConnectedLineIdRestriction);
TY_NAME(kTYSettingConnectedLineIdRestrictionNotAvailable);
// This group has Available where the neighbouring groups have Enabled and Disabled, so code
// handling them can't assume one common set of endings.
TY_NAME(kTYSettingConnectedLineIdRestrictionAvailable);
TY_NAME(kTYSettingConnectedLineIdRestrictionUnknown);
TY_NAME(kTYSettingConnectedLinePresentation);
TY_NAME(kTYSettingConnectedLinePresentationDisabled);
TY_NAME(kTYSettingConnectedLinePresentationEnabled);
TY_NAME(kTYSettingConnectedLinePresentationNotAvailable);
TY_NAME(kTYSettingConnectedLinePresentationUnknown);
TY_NAME(kTYSettingCallingNamePresentation);
TY_NAME(kTYSettingCallingNamePresentationDisabled);
TY_NAME(kTYSettingCallingNamePresentationEnabled);
TY_NAME(kTYSettingCallingNamePresentationUnknown);
TY_NAME(kTYSettingMMIProcedure);
TY_NAME(kTYSettingMMIProcedureActivation);
TY_NAME(kTYSettingMMIProcedureDeactivation);
TY_NAME(kTYSettingMMIProcedureInterrogation);
TY_NAME(kTYSettingMMIProcedureRegistration);
TY_NAME(kTYSettingMMIProcedureErasure);
TY_NAME(kTYSettingEnabled);
TY_NAME(kTYSettingServiceCenterAddress);
TY_NAME(kTYSettingSupplementaryServiceType);
#undef TY_NAME

// The user's answer to the open session, and its end from the user's side.
void TYUSSDSessionSendResponse(const std::string& text);
// Takes no session argument: each call adds one to the shared radio's cancel count, whether or not
// a session was begun.
void TYUSSDSessionCancel();
