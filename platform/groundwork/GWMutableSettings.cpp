/*
 * Writes to the flag and object maps kept by the base class. The setters erase a key rather than
 * store an empty value, and merging skips empty values, so neither puts a placeholder into the
 * maps.
 */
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
    // A flag that is not set in the other container never clears one set here.
    for (const auto& [setting, flag] : settings->flags_)
        if (flag != GWSettingFlagNotSet)
            flags_.insert_or_assign(setting, flag);
    for (const auto& [setting, object] : settings->objects_)
        if (!object.isNull())
            objects_.insert_or_assign(setting, object);
}

void GWMutableSettings::removeAllSettings()
{
    flags_.clear();
    objects_.clear();
}
