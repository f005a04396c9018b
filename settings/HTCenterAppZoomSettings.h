#pragma once

#include "settings/HTCenterZoomSettings.h"

#include <memory>

class HTAnimationSettings;
class TNSModule;

// A centre zoom with an application's view coming out of the grid: which of the two moves first,
// and the application's own zoom and fade.
class HTCenterAppZoomSettings : public HTCenterZoomSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTCenterAppZoomSettings();

    // Seconds; positive lets the application move first, negative the icons.
    double appHeadStart() const { return doubleForKey("appHeadStart"); }
    void setAppHeadStart(double seconds) { setDoubleForKey(seconds, "appHeadStart"); }
    std::shared_ptr<HTAnimationSettings> appZoomSettings() const;
    std::shared_ptr<HTAnimationSettings> appFadeSettings() const;
};
