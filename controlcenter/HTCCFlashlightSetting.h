#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's torch switch, on phones with a flashlight.
class HTCCFlashlightSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "flashlight"; }
    static std::string displayName();
    static bool isSupported(int section);
};
