#include "settings/HTCrossfadeZoomSettings.h"

#include "settings/HTAnimationSettings.h"

HTCrossfadeZoomSettings::HTCrossfadeZoomSettings()
{
    declareKey("morphWithZoom", _PWSettingsKeyType::Bool);
    declareChild<HTAnimationSettings>("morphSettings");
}

void HTCrossfadeZoomSettings::setDefaultValues()
{
    HTScaleZoomSettings::setDefaultValues();
    setMorphWithZoom(true);
}

std::shared_ptr<HTAnimationSettings> HTCrossfadeZoomSettings::morphSettings() const
{
    return childForKey<HTAnimationSettings>("morphSettings");
}

std::shared_ptr<HTAnimationSettings> HTCrossfadeZoomSettings::effectiveMorphAnimationSettings() const
{
    return morphWithZoom() ? centralAnimationSettings() : morphSettings();
}
