#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's button that opens the calculator.
class HTCCCalculatorShortcut : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "com.varnel.calculator"; }
    static std::string displayName();
};
