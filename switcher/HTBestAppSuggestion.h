#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <optional>
#include <string>

// An activity another device suggests continuing here, as the app switcher offers it.
class HTBestAppSuggestion : public FNObject {
public:
    std::optional<std::string> uniqueIdentifier;
    std::optional<std::string> activityType;
    std::optional<std::string> originatingDeviceType;
    std::optional<std::string> originatingDeviceName;
    std::optional<FNDate> lastUpdateTime;
    // The application it names, and whether it continues a call from the other device.
    std::optional<std::string> bundleIdentifier;
    bool isCallCarryoverSuggestion = false;
};
