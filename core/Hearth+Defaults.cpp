#include "core/Hearth.h"

#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTSetupManager.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNLog.h"
#include "groundwork/GWCommon.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTWorkspaceLifecycle.h"

void Hearth::loadDebuggingAndDemoPrefs()
{
    auto local = HTDefaults::localDefaults();
    HTDebugShowGSMRSSI = local->statusBarDefaults()->showGSMRSSI();
    HTDebugPlaySoundOnDeviceWake = local->soundDefaults()->playSoundOnDeviceWake();
    HTDebugDontLockEver = local->securityDefaults()->dontLockEver();
    HTWorkspaceSetObservesScheduledPowerEvents(local->powerDefaults()->trackPowerEvents());
    HTDebugPlaySoundOnBasebandReset = local->soundDefaults()->playSoundOnBasebandReset();
    HTDebugVideoRotationEnabled = local->rotationDefaults()->isVideoRotationEnabled();
    HTDebugDisableIdleSleep = local->powerDefaults()->disableIdleSleep();
    HTDebugShowRSSI = local->statusBarDefaults()->showRSSI();
    HTSetProximitySensorEnabled(!local->hardwareDefaults()->disableProximitySensor());
    HTFLoggingReloadDefaults();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->reloadDefaults();
    HTDemoStoreApplicationLockEnabled = local->miscellaneousDefaults()->isStoreDemoApplicationLockEnabled();
    if (HTDemoStoreApplicationLockEnabled)
        FNLogDebug("Disabling ALL system gestures because we're in store demo app lock mode");
    HTDebugDisableNotificationCenterBlur = local->notificationCenterDefaults()->disableNotificationCenterBlur();
}

void Hearth::_reloadDemoAndDebuggingDefaultsAndCapabilities()
{
    HTDefaults::localDefaults()->synchronizeDefaults();
    loadDebuggingAndDemoPrefs();
    updateStackshotSettings();
}

bool Hearth::launchedAfterLanguageRestart() const
{
    return HTDefaults::localDefaults()->bootDefaults()->restartForLanguageChanged();
}

void Hearth::clearLaunchedAfterLanguageRestart()
{
    HTDefaults::localDefaults()->bootDefaults()->setRestartForLanguageChanged(false);
}

void Hearth::languageChanged()
{
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setRestartForLanguageChanged(true);
    setupPreparingForLanguageReset_ = false;

    const bool whileLocked = HTLockScreenManager::sharedInstance()->isUILocked();
    const bool forSetup = HTSetupManager::sharedInstance()->isInSetupMode() && !whileLocked;
    boot->setRestartForLanguageSetup(forSetup);
    boot->setRestartForLanguageWhileLocked(whileLocked);
    boot->synchronize();
    FNLogDebug("Language changed! while locked? %@; for Setup? %@", GWStringFromBOOL(whileLocked),
               GWStringFromBOOL(forSetup));

    if (forSetup)
        HTWorkspaceRelaunchWithAction(
            HTSRelaunchAction::actionWithReasonOptionsTargetURL("SetupLanguageChange", HTSRelaunchOptionsRenderOverlay),
            nullptr, 2.0);
    else
        HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("LanguageChange", 0), nullptr,
                                      5.0);
}
