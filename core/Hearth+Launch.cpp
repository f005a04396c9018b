/*
 * Carries the shell from a bare process to a running home screen by walking a fixed table of named
 * steps, one after another on the calling thread. The steps return nothing and pass results
 * through members: the smart-cover and dark-boot state feed the first backlight setting, and the
 * boot transition decides through deferLaunchWork_ whether the bulletin server starts within the
 * launch. Work that must not hold up the launch is queued on the main queue and runs once the walk
 * has let go of it. Callbacks that reach back to the shell arrive on the main queue too and hold
 * it weakly, so a late one finds nothing and returns.
 */
#include "core/Hearth.h"

#include "device/HTOrientationLockManager.h"

#include "assistant/HTVoiceControlController.h"

#include "core/HTPluginManager.h"

#include "alerts/HTAlertItemsController.h"
#include "controlcenter/HTControlCenterController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTFramekeepApplicationController.h"
#include "applications/HTBackgroundMultitaskingManager.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "core/HTCommon.h"
#include "foundation/FNThread.h"
#include "notificationui/NZWidgetExtensionRegistry.h"
#include "services/HTApplicationServer.h"
#include "services/HTCardItemsController.h"
#include "services/HTRemoteAlertServer.h"
#include "assistant/HTAssistantController.h"
#include "services/HTMachServices.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalPhoneDefaults.h"
#include "core/HTExternalSoundsDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTSetupManager.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinLocalObserverGateway.h"
#include "bulletins/HTBulletinModalController.h"
#include "bulletins/HTClockDataProvider.h"
#include "bulletins/HTBulletinSoundController.h"
#include "bulletins/HTBulletinSystemStateAdapter.h"
#include "bulletins/HTSettingsDataProvider.h"
#include "bulletins/HTTodaySummarySnippetSources.h"
#include "bulletins/HTUserNotificationSystemStateProvider.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "core/HTUIController.h"
#include "device/HTBluetoothController.h"
#include "device/HTBlueLightReductionController.h"
#include "device/HTBluetoothAccessoryBatteryMonitor.h"
#include "device/HTClockNotificationManager.h"
#include "device/HTDiskSpaceAlertItem.h"
#include "device/HTThermalController.h"
#include "device/HTVODController.h"
#include "device/HTWiFiManager.h"
#include "settings/HTPrototypeController.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/PODataProviderService.h"
#include "stagehand/SHProcessManager.h"
#include "groundwork/GWAuditToken.h"
#include "shortcuts/HTApplicationShortcutStoreManager.h"
#include "softwareupdate/HTSoftwareUpdateController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "statusbar/HTStatusBarStyleOverridesAssertionManager.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTNetworkAlerts.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/HTSMSClass0Alert.h"
#include "telephony/HTUSSDAlert.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "usernotifications/UEUserNotificationServer.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "foundation/FNWeakCollection.h"
#include "hearthfoundation/HTFLog.h"
#include "homescreen/HTIconController.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTAppSwitcherModel.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "device/HTBacklightController.h"
#include "device/HTBatteryUsage.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPowerNotifications.h"
#include "device/HTSpuriousScreenUndimmingAssertion.h"
#include "device/VolumeControl.h"
#include "device/HTScreenshotManager.h"
#include "device/HTSyncController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "keelson/KLSDisplayServices.h"
#include "keelson/KLSHIDServices.h"
#include "kernel/KNKernel.h"
#include "kernel/KNMemoryPressureSource.h"
#include "lockscreen/HTDeviceLockController.h"
#include "power/PMSPowerManagement.h"
#include "power/PMSRegistryEntry.h"
#include "lockscreen/HTLockScreenManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "lockscreen/HTPasscodeController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "login/HTUserSessionController.h"
#include "usermanagement/UZUserManager.h"
#include "workspace/HTExternalDisplayController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "wallpaper/HTWallpaperController.h"
#include "wifi/SPDClient.h"

#include <utility>

namespace {

// The lowest-level wish that the shell's status bar shows, for as long as the shell runs.
std::shared_ptr<HTAppStatusBarSettingsAssertion>& statusBarBackstop()
{
    // A function-local static is built on the first call, so the slot is ready however the
    // file-level objects are ordered at start-up.
    static std::shared_ptr<HTAppStatusBarSettingsAssertion> backstop;
    return backstop;
}
// The exchange empties the slot before the old assertion is handed to retire, so the slot already
// reads null while the assertion is being given up.
const FNProcessStateReset kResetStatusBarBackstop([] { FNProcessState::retire(std::exchange(statusBarBackstop(), nullptr)); });

} // namespace

// One step of the launch, in the order the shell depends on: the defaults exist before any
// controller reads them, the lock screen before the boot transition. A subsystem that comes later
// puts its step at its place in this table.
struct Hearth::LaunchStep {
    // Used only as text for the launch log; nothing looks a step up by it.
    const char* name;
    // Takes no argument and returns nothing, so a step cannot stop or reorder the launch. What a
    // later step needs has to be left in a member.
    void (Hearth::*run)();
};

