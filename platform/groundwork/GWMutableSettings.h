#pragma once

#include "groundwork/GWSettings.h"

// The settings container that can be written: storing not set removes a key's flag, storing null
// removes its object.
class GWMutableSettings : public GWSettings {
public:
    void setFlagForSetting(GWSettingFlag flag, GWSettingKey setting);
    void setObjectForSetting(const FNValue& object, GWSettingKey setting);
    // Copies every flag and object the other holds over this one's, leaving other keys alone;
    // nil does nothing.
    void applySettings(const GWSettings* settings);
    void removeAllSettings();
};
