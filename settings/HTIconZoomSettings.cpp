#include "settings/HTIconZoomSettings.h"

HTIconZoomSettings::HTIconZoomSettings() { declareKey("labelAlphaWithZoom", _PWSettingsKeyType::Bool); }

void HTIconZoomSettings::setDefaultValues()
{
    HTIconAnimationSettings::setDefaultValues();
    setLabelAlphaWithZoom(true);
}
