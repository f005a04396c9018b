#pragma once

#include "settings/HTCrossfadeZoomSettings.h"

// The crossfade zoom's values for an application's suspend.
class HTCrossfadeAppSuspendSettings : public HTCrossfadeZoomSettings {
public:
    void setDefaultValues() override;
};

// Sets the values a crossfade suspend and the folder closing share.
void HTSetCrossfadeSuspendValues(HTScaleZoomSettings& settings);
