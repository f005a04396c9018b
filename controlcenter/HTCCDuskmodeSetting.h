#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's night-colour switch, where the display can reduce its blue light.
class HTCCDuskmodeSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "duskmode"; }
    static std::string displayName();
    static bool isSupported(int section);
    static bool _isSupported();
};
