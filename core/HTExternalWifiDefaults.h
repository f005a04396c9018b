#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The network settings (domain "com.varnel.preferences.network"), read by the shell as typed properties.
class HTExternalWifiDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalWifiDefaults() : GWAbstractDefaultDomain("com.varnel.preferences.network") {}

    bool wifiEnabled() const { return boolForProperty("wifiEnabled"); }
    void setWifiEnabled(bool value) { setValueForProperty(value, "wifiEnabled"); }

protected:
    void _bindAndRegisterDefaults() override;
};
