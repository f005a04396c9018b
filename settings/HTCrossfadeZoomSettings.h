#pragma once

#include "settings/HTScaleZoomSettings.h"

#include <memory>

class HTAnimationSettings;
class TNSModule;

// A scale zoom whose target icon morphs into the application: the morph's timing, which may
// follow the zoom itself.
class HTCrossfadeZoomSettings : public HTScaleZoomSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTCrossfadeZoomSettings();

    void setDefaultValues() override;

    bool morphWithZoom() const { return boolForKey("morphWithZoom"); }
    void setMorphWithZoom(bool flag) { setBoolForKey(flag, "morphWithZoom"); }
    std::shared_ptr<HTAnimationSettings> morphSettings() const;
    // The central settings when the morph follows the zoom, else its own.
    std::shared_ptr<HTAnimationSettings> effectiveMorphAnimationSettings() const;
};
