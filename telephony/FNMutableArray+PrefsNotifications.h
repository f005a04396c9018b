#pragma once

#include "foundation/FNValue.h"

#include <string>

// The supplementary-service answers collected during a USSD session (an array of entries, each
// the notification's name and information) and the one text that shows them.
namespace PrefsNotifications {

void addPrefNotificationWithUserInfo(FNValue& array, const std::string& name, const FNValue& info);
// Every entry's text in order, a blank line between two.
std::string prefsNotificationsAlertString(const FNValue& array);
std::string _alertStringForPref(const FNValue& entry);

std::string _callForwardingString(const FNValue& info);
std::string _callWaitingString(const FNValue& info);
std::string _callBarringString(const FNValue& info);
std::string _fixedDialingString(const FNValue& info);
std::string _connectedLinePresentationString(const FNValue& info);
std::string _callingLinePresentationString(const FNValue& info);
std::string _connectedLineIDRestrictionString(const FNValue& info);
std::string _callingLineIDRestrictionString(const FNValue& info);
std::string _simLockString(const FNValue& info);
std::string _serviceCenterAddressString(const FNValue& info);
std::string _ssPasswordString(const FNValue& info);
std::string _callingNamePresentationString(const FNValue& info);

} // namespace PrefsNotifications
