#pragma once

#include "settings/HTControlCenterButtonSectionSettings.h"

// The control centre's row of quick-launch shortcuts.
class HTControlCenterShortcutSectionSettings : public HTControlCenterButtonSectionSettings {
public:
    HTControlCenterShortcutSectionSettings();

    // The night-colour switch only where the display supports it.
    std::vector<HTCCButtonModuleClass> buttonModuleClasses() const override;
    std::vector<HTCCButtonModuleClass> supportedButtonModuleClasses() const override;
    ButtonSettingsClass buttonSettingsClass() const override;
};
