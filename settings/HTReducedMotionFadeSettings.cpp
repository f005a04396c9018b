#include "settings/HTReducedMotionFadeSettings.h"

#include "settings/HTAnimationSettings.h"

void HTReducedMotionFadeSettings::setDefaultValues()
{
    HTIconAnimationSettings::setDefaultValues();
    auto central = centralAnimationSettings();
    central->setAnimationType(HTAnimationSettings::kSpringAnimation);
    central->setMass(8.0f);
    central->setStiffness(1560.0f);
    central->setDamping(600.0f);
    central->setCurve(kHTAnimationCurveEaseIn);
}
