#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's button that opens the clock at its timer.
class HTCCTimerShortcut : public HTCCButtonModuleOf<HTCCTimerShortcut, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "com.varnel.clockapp"; }
    static std::string classDisplayName();
};
