#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's torch switch, on phones with a flashlight.
class HTCCFlashlightSetting : public HTCCButtonModuleOf<HTCCFlashlightSetting, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "flashlight"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
};
