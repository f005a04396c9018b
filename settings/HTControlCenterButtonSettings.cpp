#include "settings/HTControlCenterButtonSettings.h"

#include "controlcenter/HTCCButtonModule.h"

HTControlCenterButtonSettings::HTControlCenterButtonSettings()
{
    declareKey("enabled", _PWSettingsKeyType::Bool);
    declareKey("displayName", _PWSettingsKeyType::String);
    declareKey("identifier", _PWSettingsKeyType::String);
}

void HTControlCenterButtonSettings::setDefaultValues()
{
    setEnabled(true);
}

void HTControlCenterButtonSettings::_takeModuleClass(const HTCCButtonModuleClass& moduleClass)
{
    setDisplayName(moduleClass.displayName());
    if (auto identifier = moduleClass.identifier())
        setIdentifier(*identifier);
    setEnabled(moduleClass.enabledByDefault());
}