// Built once, on the first call, and handed out by reference afterwards. The position in the table
// is the only statement of order, so moving a row changes behaviour even though the methods stay
// as they are.
const std::vector<Hearth::LaunchStep>& Hearth::launchSteps()
{
    // Several rows work as pairs. The boot-transition flag is raised by the first row and lowered
    // by the unlocked check; the status-bar block is opened before the wallpaper and closed by the
    // last row; the dark-boot assertion and the smart-cover reading must both precede the initial
    // backlight.
    static const std::vector<LaunchStep> steps = {
        {"begin determining the boot transition", &Hearth::_launchBeginDeterminingBootTransition},
        {"create the platform controller", &Hearth::_launchCreatePlatformController},
        {"common start-up", &Hearth::_launchCommonInitialize},
        {"create the defaults", &Hearth::_launchCreateDefaults},
        {"hold the screen dark after a dark boot", &Hearth::_launchMakeDarkBootAssertion},
        {"create the blue-light reduction controller", &Hearth::_launchCreateBlueLightReductionController},
        {"create the volume and power queue", &Hearth::_launchCreateVolumePowerQueue},
        {"read the ringer switch and the smart cover", &Hearth::_launchReadRingerAndSmartCover},
        {"create the orientation-change assertion table", &Hearth::_launchCreateOrientationAssertionTable},
        {"observe the display tether", &Hearth::_launchObserveTether},
        {"settle the display-tether settings", &Hearth::_launchSettleTetherPrefs},
        {"load the debugging and demonstration defaults", &Hearth::_launchLoadDebuggingDefaults},
        {"observe the defaults and the locale", &Hearth::_launchObserveDefaultsAndLocale},
        {"load the tunable parameters", &Hearth::_launchLoadTunableParameters},
        {"create the user-session controller", &Hearth::_launchCreateUserSessionController},
        {"start the main workspace", &Hearth::_launchStartMainWorkspace},
        {"open the status-bar block", &Hearth::_launchOpenStatusBarBlock},
        {"create the wallpaper controller", &Hearth::_launchCreateWallpaperController},
        {"post the launch notification", &Hearth::_launchPostDidLaunch},
        {"restore the rotation lock", &Hearth::_launchRestoreRotationLock},
        {"create the home-screen user-interface controller", &Hearth::_launchCreateUIController},
        {"receive device-orientation events", &Hearth::_launchReceiveDeviceOrientationEvents},
        {"update the ringer state", &Hearth::_launchUpdateRingerState},
        {"restore the ringer state", &Hearth::_launchRestoreRingerState},
        {"create the lock screen and the device lock", &Hearth::_launchCreateLockScreen},
        {"observe the home-screen presence", &Hearth::_launchObserveHomeScreenPresence},
        {"observe the proximity sensor", &Hearth::_launchObserveProximity},
        {"install the user agent and start the user-notification centre", &Hearth::_launchInstallUserAgent},
        {"create the picture-in-picture controller", &Hearth::_launchCreatePictureInPictureController},
        {"show the status-bar time", &Hearth::_launchEnableStatusBarTime},
        {"create the application registry", &Hearth::_launchCreateApplicationRegistry},
        {"observe the audio system", &Hearth::_launchRegisterForAudioSystem},
        {"create the icon controller", &Hearth::_launchCreateIconController},
        {"update the stack-shot settings", &Hearth::_launchUpdateStackshotSettings},
        {"create the backlight controller", &Hearth::_launchCreateBacklightController},
        {"update the setup mode", &Hearth::_launchUpdateSetupMode},
        {"check the interface is unlocked", &Hearth::_launchCheckUnlockedAtBoot},
        {"transition to the boot destination", &Hearth::_launchTransitionToBootDestination},
        {"start the deferred launch work", &Hearth::_launchStartDeferredWork},
        {"choose a log file", &Hearth::_launchCreateLogFileIfLogging},
        {"note the system boot complete", &Hearth::_launchNoteSystemBootComplete},
        {"apply the auto-lock settings", &Hearth::_launchApplyAutoLockSettings},
        {"ask for the carrier-debugging notice", &Hearth::_launchScheduleCarrierDebuggingAlert},
        {"post booted cleanly", &Hearth::_launchPostBootedCleanly},
        {"post finished startup", &Hearth::_launchPostFinishedStartup},
        {"observe the battery saver", &Hearth::_launchObserveBatterySaver},
        {"observe the power source", &Hearth::_launchObservePowerSource},
        {"watch Bluetooth devices", &Hearth::_launchWatchBluetoothDevices},
        {"listen for thermal events", &Hearth::_launchListenForThermalEvents},
        {"record the boot time", &Hearth::_launchRecordBootTime},
        {"open the traffic-daemon session", &Hearth::_launchOpenTrafficSession},
        {"set the initial backlight", &Hearth::_launchSetInitialBacklight},
        {"make the button receiver lists", &Hearth::_launchCreateButtonReceiverLists},
        {"apply the volume and power button precedence", &Hearth::_launchInitializeButtonPriorities},
        {"receive hardware events", &Hearth::_launchReceiveHIDEvents},
        {"create the touch-region manager", &Hearth::_launchCreateTouchRegionManager},
        {"start reachability", &Hearth::_launchStartReachability},
        {"watch the memory pressure", &Hearth::_launchWatchMemoryPressure},
        {"arm the significant-time timers", &Hearth::_launchArmSignificantTimeTimers},
        {"finish launching", &Hearth::_launchFinish},
        {"make the accessory battery monitor", &Hearth::_launchMakeBluetoothBatteryMonitor},
        {"post boot complete", &Hearth::_launchPostBootComplete},
        {"close the status-bar block", &Hearth::_launchCloseStatusBarBlock},
    };
    return steps;
}

