#pragma once

#include "settings/HTCenterAppZoomSettings.h"

// The centre zoom's values for an application's suspend.
class HTCenterAppSuspendSettings : public HTCenterAppZoomSettings {
public:
    void setDefaultValues() override;
};
