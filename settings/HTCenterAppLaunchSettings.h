#pragma once

#include "settings/HTCenterAppZoomSettings.h"

// The centre zoom's values for an application's launch.
class HTCenterAppLaunchSettings : public HTCenterAppZoomSettings {
public:
    void setDefaultValues() override;
};
