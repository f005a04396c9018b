#include "settings/HTFolderSettings.h"

HTFolderSettings::HTFolderSettings()
{
    declareKey("oneColumnAtATime", _PWSettingsKeyType::Bool);
}

void HTFolderSettings::setDefaultValues()
{
    setOneColumnAtATime(false);
}
