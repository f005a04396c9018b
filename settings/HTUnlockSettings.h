#pragma once

#include "settings/HTCenterZoomSettings.h"

// The centre zoom of the unlock to the home screen: the centre suspend's values.
class HTUnlockSettings : public HTCenterZoomSettings {
public:
    void setDefaultValues() override;
};
