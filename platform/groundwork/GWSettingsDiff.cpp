/*
 * Compares two settings containers key by key and keeps the keys whose flag or object reads
 * differently. The keys stay in ascending order from the containers' own lists through to the
 * stored result, and the membership test depends on that order.
 */
#include "groundwork/GWSettingsDiff.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWSettings.h"

#include <algorithm>
#include <iterator>

// The keys are stored as given, neither sorted nor checked, so the caller must pass them
// ascending.
GWSettingsDiff::GWSettingsDiff(std::vector<GWSettingKey> changedSettings) : changedSettings_(std::move(changedSettings))
{
}

std::shared_ptr<GWSettingsDiff> GWSettingsDiff::diffFromSettingsToSettings(const GWSettings* from, const GWSettings* to)
{
    const std::vector<GWSettingKey> fromSettings = from ? from->allSettings() : std::vector<GWSettingKey>();
    const std::vector<GWSettingKey> toSettings = to ? to->allSettings() : std::vector<GWSettingKey>();
    std::vector<GWSettingKey> candidates;
    candidates.reserve(fromSettings.size() + toSettings.size());
    // Needs both inputs sorted, which allSettings() ensures, and yields a shared key once: 1, 3
    // and 3, 5 give 1, 3, 5.
    std::set_union(fromSettings.begin(), fromSettings.end(), toSettings.begin(), toSettings.end(),
                   std::back_inserter(candidates));
    std::vector<GWSettingKey> changed;
    for (GWSettingKey setting : candidates) {
        const GWSettingFlag oldFlag = from ? from->flagForSetting(setting) : GWSettingFlagNotSet;
        const GWSettingFlag newFlag = to ? to->flagForSetting(setting) : GWSettingFlagNotSet;
        const FNValue oldObject = from ? from->objectForSetting(setting) : FNValue();
        const FNValue newObject = to ? to->objectForSetting(setting) : FNValue();
        // Values are compared as read, so a flag stored as not set matches an absent one.
        if (oldFlag != newFlag || oldObject != newObject)
            changed.push_back(setting);
    }
    return std::make_shared<GWSettingsDiff>(std::move(changed));
}

bool GWSettingsDiff::containsSetting(GWSettingKey setting) const
{
    // A binary search, which could miss keys if they were out of order.
    return std::binary_search(changedSettings_.begin(), changedSettings_.end(), setting);
}

std::string GWSettingsDiff::description() const
{
    std::string settings;
    for (GWSettingKey setting : changedSettings_)
        settings += (settings.empty() ? "" : ", ") + std::to_string(setting);
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString("(" + settings + ")", "changedSettings");
    return builder->build();
}
