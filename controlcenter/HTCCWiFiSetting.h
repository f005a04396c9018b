#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's Wi-Fi switch; named for the wireless standard the device's region uses.
class HTCCWiFiSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "wifi"; }
    static std::string displayName();
};
