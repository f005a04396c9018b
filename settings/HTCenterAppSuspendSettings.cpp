#include "settings/HTCenterAppSuspendSettings.h"

#include "settings/HTAnimationSettings.h"

void HTCenterAppSuspendSettings::setDefaultValues()
{
    HTCenterAppZoomSettings::setDefaultValues();
    setCenterRowCoordinate(2.5f);
    auto central = centralAnimationSettings();
    central->setAnimationType(HTAnimationSettings::kSpringAnimation);
    central->setMass(2.0f);
    central->setStiffness(600.0f);
    central->setDamping(700.0f);
    setDistanceEffect(1);
    setFirstHopIncrement(2.0f);
    setHopIncrementAcceleration(-1.0f);
    setDockMass(5.0f);
    auto zoom = appZoomSettings();
    zoom->setAnimationType(HTAnimationSettings::kSpringAnimation);
    zoom->setMass(1.0f);
    zoom->setStiffness(1000.0f);
    zoom->setDamping(500.0f);
    zoom->setCurve(kHTAnimationCurveEaseIn);
    zoom->setEpsilon(0.04f);
    setAppHeadStart(0.15);
    appFadeSettings()->setDuration(0.45);
}
