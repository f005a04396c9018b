#pragma once

#include "settings/HTIconZoomSettings.h"

#include <memory>

class HTAnimationSettings;
class TNSModule;

// A zoom that scales the folder view about one point: the fade of the rest of the folder and the
// crossfade of the target icon, which may follow the zoom itself.
class HTScaleZoomSettings : public HTIconZoomSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTScaleZoomSettings();

    void setDefaultValues() override;

    std::shared_ptr<HTAnimationSettings> outerFolderFadeSettings() const;
    bool crossfadeWithZoom() const;
    void setCrossfadeWithZoom(bool flag) { setBoolForKey(flag, "crossfadeWithZoom"); }
    std::shared_ptr<HTAnimationSettings> crossfadeSettings() const;
    // The central settings when the crossfade follows the zoom, else its own.
    std::shared_ptr<HTAnimationSettings> effectiveCrossfadeAnimationSettings() const;
};
