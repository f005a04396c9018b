#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's airplane-mode switch.
class HTCCAirplaneModeSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "airplaneMode"; }
    static std::string displayName();
};