// Runs the whole table in one go. Blocks that the steps queue on the main queue wait until this
// loop gives the main thread back, and several steps count on that delay.
void Hearth::applicationDidFinishLaunching(const std::shared_ptr<PWApplication>&)
{
    for (const LaunchStep& step : launchSteps()) {
        // Logged before the step runs, so if the launch hangs or dies the last name in the log is
        // the step that was under way.
        FNLogDebug("Launch step: %s", step.name);
        (this->*step.run)();
    }
}

void Hearth::_launchBeginDeterminingBootTransition()
{
    // Stays true until _launchCheckUnlockedAtBoot lowers it, just before the transition to the
    // boot destination.
    determiningBootTransition_ = true;
}

void Hearth::_launchCommonInitialize()
{
    HTCommonInitialize();
}

void Hearth::_launchCreateDefaults()
{
    // Comes before anything else in this step, so that leftover one-shot keys are dealt with
    // before the scene manager or a later step reads the defaults.
    HTDefaults::localDefaults()->bootDefaults()->spendOneShotKeysFromAnOlderCopy();
    HTDefaults::externalDefaults();
    // One scene manager per display from here on; the main display's reads the workspace defaults.
    HTSceneManagerCoordinator::sharedInstance();
}

void Hearth::_launchMakeDarkBootAssertion()
{
    // After an ordinary boot darkBootAssertion_ stays null, and _launchSetInitialBacklight takes
    // that as leave to light the screen.
    if (!wasBootedDark())
        return;
    // Until the first main-queue turn nothing but the release below may light the screen.
    darkBootAssertion_ = std::make_shared<HTSpuriousScreenUndimmingAssertion>("darkboot");
    // shared_from_this needs the shell to be owned by a shared_ptr already. The block keeps just a
    // weak reference, so waiting in the queue does not prolong the shell's life.
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self || !self->darkBootAssertion_)
            return;
        // The member is cleared before invalidate is called, so code that runs during the release
        // already sees no dark-boot assertion.
        std::exchange(self->darkBootAssertion_, nullptr)->invalidate();
        // Only a requested factor of exactly -1 makes the hardware's own factor the new one. Any
        // other request, say 0 or 0.5, is left alone. With the smart cover open after a dark boot,
        // _launchSetInitialBacklight asks for nothing, and this is where the level gets settled.
        if (HTGetRequestedBacklightFactor() == -1.0f)
            HTBacklightController::sharedInstance()->setBacklightFactorSource(KLSHIDServicesGetBacklightFactor(),
                                                                            kHTBacklightChangeSourceLaunch);
    });
}

void Hearth::_launchCreateBlueLightReductionController()
{
    HTBlueLightReductionController::sharedInstance();
}

void Hearth::_launchCreateVolumePowerQueue()
{
    // A serial queue runs its blocks one at a time in the order they were added, so work put on it
    // needs no lock against other work on it.
    volumePowerQueue_ = FNQueue::serial("com.varnel.Hearth.volumePowerQueue");
}

void Hearth::_launchReadRingerAndSmartCover()
{
    // Both values are snapshots from this moment. smartCoverClosed_ is used again by
    // _launchSetInitialBacklight, so this step has to stay ahead of that one.
    ringerSwitchState_ = KLSHIDServicesGetRingerState();
    smartCoverClosed_ = KLSHIDServicesIsSmartCoverClosed();
}

void Hearth::_launchObserveTether()
{
    auto center = FCNotifyCenter::sharedInstance();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // Registered before _launchSettleTetherPrefs looks at the tether, so a change that falls
    // between the two steps is still heard. The handler waits on the main queue and runs after the
    // launch loop.
    center->registerDispatch("com.varnel.keelsond.tetherPrefsNeedUpdate", FNQueue::main(), [weakSelf](int) {
        if (auto self = weakSelf.lock())
            self->_tetherPrefsNeedUpdate();
    });
    center->registerDispatch("com.varnel.keelsond.tetherStateChanged", FNQueue::main(), [weakSelf](int) {
        if (auto self = weakSelf.lock())
            self->_tetherStateChanged();
    });
}

void Hearth::_launchSettleTetherPrefs()
{
    // An update that is due replaces the settings wholesale, so the clean-up below would be
    // pointless and is skipped.
    if (KLSDisplayServicesTetherPrefsNeedImmediateUpdate()) {
        _tetherPrefsNeedUpdate();
        return;
    }
    auto power = HTDefaults::localDefaults()->powerDefaults();
    // hideACPower doubles as the mark that a tether changed the power settings, since both tether
    // handlers can set it. Example: the last run ended while tethered and left both settings true;
    // this launch finds no tether and puts both back to false. If hideACPower is false,
    // disableIdleSleep is left as it stands, because it may have been set for another reason.
    if (power->hideACPower() && !KLSDisplayServicesDisplayIsTethered()) {
        power->setDisableIdleSleep(false);
        power->setHideACPower(false);
    }
}

