#include "settings/HTControlCenterButtonSectionSettings.h"

#include "settings/HTSettingsRows.h"
#include "toolkit/_PWSettingsGroup.h"
#include "tunables/TNSRowTemplate.h"
#include "tunables/TNSSwitchRow.h"

#include <algorithm>

HTControlCenterButtonSectionSettings::HTControlCenterButtonSectionSettings()
    : HTControlCenterButtonSectionSettings(memberFactory<HTControlCenterButtonSettings>())
{
}

HTControlCenterButtonSectionSettings::HTControlCenterButtonSectionSettings(
    std::function<std::shared_ptr<_PWSettings>()> memberFactory)
{
    declareGroupWithFactory("settingsGroup", std::move(memberFactory));
}

void HTControlCenterButtonSectionSettings::setDefaultValues()
{
    const ButtonSettingsClass makeMember = buttonSettingsClass();
    auto group = settingsGroup();
    for (const HTCCButtonModuleClass& moduleClass : supportedButtonModuleClasses())
        group->addSettings(makeMember(moduleClass));
}

HTControlCenterButtonSectionSettings::ButtonSettingsClass HTControlCenterButtonSectionSettings::buttonSettingsClass() const
{
    return buttonSettingsClassOf<HTControlCenterButtonSettings>();
}

std::shared_ptr<_PWSettingsGroup> HTControlCenterButtonSectionSettings::settingsGroup() const
{
    return groupForKey("settingsGroup");
}

std::shared_ptr<HTControlCenterButtonSettings>
HTControlCenterButtonSectionSettings::firstMemberWithIdentifier(const std::string& identifier, std::size_t* position) const
{
    const auto& members = settingsGroup()->settings();
    for (std::size_t index = 0; index < members.size(); ++index) {
        auto button = std::dynamic_pointer_cast<HTControlCenterButtonSettings>(members[index]);
        if (button && button->identifier() == identifier) {
            *position = index;
            return button;
        }
    }
    return nullptr;
}

bool HTControlCenterButtonSectionSettings::buttonEnabledForIdentifier(const std::string& identifier) const
{
    std::size_t position = 0;
    auto button = firstMemberWithIdentifier(identifier, &position);
    return button && button->enabled();
}

std::optional<std::uint64_t> HTControlCenterButtonSectionSettings::buttonSortKeyForIdentifier(const std::string& identifier) const
{
    std::size_t position = 0;
    if (!firstMemberWithIdentifier(identifier, &position))
        return std::nullopt;
    return position;
}

std::vector<HTCCButtonModuleClass>
HTControlCenterButtonSectionSettings::supportedModulesForSection(std::vector<HTCCButtonModuleClass> modules, int section)
{
    std::erase_if(modules, [section](const HTCCButtonModuleClass& module) { return !module.isSupported(section); });
    return modules;
}

std::shared_ptr<TNSModule> HTControlCenterButtonSectionSettings::settingsControllerModule()
{
    auto buttons = TNSRowTemplate::rowTemplateWithValueKeyPathTitleKeyPathGroupKeyPath(
        "settingsGroup.@#.enabled", "settingsGroup.@#.displayName", "settingsGroup",
        [](const std::string& title, const std::string& valueKeyPath) -> std::shared_ptr<TNSRow> {
            return TNSSwitchRow::rowWithTitleValueKeyPath(title, valueKeyPath);
        });
    // Members may be moved about on the screen; the order they are left in is the buttons' order.
    buttons->setAllowedEditingTypes(kTNSRowEditingReorder);
    return TNSModule::moduleWithTitleContents({}, {HTSettingsRows::section("Buttons", {buttons}),
                                                   HTSettingsRows::restoreDefaultsSection()});
}
