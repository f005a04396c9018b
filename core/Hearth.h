#pragma once

#include "alerts/HTMiniAlertPresenter.h"
#include "core/HTSignalHandling.h"
#include "device/HTPowerDownController.h"
#include "foundation/FNDate.h"
#include "foundation/FNValue.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWStatusBar.h"

#include <atomic>
#include <functional>
#include <optional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

class FNNotification;
class FNNotificationObservation;
class HSEvent;
class FNNumberFormatter;
class FNQueue;
class KNMemoryPressureSource;
class SPDClientSession;
class FNTimer;
class PWKeyCommand;
class PWKeyUIEvent;
class PWWindow;
class HTActiveInterfaceOrientationObserver;
class HTActivationSettings;
class HTAlert;
class HTApplication;
class FNHoldReport;
class FNHoldSource;
class HTTransientActiveInterfaceOrientationRequester;
class HTBluetoothAccessoryBatteryMonitor;
class HTScreenshotManager;
class HTPPTAlertViewDelegate;
class HTSpuriousScreenUndimmingAssertion;
class HTUserSessionController;
class PODataProviderConnection;
class PODataProviderService;
class HTSStatusBarStyleOverridesAssertion;
class HTAppStatusBarSettingsAssertion;
class SHSDisplay;
class SHScene;
template <typename T> class FNWeakCollection;

