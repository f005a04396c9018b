#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's night-colour switch, where the display can reduce its blue light.
class HTCCDuskmodeSetting : public HTCCButtonModuleOf<HTCCDuskmodeSetting, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "duskmode"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
    static bool _isSupported();
    // A quick-launch glyph, in its small form where this module's button makes the row one longer.
    static std::string shortcutGlyphName(const std::string& name);
};
