#pragma once

#include "settings/HTCrossfadeZoomSettings.h"

// The crossfade zoom's values for an application's launch.
class HTCrossfadeAppLaunchSettings : public HTCrossfadeZoomSettings {
public:
    void setDefaultValues() override;
};

// Sets the values a crossfade launch and the folder opening share.
void HTSetCrossfadeLaunchValues(HTScaleZoomSettings& settings);
