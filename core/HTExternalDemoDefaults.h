#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The store demonstration settings (domain "com.varnel.demo-settings"), read by the shell as typed properties.
class HTExternalDemoDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalDemoDefaults() : GWAbstractDefaultDomain("com.varnel.demo-settings") {}

    bool shouldLockIconsInStoreDemoMode() const { return boolForProperty("shouldLockIconsInStoreDemoMode"); }

protected:
    void _bindAndRegisterDefaults() override;
};