void Hearth::_tetherPrefsNeedUpdate()
{
    auto local = HTDefaults::localDefaults();
    // The answer is inverted: a device that answers true for "displayport" gets false here and may
    // still sleep when idle, while one that answers false is kept awake.
    local->powerDefaults()->setDisableIdleSleep(!DQGetBoolAnswer("displayport"));
    local->powerDefaults()->setHideACPower(true);
    local->miscellaneousDefaults()->setBacklightLevel(0.9);
    local->soundDefaults()->setCalendarAlarmPath("");
    local->soundDefaults()->setPlayLockSound(false);
    // Writes out the local group in one go, after its last change. The two settings below belong
    // to the external defaults and are not covered by this call.
    local->synchronizeDefaults();
    auto external = HTDefaults::externalDefaults();
    external->soundDefaults()->setKeyboardPlaysSounds(false);
    external->phoneDefaults()->setHideMyPhoneNumber(true);
}

void Hearth::_tetherStateChanged()
{
    // The notification brings only its registration token, so the state is read afresh. If the
    // tether comes and goes quickly, a late handler therefore applies the state that holds now,
    // not the one that caused the post.
    const bool tethered = KLSDisplayServicesDisplayIsTethered();
    auto local = HTDefaults::localDefaults();
    local->powerDefaults()->setHideACPower(tethered);
    local->powerDefaults()->setDisableIdleSleep(tethered);
    local->synchronizeDefaults();
}

void Hearth::_launchCreateOrientationAssertionTable()
{
    disableActiveOrientationChangeAssertions_ = std::make_shared<FNWeakCollection<FNObject>>();
}

void Hearth::_launchLoadDebuggingDefaults()
{
    loadDebuggingAndDemoPrefs();
}

void Hearth::_launchLoadTunableParameters()
{
    // Every feature reads its constants from the tree, so it is loaded before the first of them.
    HTPrototypeController::sharedInstance();
}

void Hearth::_launchCreatePlatformController()
{
    // Must come before the installed applications are read, because that reading needs the device
    // description.
    HTPlatformController::sharedInstance();
    // What an installed application is depends on the device the platform controller describes,
    // and on nothing the launch's later steps set: the bundles are read from the launch's start,
    // while the defaults, the workspace, the wallpaper and the interface are made.
    HTApplicationController::beginReadingInstalledApplications();
}

void Hearth::_launchCreateUserSessionController()
{
    userSessionController_ = HTUserSessionController::withUserManager(UZUserManager::sharedManager());
}

void Hearth::_launchStartMainWorkspace()
{
    HTMainWorkspace::start();
    HTStartMachServices();
    HTStatusBarStyleOverridesAssertionManager::sharedInstance();
    HTApplicationServer::sharedInstance();
    HTRemoteAlertServer::sharedInstance();
    // Loads the assistant's plug-in on a device with the assistant.
    HTAssistantController::sharedInstance();
    // Each of the two servers gets a thread of its own, so the launch goes on without waiting for
    // either. The thread handles are kept in members.
    backgroundMIGServerThread_ = FNStartThread("", [] { HTBackgroundAppServicesThreadMain(nullptr); });
    iconGenerationMIGServerThread_ = FNStartThread("", [] { HTIconGenerationThreadMain(nullptr); });
    // Follows the main workspace's transitions on the other displays from the start.
    HTExternalDisplayController::sharedInstance();
}

// Paired with _launchCloseStatusBarBlock at the end of the table. A new step that changes the
// status bar belongs between the two; outside them its change would be posted separately.
void Hearth::_launchOpenStatusBarBlock()
{
    // Everything launch changes in the status bar goes out as one post when the block closes.
    HTStatusBarStateAggregator::sharedInstance()->beginCoalescentBlock();
}

void Hearth::_launchCreateWallpaperController()
{
    HTWallpaperController::sharedInstance();
}

void Hearth::_launchPostDidLaunch()
{
    // Posted early: the steps for the lock screen, the application registry and the icons still
    // lie ahead, and hasFinishedLaunching_ is not yet set. A listener that needs the finished
    // shell should wait for one of the later posts.
    FCNotifyCenter::sharedInstance()->post("HTHearthDidLaunchNotification");
}

void Hearth::_launchCreateLockScreen()
{
    // _launchCheckUnlockedAtBoot and the boot transition come after this step and need the lock
    // screen manager to be there.
    HTLockScreenManager::sharedInstance();
    HTDeviceLockController::sharedController();
    HTLockStateAggregator::sharedInstance();
    HTAlertItemsController::sharedInstance();
    // Hears the device-management policy from boot on.
    HTPasscodeController::sharedInstance();
}

void Hearth::_launchEnableStatusBarTime()
{
    // On: a boot that never locks shows the home screen's time; the lock screen takes the time
    // away as it comes in front.
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(true);
}

// The bundle reading begun in _launchCreatePlatformController has had all the steps in between to
// make headway before the registry is asked for here.
void Hearth::_launchCreateApplicationRegistry()
{
    // The shortcut stores drop uninstalled applications' items from the registry's first scan on.
    HTApplicationShortcutStoreManager::sharedManager();
    // Made before the boot destination, which may open a relaunch URL's application.
    HTApplicationController::sharedInstance();
    // Installs and updates from here on get their launch images made before they are shown.
    HTFramekeepApplicationController::sharedInstance();
    // Pushes and recommendations may launch applications in the background from here on.
    HTBackgroundMultitaskingManager::sharedInstance();
}

