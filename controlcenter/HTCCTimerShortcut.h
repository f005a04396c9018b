#pragma once

#include "controlcenter/HTCCShortcutModule.h"

// The shortcut row's button that opens the clock at its timer (or where it was left, when the
// control-centre defaults say so).
class HTCCTimerShortcut : public HTCCShortcutModuleOf<HTCCTimerShortcut> {
public:
    static std::optional<std::string> classIdentifier() { return "com.varnel.clockapp"; }
    static std::string classDisplayName();
    HTCCTimerShortcut() { setDisplayID(classIdentifier()); }

    std::optional<std::string> tallyKey() const override { return "clock"; }
    std::optional<std::string> glyphNameForState(unsigned) const override;

protected:
    bool _toggleState() override;
};
