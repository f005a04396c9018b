#pragma once

#include "applications/HTSettingsBag.h"

#include <cstdint>
#include <memory>

// Keys of the process settings bag.
enum HTProcessSetting : std::int32_t {
    HTProcessSettingNotASetting = 0,
    HTProcessSettingArguments = 1,
    HTProcessSettingEnvironment = 2,
    HTProcessSettingStandardOut = 3,
    HTProcessSettingStandardError = 4,
    HTProcessSettingWaitForDebugger = 5,
    HTProcessSettingDisableASLR = 6,
    HTProcessSettingRelaunchAfterExiting = 7,
};

// The keyed bag of the process options an application is launched with: arguments, environment, debugger.
class HTProcessSettings : public HTSettingsBag {
public:
    HTProcessSettings();

    void setFlagForProcessSetting(GWSettingFlag flag, GWSettingKey setting) { setFlagForSetting(flag, setting); }
    GWSettingFlag flagForProcessSetting(GWSettingKey setting) const { return flagForSetting(setting); }
    bool boolForProcessSetting(GWSettingKey setting) const { return boolForSetting(setting); }
    void setObjectForProcessSetting(const FNValue& object, GWSettingKey setting) { setObjectForSetting(object, setting); }
    FNValue objectForProcessSetting(GWSettingKey setting) const { return objectForSetting(setting); }
    std::shared_ptr<HTProcessSettings> copyProcessSettings() const { return copy(); }
    void applyProcessSettings(const HTProcessSettings* other) { applySettings(other); }
    void clearProcessSettings() { clearSettings(); }

    // A new, independent bag holding every flag and object of this one.
    std::shared_ptr<HTProcessSettings> copy() const { return copyOf(*this); }
};
