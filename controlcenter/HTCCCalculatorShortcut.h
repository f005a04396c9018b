#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's button that opens the calculator.
class HTCCCalculatorShortcut : public HTCCButtonModuleOf<HTCCCalculatorShortcut, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "com.varnel.calculator"; }
    static std::string classDisplayName();
};
