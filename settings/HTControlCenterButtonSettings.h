#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>
#include <string>

struct HTCCButtonModuleClass;
class TNSModule;

// One button of a control-centre section: which module it is, its name on the screens, and
// whether the section shows it.
class HTControlCenterButtonSettings : public _PWSettings {
public:
    HTControlCenterButtonSettings();

    void setDefaultValues() override;

    // A new member of kind T for the module class, named and switched as the class says.
    template <typename T = HTControlCenterButtonSettings>
    static std::shared_ptr<T> createWithSettingClass(const HTCCButtonModuleClass& moduleClass)
    {
        auto settings = withDefaultValues<T>();
        settings->_takeModuleClass(moduleClass);
        return settings;
    }

    bool enabled() const { return boolForKey("enabled"); }
    void setEnabled(bool flag) { setBoolForKey(flag, "enabled"); }
    std::string displayName() const { return stringForKey("displayName"); }
    void setDisplayName(const std::string& name) { setStringForKey(name, "displayName"); }
    std::string identifier() const { return stringForKey("identifier"); }
    void setIdentifier(const std::string& identifier) { setStringForKey(identifier, "identifier"); }

    // A button has no screen of its own.
    static std::shared_ptr<TNSModule> settingsControllerModule() { return nullptr; }

private:
    void _takeModuleClass(const HTCCButtonModuleClass& moduleClass);
};

// A member of the settings-toggle section.
class HTControlCenterSettingButtonSettings : public HTControlCenterButtonSettings {};

// A member of the shortcut section.
class HTControlCenterShortcutButtonSettings : public HTControlCenterButtonSettings {};
