#include "settings/HTCrossfadeAppLaunchSettings.h"

#include "settings/HTAnimationSettings.h"

void HTSetCrossfadeLaunchValues(HTScaleZoomSettings& settings)
{
    HTSetIconSpring(*settings.centralAnimationSettings(), 2.5f, 1100.0f, 500.0f);
    settings.setCrossfadeWithZoom(false);
    auto crossfade = settings.crossfadeSettings();
    crossfade->setAnimationType(HTAnimationSettings::kSpringAnimation);
    crossfade->setMass(0.75f);
    crossfade->setStiffness(1500.0f);
    crossfade->setDamping(750.0f);
    crossfade->setCurve(kHTAnimationCurveEaseIn);
}

void HTCrossfadeAppLaunchSettings::setDefaultValues()
{
    HTCrossfadeZoomSettings::setDefaultValues();
    HTSetCrossfadeLaunchValues(*this);
    setMorphWithZoom(true);
    auto morph = morphSettings();
    morph->setAnimationType(HTAnimationSettings::kSpringAnimation);
    morph->setMass(4.0f);
    morph->setStiffness(1000.0f);
    morph->setDamping(500.0f);
    morph->setCurve(kHTAnimationCurveEaseIn);
    outerFolderFadeSettings()->setDuration(0.4);
    outerFolderFadeSettings()->setCurve(kHTAnimationCurveEaseInOut);
}
