#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The network operator's settings (domain "com.varnel.operator"), read by the shell as typed properties.
class HTExternalOperatorDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalOperatorDefaults() : GWAbstractDefaultDomain("com.varnel.operator") {}

    FNValue statusBarImageDictionaries() const
    {
        FNValue value = valueForProperty("statusBarImageDictionaries");
        return value.isArray() ? value : FNValue();
    }

    void synchronizeOperatorPreferences() { synchronize(); }

protected:
    void _bindAndRegisterDefaults() override;
};
