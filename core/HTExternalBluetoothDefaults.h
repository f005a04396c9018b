#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The Bluetooth settings (domain "com.varnel.bluetooth.settings"), read by the shell as typed properties.
class HTExternalBluetoothDefaults : public GWAbstractDefaultDomain {
public:
    HTExternalBluetoothDefaults() : GWAbstractDefaultDomain("com.varnel.bluetooth.settings") {}

    bool hideTrinketPowerWarning() const { return boolForProperty("hideTrinketPowerWarning"); }
    void setHideTrinketPowerWarning(bool value) { setValueForProperty(value, "hideTrinketPowerWarning"); }

protected:
    void _bindAndRegisterDefaults() override;
};
