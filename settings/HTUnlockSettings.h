#pragma once

#include "settings/HTCenterZoomSettings.h"

#include <memory>

class TNSModule;

// The centre zoom of the unlock to the home screen: the centre suspend's values.
class HTUnlockSettings : public HTCenterZoomSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    void setDefaultValues() override;
};
