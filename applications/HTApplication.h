#pragma once

#include "alerts/HTMiniAlertPresenter.h"
#include "applications/HTDisplaySettings.h"
#include "foundation/FNDate.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNValue.h"
#include "iconmodel/HTApplicationIconClass.h"
#include "iconmodel/HTLeafIconDataSource.h"
#include "statusbar/HTStatusBarStyleOverridesTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FKApplicationSnapshot;
class FNBundle;
class FNTimer;
class KLSProcessAssertion;
class FKApplicationSnapshotManifest;
class FKApplicationSnapshotSortDescriptor;
class HTAlert;
class HTApplicationInfo;
class HTAurigaScreenController;
class HTAurigaSessionConfiguring;
class PWScreen;
class PWStatusBarStyleRequest;
class SHSceneSnapshot;
class KLSApplicationDataStore;
class SHApplicationProcess;
class SHApplicationProcessExitContext;
class SHProcessState;
class SHScene;
class SHSDisplay;
class SHSceneClientSettings;
class SHSceneSettings;
class SHSSceneSnapshotContext;
class FNNotification;
class FNNotificationObservation;
class HTSApplicationShortcutItem;
class HTSStatusBarStyleOverridesAssertionData;

inline constexpr const char* HTApplicationActivationStateDidChange = "HTApplicationActivationStateDidChange";
inline constexpr const char* HTApplicationStateDidChange = "HTApplicationStateDidChange";
inline constexpr const char* HTApplicationStateDidChangePreviousStateKey = "previousState";
inline constexpr const char* HTApplicationDidExitNotification = "HTApplicationDidExitNotification";
// Posted with the application when whether it shows progress changes.
inline constexpr const char* HTApplicationShowsProgressChangedNotification = "HTApplicationShowsProgressChangedNotification";
inline constexpr const char* HTApplicationBundleIdentifierKey = "HTApplicationBundleIdentifierKey";
inline constexpr const char* HTDisplayWillActivateNotification = "HTDisplayWillActivateNotification";
inline constexpr const char* HTDisplayDidDeactivateNotification = "HTDisplayDidDeactivateNotification";
inline constexpr const char* HTDisplayDidLaunchNotification = "HTDisplayDidLaunchNotification";
inline constexpr const char* HTApplicationNetworkFlagsChangedNotification = "HTApplicationNetworkFlagsChangedNotification";
inline constexpr const char* kHTNotificationKeyDisplayIdentifier = "kHTNotificationKeyDisplayIdentifier";
inline constexpr const char* kHTNotificationKeyDisplaySuspended = "kHTNotificationKeyDisplaySuspended";

inline constexpr const char* HTApplicationSnapshotChangedNotification = "HTApplicationSnapshotChangedNotification";
inline constexpr const char* HTApplicationSnapshotChangedSequenceUserInfoKey = "HTApplicationSnapshotChangedSequenceUserInfoKey";
// The name of the short-lived snapshot a suspending application zooms down with.
inline constexpr const char* HTSuspendSnapshotName = "HTSuspendSnapshot";

// Keys of the application's data store.
inline constexpr const char* HTApplicationBadgeKey = "HTApplicationBadgeKey";
inline constexpr const char* HTApplicationHasSetBadgeLocally = "HTApplicationHasSetBadgeLocally";
inline constexpr const char* HTApplicationIsNewlyInstalled = "HTApplicationIsNewlyInstalled";
inline constexpr const char* HTApplicationRecentlyUpdated = "HTApplicationRecentlyUpdated";
inline constexpr const char* HTApplicationRecentlyUpdatedTimerStartDate = "HTApplicationRecentlyUpdatedTimerStartDate";
inline constexpr const char* HTApplicationAutoLaunchForVoIP = "HTApplicationAutoLaunchForVoIP";
inline constexpr const char* HTApplicationUninstallAllowedKey = "uninstallAllowed";
inline constexpr const char* HTDefaultStatusBarStyleKey = "HTDefaultStatusBarStyleKey";
inline constexpr const char* HTDefaultStatusBarHiddenKey = "HTDefaultStatusBarHiddenKey";
inline constexpr const char* HTDefaultPNGNameKey = "HTDefaultPNGNameKey";
inline constexpr const char* kHTDefaultPNGExpirationAbsoluteTimeKey = "kHTDefaultPNGExpirationAbsoluteTimeKey";
inline constexpr const char* HTDefaultPNGPreventSplitKey = "HTDefaultPNGPreventSplitKey";
inline constexpr const char* HTClassicAppZoomedInKey = "HTClassicAppZoomedInKey";

// Application states the event-routing server reports (exactly one bit).
enum HTApplicationState : std::uint32_t {
    HTApplicationStateTerminated = 1,
    HTApplicationStateBackgroundTaskSuspended = 2,
    HTApplicationStateBackgroundRunning = 4,
    HTApplicationStateForegroundRunning = 8,
    HTApplicationStateProcessServer = 16,
    HTApplicationStateForegroundRunningObscured = 32,
};

// The shell's own activation states of an application on the main display.
enum HTActivationState : std::int32_t {
    HTActivationStateNotRunning = 0,
    HTActivationStateActivatingEventsOnly = 1,
    HTActivationStateActivating = 2,
    HTActivationStateActivated = 3,
    HTActivationStateDeactivatingEventsOnly = 4,
    HTActivationStateDeactivatedEventsOnly = 5,
    HTActivationStateDeactivating = 6,
    HTActivationStateDeactivated = 7,
};

