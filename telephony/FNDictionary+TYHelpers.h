#pragma once

#include "foundation/FNValue.h"

#include <string>

// Short labels of a supplementary-service answer (the information dictionary of a settings
// notification), each a text of the "USSD" strings table; empty where nothing matches.
namespace TYHelpers {

// The "USSD" table's text for the key; empty when the table has none.
std::string USSDString(const std::string& key);

std::string callClass(const FNValue& info);
std::string callForwardingReason(const FNValue& info);
std::string callBarringFacility(const FNValue& info);
std::string callingLineIDRestrictionValue(const FNValue& info);
std::string callingLinePresentationValue(const FNValue& info);
std::string connectedLineIDRestrictionValue(const FNValue& info);
std::string connectedLinePresentationValue(const FNValue& info);
std::string callingNamePresentationValue(const FNValue& info);
std::string mmiProcedure(const FNValue& info);
std::string enabledString(const FNValue& info);
std::string serviceCenterAddress(const FNValue& info);
std::string ssServiceType(const FNValue& info);
FNValue settingType(const FNValue& info);

} // namespace TYHelpers
