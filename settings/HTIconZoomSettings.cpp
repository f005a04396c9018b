#include "settings/HTIconZoomSettings.h"

HTIconZoomSettings::HTIconZoomSettings() { declareKey("labelAlphaWithZoom", _PWSettingsKeyType::Bool); }

bool HTIconZoomSettings::labelAlphaWithZoom() const
{
    // Read by every step of a zoom: the key, too long to be kept in place, is made once.
    static const std::string kKey = "labelAlphaWithZoom";
    return boolForKey(kKey);
}

void HTIconZoomSettings::setDefaultValues()
{
    HTIconAnimationSettings::setDefaultValues();
    setLabelAlphaWithZoom(true);
}