// One installed application as the shell models it: its information, its settings bags, and the
// three views of its life: the application state the event-routing server reports, its process's
// state, and the activation state the workspace drives through the operations below. It never
// launches anything itself.
class HTApplication : public HTDisplaySettings, public HTLeafIconDataSource, public HTMiniAlertPresenter {
public:
    explicit HTApplication(std::shared_ptr<HTApplicationInfo> info);
    // An application known only by identifier and data container (no information).
    HTApplication(std::string bundleIdentifier, std::string sandboxPath);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // Whether the application may be slid down for reachability: yes unless it said no.
    bool isReachabilitySupported() const;
    // Withdrawn from the running frontmost application, reachability mode ends.
    void setReachabilitySupported(bool supported);
    const std::shared_ptr<HTApplicationInfo>& _appInfo() const { return info_; }
    // The application's persistent store, fetched at creation; nullptr for an identifier that
    // cannot have one.
    const std::shared_ptr<KLSApplicationDataStore>& _dataStore() const { return dataStore_; }
    // The application's data container; empty for one that has none.
    virtual std::string sandboxPath() const;
    std::string path() const;
    virtual std::string displayName() const;
    // A web clip run full screen (HTWebApplication).
    virtual bool isWebApplication() const { return false; }
    bool isSystemApplication() const;
    bool isInternalApplication() const;
    // Set by the registry while a newly added application is put into the icon model.
    bool isRestoring() const { return restoring_; }
    void setRestoring(bool restoring) { restoring_ = restoring; }
    bool isLaunchableDuringSetup() const;
    bool supportsFetchBackgroundMode() const;
    bool supportsRemoteNotificationBackgroundMode() const;
    // Pushes may wake it in the background.
    virtual bool supportsBackgroundAppRefresh() const { return supportsRemoteNotificationBackgroundMode(); }
    // Its local notifications go through the default data provider: every application's but a
    // system application's that does not post any.
    bool requiresRLNDataProvider() const;
    // System applications never ask the user for leave to notify.
    bool shouldSuppressUserNotificationPermissionAlert() const;
    // The periodicals application answers these itself.
    virtual bool isGazetteApplication() const { return false; }
    virtual bool supportsGazetteContentBackgroundMode() const { return false; }
    bool isSetup() const;
    // The system phone application.
    bool isMobilePhone() const;
    bool isHearth() const;
    bool isSameExecutableAsApplication(const HTApplication* other) const;
    // HTMiniAlertPresenter
    std::string presenterIdentifier() const override { return bundleIdentifier_; }
    bool isSameExecutableAsPresenter(const std::shared_ptr<HTMiniAlertPresenter>& presenter) const override
    {
        auto application = std::dynamic_pointer_cast<HTApplication>(presenter);
        return application && isSameExecutableAsApplication(application.get());
    }

    // The system volume HUD for an audio category, as the application asked: no set shows every
    // category, an empty set none, otherwise all but those in the set.
    bool showSystemVolumeHUDForCategory(const std::string& category) const
    {
        return !volumeHUDSuppressedCategories_ ||
               (!volumeHUDSuppressedCategories_->empty() && !volumeHUDSuppressedCategories_->contains(category));
    }
    // An empty category stands for every category.
    void setSystemVolumeHUDEnabledForCategory(bool enabled, const std::string& category);
    bool supportsAudioBackgroundMode() const;
    // The application's processes play audio for the now-playing record.
    void setNowPlayingWithAudio(bool flag);
    // Progress (the status bar's activity) is counted: each YES needs its NO.
    void setShowsProgress(bool flag);
    bool showsProgress() const { return showsProgressCount_ > 0; }
    bool isNowPlayingWithAudio() const { return nowPlayingWithAudio_; }

    // Application state.
    std::uint32_t applicationState() const { return applicationState_; }
    // Posts the change with the previous state; the same state again does nothing.
    void setApplicationState(std::uint32_t state);
    static std::string _stringForApplicationState(std::uint32_t state);

    // Process state; safe to read from any thread.
    std::shared_ptr<SHProcessState> processState() const;
    void setProcessState(std::shared_ptr<SHProcessState> state);
    // -1 while there is no process.
    std::int32_t pid() const;
    bool isRunning() const;
    bool hasStartedLaunching() const { return process_ != nullptr; }
    void updateProcessState(std::shared_ptr<SHProcessState> state);
    void processWillLaunch(const std::shared_ptr<SHApplicationProcess>& process);
    void processDidLaunch(const std::shared_ptr<SHApplicationProcess>& process);
    void didExitWithContext(const std::shared_ptr<SHApplicationProcessExitContext>& context);
    const std::shared_ptr<SHApplicationProcessExitContext>& lastExitContext() const { return lastExitContext_; }
    std::int32_t currentClassicMode() const { return currentClassicMode_; }

    // Activation.
    void willActivate();
    void willActivateForSceneTransactionID(const std::shared_ptr<SHScene>& scene, std::uint32_t transactionID);
    void didActivateForSceneTransactionID(const std::shared_ptr<SHScene>& scene, std::uint32_t transactionID);
    void willDeactivateForEventsOnly(bool eventsOnly);
    void didDeactivateForEventsOnly(bool eventsOnly);
    HTActivationState activationState() const { return activationState_; }
    bool isActivating() const;
    std::string _activationStateToString() const;
    static std::optional<std::string> _stringForActivationState(std::int32_t state);
    static bool activationStateIsTransitory(std::int32_t state);
    static bool shouldHaveContextsForActivationState(std::int32_t state);
    bool hasBeenFrontmost() const { return hasBeenFrontmost_; }
    void setHasBeenFrontmost(bool frontmost) { hasBeenFrontmost_ = frontmost; }
    bool _hasActivatedOnce() const { return hasActivatedOnce_; }
    // Puts the machine in a state without the road there.
    void setActivationStateForTesting(HTActivationState state) { setActivationState(state); }

    // Animations.
    void willAnimateActivation() { isAnimatingActivation_ = true; }
    void didAnimateActivation() { isAnimatingActivation_ = false; }
    void willAnimateDeactivation(bool eventsOnly);
    void didAnimateDeactivation();
    bool isAnimatingActivation() const { return isAnimatingActivation_; }
    bool isAnimatingDeactivation() const { return isAnimatingDeactivation_; }

    // +1 from 0 activates, -1 back to 0 deactivates; below 0 is a programming error.
    void _bumpActivationCountBy(int delta);
    virtual void activate() {}
    virtual void deactivate() {}

