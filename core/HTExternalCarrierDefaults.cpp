#include "core/HTExternalCarrierDefaults.h"

void HTExternalCarrierDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("customerServicePhoneNumber", "CustomerServicePhoneNumber", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("shouldHideAllVoicemailUI", "ShouldHideAllVoicemailUI", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("disabledApplicationIDs", "DisabledApplications", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("carrierName", "CarrierName", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("showClass0SMSFromField", "ShowClass0SMSFromField", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("homeCountryCode", "HomeCountryCode", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("ussdFilterStrings", "USSDFilterPatterns", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("ussdFilterSometimesStrings", "USSDFilterSometimesPatterns", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("canReinitiateActivation", "UserCanReinitiateActivation", true, 1);
}