// model() is called for its effect and its result is dropped. If there is no icon controller the
// layout is skipped, but the recents model is still made.
void Hearth::_launchCreateIconController()
{
    // The home screen's layout is read and laid out before the boot destination shows it.
    if (auto icons = HTIconController::sharedInstance())
        icons->model();
    // The recents are read once the icons are, so the web applications they name can be matched,
    // and before the boot destination activates anything.
    HTAppSwitcherModel::sharedInstance();
}

void Hearth::_launchUpdateStackshotSettings()
{
    updateStackshotSettings();
}

void Hearth::_launchCreateBacklightController()
{
    // The suggestion manager hears of the first wakes, and of the event server being ready with the
    // interface locked, to know whether a suggestion can be seen on the lock screen.
    HTAppSuggestionManager::sharedInstance();
    HTBacklightController::sharedInstance();
}

void Hearth::_launchUpdateSetupMode()
{
    // A device entering setup drops the wallpaper images cached for the previous user.
    if (HTSetupManager::sharedInstance()->updateInSetupMode())
        HTFMappedImageCache::wallpaperCache()->removeAllObjects();
}

void Hearth::_launchCheckUnlockedAtBoot()
{
    // Nothing so far in the launch should have locked the interface; the boot transition in the
    // next step is what picks between lock screen and home screen.
    FN_ASSERT(!HTLockScreenManager::sharedInstance()->isUILocked(), "Unexpected state: UI locked during boot unexpectedly.");
    // Lowered before the transition starts, so code running inside the transition no longer finds
    // the shell undecided.
    determiningBootTransition_ = false;
}

void Hearth::_launchTransitionToBootDestination()
{
    // Reset first because the transition receives it as an out-parameter: if it writes nothing,
    // the answer is false and the launch work is done at once.
    deferLaunchWork_ = false;
    _transitionToBootDestination(&deferLaunchWork_);
}

void Hearth::_launchStartDeferredWork()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // Queued whether or not the launch work is deferred, and ahead of the test below, so the early
    // return cannot skip it.
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_initializeDeferredItems();
    });
    // True means the boot destination asked for the bulletin server, the banners and the automatic
    // launches to wait. This step then leaves those three undone.
    if (deferLaunchWork_)
        return;
    // The server and its consumers come up before the banner controller, and the automatic
    // launches come last, when bulletins can already be published.
    _startPostwallServer();
    HTBannerController::sharedInstance();
    _performDeferredLaunchWork();
}

// Made on first use; later calls return the same connection. The test and the creation are not
// guarded by a lock, so callers have to stay on one thread. The queue is made first because the
// connection is constructed with it.
std::shared_ptr<PODataProviderConnection> Hearth::postwallConnection()
{
    if (!postwallConnection_) {
        constexpr const char* kServiceName = "com.varnel.hearth.PODataProvider";
        postwallQueue_ = FNQueue::serial(kServiceName);
        postwallConnection_ = std::make_shared<PODataProviderConnection>(kServiceName, postwallQueue_);
    }
    return postwallConnection_;
}

// The order carries the meaning: run the server, give it its launch handler and expiry, open the
// service to publishers, create the consumers, and only then allow publication. A new consumer of
// bulletins goes above the line that allows publication, or it may miss the first ones.
void Hearth::_startPostwallServer()
{
    POServerRun();
    // A bulletin's launch action opens its application through the user agent, which unlocks
    // (asking for the passcode) when the device is locked.
    POBulletinSetLaunchHandler([](const POBulletin&, const POAction& action, int origin, std::function<void(bool)> completion) {
        // Looked up at each launch action rather than captured once. Without an agent the handler
        // returns false and the completion is not called from here.
        const auto agent = HTUIGetUserAgent();
        // Turns an empty text into "not given". An action with a bundle identifier but no URL thus
        // reaches the agent as no URL plus that identifier, not as a request to open an empty URL.
        const auto named = [](const std::string& text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); };
        return agent && agent->launchFromBulletinWithURLBundleIDAllowUnlockAnimateLaunchOrigin(
                            named(action.launchURL()), named(action.launchBundleID()), true, true, origin,
                            std::move(completion));
    });
    POServerSetDefaultExpirationComponents(_defaultExpirationComponents());
    // A process publishes for its own section: the bundle of the simulated process it is.
    postwallService_ = PODataProviderService::start(postwallConnection(), [](const std::shared_ptr<GWAuditToken>& token) {
        auto identity = SHProcessManager::sharedInstance()->identityForAuditToken(token);
        return identity ? std::optional<std::string>(identity->bundleIdentifier) : std::nullopt;
    });
    HTNotificationCenterController::sharedInstance();
    HTBulletinBannerController::sharedInstance();
    HTBulletinModalController::sharedInstance();
    HTBulletinSoundController::sharedInstance();
    HTIconController::sharedInstance();
    HTBulletinSystemStateAdapter::sharedInstance();
    UEUserNotificationServerStart(std::make_shared<HTUserNotificationSystemStateProvider>());
    HTClockNotificationManager::sharedInstance();
    HTClockDataProvider::sharedInstance();
    HTSettingsDataProvider::sharedInstance();
    HTTodaySummarySnippetSources::sharedInstance();
    NZWidgetExtensionRegistry::sharedInstance();
    HTBulletinLocalObserverGateway::sharedInstance();
    // Bulletins flow only once every consumer above exists.
    POServerSetAllowsPublication(true);
    HTCardItemsController::sharedInstance();
}