    // Whether it can share the display with another application: it does not insist on the whole
    // screen and runs in no compatibility mode.
    bool isMosaicCapable() const;
    bool mainSceneWantsFullscreen() const { return !isMosaicCapable(); }
    // The wallpaper style it asked for, else the one its information names.
    std::int32_t wallpaperStyle() const;
    // Takes the wallpaper style that shows through the scene's background style; YES when that
    // changed the style it asks for.
    bool setWallpaperStyleForBackgroundStyle(int backgroundStyle);
    // What the workspace asks before and while it launches the application.
    bool shouldLaunchSuspendedAlways() const;
    // Whether the information lists the tag.
    bool hasTag(const std::string& tag) const;
    bool suspendingUnsupported() const;
    bool behavesLikePhone() const;
    bool isWatchApplication() const;
    bool hasViewServiceEntitlement() const;
    // Whether the control centre must stay away while this application is in front: a profile
    // forbids it over applications, or the application's entitlement refuses it.
    bool suppressesControlCenter() const;
    // Whether the application's entitlement keeps the notification centre from being pulled down
    // over it.
    bool suppressesNotificationCenter() const;
    bool isAnyTerminationAssertionHeld() const { return terminationAssertionCount_ > 0; }
    // Held while the application's caches are being deleted; it cannot launch meanwhile.
    bool isCacheCleaningTerminationAssertionHeld() const { return cacheCleaningTerminationAssertionCount_ > 0; }
    void _terminationAssertionAdded(bool cacheDeletion = false);
    void _terminationAssertionRemoved(bool cacheDeletion = false);
    bool isUninstalled() const { return uninstalled_; }
    // Marks the application as going away: it is not launched again, keeps no wake timer, is no
    // longer the call-interrupted application and its icons stop using it as their data source.
    void prepareForUninstallation();
    bool isBeingDebugged() const { return isBeingDebugged_; }
    // A change resets the idle timer and undims the display.
    void setBeingDebugged(bool debugged);
    // The bundle identifier on the main display, "<id> - <display type name>" elsewhere.
    virtual std::string sceneIdentifierForDisplay(const std::shared_ptr<SHSDisplay>& display) const;
    std::string mainSceneID() const;
    // The client settings the main scene starts with for the host's settings: the status bar's
    // styles and visibility, the stored launch-image name and its expiry, the compatibility mode
    // (0 none, 1 scaled, 2 zoomed in), the orientation and the background style.
    std::shared_ptr<SHSceneClientSettings> mainSceneInitialClientSettingsWithSettings(const SHSceneSettings& settings) const;
    // The trace code of a user launch's start.
    static constexpr std::uint32_t kHTUserLaunchInitiationTraceCode = 0x24000005;
    // While a performance test runs, marks the start of a user launch with a kernel trace point
    // that carries the test's name; nothing otherwise.
    void markUserLaunchInitiationTime() const;
    // Seconds added to the launch watchdog: the setup application's 20, and 10 more while any
    // download placeholder exists.
    double watchdogExtension() const;
    // The full-screen alert standing in for the application on a workspace type: only the car
    // display's (2); types 0 and 3 are ignored.
    void _setAlertImpersonatorForWorkspaceType(const std::shared_ptr<HTAlert>& alert, int workspaceType);
    std::shared_ptr<HTAlert> _alertImpersonatorForWorkspaceType(int workspaceType) const;
    bool _hasAnyAlertImpersonator() const { return !alertImpersonatorsByWorkspaceType_.empty(); }
    void _removeAlertImpersonator(const std::shared_ptr<HTAlert>& alert);
    // Wakes the cellular data link before a launch by looking up the domains the information names
    // (HTApplication+Background.cpp); the answers are thrown away.
    void preHeatDataLinkIfNecessary();

