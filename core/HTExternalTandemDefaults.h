#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The usage-prediction service's settings (domain "com.varnel.Tandem"), read by the shell as typed properties.
class HTExternalTandemDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalTandemDefaults() : GWAbstractDefaultDomain("com.varnel.Tandem") {}

    FNValue tandemWhitelistedApps() const
    {
        FNValue value = valueForProperty("tandemWhitelistedApps");
        return value.isArray() ? value : FNValue();
    }

protected:
    void _bindAndRegisterDefaults() override;
};
