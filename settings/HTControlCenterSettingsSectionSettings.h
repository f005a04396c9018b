#pragma once

#include "settings/HTControlCenterButtonSectionSettings.h"

// The control centre's row of settings toggles.
class HTControlCenterSettingsSectionSettings : public HTControlCenterButtonSectionSettings {
public:
    HTControlCenterSettingsSectionSettings();

    std::vector<HTCCButtonModuleClass> buttonModuleClasses() const override;
    std::vector<HTCCButtonModuleClass> supportedButtonModuleClasses() const override;
    ButtonSettingsClass buttonSettingsClass() const override;
};
