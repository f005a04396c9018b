#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The phone application's settings (domain "com.varnel.phone"), read by the shell as typed properties.
class HTExternalPhoneDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalPhoneDefaults() : GWAbstractDefaultDomain("com.varnel.phone") {}

    bool hideMyPhoneNumber() const { return boolForProperty("hideMyPhoneNumber"); }
    void setHideMyPhoneNumber(bool value) { setValueForProperty(value, "hideMyPhoneNumber"); }

protected:
    void _bindAndRegisterDefaults() override;
};
