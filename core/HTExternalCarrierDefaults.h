#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The carrier bundle's settings (domain "com.varnel.carrier"), read by the shell as typed properties.
class HTExternalCarrierDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalCarrierDefaults() : GWAbstractDefaultDomain("com.varnel.carrier") {}

    std::optional<std::string> customerServicePhoneNumber() const { return optionalStringForProperty("customerServicePhoneNumber"); }
    bool shouldHideAllVoicemailUI() const { return boolForProperty("shouldHideAllVoicemailUI"); }
    FNValue disabledApplicationIDs() const
    {
        FNValue value = valueForProperty("disabledApplicationIDs");
        return value.isArray() ? value : FNValue();
    }
    bool canReinitiateActivation() const { return boolForProperty("canReinitiateActivation"); }
    std::optional<std::string> carrierName() const { return optionalStringForProperty("carrierName"); }
    bool showClass0SMSFromField() const { return boolForProperty("showClass0SMSFromField"); }
    std::optional<std::string> homeCountryCode() const { return optionalStringForProperty("homeCountryCode"); }
    FNValue ussdFilterStrings() const
    {
        FNValue value = valueForProperty("ussdFilterStrings");
        return value.isArray() ? value : FNValue();
    }
    FNValue ussdFilterSometimesStrings() const
    {
        FNValue value = valueForProperty("ussdFilterSometimesStrings");
        return value.isArray() ? value : FNValue();
    }

    void synchronizeTelephonyPreferences() { synchronize(); }

protected:
    void _bindAndRegisterDefaults() override;
};
