#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's do-not-disturb switch.
class HTCCDoNotDisturbSetting : public HTCCButtonModuleOf<HTCCDoNotDisturbSetting, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "doNotDisturb"; }
    static std::string classDisplayName();
};
