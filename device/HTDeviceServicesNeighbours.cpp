#include "device/HTDeviceServicesNeighbours.h"

#include "controlcenter/HTControlCenterController.h"
#include "notificationcenter/HTNotificationCenterController.h"

#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTSyncController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSSideSwitchPreference.h"
#include "keelson/KLSDisplayServices.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "power/PMSRegistryEntry.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>

bool HTNeighbourIsInEmergencyCallbackMode()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->isInEmergencyCallbackMode();
}

bool HTNeighbourInCallUsingSpeakerOrReceiver()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCallUsingSpeakerOrReceiver();
}

bool HTNeighbourActiveVistelCallExists()
{
    return HTConferenceManager::sharedInstance()->activeVistelCallExists();
}

void HTNeighbourUpdateRejectedInputSettings()
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->updateRejectedInputSettings();
    else
        HTUpdateRejectedInputSettingsForInCallState(false, false, false);
}

bool HTNeighbourIsOnAC()
{
    if (HTDefaults::localDefaults()->powerDefaults()->hideACPower())
        return false;
    auto source = PMSRegistryEntry::fromPath(kPMSPowerSourceRegistryPath);
    return source && source->property("ExternalConnected").boolValue();
}

float HTNeighbourBatteryCapacity()
{
    auto source = PMSRegistryEntry::fromPath(kPMSPowerSourceRegistryPath);
    if (!source)
        return 0;
    const double maximum = source->property("MaxCapacity").doubleValue();
    if (maximum <= 0)
        return 0;
    return static_cast<float>(std::clamp(source->property("CurrentCapacity").doubleValue() / maximum, 0.0, 1.0));
}

bool HTNeighbourIsBatterySaverModeActive()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->isBatterySaverModeActive();
}

bool HTNeighbourIsNowPlayingAppPlaying()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->isNowPlayingAppPlaying();
}

bool HTNeighbourWorkspaceLaunchDemoApp()
{
    // Before the workspace starts there is nothing to launch into.
    return HTMainWorkspace::_instanceIfExists() && HTWorkspaceLaunchDemoApp();
}

bool HTNeighbourIsNotificationOrControlCenterVisible()
{
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    return (controlCenter && controlCenter->isVisible()) || (notificationCenter && notificationCenter->isVisible());
}

bool HTNeighbourIsRestoringOrResetting()
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    return sync && (sync->isRestoring() || sync->isResetting());
}

bool HTNeighbourLockScreenHasActiveUIAccessories()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    return lockScreen && lockScreen->hasActiveUIAccessories();
}

bool HTNeighbourApplicationExpectsFaceContact(bool landscape)
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && (landscape ? shell->expectsFaceContactInLandscape() : shell->expectsFaceContact());
}

bool HTNeighbourIsReadaloudRunning()
{
    return false;
}

bool HTNeighbourIsRelaunchingForSetupLanguageChange()
{
    return HTWorkspaceIsRelaunching() && HTDefaults::localDefaults()->bootDefaults()->restartForLanguageSetup();
}

bool HTNeighbourIsFingerprintUnlockAllowedAndEnabled()
{
    if (!DQCopyDeviceDescription()["Hardware"]["FingerprintSensor"].boolValue())
        return false;
    if (!HTDeviceLockController::sharedController()->hasPasscodeSet())
        return false;
    return HTDeviceLockController::sharedController()->isFingerprintUnlockEnabled();
}

bool HTNeighbourDeviceIsTethered()
{
    return KLSDisplayServicesDisplayIsTethered();
}

bool HTNeighbourHasCellularTelephony()
{
    // Before the deferred start-up makes the manager, the device property it reads answers.
    if (auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
        return telephony->hasCellularTelephony();
    return DQGetBoolAnswer("CellularTelephonyCapability");
}

bool HTNeighbourLockScreenIsInScreenOffMode()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager && manager->isUILocked() ? manager->lockScreenViewControllerIfExists() : nullptr;
    return lockScreen && lockScreen->isInScreenOffMode();
}

bool HTNeighbourCaseIsEnabledAndLatched()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && hearth->caseIsEnabledAndLatched();
}

bool HTNeighbourSideSwitchServesAsRotationLock()
{
    return HTSGetSideSwitchPreference();
}
