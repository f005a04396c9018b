#include "settings/HTFolderCloseSettings.h"

#include "settings/HTAnimationSettings.h"
#include "settings/HTCrossfadeAppSuspendSettings.h"

void HTFolderCloseSettings::setDefaultValues()
{
    HTFolderZoomSettings::setDefaultValues();
    HTSetCrossfadeSuspendValues(*this);
    outerFolderFadeSettings()->setDuration(0.3);
    outerFolderFadeSettings()->setDelay(0.15);
    outerFolderFadeSettings()->setCurve(1);
    innerFolderFadeSettings()->setDuration(0.3);
    innerFolderFadeSettings()->setCurve(kHTAnimationCurveEaseIn);
}
