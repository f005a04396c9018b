#include "settings/HTScaleZoomSettings.h"

#include "settings/HTAnimationSettings.h"

HTScaleZoomSettings::HTScaleZoomSettings()
{
    declareChild<HTAnimationSettings>("outerFolderFadeSettings");
    declareKey("crossfadeWithZoom", _PWSettingsKeyType::Bool);
    declareChild<HTAnimationSettings>("crossfadeSettings");
}

void HTScaleZoomSettings::setDefaultValues()
{
    HTIconZoomSettings::setDefaultValues();
    setCrossfadeWithZoom(false);
}

std::shared_ptr<HTAnimationSettings> HTScaleZoomSettings::outerFolderFadeSettings() const
{
    return childForKey<HTAnimationSettings>("outerFolderFadeSettings");
}

std::shared_ptr<HTAnimationSettings> HTScaleZoomSettings::crossfadeSettings() const
{
    return childForKey<HTAnimationSettings>("crossfadeSettings");
}

std::shared_ptr<HTAnimationSettings> HTScaleZoomSettings::effectiveCrossfadeAnimationSettings() const
{
    return crossfadeWithZoom() ? centralAnimationSettings() : crossfadeSettings();
}
