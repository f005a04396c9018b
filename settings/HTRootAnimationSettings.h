#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTCenterAppLaunchSettings;
class HTCenterAppSuspendSettings;
class HTCrossfadeAppLaunchSettings;
class HTCrossfadeAppSuspendSettings;
class HTFolderCloseSettings;
class HTFolderOpenSettings;
class HTReducedMotionFadeSettings;
class HTUnlockSettings;
class TNSModule;

// The settings of the icon animators, by the transition that uses them.
class HTRootAnimationSettings : public _PWSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTRootAnimationSettings();

    std::shared_ptr<HTCenterAppLaunchSettings> centerLaunchSettings() const;
    std::shared_ptr<HTCenterAppSuspendSettings> centerSuspendSettings() const;
    std::shared_ptr<HTCrossfadeAppLaunchSettings> crossfadeLaunchSettings() const;
    std::shared_ptr<HTCrossfadeAppSuspendSettings> crossfadeSuspendSettings() const;
    std::shared_ptr<HTFolderOpenSettings> folderOpenSettings() const;
    std::shared_ptr<HTFolderCloseSettings> folderCloseSettings() const;
    std::shared_ptr<HTUnlockSettings> unlockSettings() const;
    std::shared_ptr<HTReducedMotionFadeSettings> reducedMotionSettings() const;
};
