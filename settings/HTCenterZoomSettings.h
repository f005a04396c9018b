#pragma once

#include "settings/HTIconZoomSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// A zoom into the middle of the grid: where the centre row lies, and how much heavier the icons'
// springs get with each hop away from the centre; the dock's mass.
class HTCenterZoomSettings : public HTIconZoomSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTCenterZoomSettings();

    void setDefaultValues() override;

    float centerRowCoordinate() const { return floatForKey("centerRowCoordinate"); }
    void setCenterRowCoordinate(float value) { setFloatForKey(value, "centerRowCoordinate"); }
    std::int64_t distanceEffect() const { return integerForKey("distanceEffect"); }
    void setDistanceEffect(std::int64_t value) { setIntegerForKey(value, "distanceEffect"); }
    float firstHopIncrement() const { return floatForKey("firstHopIncrement"); }
    void setFirstHopIncrement(float value) { setFloatForKey(value, "firstHopIncrement"); }
    float hopIncrementAcceleration() const { return floatForKey("hopIncrementAcceleration"); }
    void setHopIncrementAcceleration(float value) { setFloatForKey(value, "hopIncrementAcceleration"); }
    float dockMass() const { return floatForKey("dockMass"); }
    void setDockMass(float value) { setFloatForKey(value, "dockMass"); }
};
