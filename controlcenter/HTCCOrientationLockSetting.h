#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's orientation-lock switch; a phone locks portrait only.
class HTCCOrientationLockSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "orientationLock"; }
    static std::string displayName();
};