    // Scenes, displays and orientation (HTApplication+Scenes.cpp).
    // "Main" for the main scene, else what follows the last " - ", else "unknown".
    std::string displayNameFromSceneIdentifier(const std::string& sceneID) const;
    // The scene identifier for the first car display; none without one.
    std::optional<std::string> carSceneID() const;
    std::shared_ptr<SHScene> carScene() const;
    bool _isCarSceneID(const std::string& sceneID) const { return carSceneID() == sceneID; }
    // Whether it runs full screen on the car of that session: always with the default launch mode,
    // else when its car protocols meet the session's, else when it needs navigation the session has.
    bool supportsAurigaFullScreenForConfiguration(const HTAurigaSessionConfiguring* configuration) const;
    // Whether it plays audio on the car (playable content).
    bool supportsAurigaAudio() const;
    // Whether it hands its notifications to the assistant on the car (the assistant launch mode).
    bool supportsAurigaGateKeeper() const;
    // Whether the media service names it as the application playing now.
    bool isNowPlayingApplication() const;
    // What it hears of its own car animations (HTApplication+Auriga.cpp): the first three only
    // leave a log line; once a deactivation on a car that still has its screen has animated, the
    // car scene's pictures of a deactivated application are stale and are flushed.
    void willAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller);
    void didAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller);
    void willAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller);
    void didAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTAurigaScreenController>& controller);
    // The main display and streamed displays; a process's own display only for that process; the
    // media-output, music and watch displays only for their own kind of application.
    bool canAccessDisplay(const std::shared_ptr<SHSDisplay>& display) const;
    // Whether it draws under the car screen's status bar instead of inside the screen's jail.
    bool disablesJailForScreen(const std::shared_ptr<PWScreen>& screen) const;
    // The main scene's interface orientation; 0 without a main scene.
    int currentInterfaceOrientation() const;
    int activationInterfaceOrientationForOrientation(int orientation) const;
    int activationInterfaceOrientationForCurrentOrientation() const { return activationInterfaceOrientationForOrientation(0); }
    // The orientation it launches in (0: the device's): the asked one when it may turn to it,
    // else portrait. Never asked of a running application.
    int _launchingInterfaceOrientationForOrientation(int orientation) const;
    std::uint32_t _mainSceneSupportedInterfaceOrientations() const;
    bool _mainSceneSupportsInterfaceOrientation(int orientation) const;
    bool _currentClassicModeShouldAllowLandscapeLaunching() const;

    // Scenes, wallpaper and the activation URL (HTApplication+Workspace.cpp).
    std::shared_ptr<SHScene> mainScene() const override;
    bool _isMainSceneID(const std::string& sceneID) const { return sceneID == mainSceneID(); }
    bool isTranslucent() const { return wallpaperStyle() != 1; }
    // Whether a swipe from the top edge over it first shows only a grabber (a second swipe pulls
    // the notification centre): its asked reveal mode (1 never, 2 always), else while its status bar
    // is hidden. False without a main scene.
    bool wantsTwoStepNotificationCenterReveal() const;
    // The scheme of the activation URL; none without a URL or with one that has no scheme.
    std::optional<std::string> urlScheme() const;
    // What launch-image names are qualified with: the URL scheme (no call is ever active here to
    // give the phone application its in-call name).
    // The name launch images are qualified by: the activation URL's scheme, or for the phone its
    // in-call search and hidden-voicemail forms.
    std::optional<std::string> _additionalDisplayQualification() const;
    // The search-result domain the activation URL carries (its "searchResultDomain" query item), by
    // which the application's search launch information is keyed; none without one.
    std::optional<std::string> _activationURLSearchResultDomain() const;

    // Compatibility (classic) modes (HTApplication+Classic.cpp): an application built for a
    // smaller screen runs in a jail of the size it was built for. Modes: 0 none, 1 phone at the
    // base phone size, 2 phone at 320 x 568, 3 phone at 375 x 667, 4 tablet at the base tablet size.
    std::int32_t classicMode() const;
    std::int32_t _defaultClassicMode() const;
    std::int32_t _classicModeFromStateOverrides() const;
    std::int32_t _classicModeFromFramekeep() const;
    std::int32_t _classicModeFromSupportedTypes() const;
    std::int32_t defaultClassicModeOverride() const { return defaultClassicModeOverride_; }
    void setDefaultClassicModeOverride(std::int32_t mode) { defaultClassicModeOverride_ = mode; }
    // The supported types with the screen sizes its launch images show, calculated once.
    std::uint32_t _supportedTypes() const;
    void _recalculateApplicationSupportedTypes();
    bool supportsApplicationType(std::uint32_t bits) const;
    bool _supportsClassicMode(std::int32_t mode) const;
    bool isClassic() const { return classicMode() > 0; }
    bool _isAlreadyKnownToBeClassic() const { return calculatedSupportedTypes_ && isClassic(); }
    bool classicAppRequiresHiDPI() const;
    bool classicAppPhoneAppRunningOnPad() const;
    bool classicAppScaled() const;
    bool classicAppFullScreen() const;
    bool classicAppZoomedIn() const;
    bool classicAppZoomedInOrRequiresHiDPI() const { return classicAppZoomedIn() || classicAppRequiresHiDPI(); }
    bool includesStatusBarInClassicJail() const;
    // The jail's size on the main screen, the screen's own size elsewhere; zero without a screen.
    FNSize defaultLaunchingSizeForScreen(const std::shared_ptr<PWScreen>& screen) const;
    // The jail centred in the bounds on whole points, and the scale of its content (1 when not
    // asked for or not scaled); the bounds themselves for an application that runs natively.
    FNRect snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(const FNRect& bounds, int orientation,
                                                                       double* scaleFactor) const;

    // Status bar (HTApplication+StatusBar.cpp).
    std::int64_t defaultStatusBarStyle() const;
    std::int64_t statusBarStyle() const;
    // The style shown for the one asked: the status-bar server's overrides, less those that never
    // show over this application (the fitness application's 0x2, the maps application's 0xC0, the
    // recording application's own 0x4, all of them over the phone in a call unless it searches),
    // those suppressed for it and those its information ignores.
    std::int64_t effectiveStatusBarStyleWithStyle(std::int64_t style) const;
    std::int64_t effectiveStatusBarStyle() const { return effectiveStatusBarStyleWithStyle(statusBarStyle()); }
    std::shared_ptr<PWStatusBarStyleRequest> statusBarStyleRequestWithStyle(std::int64_t style) const;
    std::shared_ptr<PWStatusBarStyleRequest> statusBarEffectiveStyleRequestWithStyle(std::int64_t style) const
    {
        return statusBarStyleRequestWithStyle(effectiveStatusBarStyleWithStyle(style));
    }
    std::shared_ptr<PWStatusBarStyleRequest> effectiveStatusBarStyleRequest() const
    {
        return statusBarStyleRequestWithStyle(effectiveStatusBarStyle());
    }
    bool defaultStatusBarHiddenForOrientation(int orientation) const;
    bool statusBarHiddenForOrientation(int orientation) const;
    // The orientation its status bar last turned to, else the one it would activate in now.
    int statusBarOrientation() const;
    bool usesLegacyStatusBar() const;
    // Whether it runs and is the application recording audio.
    bool isNowRecordingApplication() const;
    // Overrides that must not show over it, set by the style-override service.
    std::uint32_t statusBarStyleOverridesToSuppress() const { return statusBarStyleOverridesToSuppress_; }
    void setStatusBarStyleOverridesToSuppress(std::uint32_t bits) { statusBarStyleOverridesToSuppress_ = bits; }
    // Has its main scene told not to show those overrides (the switcher forces all, ~0, while it
    // shows the application); nothing without a main scene.
    void setForceSuppressStatusBarOverrides(std::uint32_t bits);
    // Assertions client processes took through the style-override service for it (main thread).
    // The first holder of the location bit 0x800 registers it as locating, the last one's release
    // unregisters it.
    void takeStatusBarStyleOverridesAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion);
    void releaseStatusBarStyleOverridesAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion);
    // At exit: every assertion goes back to the service to be invalidated.
    void _invalidateStatusBarStyleOverridesAssertions();
    // Override bit to the assertions holding it.
    std::map<std::uint32_t, std::set<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>> statusBarStyleOverridesAssertionsByStyleOverride() const;

    // Snapshots (HTApplication+Snapshots.cpp): pictures of the application's scenes kept by the
    // snapshot service.
    virtual const std::shared_ptr<FKApplicationSnapshotManifest>& _snapshotManifest() const;
    // The launch image or saved snapshot to show for the scene at that size, scale and
    // orientation (0 counts as portrait); none when nothing fits. A saved picture only when
    // _shouldUseSnapshotForAppLaunchIfPossible.
    std::shared_ptr<FKApplicationSnapshot> defaultSnapshotWithImageNameSceneIDSizeScaleInterfaceOrientation(
        const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale,
        int orientation) const;
    // The first of the ordered pictures that can be shown: its variant of that identifier when the
    // variant can, else itself.
    std::shared_ptr<FKApplicationSnapshot> bestSnapshotWithImageNameSceneIDVariantIDScaleSizeContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        const std::optional<std::string>& imageName, const std::string& sceneID, const std::optional<std::string>& variantID,
        double scale, FNSize size, std::uint32_t contentTypeMask, std::uint32_t statusBarStateMask, int orientation) const;
    // Ordered best first: preferred name, URL scheme, orientation, status-bar state, kind, scale,
    // age and required system version. Status-bar states: bit 1 hidden, 2 visible, 4 double height.
    // An application with launch storyboards gets a launch image generated within 2 s when
    // nothing is stored and launch images are asked for.
    std::vector<std::shared_ptr<FKApplicationSnapshot>> snapshotsWithImageNameSceneIDLaunchingSizeLaunchingScaleContentTypeMaskStatusBarStateMaskLaunchingOrientation(
        const std::optional<std::string>& imageName, const std::string& sceneID, FNSize size, double scale,
        std::uint32_t contentTypeMask, std::uint32_t statusBarStateMask, int orientation) const;
    // The order of a fetch of pictures, and each of its keys.
    static std::vector<std::shared_ptr<FKApplicationSnapshotSortDescriptor>>
    snapshotSortDescriptorsForNamesSchemeImageScaleStatusBarStateMaskInterfaceOrientationMaskRequiredOSVersion(
        const std::vector<std::string>& names, const std::optional<std::string>& scheme, double scale,
        std::uint32_t statusBarStateMask, std::uint32_t interfaceOrientationMask, const std::string& requiredOSVersion);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForNames(const std::vector<std::string>& names);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForScheme(const std::optional<std::string>& scheme);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor>
    snapshotSortDescriptorForLaunchInterfaceIdentifier(const std::optional<std::string>& identifier);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForImageScale(double scale);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForStatusBarStateMask(std::uint32_t mask);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForInterfaceOrientationMask(std::uint32_t mask);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForContentTypeMask();
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForRequiredOSVersion(const std::string& version);
    static std::shared_ptr<FKApplicationSnapshotSortDescriptor> snapshotSortDescriptorForCreationDate();
    // Not while passcode-locked; for an application that is not running only when the toolkit
    // finds state it can restore; never for a launch from a shortcut item or another device.
    bool _shouldUseSnapshotForAppLaunchIfPossible() const;
    // The launch-image name for the scene: from the activation, the search domain's launch
    // information or the URL, else the one stored at suspension (always that one for an
    // application that prefers its saved snapshots).
    std::optional<std::string> _defaultPNGNameUsingFallbacksForSceneID(const std::string& sceneID) const;
    std::optional<std::string> _defaultPNGNameFromActivationSettings() const;
    std::optional<std::string> _defaultPNGNameFromSearchDomainLaunchInfo(const std::string& sceneID) const;
    std::optional<std::string> _defaultPNGNameWhenActivatingFromURLSetting(const std::string& sceneID) const;
    std::optional<std::string> _defaultPNGNameFromSuspensionSettings() const;
    std::optional<std::string> _defaultPNGNameFromSuspensionSettingsWithExpiration(double* expiration) const;
    // A subclass's launch-image base name for the scene, qualified by the URL; none here.
    virtual std::optional<std::string> _defaultImageNameForSceneID(const std::string& sceneID) const
    {
        (void)sceneID;
        return std::nullopt;
    }
    std::string _defaultLaunchImageBaseName() const;

    // Launch images of an application without launch storyboards, copied from its bundle into its
    // snapshot manifest as static launch images; again whenever the bundle or the rules change.
    static constexpr std::int64_t kLaunchImageIngestorVersion = 4;
    void refreshLaunchImagesInSnapshotManifestIfNeeded();
    // A boot leaves the refresh until after its first frame: the application is marked, and the
    // refresh runs at the latest when its manifest is first asked for or its process launches.
    void _deferLaunchImageRefresh() { launchImageRefreshDeferred_ = true; }
    void _refreshLaunchImagesIfDeferred();
    void resetLaunchImageIngestionStatus() const;
    // The bundle names launch images or holds default ones.
    bool _bundleHasLaunchImages() const;
    void purgeLaunchImagesInSnapshotManifest();
    void reingestLaunchImagesInSnapshotManifest();
    static void _markAllManifestsForReingestion();
    static void _reingestLaunchImagesForAllApps();
    void _purgeLaunchImagesInManifest(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest) const;
    void _ingestDefaultPNGsInManifest(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest) const;
    void _ingestDefaultPNGsInManifestWithLaunchImageBaseName(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                                             const std::string& launchImageBaseName) const;
    void _ingestInfoPlistImagesInManifest(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest) const;
    // What ingestion needs of the screen and the scenes, read on the main thread before the work
    // moves to the snapshot service's queue.
    struct LaunchImageScreen {
        std::string mainSceneID;
        double scale = 1;
        FNSize size;
        bool tablet = false;
        bool forMainScene = true;
    };
    LaunchImageScreen _launchImageScreen() const;
    void _purgeLaunchImagesInManifestForScreen(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                               const LaunchImageScreen& screen) const;
    void _ingestDefaultPNGsInManifestWithLaunchImageBaseNameForScreen(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                                                      const std::string& launchImageBaseName,
                                                                      const LaunchImageScreen& screen) const;
    void _ingestInfoPlistImagesInManifestForScreen(const std::shared_ptr<FKApplicationSnapshotManifest>& manifest,
                                                   const LaunchImageScreen& screen) const;
    static std::vector<std::string> _validInfoPlistOrientationKeys();
    bool _allowIngestionOfLandscapeImagesOfSize(FNSize size) const;
    // The bundle's file for an image resource at the wanted size and scale (the scale of the file
    // found through outScale); none when the bundle has none.
    std::optional<std::string> _preferredImagePathInBundleBaseResourceNameOfTypeForMainSceneSizeScaleOutScale(
        const FNBundle& bundle, const std::string& baseResourceName, const std::string& type, bool forMainScene, FNSize size,
        double scale, double* outScale) const;
    static std::optional<std::string> _preferredImagePathInBundleForScreen(const FNBundle& bundle, const std::string& baseResourceName,
                                                                           const std::string& type, FNSize size,
                                                                           const LaunchImageScreen& screen, double* outScale);
    static std::optional<std::string> _preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(
        const FNBundle& bundle, const std::string& resourceName, const std::string& type, double scale, double* outScale);
    static std::string _sanitizedImageNameFromNameWithExtensionActualExtension(const std::string& name, const std::string& extension,
                                                                               std::string* actualExtension);
    // The full-screen size of an image drawn without the legacy status bar, and where it sits in it.
    FNSize snapshotSizeAdjustedForLegacyStatusBarBasedOnSizeInterfaceOrientationContentFrame(FNSize size, int orientation,
                                                                                          FNRect* contentFrame) const;
    // The default launch image is addressed by the absence of a name.
    std::optional<std::string> _normalizeSnapshotName(const std::optional<std::string>& name) const;
    // Saves a picture of the scene as the context asks, off the main thread, and answers 0 once its
    // image exists; 1 for an incomplete request (no scene, an empty frame, no scale) and 4 for a
    // scene that gives no picture, with nothing written. Full-screen pictures get a "downscaled"
    // variant for the switcher.
    void saveSnapshotForSceneContextCompletion(const std::shared_ptr<SHScene>& scene,
                                               const std::shared_ptr<SHSSceneSnapshotContext>& context,
                                               std::function<void(int errorCode)> completion);
    // Replaces the scene's suspend snapshot with the picture (kept in memory for 5 seconds).
    void saveSuspendSnapshotForSceneSnapshot(const std::shared_ptr<SHSceneSnapshot>& sceneSnapshot);
    // Makes the switcher's copies the main scene's full-screen pictures lack; waits for protected data.
    void createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
    bool needsMainScreenSnapshotsDownscaled() const { return needsMainScreenSnapshotsDownscaled_; }
    // Deletions of scene pictures: those the context names, all of them, those of one scene, and
    // those of every scene at once (the last two with no notification).
    void deleteSnapshotForContext(const std::shared_ptr<SHSSceneSnapshotContext>& context);
    void deleteAllSnapshots();
    void flushSnapshotsForSceneID(const std::string& sceneID);
    void flushSnapshotsForAllScenes();
    // After a major system update: the old launch images go, and of a system or internal
    // application's pictures only its generated launch images stay.
    void flushSnapshotsForAllScenesIncludingAllLegacyImages();
    void _noteSnapshotDidUpdate();
    std::int32_t appSnapshotSequenceID() const { return appSnapshotSequenceID_; }

    // A new holder of copies of the four bags.
    std::shared_ptr<HTDisplaySettings> copyDisplaySettings() const { return HTDisplaySettings::copyDisplaySettings(); }
    // The bags as copied properties: what goes in and what comes out is a copy, so no caller keeps
    // a hold on the application's own bags. The process bag is read only.
    std::shared_ptr<HTActivationSettings> _activationSettings() const { return copyActivationSettings(); }
    void _setActivationSettings(const std::shared_ptr<HTActivationSettings>& settings)
    {
        HTDisplaySettings::setActivationSettings(settings ? settings->copy() : nullptr);
    }
    std::shared_ptr<HTDeactivationSettings> _deactivationSettings() const { return copyDeactivationSettings(); }
    void _setDeactivationSettings(const std::shared_ptr<HTDeactivationSettings>& settings)
    {
        HTDisplaySettings::setDeactivationSettings(settings ? settings->copy() : nullptr);
    }
    std::shared_ptr<HTStateSettings> _stateSettings() const { return copyStateSettings(); }
    void _setStateSettings(const std::shared_ptr<HTStateSettings>& settings)
    {
        HTDisplaySettings::setStateSettings(settings ? settings->copy() : nullptr);
    }
    std::shared_ptr<HTProcessSettings> _processSettings() const { return copyProcessSettings(); }

    std::string description() const override;

    // Icons (HTApplication+IconDataSource.cpp). The identifier the icon model files the
    // application's icon under, its restriction tags, and the folder names its information proposes.
    virtual std::string iconIdentifier() const { return bundleIdentifier_; }
    std::set<std::string> tags() const;
    std::vector<std::string> folderNames() const;
    // The class of icon to make: the one a system application's information names, else the plain
    // application icon; none where another icon stands for the application. Valid while the
    // application keeps its information.
    virtual const HTApplicationIconClass* iconClass() const;
    std::optional<std::string> fallbackFolderName() const;
    bool isUninstallSupported() const;
    // Whether the user may remove it (a profile or another process may say no); kept in the store.
    bool isUninstallAllowed() const;
    void setUninstallAllowed(bool allowed);
    // The shortcut items the application set for itself; any thread.
    // The items the application declares in its Info.plist ("HTApplicationShortcutItems": type,
    // title, optional subtitle, system icon type or template icon file), in their order.
    std::vector<std::shared_ptr<HTSApplicationShortcutItem>> staticShortcutItems() const;
    // Kept by the shortcut store manager, so they outlive the shell's process; nothing when none.
    std::optional<std::vector<std::shared_ptr<HTSApplicationShortcutItem>>> dynamicShortcutItems() const;
    void setDynamicShortcutItems(std::optional<std::vector<std::shared_ptr<HTSApplicationShortcutItem>>> items);
    // Whether a process of the application records audio now.
    bool isRecordingAudio() const;
    // The store's rating of the application (0 when it has none).
    std::int64_t ratingRank() const;
    // A number or a string; the number 0 and nothing clear the badge; other values are ignored.
    void setBadge(const FNValue& badge);
    FNValue badgeNumberOrString() const;
    // Seconds since the reference date of the last clearing in this run; 0 before one.
    double lastBadgeClearTime() const { return lastBadgeClearTime_; }
    // The contexts, per section identifier, in which the application wants no alerts while in
    // front; replaced whole, and gone when it exits.
    void setAlertSuppressionContextsBySectionIdentifier(std::map<std::string, std::set<std::string>> contexts)
    {
        alertSuppressionContextsBySectionIdentifier_ = std::move(contexts);
    }
    // Whether any of the contexts is one the application named for the section.
    bool shouldSuppressAlertForSuppressionContextsSectionIdentifier(const std::vector<std::string>& contexts,
                                                                    const std::string& sectionIdentifier) const;
    void noteBadgeSetLocally();
    bool badgeHasBeenSetLocally() const;
    void _noteIconDataSourceDidChange();
    // The new and updated markers of the icon; both are cleared when the process is about to
    // launch. Recently updated lasts 48 hours from the first unlocked moment after the update.
    bool _isNewlyInstalled() const;
    void _setNewlyInstalled(bool flag);
    void markNewlyInstalled() { _setNewlyInstalled(true); }
    bool _isRecentlyUpdated() const;
    void _setRecentlyUpdated(bool flag);
    void markRecentlyUpdated() { _setRecentlyUpdated(true); }
    void _updateRecentlyUpdatedTimer();
    void _lockStateDidChange(const FNNotification& notification);
    static constexpr double kRecentlyUpdatedPeriod = 172800;

    // HTLeafIconDataSource
    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const override;
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>& icon) const override;
    int iconProgressState(const std::shared_ptr<HTLeafIcon>& icon) const override;
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>& icon) const override;
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>& icon) const override;
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>& icon) override;
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location,
                                       const FNValue& context) override;

    // Data-store defaults. The keys the registry has the data store prefetch, in order.
    static std::vector<std::string> appStateKeysToPrefetch();
    // Writes into that application's store; a null value clears the key.
    static void setDefaultValueForKeyBundleIdentifier(const FNValue& value, const std::string& key,
                                                      const std::string& bundleIdentifier);
    // Without a scheme the stored value wins over the shipped default of the application; with
    // one, the shipped default of "<bundle identifier>-<scheme>" wins over the stored value.
    static FNValue defaultValueForKeyBundleIdentifierUrlScheme(const std::string& key,
                                                              const std::string& bundleIdentifier,
                                                              const std::optional<std::string>& urlScheme);
    // The same for this application, read from its own store.
    FNValue _defaultValueForKeyUrlScheme(const std::string& key, const std::optional<std::string>& urlScheme) const;
    // The shipped "DefaultApplicationState" resource of the shell's bundle, read once: lookup key
    // to a dictionary of data-store keys and values; empty when missing or not a dictionary.
    static FNValue _defaultDisplayState();

    // Background running (HTApplication+Background.cpp): wake dates, short process assertions for
    // periodic wakes, quitting and new content, and the network the application uses.
    static constexpr double kPeriodicWakeDuration = 10;
    static constexpr std::uint32_t kTransientTypeQuit = 0x1;
    static constexpr std::uint32_t kTransientTypeContentAvailable = 0x2;
    // None when none is set or it has passed.
    std::optional<FNDate> applicationNextWakeDate() const;
    // A date in the past is kept as none.
    void setApplicationNextWakeDate(std::optional<FNDate> date);
    void _updateApplicationWakeTimers();
    bool hasApplicationWakeTimer() const { return applicationWakeTimer_ != nullptr; }
    void wakeTimerFired();
    void spdResumeForTrafficRequested();
    void _resumeForPeriodicWakeWithReason(const std::string& reason);
    void _suspendForPeriodicWakeTimerFired();
    void _dropPeriodicWakeProcessAssertion();
    const std::shared_ptr<KLSProcessAssertion>& periodicWakeProcessAssertion() const { return periodicWakeProcessAssertion_; }
    virtual void resumeToQuit() { _transientResumeForType(kTransientTypeQuit); }
    virtual void resumeForContentAvailable() { _transientResumeForType(kTransientTypeContentAvailable); }
    static double _resumeDurationForTransientType(std::uint32_t type);
    std::string _transientIdentifier() const;
    void _transientResumeForType(std::uint32_t type);
    void _transientSuspendForTimerFired();
    void _dropTransientProcessAssertion();
    const std::shared_ptr<KLSProcessAssertion>& transientProcessAssertion() const { return transientProcessAssertion_; }
    // The uptime the transient assertion ends at; none without one.
    std::optional<double> transientSuspendTime() const;
    // Network usage bits: 0x1 cellular data, 0x2 Wi-Fi, 0x4 the cellular network, 0x8 in the background.
    std::int64_t dataUsage() const;
    void _setDataUsage(std::uint8_t flags);
    void setUsesEdgeNetwork(bool flag);
    void setUsesWiFiNetwork(bool flag);
    void setUsesBackgroundNetwork(bool flag);
    void _resetDataUsage() { dataFlagsIsSet_ = false; }
    std::uint16_t _doingBackgroundNetworking() const { return doingBackgroundNetworking_; }
    void _setDoingBackgroundNetworking(std::uint16_t count) { doingBackgroundNetworking_ = count; }
    // Launch alerts (bit 0x1 airplane mode, 0x2 in a call): each shows once until it is reset.
    bool showLaunchAlertForType(int type);
    void resetLaunchAlertForType(int type);
    // Warns, as the application comes in front, of a network it needs that is out of reach.
    void _showNetworkAlertsForActivation();

    // Failed launches and launches nobody asked for (HTApplication+AutoLaunch.cpp).
    static constexpr double kFailedLaunchWindow = 20;
    static constexpr std::uint8_t kFailedLaunchLimit = 5;
    static constexpr std::uint8_t kSystemFailedLaunchLimit = 10;
    static constexpr std::uint8_t kVoIPFailureLimit = 5;
    // The failures inside the window that runs 20 s from the first one; a passed window is forgotten.
    std::uint8_t _effectiveFailedLaunchCount();
    void _noteFailedLaunch();
    // Counts the exit as a failed launch unless the application ended gracefully by itself.
    void _handleFailureAtExitWithContext(const std::shared_ptr<SHApplicationProcessExitContext>& context);
    void _recalculateVoIPBehaviorForTerminationWithContext(const std::shared_ptr<SHApplicationProcessExitContext>& context);
    bool supportsVOIPBackgroundMode() const;
    bool _shouldAutoLaunchForVoIP() const;
    void _setAutoLaunchForVoIP(bool flag);
    bool _shouldAutoRelaunchForEA() const;
    bool _shouldAutoLaunchOnBootOrInstall(bool bootOrInstall);
    bool shouldAutoLaunchOnBootOrInstall() { return _shouldAutoLaunchOnBootOrInstall(true); }
    bool shouldAutoRelaunchAfterExit() { return _shouldAutoLaunchOnBootOrInstall(false); }
    // Launches it suspended on the next main-queue turn when the decision says so.
    void autoLaunchIfNecessaryOnBootOrInstall(bool bootOrInstall);
    std::uint8_t _failedLaunchCountForVoIPBehaviors() const { return failedLaunchCountForVoIPBehaviors_; }

    // Whether the data-plan prompt was shown over the application since the last lock.
    bool hasShownDataPlanAlertSinceLock() const { return hasShownDataPlanAlertSinceLock_; }
    void setHasShownDataPlanAlertSinceLock(bool shown) { hasShownDataPlanAlertSinceLock_ = shown; }

