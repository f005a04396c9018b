#include "settings/HTCenterZoomSettings.h"

HTCenterZoomSettings::HTCenterZoomSettings()
{
    declareKey("centerRowCoordinate", _PWSettingsKeyType::Float);
    declareKey("distanceEffect", _PWSettingsKeyType::Integer);
    declareKey("firstHopIncrement", _PWSettingsKeyType::Float);
    declareKey("hopIncrementAcceleration", _PWSettingsKeyType::Float);
    declareKey("dockMass", _PWSettingsKeyType::Float);
}

void HTCenterZoomSettings::setDefaultValues()
{
    HTIconZoomSettings::setDefaultValues();
    setCenterRowCoordinate(2.5f);
    setDistanceEffect(0);
    setFirstHopIncrement(0);
    setHopIncrementAcceleration(0);
    setDockMass(4.0f);
}
