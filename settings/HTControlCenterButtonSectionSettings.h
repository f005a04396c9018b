#pragma once

#include "controlcenter/HTCCButtonModule.h"
#include "settings/HTControlCenterButtonSettings.h"
#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TNSModule;

// A row of control-centre buttons: one member per supported module, in the order the row shows
// them, each switched on or off. The section controllers ask it which buttons to show and sort
// them by its order.
class HTControlCenterButtonSectionSettings : public _PWSettings {
public:
    using ButtonSettingsClass = std::function<std::shared_ptr<HTControlCenterButtonSettings>(const HTCCButtonModuleClass&)>;

    HTControlCenterButtonSectionSettings();

    // A member for each supported module, in order.
    void setDefaultValues() override;

    // What the object's own class answers; each section names its modules and members.
    virtual std::vector<HTCCButtonModuleClass> buttonModuleClasses() const { return {}; }
    virtual std::vector<HTCCButtonModuleClass> supportedButtonModuleClasses() const { return buttonModuleClasses(); }
    virtual ButtonSettingsClass buttonSettingsClass() const;

    // Of HTControlCenterButtonSettings, in display order.
    std::shared_ptr<_PWSettingsGroup> settingsGroup() const;

    // The first member with the identifier decides; a module without a member is not shown.
    bool buttonEnabledForIdentifier(const std::string& identifier) const;
    // The first such member's position, from 0; nothing without one.
    std::optional<std::uint64_t> buttonSortKeyForIdentifier(const std::string& identifier) const;

    // Both sections' screen: one switch per member, then "Restore Defaults".
    static std::shared_ptr<TNSModule> settingsControllerModule();

protected:
    // For a section whose members are of another kind.
    explicit HTControlCenterButtonSectionSettings(std::function<std::shared_ptr<_PWSettings>()> memberFactory);
    template <typename Member> static std::function<std::shared_ptr<_PWSettings>()> memberFactory()
    {
        return [] { return std::static_pointer_cast<_PWSettings>(withDefaultValues<Member>()); };
    }
    template <typename Member> static ButtonSettingsClass buttonSettingsClassOf()
    {
        return [](const HTCCButtonModuleClass& moduleClass) -> std::shared_ptr<HTControlCenterButtonSettings> {
            return HTControlCenterButtonSettings::createWithSettingClass<Member>(moduleClass);
        };
    }

    // The supported ones among the modules of a section, in order.
    static std::vector<HTCCButtonModuleClass> supportedModulesForSection(std::vector<HTCCButtonModuleClass> modules,
                                                                         int section);

private:
    std::shared_ptr<HTControlCenterButtonSettings> firstMemberWithIdentifier(const std::string& identifier,
                                                                             std::size_t* position) const;
};
