#include "settings/HTFolderOpenSettings.h"

#include "settings/HTAnimationSettings.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"

void HTFolderOpenSettings::setDefaultValues()
{
    HTFolderZoomSettings::setDefaultValues();
    HTSetCrossfadeLaunchValues(*this);
    outerFolderFadeSettings()->setDuration(0.4);
    outerFolderFadeSettings()->setCurve(1);
    innerFolderFadeSettings()->setDuration(0.3);
    innerFolderFadeSettings()->setDelay(0.3);
    innerFolderFadeSettings()->setCurve(kHTAnimationCurveEaseIn);
}
