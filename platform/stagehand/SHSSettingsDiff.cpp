#include "stagehand/SHSSettingsDiff.h"

#include "foundation/FNFormat.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneSettings.h"

#include <algorithm>

std::shared_ptr<SHSSettingsDiff> SHSSettingsDiff::diffFromSceneSettingsToSceneSettings(const std::shared_ptr<SHSceneSettings>& from,
                                                                                       const std::shared_ptr<SHSceneSettings>& to)
{
    if (!to)
        return from ? std::make_shared<SHSSettingsDiff>(from->changedKeysFromSettings(nullptr))
                    : std::make_shared<SHSSettingsDiff>(std::vector<std::string>{});
    return std::make_shared<SHSSettingsDiff>(to->changedKeysFromSettings(from));
}

std::shared_ptr<SHSSettingsDiff> SHSSettingsDiff::diffFromClientSettingsToClientSettings(
    const std::shared_ptr<SHSceneClientSettings>& from, const std::shared_ptr<SHSceneClientSettings>& to)
{
    if (!to)
        return std::make_shared<SHSSettingsDiff>(from ? from->changedKeysFromSettings(nullptr) : std::vector<std::string>{});
    return std::make_shared<SHSSettingsDiff>(to->changedKeysFromSettings(from));
}

bool SHSSettingsDiff::containsKey(const std::string& key) const
{
    return std::find(changedKeys_.begin(), changedKeys_.end(), key) != changedKeys_.end();
}

std::string SHSSettingsDiff::description() const
{
    std::string keys;
    for (const auto& key : changedKeys_)
        keys += (keys.empty() ? "" : ", ") + key;
    return FNFormat("<%@: %p; changed = [%@]>", className(), static_cast<const void*>(this), keys);
}
