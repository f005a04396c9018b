#include "settings/HTUnlockSettings.h"

#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppSuspendSettings.h"

void HTUnlockSettings::setDefaultValues()
{
    HTCenterZoomSettings::setDefaultValues();
    // The suspend's values for every key the two share.
    auto suspend = withDefaultValues<HTCenterAppSuspendSettings>();
    for (const auto& key : keys())
        if (!settingsAtKeyPath(key))
            setValueForKey(suspend->valueForKey(key), key);
    centralAnimationSettings()->setValuesFromModel(*suspend->centralAnimationSettings());
}
