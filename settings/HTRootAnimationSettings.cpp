#include "settings/HTRootAnimationSettings.h"

#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTCenterAppSuspendSettings.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"
#include "settings/HTCrossfadeAppSuspendSettings.h"
#include "settings/HTFolderCloseSettings.h"
#include "settings/HTFolderOpenSettings.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTUnlockSettings.h"

HTRootAnimationSettings::HTRootAnimationSettings()
{
    declareChild<HTCenterAppLaunchSettings>("centerLaunchSettings");
    declareChild<HTCenterAppSuspendSettings>("centerSuspendSettings");
    declareChild<HTCrossfadeAppLaunchSettings>("crossfadeLaunchSettings");
    declareChild<HTCrossfadeAppSuspendSettings>("crossfadeSuspendSettings");
    declareChild<HTFolderOpenSettings>("folderOpenSettings");
    declareChild<HTFolderCloseSettings>("folderCloseSettings");
    declareChild<HTUnlockSettings>("unlockSettings");
    declareChild<HTReducedMotionFadeSettings>("reducedMotionSettings");
}

std::shared_ptr<HTCenterAppLaunchSettings> HTRootAnimationSettings::centerLaunchSettings() const
{
    return childForKey<HTCenterAppLaunchSettings>("centerLaunchSettings");
}
std::shared_ptr<HTCenterAppSuspendSettings> HTRootAnimationSettings::centerSuspendSettings() const
{
    return childForKey<HTCenterAppSuspendSettings>("centerSuspendSettings");
}
std::shared_ptr<HTCrossfadeAppLaunchSettings> HTRootAnimationSettings::crossfadeLaunchSettings() const
{
    return childForKey<HTCrossfadeAppLaunchSettings>("crossfadeLaunchSettings");
}
std::shared_ptr<HTCrossfadeAppSuspendSettings> HTRootAnimationSettings::crossfadeSuspendSettings() const
{
    return childForKey<HTCrossfadeAppSuspendSettings>("crossfadeSuspendSettings");
}
std::shared_ptr<HTFolderOpenSettings> HTRootAnimationSettings::folderOpenSettings() const
{
    return childForKey<HTFolderOpenSettings>("folderOpenSettings");
}
std::shared_ptr<HTFolderCloseSettings> HTRootAnimationSettings::folderCloseSettings() const
{
    return childForKey<HTFolderCloseSettings>("folderCloseSettings");
}
std::shared_ptr<HTUnlockSettings> HTRootAnimationSettings::unlockSettings() const
{
    return childForKey<HTUnlockSettings>("unlockSettings");
}
std::shared_ptr<HTReducedMotionFadeSettings> HTRootAnimationSettings::reducedMotionSettings() const
{
    return childForKey<HTReducedMotionFadeSettings>("reducedMotionSettings");
}