void Hearth::_launchCreateLogFileIfLogging()
{
    if (HTFLogEnabled())
        _createLogFile();
}

void Hearth::_launchNoteSystemBootComplete()
{
    HTLoadBatteryUsageFromDefaults();
    HTWorkspaceNoteSystemBootComplete();
}

void Hearth::_launchApplyAutoLockSettings()
{
    // Uses the same path as a later change of the settings, so the launch needs no separate code
    // to apply the first values.
    HTBacklightController::sharedInstance()->autoLockPrefsChanged();
}

void Hearth::_launchScheduleCarrierDebuggingAlert()
{
    // Late enough that the notice does not come up over the boot transition.
    constexpr double kCarrierDebuggingAlertDelay = 2.0;
    // The timer holds the icon controller weakly; if it is gone when the two seconds are up, the
    // notice is simply not shown.
    std::weak_ptr<HTIconController> weakIcons = HTIconController::sharedInstance();
    auto timer = FNTimer::timerWithTimeIntervalRepeatsBlock(kCarrierDebuggingAlertDelay, false, [weakIcons](FNTimer&) {
        if (auto icons = weakIcons.lock())
            icons->showCarrierDebuggingAlertIfNeeded();
    });
    // Added for the default mode alone, so the two seconds are a minimum: the timer fires once the
    // main run loop next runs in that mode.
    FNRunLoop::main()->addTimerForMode(timer, kFNRunLoopDefaultMode);
}

// Has to look before this run writes its own cookie. _initializeDeferredItems does that writing
// two main-queue blocks deep, so it comes after the launch loop has returned. Writing the cookie
// earlier would make an orderly start look like an unclean one.
void Hearth::_launchPostBootedCleanly()
{
    // A cookie left by the previous run means it did not end in an orderly way.
    if (!HTWorkspaceShutdownCookieExists())
        FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.bootedcleanly");
}

void Hearth::_launchPostFinishedStartup()
{
    auto center = FCNotifyCenter::sharedInstance();
    // The state is set before the post, so a listener that reads it on hearing the post finds 1,
    // and one that registers later can still learn that startup is over. If the registration
    // fails, neither happens.
    if (auto token = center->registerCheck("com.varnel.hearth.finishedstartup")) {
        center->setState(*token, 1);
        center->post("com.varnel.hearth.finishedstartup");
    }
}

void Hearth::_launchObserveBatterySaver()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // A notification tells of changes only, so the same handler is called once by hand with the
    // new token to pick up a battery saver that was already on at boot.
    const auto token = FCNotifyCenter::sharedInstance()->registerDispatch(
        kPMSBatterySaverModeNotification, FNQueue::main(), [weakSelf](int token) {
            if (auto self = weakSelf.lock())
                self->_batterySaverModeChanged(token);
        });
    // Without a registration the state is learnt from nothing at all.
    if (token)
        _batterySaverModeChanged(*token);
}

void Hearth::_launchObservePowerSource()
{
    // Shared by the notification handler and the first reading. It takes a weak reference so that
    // the lasting registration does not keep the shell alive, and it looks up the registry entry
    // anew each time, giving up quietly if there is none.
    auto readAndForward = [](const std::weak_ptr<Hearth>& weakSelf) {
        auto self = weakSelf.lock();
        auto source = PMSRegistryEntry::fromPath(kPMSPowerSourceRegistryPath);
        if (!self || !source)
            return;
        // A battery that has published nothing yet has nothing to tell.
        const FNValue properties = source->properties();
        if (const FNValue::Dictionary* readings = properties.asDictionary(); readings && !readings->empty())
            self->batteryStatusDidChange(properties);
    };
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    FCNotifyCenter::sharedInstance()->registerDispatch(kPMSPowerSourceChangedNotification, FNQueue::main(),
                                                       [weakSelf, readAndForward](int) { readAndForward(weakSelf); });
    // The first reading follows the registration, so a change between the two is reported rather
    // than lost.
    readAndForward(weakSelf);
}

void Hearth::_launchWatchBluetoothDevices()
{
    if (DQGetBoolAnswer("bluetooth"))
        HTBluetoothController::sharedInstance()->startWatchingForDevices();
}

// Also creates the screenshot manager with its data source, which the step's name in the table
// does not mention.
void Hearth::_launchMakeBluetoothBatteryMonitor()
{
    bluetoothBatteryMonitor_ = HTBluetoothAccessoryBatteryMonitor::make();
    screenshotManager_ = std::make_shared<HTScreenshotManager>(std::make_shared<HTScreenshotManagerDataSource>());
}

void Hearth::_launchListenForThermalEvents()
{
    HTThermalController::sharedInstance()->startListeningForThermalEvents();
}

