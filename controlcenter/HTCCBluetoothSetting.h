#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's Bluetooth switch.
class HTCCBluetoothSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "bluetooth"; }
    static std::string displayName();
};
