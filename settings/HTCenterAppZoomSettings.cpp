#include "settings/HTCenterAppZoomSettings.h"

#include "settings/HTAnimationSettings.h"

HTCenterAppZoomSettings::HTCenterAppZoomSettings()
{
    declareKey("appHeadStart", _PWSettingsKeyType::Double);
    declareChild<HTAnimationSettings>("appZoomSettings");
    declareChild<HTAnimationSettings>("appFadeSettings");
}

std::shared_ptr<HTAnimationSettings> HTCenterAppZoomSettings::appZoomSettings() const
{
    return childForKey<HTAnimationSettings>("appZoomSettings");
}

std::shared_ptr<HTAnimationSettings> HTCenterAppZoomSettings::appFadeSettings() const
{
    return childForKey<HTAnimationSettings>("appFadeSettings");
}
