#include "settings/HTCrossfadeAppSuspendSettings.h"

#include "settings/HTAnimationSettings.h"

void HTSetCrossfadeSuspendValues(HTScaleZoomSettings& settings)
{
    HTSetIconSpring(*settings.centralAnimationSettings(), 2.1f, 1100.0f, 500.0f);
    settings.setCrossfadeWithZoom(false);
    auto crossfade = settings.crossfadeSettings();
    crossfade->setDuration(0.2);
    crossfade->setDelay(0.1);
    crossfade->setCurve(kHTAnimationCurveEaseInOut);
}

void HTCrossfadeAppSuspendSettings::setDefaultValues()
{
    HTCrossfadeZoomSettings::setDefaultValues();
    HTSetCrossfadeSuspendValues(*this);
    outerFolderFadeSettings()->setDuration(0.3);
    outerFolderFadeSettings()->setDelay(0.1);
    outerFolderFadeSettings()->setCurve(kHTAnimationCurveEaseIn);
}
