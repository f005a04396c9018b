#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's do-not-disturb switch.
class HTCCDoNotDisturbSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "doNotDisturb"; }
    static std::string displayName();
};
