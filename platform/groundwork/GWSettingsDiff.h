#pragma once

#include "foundation/FNObject.h"
#include "groundwork/GWSettingDescriptionProvider.h"

#include <memory>
#include <vector>

class GWSettings;

// Which settings differ between two containers, so a consumer acts only on what changed. A key
// differs when its flag or its object does (appearing and disappearing included).
class GWSettingsDiff : public FNObject {
public:
    explicit GWSettingsDiff(std::vector<GWSettingKey> changedSettings);

    // A missing container counts as an empty one.
    static std::shared_ptr<GWSettingsDiff> diffFromSettingsToSettings(const GWSettings* from, const GWSettings* to);

    // Ascending.
    const std::vector<GWSettingKey>& changedSettings() const { return changedSettings_; }
    bool containsSetting(GWSettingKey setting) const;
    bool isEmpty() const { return changedSettings_.empty(); }

    std::string description() const override;

private:
    std::vector<GWSettingKey> changedSettings_;
};