// The power-source step calls this only with a dictionary that has entries, so the interface
// controller is not asked to show a battery without readings.
void Hearth::batteryStatusDidChange(const FNValue& powerSource)
{
    HTUIController::sharedInstance()->updateBatteryState(powerSource);
}

void Hearth::_batterySaverModeChanged(int token)
{
    // The token is what the state is read by; it is not the state itself. A failed read leaves the
    // last known mode in place rather than treating it as off.
    const auto state = FCNotifyCenter::sharedInstance()->getState(token);
    if (!state)
        return;
    // Any nonzero state counts as on: 0 gives false, while 1 and 2 both give true. Going from 1 to
    // 2 is therefore no change and posts nothing.
    const bool active = *state != 0;
    if (active == batterySaverModeActive_)
        return;
    // Stored before the post, so an observer that asks the shell from its handler gets the new
    // mode.
    batterySaverModeActive_ = active;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBatterySaverModeDidChangeNotification,
                                                                shared_from_this());
}

void Hearth::noteKeybagRefetchTransactionIsActive(bool active)
{
    keybagRefetchTransactionIsActive_ = active;
    // The reason must be the same text when switching on and off, since it is what ties the
    // release to the earlier override.
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(active, "KeybagRefetch");
}

void Hearth::_launchRecordBootTime()
{
    // Measured only when the setting asks for it; otherwise nothing is logged and no file is
    // written.
    if (!HTDefaults::localDefaults()->bootDefaults()->recordBootTimeTillDidFinishLaunching())
        return;
    // Time since boot and wall-clock time are taken side by side, so one gives the other's
    // starting point: 40 seconds since boot at wall time 1000040 puts the boot near 1000000. Both
    // are taken at this step, so the steps after it are not in the figure.
    const double bootToNow = FNClock::current().uptime();
    const double finished = FNDate::now().timeIntervalSince1970();
    FNLog("bootToNowTime: %f seconds", bootToNow);
    FNLog("timeWhenFinishedBooting: %f", finished);
    FNPropertyListSerialization::writePropertyListToFile(
        FNValue::dictionary({{"bootToNowTimeInSeconds", bootToNow}, {"timeWhenFinishedBooting", finished}}),
        "/tmp/bootToNowTime.plist", FNPropertyListFormat::XML);
}

void Hearth::_launchOpenTrafficSession()
{
    std::string error;
    trafficSession_ = SPDClientSession::create(&error);
    // A missing session is not fatal: the reason is logged, trafficSession_ stays null and the
    // launch continues without traffic wake-ups.
    if (!trafficSession_) {
        FNLog("Could not create spd client session: %s", error);
        return;
    }
    trafficSession_->setCallbacks(
        [](std::int32_t pid) {
            // The application is looked up when the wake-up arrives, because the process may have
            // ended since the daemon noticed its traffic. An unknown process is logged and
            // otherwise ignored.
            if (auto application = HTApplicationController::sharedInstance()->applicationWithPid(pid))
                application->spdResumeForTrafficRequested();
            else
                FNLog("spd wakeup for nonexistent app: %d", pid);
        },
        [](std::int32_t code) { FNLog("spd error: %d", code); }, FNQueue::main());
}

// Three outcomes: a closed cover asks for 0, even after a dark boot; an open cover after an
// ordinary boot asks for 1; an open cover after a dark boot asks for nothing. The test relies on
// the assertion still being held, which it is while its release waits on the main queue behind the
// launch loop.
void Hearth::_launchSetInitialBacklight()
{
    // After a dark boot the release decides.
    if (smartCoverClosed_)
        HTBacklightController::sharedInstance()->setBacklightFactorSource(0.0f, kHTBacklightChangeSourceLaunch);
    else if (!darkBootAssertion_)
        HTBacklightController::sharedInstance()->setBacklightFactorSource(1.0f, kHTBacklightChangeSourceLaunch);
}

// Empties both lists before the step that starts receiving hardware events, so no button press is
// matched against old entries.
void Hearth::_launchCreateButtonReceiverLists()
{
    appsRegisteredForVolumeEvents_.clear();
    appsRegisteredForLockButtonEvents_.clear();
}

void Hearth::_launchWatchMemoryPressure()
{
    // Starting from normal means a first event that reports normal is seen as no change and posts
    // nothing.
    memoryPressureStatus_ = kKNMemoryPressureNormal;
    memoryPressureSource_ = KNMemoryPressureSource::create(kKNMemoryPressureMaskAll, FNQueue::main());
    // Without a source the pressure goes unwatched, but the control centre below is still created.
    if (memoryPressureSource_) {
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        // The shell owns the source and the source owns this handler, so a strong reference here
        // would form a cycle and neither would be freed.
        memoryPressureSource_->setEventHandler([weakSelf] {
            if (auto self = weakSelf.lock())
                self->_memoryPressureStatusChanged();
        });
        // Comes after the handler is set, so no event can arrive with nobody to take it.
        memoryPressureSource_->resume();
    }
    // The control centre watches the lock from the start.
    HTControlCenterController::sharedInstance();
}

