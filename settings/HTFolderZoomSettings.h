#pragma once

#include "settings/HTScaleZoomSettings.h"

#include <memory>

class HTAnimationSettings;
class TNSModule;

// A scale zoom into a folder icon: the fade of the opening folder's own content.
class HTFolderZoomSettings : public HTScaleZoomSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTFolderZoomSettings();

    std::shared_ptr<HTAnimationSettings> innerFolderFadeSettings() const;
};
