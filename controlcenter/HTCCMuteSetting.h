#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's mute switch; only tablets, which have no ringer switch to do it, show it.
class HTCCMuteSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "mute"; }
    static std::string displayName();
    static bool isSupported(int section);
};
