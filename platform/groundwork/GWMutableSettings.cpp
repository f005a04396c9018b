#include "groundwork/GWMutableSettings.h"

void GWMutableSettings::setFlagForSetting(GWSettingFlag flag, GWSettingKey setting)
{
    if (flag == GWSettingFlagNotSet)
        flags_.erase(setting);
    else
        flags_[setting] = flag;
}

void GWMutableSettings::setObjectForSetting(const FNValue& object, GWSettingKey setting)
{
    if (object.isNull())
        objects_.erase(setting);
    else
        objects_[setting] = object;
}

void GWMutableSettings::applySettings(const GWSettings* settings)
{
    if (!settings || settings == this)
        return;
    for (GWSettingKey setting : settings->allSettings()) {
        if (GWSettingFlag flag = settings->flagForSetting(setting); flag != GWSettingFlagNotSet)
            flags_[setting] = flag;
        if (FNValue object = settings->objectForSetting(setting); !object.isNull())
            objects_[setting] = object;
    }
}

void GWMutableSettings::removeAllSettings()
{
    flags_.clear();
    objects_.clear();
}
