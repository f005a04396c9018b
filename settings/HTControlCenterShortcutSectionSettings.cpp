#include "settings/HTControlCenterShortcutSectionSettings.h"

#include "controlcenter/HTCCCalculatorShortcut.h"
#include "controlcenter/HTCCCameraShortcut.h"
#include "controlcenter/HTCCDuskmodeSetting.h"
#include "controlcenter/HTCCFlashlightSetting.h"
#include "controlcenter/HTCCRecordScreenShortcut.h"
#include "controlcenter/HTCCTimerShortcut.h"

HTControlCenterShortcutSectionSettings::HTControlCenterShortcutSectionSettings()
    : HTControlCenterButtonSectionSettings(memberFactory<HTControlCenterShortcutButtonSettings>())
{
}

std::vector<HTCCButtonModuleClass> HTControlCenterShortcutSectionSettings::buttonModuleClasses() const
{
    std::vector<HTCCButtonModuleClass> modules = {HTCCButtonModuleClass::of<HTCCFlashlightSetting>(),
                                                  HTCCButtonModuleClass::of<HTCCTimerShortcut>()};
    if (HTCCDuskmodeSetting::isSupported(kHTCCButtonSectionShortcuts))
        modules.push_back(HTCCButtonModuleClass::of<HTCCDuskmodeSetting>());
    for (auto module : {HTCCButtonModuleClass::of<HTCCCalculatorShortcut>(), HTCCButtonModuleClass::of<HTCCCameraShortcut>(),
                        HTCCButtonModuleClass::of<HTCCRecordScreenShortcut>()})
        modules.push_back(std::move(module));
    return modules;
}

std::vector<HTCCButtonModuleClass> HTControlCenterShortcutSectionSettings::supportedButtonModuleClasses() const
{
    return supportedModulesForSection(buttonModuleClasses(), kHTCCButtonSectionShortcuts);
}

HTControlCenterButtonSectionSettings::ButtonSettingsClass HTControlCenterShortcutSectionSettings::buttonSettingsClass() const
{
    return buttonSettingsClassOf<HTControlCenterShortcutButtonSettings>();
}