// The shell's application object: one per process, its own delegate, and the hub that creates
// every subsystem's controllers in their order at launch. It keeps the controllers; their logic
// stays in them.
class Hearth : public SHSystemApp,
               public PWApplicationDelegate,
               public HTSignalHandling,
               public HTMiniAlertPresenter,
               public HTPowerDownControllerDelegate,
               public MNProfileConnectionObserver,
               public PWStatusBarStyleDelegate {
public:
    Hearth();
    ~Hearth() override;

    // Makes the class known by name to the system-application entry.
    static void registerClass();
    // The application object, or nullptr before the entry has made it.
    static std::shared_ptr<Hearth> sharedApplicationIfExists();
    // What the scene server asks of the class before it makes the object.
    static bool shouldFixMainThreadPriority() { return true; }

    // Launch (Hearth+Launch.cpp).
    bool isDeterminingBootTransition() const { return determiningBootTransition_; }
    bool hasFinishedLaunching() const { return hasFinishedLaunching_; }
    std::shared_ptr<FNQueue> volumePowerQueue() const { return volumePowerQueue_; }
    std::shared_ptr<HTUserSessionController> userSessionController() const { return userSessionController_; }
    // The shell's connection to the bulletin server for its own in-process data providers, on a
    // serial queue of the same name; made when the server starts (or by an earlier caller).
    std::shared_ptr<PODataProviderConnection> postwallConnection();
    std::shared_ptr<FNQueue> postwallQueue() const { return postwallQueue_; }
    // Erases the device.
    void wipeDeviceNow();
    int ringerSwitchState() const { return ringerSwitchState_; }
    // Low power mode as the system last announced it; a change posts
    // HTBatterySaverModeDidChangeNotification with this object.
    bool isBatterySaverModeActive() const { return batterySaverModeActive_; }
    void setBatterySaverModeActive(bool active) { batterySaverModeActive_ = active; }
    void _batterySaverModeChanged(int token);
    // A keybag refetch keeps the orientation still while it runs.
    void noteKeybagRefetchTransactionIsActive(bool active);
    bool isKeybagRefetchTransactionActive() const { return keybagRefetchTransactionIsActive_; }
    // Each reading of the battery's power source, handed to the home-screen controller.
    void batteryStatusDidChange(const FNValue& powerSource);
    // 1 normal, 2 under pressure, as the memory-status source last reported.
    unsigned memoryPressureStatus() const { return memoryPressureStatus_; }
    bool underMemoryPressure() const { return memoryPressureStatus_ == 2; }
    bool isSmartCoverClosed() const { return smartCoverClosed_; }
    // The display-tether mode of fixed installations.
    void _tetherPrefsNeedUpdate();
    void _tetherStateChanged();
    // Runs the in-process bulletin server and makes its consumers before any bulletin flows.
    void _startPostwallServer();
    void _performDeferredLaunchWork();
    void _initializeDeferredItems();

    // Now playing (Hearth+ShellCore.cpp): the process whose record the media controller keeps, 0
    // for none. A record from another process is taken only from the front-most application while
    // the current one is not playing.
    std::int32_t nowPlayingProcessPID() const { return nowPlayingProcessPID_; }
    void setNowPlayingProcessPID(std::int32_t pid) { nowPlayingProcessPID_ = pid; }
    void setNowPlayingInfoForProcessWithPID(const FNValue& info, std::int32_t pid);

    // The ringer switch, the shell's status-bar style and whether the user sees the unlocked home
    // screen (Hearth+Ringer.cpp). The switch mutes the ringer or locks the rotation, as the
    // hardware defaults choose.
    void _ringerChanged(const std::shared_ptr<HSEvent>& event);
    void _updateRingerStateWithVisualsUpdatePreferenceRegister(int state, bool visuals, bool registerPreference);
    std::int64_t statusBarStyleForRequestedStyleOverrides(std::int64_t style, std::uint32_t overrides);
    // PWStatusBarStyleDelegate: the shell's own bar asks the shell.
    std::int64_t statusBarStyleForRequestedStyleOverrides(PWStatusBar*, std::int64_t style, std::uint32_t overrides) override
    {
        return statusBarStyleForRequestedStyleOverrides(style, overrides);
    }
    std::int64_t _statusBarStyleForRequestedStyleOverrides(std::int64_t style, std::uint32_t overrides) const;
    std::int64_t currentHomescreenStatusBarStyle() const;
    std::int64_t currentHomescreenStatusBarStyleWithoutConsideringAlerts() const;
    std::uint32_t lastRequestedStatusBarStyleOverrides() const { return lastRequestedStatusBarStyleOverrides_; }
    bool handleDoubleHeightStatusBarTap(int style) override;
    // Whether the application status bar is hidden now (an alpha of 0).
    bool isHearthStatusBarHidden() const;
    bool isShowingHomescreen() const;
    void _updateHomeScreenPresenceNotification();

    // Locking after calls, proximity, the smart cover and guarded workspace events
    // (Hearth+Locking.cpp). The cover's lock and unlock events cancel each other by name, so only
    // the last movement counts when both wait behind a busy workspace.
    void lockAfterCall();
    void resetIdleTimerAndUndim();
    void noteBacklightControllerUndimming();
    bool dontLockOnNextLockUp() const { return dontLockOnNextLockUp_; }
    void setDontLockOnNextLockUp(bool flag) { dontLockOnNextLockUp_ = flag; }
    void setLockButtonDown(bool down) { lockButtonDown_ = down; }
    bool isPoweringDown() const { return poweringDown_; }
    void setPoweringDown(bool poweringDown) { poweringDown_ = poweringDown; }
    void _proximityChanged(const std::shared_ptr<FNNotification>& notification);
    void _smartCoverDidOpen();
    void _smartCoverDidClose();
    bool smartCoverIsClosed() const { return smartCoverClosed_; }
    bool allowCaseLatchLockAndUnlock() const;
    bool caseIsEnabledAndLatched() const { return smartCoverClosed_ && allowCaseLatchLockAndUnlock(); }
    void _keyboardOrCaseLatchWantsToAttemptUnlock(int source);
    // While the on-screen keyboard is up, the user is taken to be typing.
    bool isTypingActive() const { return typingActive_; }
    void setTypingActive(bool active) { typingActive_ = active; }
    void _caseLatchWantsToAttemptLock();
    void noteCaseHardwarePresent();
    void _enqueueWorkspaceEventWithNameIfSatisfiesConditionCancelingEventsWithNames(
        std::function<void()> block, const std::string& name, const std::function<bool()>& condition,
        const std::vector<std::string>& cancelNames);
    void updateRejectedInputSettings() { updateRejectedInputSettingsTriggeredByRouteChangeToReceiverNotification(false); }
    void updateRejectedInputSettingsTriggeredByRouteChangeToReceiverNotification(bool triggered);
    void updateRejectedInputSettingsForInCallStateIsOutgoing(bool inCall, bool outgoing)
    {
        _updateRejectedInputSettingsForInCallStateIsOutgoingTriggeredbyRouteWillChangeToReceiverNotification(inCall, outgoing,
                                                                                                             false);
    }
    void _updateRejectedInputSettingsForInCallStateIsOutgoingTriggeredbyRouteWillChangeToReceiverNotification(
        bool inCall, bool outgoing, bool triggered);
    void didReceiveMemoryWarning() {}

    // Boot destination (Hearth+BootDestination.cpp).
    void _transitionToBootDestination(bool* deferLaunchWork);
    bool launchedForUserTransition() const { return inUserTransition_; }
    bool bootingToSetupForUserSwitch() const { return bootingToSetupForUserSwitch_; }
    // Whether this boot follows a relaunch for a language change made in setup (and whether that
    // change was made while locked), as the boot read and consumed the saved marks.
    bool isRestartForLanguageSetup() const;
    bool isRestartForLanguageWhileLocked() const;
    // A dark boot whose screen has not been released yet.
    bool isBootingDark() const { return darkBootAssertion_ != nullptr; }
    const std::shared_ptr<HTBluetoothAccessoryBatteryMonitor>& bluetoothBatteryMonitor() const { return bluetoothBatteryMonitor_; }
    const std::shared_ptr<HTScreenshotManager>& screenshotManager() const { return screenshotManager_; }

    // The log file, the watchdog (Hearth.cpp).
    void _createLogFile();
    void writeLogFile();
    const std::string& logFile() const { return logFile_; }
    bool applicationIsAliveForSystemWatchdog() const { return true; }
    void updateStackshotSettings();
    static bool stackshotFeedbackEnabled();
    // Bulletins older than this expire: minus seven days, in seconds.
    static double _defaultExpirationComponents() { return -7 * 24 * 3600.0; }

    // Interface orientation (Hearth+Orientation.cpp).
    void _handleDeviceOrientationChangedEvent(int orientation);
    // The top transient override, else the active alert's window orientation, else the stored one.
    int activeInterfaceOrientation() const override;
    int activeInterfaceOrientationWithoutConsideringAlerts() const { return activeInterfaceOrientation_; }
    void noteInterfaceOrientationChanged(int orientation) { noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForce(orientation, 0, true, false); }
    void noteInterfaceOrientationChangedForce(int orientation, bool force) { noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForce(orientation, 0, true, force); }
    void noteInterfaceOrientationChangedDuration(int orientation, double duration) { noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForce(orientation, duration, true, false); }
    void noteInterfaceOrientationChangedDurationUpdateMirroredDisplays(int orientation, double duration, bool updateMirroredDisplays)
    {
        noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForce(orientation, duration, updateMirroredDisplays, false);
    }
    void noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForce(int orientation, double duration,
                                                                          bool updateMirroredDisplays, bool force);
    void noteAlertViewWillChangeInterfaceOrientationDuration(const std::shared_ptr<HTAlert>& alert, int orientation,
                                                            double duration);
    void addActiveOrientationObserver(const std::shared_ptr<HTActiveInterfaceOrientationObserver>& observer);
    void removeActiveOrientationObserver(const std::shared_ptr<HTActiveInterfaceOrientationObserver>& observer);
    void pushTransientActiveInterfaceOrientationForReason(int orientation, const std::string& reason);
    void popTransientActiveInterfaceOrientationForReason(const std::string& reason);
    // The orientation holds above, for the holds registry.
    void _reportHolds(FNHoldReport& report) const;
    // Held weakly; while any lives, changes of the active orientation are dropped.
    void addDisableActiveInterfaceOrientationChangeAssertion(const std::shared_ptr<FNObject>& assertion);
    void removeDisableActiveInterfaceOrientationChangeAssertion(const FNObject* assertion);
    bool _statusBarOrientationFollowsWindow(const std::shared_ptr<PWWindow>& window) const;
    bool wantsOrientationEvents() const { return wantsOrientationEvents_; }
    void setWantsOrientationEvents(bool wants) { wantsOrientationEvents_ = wants; }
    void updateNativeOrientation() { updateNativeOrientationAndMirroredDisplays(true); }
    void updateNativeOrientationAndMirroredDisplays(bool updateMirroredDisplays);
    void updateNativeOrientationWithOrientationUpdateMirroredDisplays(int orientation, bool updateMirroredDisplays);
    void updateMirroredDisplayOrientation();
    bool supportsPortraitUpsideDownOrientation() const;
    int _currentNonFlatDeviceOrientation() const;
    int interfaceOrientationForCurrentDeviceOrientation() const;
    // 0 the home screen does not rotate, 1 tablet rotation, 2 the large-phone rotation.
    int homeScreenRotationStyle() const;
    bool homeScreenRotationStyleWantsPaneworksRotation() const { return homeScreenRotationStyle() != 0; }
    bool homeScreenSupportsRotation() const { return homeScreenRotationStyle() != 0; }
    double windowRotationDuration() const;
    void _overrideDefaultInterfaceOrientationWithOrientation(int) {}
    void _removeDefaultInterfaceOrientatationOverride() {}
    bool proximityEventsEnabled() const { return proximityEventsEnabled_; }
    void setProximityEventsEnabled(bool enabled);
    bool expectsFaceContact() const { return expectsFaceContact_; }
    bool expectsFaceContactInLandscape() const { return expectsFaceContact_ && expectsFaceContactInLandscape_; }
    void setExpectsFaceContact(bool expects) { setExpectsFaceContactInLandscape(expects, false); }
    void setExpectsFaceContactInLandscape(bool expects, bool inLandscape);
    void updateProximitySettings();
    void updateOrientationDetectionSettings();
    bool accolinkIsInExtendedMode() const;

    // Significant-time timers (Hearth+SignificantTime.cpp).
    void setupMidnightTimer();
    void setUpDaylightSavingsTimer();
    void _midnightPassed();
    void _daylightSavingsTimeChanged();
    void _postHearthSignificantTimeChangedNotificationForReason(const std::string& reason);
    void _adjustSignificantTimersAfterSleep();
    void _adjustMidnightTimerAfterSleep();
    void _adjustDaylightSavingsTimerAfterSleep();
    // The toolkit's significant-time-change event: a clock set or a time-zone change.
    void significantTimeChange();
    void _significantTimeChangeNotificationReceived() { _significantTimeDidChange(true); }
    void _testPhoneAlerts();
    void _significantTimeDidChange(bool post);
    const std::shared_ptr<FNTimer>& midnightTimer() const { return midnightTimer_; }
    std::optional<FNDate> midnightFireDate() const { return midnightFireDate_; }
    const std::shared_ptr<FNTimer>& daylightSavingsTimer() const { return daylightSavingsTimer_; }

    // Debugging and demonstration settings, language (Hearth+Defaults.cpp).
    void loadDebuggingAndDemoPrefs();
    void _reloadDemoAndDebuggingDefaultsAndCapabilities();
    void debuggingAndDemoPrefsWereChanged();
    void _migrateHearthPreferencesToStagehandPreferencesIfNecessary();
    // Defaults observation: the shell's own changed preferences dispatched by key.
    void _startObservingDefaultsIfNecessary();
    void userDefaultsDidChange(const std::string& key) override;
    // The passcode policy changed: what it wrote is read, the idle times follow, and the shell
    // hears HTPasscodePolicyChangedNotification.
    void pinPolicyChanged();
    void profileConnectionDidReceivePasscodePolicyChangedNotificationUserInfo(
        const std::shared_ptr<MNProfileConnection>& connection, const FNValue& userInfo) override;
    // The next change does nothing beyond the toolkit's own handling.
    void ignoreNextUserDefaultsDidChangeNotification() { ignoreNextUserDefaultsDidChangeNotification_ = true; }
    // Locale: a burst of changes collapses into one, a second after the last.
    void localeChanged();
    void _localeChanged();
    const std::shared_ptr<FNNumberFormatter>& decimalFormatter() const { return decimalFormatter_; }
    const std::shared_ptr<FNNumberFormatter>& percentFormatter() const { return percentFormatter_; }
    void languageChanged();
    bool launchedAfterLanguageRestart() const;
    void clearLaunchedAfterLanguageRestart();
    bool setupPreparingForLanguageReset() const { return setupPreparingForLanguageReset_; }
    // Whether the registry's restrictions keep the application away.
    bool isBundleIdentifierRestrictionDisabled(const std::string& bundleIdentifier) const;
    void setSetupPreparingForLanguageReset(bool flag) { setupPreparingForLanguageReset_ = flag; }

    // Opening a URL for another process or the shell itself (Hearth+OpenURL.cpp): calls ask the
    // user first, a source limited to public URLs may only dial web-safe numbers, a file is read
    // through the file coordinator, and a URL nobody opens gets the unhandled-URL alert. The
    // result block hears 0 when the URL was opened or handed on, 1 when not, at most once.
    void applicationOpenURL(const std::string& url);
    void applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& sender,
        bool publicURLsOnly, bool animating, bool needsPermission,
        const std::shared_ptr<HTActivationSettings>& activationSettings, std::function<void(int)> result);
    void _applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<HTApplication>& application, const std::optional<std::string>& sender,
        bool publicURLsOnly, bool animating, const std::shared_ptr<HTActivationSettings>& activationSettings,
        std::function<void(int)> result);
    void _openURLCoreDisplayAnimatingSenderActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<HTApplication>& application, bool animating,
        const std::optional<std::string>& sender, const std::shared_ptr<HTActivationSettings>& activationSettings,
        std::function<void(int)> result);
    bool _requestPermissionToOpenURLWithApplicationSender(const std::string& url,
                                                          const std::shared_ptr<HTApplication>& application,
                                                          const std::optional<std::string>& sender);
    bool _URLIsHandledByHearth(const std::string& url) const;
    // The shell's own scene, to which requests without an application send their actions.
    std::shared_ptr<SHScene> _mainScene() const;
    bool applicationHandleOpenURL(const std::string& url) override;
    void handleDocumentsAndDataURLCompletion(const std::string& url, std::function<void(bool)> completion);
    // A file URL: reads it coordinated with its writers, showing the wait when it lasts.
    void _openDocumentURLWithResult(const std::string& url, std::function<void(int)> result);
    void showAlertForUnhandledURLError(const std::string& url, int error);
    void _relockUIIfNecessaryAfterTelephonyURLFailed();

    // Services of the application object (Hearth+Services.cpp).
    // After a change of the main display's scenes: the front display is the primary application
    // unless an alert is up.
    void noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<SHSDisplay>& display);
    void frontDisplayDidChange(const std::shared_ptr<HTApplication>& application);
    void noteSubstantialTransitionOccured();
    bool launchApplicationWithIdentifierSuspended(const std::string& bundleIdentifier, bool suspended);
    // Ends every application, then 4 s later exits and relaunches the shell.
    void tearDown();
    void _tearDownNow();
    bool isNowPlayingAppPlaying() const;
    void setAppDisabledNowPlayingHUDBundleIdentifier(bool disabled, const std::string& bundleIdentifier);
    const std::vector<std::string>& disableNowPlayingHUDAssertionBundleIds() const { return disableNowPlayingHUDAssertionBundleIds_; }
    void nowLocatingAppDidEnterForeground(const std::shared_ptr<HTApplication>& application);
    std::shared_ptr<HTApplication> leastRecentlyForegroundLocatingApp() const;
    std::string formattedDecimalStringForNumber(double number) const;
    // Wrapped in a left-to-right embedding, or right-to-left for a locale's own percent sign.
    std::string formattedPercentStringForNumber(double number) const;
    bool hasDisableActiveInterfaceOrientationChangeAssertions() const;
    // False, posting nothing, when any path names no file.
    bool setNextVoiceRecognitionAudioInputPaths(const std::vector<std::string>& paths);
    // Posted in-process for the assistant's testing hooks.
    void setNextAssistantRecognitionStrings(const std::vector<std::string>& strings);

    // Button precedence, the audio route and recording (Hearth+ButtonPriorities.cpp). The
    // precedence handed to the event-routing server: 0 the front application takes both buttons
    // first, 1 applications before the shell, 2 the shell first.
    bool _shouldHandleVolumeAndPowerButtonPriorities() const;
    void _computeVolumeButtonsHavePrecedenceWithHandler(std::function<void(unsigned)> handler);
    void _mainQueue_applyVolumeAndPowerButtonPriorities(unsigned precedence);
    void _initializeVolumeAndPowerButtonPriorities();
    void _updateVolumeAndPowerButtonPrioritiesForNotification();
    unsigned volumeAndLockButtonPrecedence() const { return volumeAndLockButtonPrecedence_; }
    void systemControllerRouteChanged();
    void _registerForAQSystemControllerNotifications();
    void _unregisterForAQSystemControllerNotifications();
    void _mediaServerConnectionDied();
    void _recordingStateChanged(const std::shared_ptr<FNNotification>& notification);
    void _removeRecordingStatusBarStyleOverrideAssertion();
    // Hardware events and keys (Hearth+HIDEvents.cpp). Every button and keyboard key enters here.
    void _handleHIDEvent(const std::shared_ptr<HSEvent>& event);
    bool __handleHIDEvent(const std::shared_ptr<HSEvent>& event);
    bool _shouldSwallowHIDEvent(const std::shared_ptr<HSEvent>& event);
    void _logReliabilityInfoForEvent(const std::shared_ptr<HSEvent>& event);
    void _keyboardAvailabilityChanged();
    void handleGotoHomeScreenShortcut();
    // Shows the search over the home screen, or puts it away when it shows.
    void _revealLumen();
    // Keys of a hardware keyboard: the keyboard switcher's while it shows, then the toolkit's.
    bool _handleKeyUIEvent(const std::shared_ptr<PWKeyUIEvent>& event) override;
    // The toolkit's, Command-H and Command-Space, then the keyboard switcher's.
    std::vector<std::shared_ptr<PWKeyCommand>> keyCommands() const override;
    bool performKeyCommandAction(const std::string& action, const std::shared_ptr<PWKeyCommand>& command) override;
    // The applications that take volume or lock-button presses themselves, most recent first.
    void setAppRegisteredForVolumeEventsIsActive(const std::shared_ptr<FNObject>& application, bool active);
    std::vector<std::shared_ptr<FNObject>> appsRegisteredForVolumeEvents() const { return appsRegisteredForVolumeEvents_; }
    void setAppRegisteredForLockButtonEventsIsActive(const std::shared_ptr<FNObject>& application, bool active);
    std::vector<std::shared_ptr<FNObject>> appsRegisteredForLockButtonEvents() const { return appsRegisteredForLockButtonEvents_; }
    void setWantsVolumeButtonEvents(bool) {}
    // The system application that takes home presses instead of the shell.
    struct MenuButtonInterceptApp {
        std::string bundleIdentifier;
        std::int32_t pid = -1;
    };
    void setMenuButtonInterceptAppForever(const std::optional<MenuButtonInterceptApp>& application, bool forever);
    const std::optional<MenuButtonInterceptApp>& menuButtonInterceptApp() const { return menuButtonInterceptApp_; }
    bool menuButtonInterceptAppEnabledForever() const { return menuButtonInterceptAppEnabledForever_; }

    // The lock button, power-down and reboot (Hearth+LockButton.cpp). Sources: 1 the device's own
    // button, 2 a keyboard's power key, 7 a hold extended after a wake.
    void _lockButtonDownFromSource(const std::shared_ptr<HSEvent>& event, int source);
    void _lockButtonUpFromSource(const std::shared_ptr<HSEvent>& event, int source);
    void lockButtonWasHeld();
    void _setLockButtonTimer(const std::shared_ptr<FNTimer>& timer);
    const std::shared_ptr<FNTimer>& lockButtonTimer() const { return lockButtonTimer_; }
    void extendButtonTimersForWake();
    void powerDown();
    void reboot() { reboot(false); }
    void reboot(bool dark);
    void _powerDownNow();
    void _rebootNow(bool dark);
    bool isPowerDownAlertFrontmost() const;
    void dismissPowerDownAlertWithCompletionHandler(std::function<void()> completion);
    const std::shared_ptr<HTPowerDownController>& powerDownController() const { return powerDownController_; }
    bool relaunchingForSetupLanguageChange() const;
    // The notice that the shell is switching language, in the language it switches to (the first
    // preferred one), or in its own when it has no text for that one.
    static std::string _settingLanguageStringForNewLanguage();
    void _clearPreheatedLockAudio();
    // HTPowerDownControllerDelegate
    void powerDownRequested(const std::shared_ptr<HTPowerDownController>& controller) override;
    void powerDownCanceled(const std::shared_ptr<HTPowerDownController>& controller) override;

    // The volume buttons, the headset button and the media seek keys (Hearth+VolumeButtons.cpp).
    bool _volumeChanged(const std::shared_ptr<HSEvent>& event);
    void _headsetButtonDown(const std::shared_ptr<HSEvent>& event);
    void _headsetButtonUp(const std::shared_ptr<HSEvent>& event);
    void _performDelayedHeadsetClickTimeout();
    void _setDeferredHeadsetButtonDownEvent(const std::shared_ptr<HSEvent>& event);
    int headsetClickCount() const { return headsetClickCount_; }
    void _startSeekWithDirection(int direction);
    // Fast forward and next track seek forward, rewind and previous track back: a tap skips a
    // track, a hold seeks from 0.6 s on until the release.
    void _mediaSeekKeyDownUp(int usage, bool down);
    // The keyboard went: a seek ends, a pending one is dropped.
    void _cancelMediaSeek();

    // The home button (Hearth+MenuButton.cpp).
    void _menuButtonDown(const std::shared_ptr<HSEvent>& event);
    void _menuButtonUp(const std::shared_ptr<HSEvent>& event);
    void _handleMenuButtonEvent();
    void handleMenuDoubleTap();
    bool isMenuDoubleTapAllowed() const;
    void _menuButtonWasHeld();
    double _menuHoldTime() const;
    void _setMenuButtonTimer(const std::shared_ptr<FNTimer>& timer);
    const std::shared_ptr<FNTimer>& menuButtonTimer() const { return menuButtonTimer_; }
    void clearMenuButtonTimer();
    void cancelMenuButtonRequests();
    void _logMenuButtonHoldTime();
    bool _isDim() const;
    bool isMenuButtonDown() const { return menuButtonDown_; }
    unsigned menuButtonClickCount() const { return menuButtonClickCount_; }
    void performWhenMenuButtonIsUpUsingBlock(std::function<void()> block);
    void performAfterMenuButtonUpIsHandledUsingBlock(std::function<void()> block);
    bool screenshotWasTaken() const { return screenshotWasTaken_; }
    // Applications using location (each at most once), in the order they started.
    const std::vector<std::shared_ptr<HTApplication>>& nowLocatingApps() const { return nowLocatingApps_; }
    void addNowLocatingApp(const std::shared_ptr<HTApplication>& application);
    void removeNowLocatingApp(const std::shared_ptr<HTApplication>& application);
    // The application recording audio, as the audio system's recording notifications name it.
    std::shared_ptr<HTApplication> nowRecordingApp() const { return nowRecordingApp_; }

    // HTSignalHandling: signals the common start-up forwards to the main queue.
    void handleSignal(int signal) override;

    // PWApplicationDelegate
    void applicationDidFinishLaunching(const std::shared_ptr<PWApplication>& application) override;
    void applicationWillTerminate(const std::shared_ptr<PWApplication>& application) override;
    void applicationSignificantTimeChange(const std::shared_ptr<PWApplication>& application) override;

    // HTMiniAlertPresenter: the shell's own small alerts.
    std::string presenterIdentifier() const override { return "com.varnel.hearth"; }
    bool isSameExecutableAsPresenter(const std::shared_ptr<HTMiniAlertPresenter>& presenter) const override
    {
        return presenter.get() == this;
    }
    std::shared_ptr<SHScene> mainScene() const override { return nullptr; }
    // Whether the shell's small alerts may show now (no application's is up, or the shell's own is).
    bool canShowAlerts() const;
    // The main display's policy on the camera from the lock screen: whether this device has it,
    // and whether its grabber may show now.
    bool lockScreenCameraSupported() const;
    bool canShowLockScreenCameraGrabber() const;

    // Performance tests (Hearth+Testing.cpp): the harness names a test, the shell drives itself
    // through it. What a test leaves for the paths it drives; it outlives the test.
    struct PerformanceTestState {
        bool checkForLeaks = false;
        // Consumed by the next application scene transition.
        bool forTesting = false;
        int launchRetryCounter = 0;
        bool launchPrepared = false;
        bool launchInProgress = false;
        bool sampling = false;
        // The icon-list scroll test's walk over the pages and its pause between them.
        long iconListCurrentPage = 0;
        long iconListStep = 1;
        long iconListLastPage = 3;
        double iconListScrollDelay = 0.1;
        // Kept from the start of "DisplayAlert" until it finishes.
        std::shared_ptr<HTPPTAlertViewDelegate> alertViewDelegate;
    };
    PerformanceTestState& performanceTestState() { return performanceTestState_; }
    using PWApplication::finishedTest;
    using PWApplication::failedTest;
    bool runTest(const std::string& name, const FNValue& options) override;
    void startedTest(const std::string& name) override;
    void finishedTestExtraResultsWaitForNotificationWithTeardownBlock(const std::string& name, const FNValue& results,
                                                                      const std::string& notification,
                                                                      std::function<void()> teardown) override;
    void failedTestWithResults(const std::optional<std::string>& name, const FNValue& results) override;
    bool _shouldPendAlertsForTest(const std::string& name) const { return name != "DisplayAlert"; }
    // Observes the notice from any sender on the main queue while the shell lives; a one-shot
    // observation ends before its first delivery runs the block.
    void installNotificationObserverForNotificationNameForOneNotificationUsingBlock(const std::string& name, bool oneShot,
                                                                                    std::function<void(const std::shared_ptr<FNNotification>&)> block);
    // The launch and resume scenarios.
    void startLaunchTestNamedOptions(const std::string& name, const FNValue& options);
    void _retryLaunchTestWithOptions(const FNValue& options);
    // Run by the launch zoom 0.1 s after it finished while a launch test is in progress.
    void _cleanUpLaunchTestState();
    void endLaunchTest();
    void _handleApplicationExit(const std::shared_ptr<FNNotification>& notification);
    void startResumeTestNamedOptions(const std::string& name, const FNValue& options);
    // The home-screen and search scenarios (Hearth+HomeScreenTests.cpp).
    void _runScrollIconListTest();
    void _runLumenSwipeLeft();
    void _runLumenPulldownTest();
    void _endLumenPulldownTest();
    // Search left of the first page; the block runs when the pages have scrolled to it.
    void _bringUPLumen(std::function<void()> block);
    // Types the text into search; the block runs once its results have loaded.
    void _runSearchOnCompletion(const std::string& text, std::function<void()> block);
    void _runSearchTest(const FNValue& options);
    void _runScrollSearchResultsTest(const FNValue& options);
    // The system-surface scenarios (Hearth+SurfaceTests.cpp).
    void _runNotificationCenterBringupTest();
    void _runNotificationCenterDismissTest();
    void _runScrollNotificationCenterTest(const FNValue& options);
    void _runNotificationCenterWidgetLaunchTest(const FNValue& options);
    void _runControlCenterBringupTest();
    void _runControlCenterDismissTest();
    void _runDisplayAlertTest(const FNValue& options);
    void _runAppSwitcherBringupTest();
    void _runAppSwitcherDismissTest();
    void _runScrollAppSwitcherTest(const FNValue& options);
    void runRotationTest(long iterations);
    // A number of the harness's options, held to an int.
    static int _integerTestOption(const FNValue& options, const char* key);