// Runs only as the source's handler, so memoryPressureSource_ is set whenever it is called. From
// normal, a warning posts the under-pressure notification, and a second warning posts nothing.
void Hearth::_memoryPressureStatusChanged()
{
    const unsigned status = memoryPressureSource_->data();
    if (status == memoryPressureStatus_)
        return;
    memoryPressureStatus_ = status;
    auto center = FNNotificationCenter::defaultCenter();
    // A level that is neither normal nor a warning is remembered but not announced. The next
    // return to normal still differs from it and so is posted.
    if (status == kKNMemoryPressureNormal)
        center->postNotificationName("HTMemoryPressureReturnedToNormalNotification", nullptr);
    else if (status == kKNMemoryPressureWarn)
        center->postNotificationName("HTMemoryPressureUnderPressureNotification", nullptr);
}

void Hearth::_launchFinish()
{
    // Set ahead of the boot-complete post, so observers of that post already find the launch
    // marked as finished.
    hasFinishedLaunching_ = true;
}

void Hearth::_launchPostBootComplete()
{
    // Goes to the notification centre with the shell as its object. The status-bar block is still
    // open at this point, so changes that observers make to the bar join the launch's single post.
    FNNotificationCenter::defaultCenter()->postNotificationName("HTBootCompleteNotification", shared_from_this());
}

void Hearth::_launchCloseStatusBarBlock()
{
    // Must match the one begin in _launchOpenStatusBarBlock. It comes before the data is read
    // below, so that the reading follows the collected changes.
    HTStatusBarStateAggregator::sharedInstance()->endCoalescentBlock();
    // The shell's own bar shows the launch's record at once, not a post later.
    auto bar = statusBar();
    bar->setSuppressesHiddenSideEffects(true);
    bar->setStyleDelegate(std::static_pointer_cast<Hearth>(shared_from_this()));
    // Cleared first, so a field the provider does not fill is zero rather than leftover stack
    // contents.
    PWStatusBarData data{};
    HTMainStatusBarStateProvider::sharedInstance()->getStatusBarData(&data);
    bar->forceUpdateToDataAnimated(data, false);
    // Kept in the file-level slot rather than a member, so it lasts until the process state is
    // reset. Storing a new assertion lets go of the slot's hold on an earlier one.
    statusBarBackstop() = std::make_shared<HTAppStatusBarSettingsAssertion>(false, 0u, "show on homescreen backstop");
}

// Needs the application registry, and is reached directly from _launchStartDeferredWork when the
// boot destination did not ask for a delay.
void Hearth::_performDeferredLaunchWork()
{
    FNLogDebug("Performing the deferred launch work");
    HTVoiceControlController::sharedInstance()->configureVoiceControl();
    HTApplicationController::sharedInstance()->_autoLaunchAppsIfNecessaryAfterBoot();
    // A change of the mail application's fetch settings may want it running now.
    FCNotifyCenter::sharedInstance()->registerDispatch("com.varnel.mail.AutoLaunchSettingsChanged", FNQueue::main(), [](int) {
        // Looked up at each notification, because the application may be installed or removed
        // while the shell runs. If it is not registered, the change is ignored.
        if (auto mail = HTApplicationController::registeredApplicationWithBundleIdentifier("com.varnel.mailer"))
            mail->autoLaunchIfNecessaryOnBootOrInstall(false);
    });
}

// Splits the remaining work over two main-queue turns. It is itself called from a queued block:
// the clock, volume, wireless and demonstration calls at the bottom run in that first turn, and
// the longer list in the inner block runs in a later one, leaving room for other main-queue work
// in between.
void Hearth::_initializeDeferredItems()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        // Only asks whether the shell still exists. The reference is dropped straight away, as
        // nothing below uses the shell itself.
        if (!weakSelf.lock())
            return;
        // Downloads show on the home screen from here on, and restrictions are told.
        HTApplicationPlaceholderController::sharedInstance();
        HTSyncController::sharedInstance()->startObserving();
        HTTelephonyManager::sharedTelephonyManager();
        HTNetworkReselectionAlert::registerForAlerts();
        HTMobilityManagementAlert::registerForAlerts();
        HTSIMLockManager::sharedInstance()->registerForAlerts();
        HTUSSDAlert::registerForAlerts();
        HTSMSClass0Alert::registerForAlerts();
        // The telephony manager and the alert registrations above come first, so they are in place
        // before in-call alerts are restored.
        HTInCallAlertManager::sharedInstance()->restoreAfterStart();
        HTApplicationController::sharedInstance()->restrictionController()->beginPostingChanges();
        HTStartLowDiskSpaceWatcher();
        HTVODController::sharedInstance();
        // Marks this run as in progress. The next launch reads a cookie that is still there as a
        // sign that this run did not end in an orderly way.
        HTWorkspaceWriteShutdownCookie();
        HTSoftwareUpdateController::sharedInstance();
        HTPluginManager::sharedInstance()->loadAllLaunchPlugins();
        KNEmitTracePoint(0x2B840030);
    });
    // _startPostwallServer asks for this too, but a launch whose work was deferred may get here
    // first, so the call does not depend on the other having happened.
    HTClockNotificationManager::sharedInstance();
    VolumeControl::sharedVolumeControl();
    HTWiFiManager::sharedInstance();
    // A store-demonstration device goes straight into its demonstration application.
    HTWorkspaceLaunchDemoApp();
}
