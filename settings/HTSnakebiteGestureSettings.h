#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The touch limits of the one- and two-finger gestures that resize the side application at the
// divider.
class HTSnakebiteGestureSettings : public _PWSettings {
public:
    HTSnakebiteGestureSettings();

    void setDefaultValues() override;

#define HT_SNAKEBITE_FLOAT(key, Key)                                                                             \
    float key() const { return floatForKey(#key); }                                                              \
    void set##Key(float points) { setFloatForKey(points, #key); }
    HT_SNAKEBITE_FLOAT(maxDistanceFromDivider, MaxDistanceFromDivider)
    HT_SNAKEBITE_FLOAT(maxHorizontalTouchDistance, MaxHorizontalTouchDistance)
    HT_SNAKEBITE_FLOAT(minHorizontalTouchDistance, MinHorizontalTouchDistance)
    HT_SNAKEBITE_FLOAT(maxVerticalTouchDistance, MaxVerticalTouchDistance)
    HT_SNAKEBITE_FLOAT(maxSingleTouchDistanceFromDivider, MaxSingleTouchDistanceFromDivider)
#undef HT_SNAKEBITE_FLOAT
    bool showDebugRegions() const { return boolForKey("showDebugRegions"); }
    void setShowDebugRegions(bool show) { setBoolForKey(show, "showDebugRegions"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