private:
    PerformanceTestState performanceTestState_;
    std::vector<std::shared_ptr<FNNotificationObservation>> testObservations_;
    std::shared_ptr<FNNotificationObservation> launchTestExitObservation_;
    void _pendAlertsForTest();
    void _releaseTestState();
    struct BootTransition;
    struct LaunchStep;
    static const std::vector<LaunchStep>& launchSteps();
    void _launchBeginDeterminingBootTransition();
    void _launchCommonInitialize();
    void _launchCreateDefaults();
    void _launchMakeDarkBootAssertion();
    void _launchCreateVolumePowerQueue();
    void _launchReadRingerAndSmartCover();
    void _launchRestoreRingerState();
    void _launchUpdateRingerState();
    void _launchObserveHomeScreenPresence();
    void _launchObserveProximity();
    void _launchInitializeButtonPriorities();
    void _launchRegisterForAudioSystem();
    void _launchInstallUserAgent();
    void _launchCreatePictureInPictureController();
    void _launchCreateOrientationAssertionTable();
    void _launchObserveTether();
    void _launchSettleTetherPrefs();
    void _launchLoadDebuggingDefaults();
    void _launchLoadTunableParameters();
    void _launchCreatePlatformController();
    void _launchCreateUserSessionController();
    void _launchStartMainWorkspace();
    void _launchOpenStatusBarBlock();
    void _launchCreateWallpaperController();
    void _launchPostDidLaunch();
    void _launchCreateLockScreen();
    void _launchEnableStatusBarTime();
    void _launchCreateApplicationRegistry();
    void _launchCreateUIController();
    void _launchRestoreRotationLock();
    void _launchReceiveDeviceOrientationEvents();
    void _launchArmSignificantTimeTimers();
    void _launchObserveDefaultsAndLocale();
    // Cancels the pending perform in the slot and schedules the member to run after the delay, in
    // the main run loop's default mode, while the application object lives.
    void _performAfterDelayCancellingPrevious(std::shared_ptr<FNTimer>& slot, double delay, void (Hearth::*perform)());
    void _launchCreateIconController();
    void _launchUpdateStackshotSettings();
    void _launchUpdateSetupMode();
    void _launchCheckUnlockedAtBoot();
    void _launchCreateBacklightController();
    void _launchTransitionToBootDestination();
    void _launchStartDeferredWork();
    void _launchCreateLogFileIfLogging();
    void _launchPostBootedCleanly();
    void _launchPostFinishedStartup();
    void _launchNoteSystemBootComplete();
    void _launchApplyAutoLockSettings();
    void _launchScheduleCarrierDebuggingAlert();
    void _launchRecordBootTime();
    void _launchOpenTrafficSession();
    void _launchSetInitialBacklight();
    void _launchCreateButtonReceiverLists();
    void _launchReceiveHIDEvents();
    void _launchCreateTouchRegionManager();
    void _launchStartReachability();
    void _launchWatchMemoryPressure();
    void _launchObserveBatterySaver();
    void _launchObservePowerSource();
    void _launchWatchBluetoothDevices();
    void _launchListenForThermalEvents();
    void _launchCreateBlueLightReductionController();
    void _launchMakeBluetoothBatteryMonitor();
    void _memoryPressureStatusChanged();
    void _launchFinish();
    void _launchPostBootComplete();
    void _launchCloseStatusBarBlock();

    bool determiningBootTransition_ = false;
    bool hasFinishedLaunching_ = false;
    // The threads of the background-application and icon-generation services.
    std::thread backgroundMIGServerThread_;
    std::thread iconGenerationMIGServerThread_;
    bool deferLaunchWork_ = false;
    bool inUserTransition_ = false;
    bool bootingToSetupForUserSwitch_ = false;
    bool setupPreparingForLanguageReset_ = false;
    int activeInterfaceOrientation_ = 0;
    int ringerSwitchState_ = 0;
    // Turns true after the first ringer update, so the launch's update is no change of use.
    bool ringerSwitchSeen_ = false;
    std::uint32_t lastRequestedStatusBarStyleOverrides_ = 0;
    bool atHomescreen_ = false;
    int homescreenUnlockedToken_ = -1;
    std::int32_t nowPlayingProcessPID_ = 0;
    bool smartCoverClosed_ = false;
    bool dontLockOnNextLockUp_ = false;
    bool lockButtonDown_ = false;
    bool poweringDown_ = false;
    std::string logFile_;
    std::shared_ptr<FNQueue> volumePowerQueue_;
    std::shared_ptr<HTSpuriousScreenUndimmingAssertion> darkBootAssertion_;
    std::shared_ptr<HTBluetoothAccessoryBatteryMonitor> bluetoothBatteryMonitor_;
    std::shared_ptr<HTScreenshotManager> screenshotManager_;
    bool batterySaverModeActive_ = false;
    bool keybagRefetchTransactionIsActive_ = false;
    unsigned memoryPressureStatus_ = 1;
    std::shared_ptr<KNMemoryPressureSource> memoryPressureSource_;
    // The traffic daemon's session: it asks for suspended applications to be woken for their traffic.
    std::shared_ptr<SPDClientSession> trafficSession_;
    std::shared_ptr<HTUserSessionController> userSessionController_;
    std::shared_ptr<FNQueue> postwallQueue_;
    std::shared_ptr<PODataProviderConnection> postwallConnection_;
    // The connection as other processes reach it through the named ports.
    std::shared_ptr<PODataProviderService> postwallService_;
    std::shared_ptr<FNWeakCollection<FNObject>> disableActiveOrientationChangeAssertions_;
    std::vector<std::shared_ptr<HTActiveInterfaceOrientationObserver>> activeInterfaceOrientationObservers_;
    std::vector<std::shared_ptr<HTTransientActiveInterfaceOrientationRequester>> activeInterfaceOrientationOverrideStack_;
    bool wantsOrientationEvents_ = false;
    bool expectsFaceContact_ = false;
    bool expectsFaceContactInLandscape_ = false;
    bool proximityEventsEnabled_ = false;
    std::shared_ptr<FNTimer> midnightTimer_;
    std::optional<FNDate> midnightFireDate_;
    std::shared_ptr<FNTimer> daylightSavingsTimer_;
    std::optional<FNDate> daylightSavingsFireDate_;
    std::shared_ptr<FNTimer> pendingSignificantTimeChange_;
    std::shared_ptr<FNNotificationObservation> wakeObservation_;
    bool ignoreNextUserDefaultsDidChangeNotification_ = false;
    std::shared_ptr<FNTimer> pendingLocaleChange_;
    std::shared_ptr<FNTimer> pendingPhoneAlertsTest_;
    std::shared_ptr<FNNumberFormatter> decimalFormatter_;
    std::shared_ptr<FNNumberFormatter> percentFormatter_;
    std::vector<std::shared_ptr<FNNotificationObservation>> defaultsObservations_;
    std::vector<std::shared_ptr<FNObject>> appsRegisteredForVolumeEvents_;
    std::vector<std::shared_ptr<FNObject>> appsRegisteredForLockButtonEvents_;
    std::optional<MenuButtonInterceptApp> menuButtonInterceptApp_;
    bool menuButtonInterceptAppEnabledForever_ = false;
    std::int32_t swallowPressCount_ = 0;
    bool swallowingEvents_ = false;
    std::shared_ptr<FNNotificationObservation> keyboardObservation_;
    bool typingActive_ = false;
    std::shared_ptr<FNTimer> menuButtonTimer_;
    std::shared_ptr<FNTimer> lockButtonTimer_;
    bool ignoringCurrentLockButtonPress_ = false;
    bool didPlayLockSound_ = false;
    bool screenWasDimOnLockDown_ = false;
    std::shared_ptr<HTApplication> lastLockButtonEventRecipient_;
    std::shared_ptr<HTPowerDownController> powerDownController_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<FNTimer> powerDownTimer_;
    std::shared_ptr<HTApplication> volumeUpRecipient_;
    std::shared_ptr<HTApplication> volumeDownRecipient_;
    bool volumePressTookNormalPath_ = false;
    double headsetButtonDownTime_ = 0;
    int headsetClickCount_ = 0;
    std::shared_ptr<HSEvent> headsetDownEvent_;
    std::optional<bool> shouldDelaySleepForHeadsetClick_;
    std::shared_ptr<FNTimer> headsetClickTimeout_;
    bool isSeekingInMedia_ = false;
    int mediaSeekDirection_ = 0;
    std::shared_ptr<FNTimer> seekStartTimer_;
    std::shared_ptr<FNTimer> pendingMenuButtonEvent_;
    unsigned menuButtonClickCount_ = 0;
    bool menuButtonDown_ = false;
    std::uint64_t menuButtonDownEventTimeStamp_ = 0;
    double menuButtonHoldStartTime_ = 0;
    double menuButtonHoldAbsoluteStartTime_ = 0;
    bool screenWasDimOnMenuDown_ = false;
    bool screenshotWasTaken_ = false;
    std::vector<std::function<void()>> menuButtonUpBlocks_;
    std::vector<std::function<void()>> menuButtonUpHandledBlocks_;
    std::vector<std::shared_ptr<HTApplication>> nowLocatingApps_;
    std::shared_ptr<FNTimer> tearDownTimer_;
    std::vector<std::string> disableNowPlayingHUDAssertionBundleIds_;
    std::atomic<unsigned> volumeAndLockButtonPrecedence_{0};
    std::shared_ptr<HTApplication> nowRecordingApp_;
    std::shared_ptr<HTSStatusBarStyleOverridesAssertion> recordingStatusBarStyleOverrideAssertion_;
    std::vector<std::shared_ptr<FNNotificationObservation>> audioSystemObservations_;
    std::shared_ptr<FNHoldSource> holdSource_;
};
