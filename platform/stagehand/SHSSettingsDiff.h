#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class SHSceneClientSettings;
class SHSceneSettings;

// Which keys differ between two scene settings, or two client settings, so that a consumer
// acts only on what changed.
class SHSSettingsDiff : public FNObject {
public:
    explicit SHSSettingsDiff(std::vector<std::string> changedKeys) : changedKeys_(std::move(changedKeys)) {}

    // A missing side differs in every key (scene settings) or counts as empty (client settings).
    static std::shared_ptr<SHSSettingsDiff> diffFromSceneSettingsToSceneSettings(const std::shared_ptr<SHSceneSettings>& from,
                                                                                 const std::shared_ptr<SHSceneSettings>& to);
    static std::shared_ptr<SHSSettingsDiff> diffFromClientSettingsToClientSettings(
        const std::shared_ptr<SHSceneClientSettings>& from, const std::shared_ptr<SHSceneClientSettings>& to);

    const std::vector<std::string>& changedKeys() const { return changedKeys_; }
    bool containsKey(const std::string& key) const;
    bool isEmpty() const { return changedKeys_.empty(); }

    std::string description() const override;

private:
    const std::vector<std::string> changedKeys_;
};
