#pragma once

#include "controlcenter/HTCCShortcutModule.h"

// The shortcut row's button that opens the calculator.
class HTCCCalculatorShortcut : public HTCCShortcutModuleOf<HTCCCalculatorShortcut> {
public:
    static std::optional<std::string> classIdentifier() { return "com.varnel.calculator"; }
    static std::string classDisplayName();
    HTCCCalculatorShortcut() { setDisplayID(classIdentifier()); }

    std::optional<std::string> tallyKey() const override { return "calculator"; }
    std::optional<std::string> glyphNameForState(unsigned) const override;
};
