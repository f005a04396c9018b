#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The settings row's personal-hotspot switch; off in the row until a person turns it on.
class HTCCPersonalHotspotSetting : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "personalHotspot"; }
    static std::string displayName();
    static bool enabledByDefault();
};
