#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The user-interface toolkit's settings (domain "com.varnel.Paneworks"), read by the shell as typed properties.
class HTExternalPaneworksDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalPaneworksDefaults() : GWAbstractDefaultDomain("com.varnel.Paneworks") {}

    bool fakeForegroundTransitionForBackgroundFetch() const { return boolForProperty("fakeForegroundTransitionForBackgroundFetch"); }

protected:
    void _bindAndRegisterDefaults() override;
};
