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

// Read by every zoom that starts: the keys, too long to be kept in place, are made once.

std::shared_ptr<HTAnimationSettings> HTScaleZoomSettings::outerFolderFadeSettings() const
{
    static const std::string kKey = "outerFolderFadeSettings";
    return childForKey<HTAnimationSettings>(kKey);
}

bool HTScaleZoomSettings::crossfadeWithZoom() const
{
    static const std::string kKey = "crossfadeWithZoom";
    return boolForKey(kKey);
}

std::shared_ptr<HTAnimationSettings> HTScaleZoomSettings::crossfadeSettings() const
{
    static const std::string kKey = "crossfadeSettings";
    return childForKey<HTAnimationSettings>(kKey);
}

std::shared_ptr<HTAnimationSettings> HTScaleZoomSettings::effectiveCrossfadeAnimationSettings() const
{
    return crossfadeWithZoom() ? centralAnimationSettings() : crossfadeSettings();
}
