#include "settings/HTCenterAppLaunchSettings.h"

#include "settings/HTAnimationSettings.h"

void HTCenterAppLaunchSettings::setDefaultValues()
{
    HTCenterAppZoomSettings::setDefaultValues();
    HTSetIconSpring(*centralAnimationSettings(), 2.1f, 1100.0f, 500.0f);
    setDockMass(1.0f);
    HTSetIconSpring(*appZoomSettings(), 2.5f, 1100.0f, 500.0f);
    setAppHeadStart(-0.1);
    appFadeSettings()->setDuration(0.3);
    appFadeSettings()->setCurve(kHTAnimationCurveEaseIn);
}
