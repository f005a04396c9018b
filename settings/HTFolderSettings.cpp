#include "settings/HTFolderSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

namespace {

constexpr std::pair<const char*, const char*> kSwitches[] = {
    {"allowNestedFolders", "Allow Nested Folders"},
    {"pinchToClose", "Pinch to Close"},
    {"oneColumnAtATime", "Load one column at a time?"},
    {"sortsIconsAlphabetically", "Ignore user order and sort alphabetically"},
};

} // namespace

HTFolderSettings::HTFolderSettings()
{
    for (const auto& [key, title] : kSwitches)
        declareKey(key, _PWSettingsKeyType::Bool);
}

void HTFolderSettings::setDefaultValues()
{
    _PWSettings::setDefaultValues();
    for (const auto& [key, title] : kSwitches)
        setBoolForKey(false, key);
}

std::shared_ptr<TNSModule> HTFolderSettings::settingsControllerModule()
{
    std::vector<std::shared_ptr<TNSRow>> rows;
    for (const auto& [key, title] : kSwitches)
        rows.push_back(TNSSwitchRow::rowWithTitleValueKeyPath(title, key));
    return TNSModule::moduleWithTitleContents("Folders", {HTSettingsRows::section({}, std::move(rows))});
}