private:
    friend class HTApplicationController;
    // The sharing accessors of the holder are not the application's.
    using HTDisplaySettings::activationSettings;
    using HTDisplaySettings::deactivationSettings;
    using HTDisplaySettings::processSettings;
    using HTDisplaySettings::setActivationSettings;
    using HTDisplaySettings::setDeactivationSettings;
    using HTDisplaySettings::setProcessSettings;
    using HTDisplaySettings::setStateSettings;
    using HTDisplaySettings::stateSettings;
    void setActivationState(HTActivationState state);
    // Logs the refusal of an operation in the current state.
    void refuse(const char* operation, std::optional<bool> eventsOnly) const;
    void _didSuspend();
    void postDisplayNotification(const char* name, std::optional<bool> suspended);
    void _saveSnapshotForSceneContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                const std::shared_ptr<SHSSceneSnapshotContext>& context,
                                                std::function<void(int errorCode)> completion);
    void _protectedDataDidBecomeAvailable(const FNNotification& notification);
    // Runs the change in a snapshot-access transaction and announces it on the main queue.
    void beginSnapshotChange(std::function<void()> change);

    const std::shared_ptr<HTApplicationInfo> info_;
    const std::shared_ptr<KLSApplicationDataStore> dataStore_;
    // The defaults read from the store and the shipped state, kept while neither can have changed:
    // a launch reads the same few many times over.
    struct DefaultsMemo {
        struct Entry {
            std::string key;
            std::optional<std::string> urlScheme;
            FNValue value;
        };
        std::mutex mutex;
        std::uint64_t storeGeneration = 0, rootGeneration = 0, stateGeneration = 0;
        bool stamped = false;
        std::vector<Entry> entries;
    };
    mutable DefaultsMemo defaultsMemo_;
    std::shared_ptr<SHApplicationProcess> process_;
    mutable std::mutex processStateMutex_;
    std::shared_ptr<SHProcessState> processState_;
    std::shared_ptr<SHApplicationProcessExitContext> lastExitContext_;
    std::uint32_t activationToken_ = 0;
    bool hasActivatedOnce_ = false;
    bool hasBeenFrontmost_ = false;
    bool isBeingDebugged_ = false;
    bool hasShownDataPlanAlertSinceLock_ = false;
    bool isAnimatingActivation_ = false;
    bool isAnimatingDeactivation_ = false;
    std::int32_t activationCount_ = 0;
    HTActivationState activationState_ = HTActivationStateNotRunning;
    std::uint32_t applicationState_ = HTApplicationStateTerminated;
    std::optional<std::set<std::string>> volumeHUDSuppressedCategories_;
    bool nowPlayingWithAudio_ = false;
    std::int32_t showsProgressCount_ = 0;
    std::int32_t currentClassicMode_ = -1;
    std::int32_t defaultClassicModeOverride_ = -1;
    mutable std::uint32_t supportedTypes_ = 0;
    mutable bool calculatedSupportedTypes_ = false;
    mutable std::shared_ptr<FKApplicationSnapshotManifest> snapshotManifest_;
    bool launchImageRefreshDeferred_ = false;
    std::int32_t appSnapshotSequenceID_ = 0;
    bool needsMainScreenSnapshotsDownscaled_ = false;
    std::uint32_t statusBarStyleOverridesToSuppress_ = 0;
    std::unique_ptr<std::set<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>> statusBarStyleOverridesAssertions_;
    std::unique_ptr<HTStatusBarStyleOverridesTable> statusBarStyleOverridesAssertionsByStyleOverride_;
    std::shared_ptr<FNNotificationObservation> protectedDataObservation_;
    std::int32_t terminationAssertionCount_ = 0;
    std::optional<FNDate> nextApplicationWakeDate_;
    std::shared_ptr<FNTimer> applicationWakeTimer_;
    std::shared_ptr<KLSProcessAssertion> periodicWakeProcessAssertion_;
    std::shared_ptr<FNTimer> periodicWakeSuspendTimer_;
    std::shared_ptr<KLSProcessAssertion> transientProcessAssertion_;
    std::shared_ptr<FNTimer> transientSuspendTimer_;
    std::uint32_t transientAssertionType_ = 0;
    std::uint8_t dataFlags_ = 0;
    bool dataFlagsIsSet_ = false;
    std::uint16_t doingBackgroundNetworking_ = 0;
    std::uint8_t launchAlerts_ = 0;
    std::uint8_t failedLaunchCount_ = 0;
    std::optional<FNDate> failedLaunchWindowStartDate_;
    std::uint8_t failedLaunchCountForVoIPBehaviors_ = 0;
    std::int32_t cacheCleaningTerminationAssertionCount_ = 0;
    bool uninstalled_ = false;
    bool restoring_ = false;
    std::map<int, std::shared_ptr<HTAlert>> alertImpersonatorsByWorkspaceType_;
    // 0 not read yet, 1 yes (present), 2 no (absent).
    mutable int hasBadgeValue_ = 0;
    double lastBadgeClearTime_ = 0;
    std::map<std::string, std::set<std::string>> alertSuppressionContextsBySectionIdentifier_;
    mutable int isNewlyInstalled_ = 0;
    mutable int isRecentlyUpdated_ = 0;
    std::shared_ptr<FNNotificationObservation> lockStateObservation_;
    // An application made from information reads these from it rather than keeping copies.
    const std::string ownSandboxPath_;
    const std::string ownBundleIdentifier_;
    const std::string& sandboxPath_;
    const std::string& bundleIdentifier_;
    // Registered only while a termination assertion is held, which most applications never are.
    std::shared_ptr<FNHoldSource> holdSource_;
};
