#include "lockscreen/HTLockScreenManager.h"

#include "alerts/HTAlertItemsController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/Hearth.h"
#include "device/HTMediaController.h"
#include "foundation/FNLog.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "login/HTUserSessionController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceLifecycle.h"

namespace {

constexpr const char* kLostModePendReason = "HTLockScreenManagerPendAlertsForLostMode";
constexpr const char* kLostModeBusyReason = "HTLockScreenManagerBusyForLostMode";
constexpr int kLostModeLockSource = 7;
constexpr int kLostModeTerminationReason = 5;

} // namespace

void HTLockScreenManager::_lostModeChanged()
{
    if (LFDLFTXManager::sharedInstance()->lostModeIsActive()) {
        FNLog("Lost mode is active after receiving lost mode change notification");
        activateLostModeForRemoteLock(true);
    } else {
        FNLog("Lost mode is not active after receiving lost mode change notification");
        exitLostModeIfNecessaryFromRemoteRequest(true);
    }
}

void HTLockScreenManager::activateLostModeForRemoteLock(bool terminateApplications)
{
    if (isInLostMode_)
        return;
    isInLostMode_ = true;
    // On a shared device the session ends instead: the login window takes over from the lock.
    auto hearth = Hearth::sharedApplicationIfExists();
    if (auto sessions = hearth ? hearth->userSessionController() : nullptr; sessions && sessions->canLogout()) {
        sessions->logout();
        return;
    }
    lockScreenViewController()->prepareToEnterLostMode();
    HTMediaController::sharedInstance()->stop();
    if (auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
        telephony->disconnectAllCalls();
    if (auto conference = HTConferenceManager::sharedInstance(); conference->inVistel())
        conference->endVistel();
    if (!uiLocked_)
        lockUIFromSourceWithOptions(kLostModeLockSource,
                                    FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false},
                                                         {HTUILockOptionsLockAutomaticallyKey, true},
                                                         {HTUILockOptionsForceLockKey, true}}));
    enableLostModePlugin();
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(true, kLostModePendReason);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, kLostModeBusyReason);
    if (terminateApplications)
        HTWorkspaceTerminateAllApplications(kLostModeTerminationReason, false, "entering lost mode");
}

void HTLockScreenManager::exitLostModeIfNecessaryFromRemoteRequest(bool remote)
{
    // The owner's passcode also ends a lost mode whose notification is still on its way here.
    if (!isInLostMode_ && (remote || !LFDLFTXManager::sharedInstance()->lostModeIsActive()))
        return;
    isInLostMode_ = false;
    // The service already knows when it asked; the owner's own unlock has to tell it.
    if (remote)
        _lockFeaturesForRemoteLock(false);
    else
        LFDLFTXManager::sharedInstance()->disableLostModeFromRemoteRequest(false);
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(false, kLostModePendReason);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, kLostModeBusyReason);
    if (auto controller = lockScreenViewControllerIfExists())
        controller->noteExitingLostMode();
}

void HTLockScreenManager::enableLostModePlugin()
{
    if (!isInLostMode_) {
        FNLog("We wanted to enable the lost mode plugin but we don't think we're in lost mode.");
        return;
    }
    FNLog("Enabling lost mode plugin since we are in lost mode.");
    lockScreenViewController()->enableLockScreenBundleWithNameActivationContext(HTLockScreenLostModePluginName, FNValue());
}
