#include "settings/HTControlCenterSettingsSectionSettings.h"

#include "controlcenter/HTCCAirplaneModeSetting.h"
#include "controlcenter/HTCCBluetoothSetting.h"
#include "controlcenter/HTCCDoNotDisturbSetting.h"
#include "controlcenter/HTCCMuteSetting.h"
#include "controlcenter/HTCCOrientationLockSetting.h"
#include "controlcenter/HTCCPersonalHotspotSetting.h"
#include "controlcenter/HTCCWiFiSetting.h"

HTControlCenterSettingsSectionSettings::HTControlCenterSettingsSectionSettings()
    : HTControlCenterButtonSectionSettings(memberFactory<HTControlCenterSettingButtonSettings>())
{
}

std::vector<HTCCButtonModuleClass> HTControlCenterSettingsSectionSettings::buttonModuleClasses() const
{
    return {HTCCButtonModuleClass::of<HTCCAirplaneModeSetting>(),    HTCCButtonModuleClass::of<HTCCWiFiSetting>(),
            HTCCButtonModuleClass::of<HTCCPersonalHotspotSetting>(), HTCCButtonModuleClass::of<HTCCBluetoothSetting>(),
            HTCCButtonModuleClass::of<HTCCDoNotDisturbSetting>(),    HTCCButtonModuleClass::of<HTCCMuteSetting>(),
            HTCCButtonModuleClass::of<HTCCOrientationLockSetting>()};
}

std::vector<HTCCButtonModuleClass> HTControlCenterSettingsSectionSettings::supportedButtonModuleClasses() const
{
    return supportedModulesForSection(buttonModuleClasses(), kHTCCButtonSectionSettings);
}

HTControlCenterButtonSectionSettings::ButtonSettingsClass HTControlCenterSettingsSectionSettings::buttonSettingsClass() const
{
    return buttonSettingsClassOf<HTControlCenterSettingButtonSettings>();
}
