#pragma once

#include "car/HTAurigaSessionConfiguring.h"
#include "caraccessory/AQExternalDevice.h"
#include "core/HTWindow.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "toolkit/_PWSettings.h"
#include "workspace/HTWorkspaceSlaving.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTAlert;
class HTAlertManager;
class HTAlertWindow;
class HTAssistantWindow;
class HTAurigaScreenAlertsAdapter;
class SHScene;
class HTAurigaAnimationWindow;
class HTUIPluginAppearanceContext;
class HTUIPluginViewController;
class HTAurigaFakeIconOperationController;
class HTAurigaIconController;
class HTAurigaNotificationViewController;
class HTAurigaNowPlayingController;
class HTAurigaNowPlayingWindow;
class HTAurigaScreenNowPlayingAdapter;
class SHSceneContextHostManager;
class HTAurigaNotificationWindow;
class FNCancellable;
class HTAurigaScreenController;
class HTAurigaScreenFocusController;
class HTAurigaSessionConfiguration;
class HTAurigaStatusBarViewController;
class HTAurigaStatusBarWindow;
class HTAurigaLockOutViewController;
class HTAurigaLockOutWindow;
class HTCarDisplaySettings;
class HTWorkspaceApplication;
class HTAurigaSystemGestureManager;
class PWModalView;
class PWScreen;
class SHDisplayLayoutElement;
class SHSDisplay;

// The window of the car home screen: the car's presses go to its home screen first.
class HTAurigaIconWindow : public HTWindow {
public:
    using HTWindow::HTWindow;
    void pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event) override;
};

// Why the car screen holds its banners back: locked out or not yet connected, a top display that
// suppresses them, the assistant on the car screen.
inline constexpr const char* kHTAurigaScreenLockOutReason = "aurigaLockOut";
inline constexpr const char* kHTAurigaScreenTopDisplaySuppressesNotificationsReason = "TopDisplaySuppressesNotifications";
inline constexpr const char* kHTAurigaNotificationSuspensionReasonAssistant = "HTAurigaNotificationSuspensionReasonAssistant";

// The car screen controller's states.
enum HTAurigaScreenControllerState : int {
    HTAurigaScreenControllerStateSettingUp = 0, // lock-out lifted, session built, connect not yet done
    HTAurigaScreenControllerStateActive = 1,
    HTAurigaScreenControllerStateLockedOut = 2,
    HTAurigaScreenControllerStateInvalid = 3, // the screen is gone
};

// Who decides around a car screen's lock-out: whether an update must wait, and the relock step
// once the lock-out is lifted.
class HTAurigaScreenControllerDelegate {
public:
    virtual ~HTAurigaScreenControllerDelegate() = default;
    virtual bool aurigaScreenControllerShouldDelayUpdateLockoutMode(HTAurigaScreenController&) { return false; }
    virtual void aurigaScreenControllerWantsRelockUI(HTAurigaScreenController&) {}
};

// Hears a car screen controller change state.
class HTAurigaScreenControllerObserver {
public:
    virtual ~HTAurigaScreenControllerObserver() = default;
    virtual void aurigaScreenControllerDidChangeStateFromState(HTAurigaScreenController&, HTAurigaScreenControllerState /*oldState*/) {}
};

// The controller of one connected car screen: its session, its lock-out (the car is locked out
// while the phone is passcode-locked) and its state from setup through the active connection to
// the screen going. Main thread.
class HTAurigaScreenController : public FNObject,
                                 public _PWSettingsKeyObserver,
                                 public AQExternalDeviceDelegate,
                                 public HTWorkspaceSlaving {
public:
    explicit HTAurigaScreenController(std::shared_ptr<HTAurigaSessionConfiguration> configuration);
    ~HTAurigaScreenController() override;

    const std::shared_ptr<HTAurigaSessionConfiguration>& sessionConfiguration() const { return configuration_; }
    std::shared_ptr<SHSDisplay> shsDisplay() const;
    // Nil once disconnected.
    std::shared_ptr<PWScreen> screen() const;
    HTAurigaScreenControllerState state() const { return state_; }
    HTAurigaLockOutMode lockOutMode() const { return lockOutMode_; }
    bool isConnected() const { return connected_; }
    const std::shared_ptr<HTAurigaScreenFocusController>& focusController() const { return focusController_; }
    std::shared_ptr<PWWindow> focusWindow() const;
    const std::shared_ptr<HTAurigaLockOutWindow>& lockoutWindow() const { return lockOutWindow_; }
    // The lock-out window's root: the message of the lock-out mode.
    const std::shared_ptr<HTAurigaLockOutViewController>& lockOutViewController() const { return lockOutViewController_; }
    // Where the car screen's transitions animate, from creation to invalidation.
    const std::shared_ptr<HTAurigaAnimationWindow>& animationWindow() const { return animationWindow_; }
    // Published while locked out.
    const std::shared_ptr<SHDisplayLayoutElement>& lockOutLayoutElement() const { return lockOutElement_; }
    // The session's windows, there from the unlock to the next lock-out.
    const std::shared_ptr<HTAurigaIconWindow>& iconWindow() const { return iconWindow_; }
    // The car home screen, the icon window's root.
    const std::shared_ptr<HTAurigaIconController>& iconController() const { return iconController_; }
    const std::shared_ptr<HTAurigaFakeIconOperationController>& fakeIconOperationController() const
    {
        return fakeIconOperationController_;
    }
    const std::shared_ptr<HTAurigaStatusBarViewController>& statusBarController() const { return statusBarViewController_; }
    const std::shared_ptr<HTAurigaStatusBarWindow>& statusBarWindow() const { return statusBarWindow_; }
    void _hideWindowsForSetup(bool hide);

    void setDelegate(std::weak_ptr<HTAurigaScreenControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<HTAurigaScreenControllerDelegate> delegate() const { return delegate_.lock(); }
    void addObserver(const std::shared_ptr<HTAurigaScreenControllerObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTAurigaScreenControllerObserver* observer) { observers_.remove(observer); }

    // Starts following the lock, the tunables and the car once owned.
    void _noteInitializationCompleted();
    // Unless the delegate asks to wait: a lifted lock-out waits for the connect setup (state 0)
    // and asks the delegate for the relock step; a lock-out holds the screen (state 2).
    void _updateLockOutMode();
    void _noteConnectSetupCompleted();
    void _noteDisconnectCompleted();
    void invalidate();
    // What the car screen shows in front: the effective top display (an application or an alert
    // with its own car interface; nil for the launcher) and the actual one (also an application
    // shown through now playing), and whether the change came from the car itself.
    void setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(const std::shared_ptr<FNObject>& display, bool fromAuriga,
                                                                    const std::shared_ptr<FNObject>& factory);
    void setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(const std::shared_ptr<FNObject>& display,
                                                                                    const std::shared_ptr<FNObject>& actual,
                                                                                    bool fromAuriga,
                                                                                    const std::shared_ptr<FNObject>& factory);
    // Nothing changes without a screen, or when the same displays are set again.
    const std::shared_ptr<FNObject>& effectiveTopDisplay() const { return effectiveTopDisplay_; }
    const std::shared_ptr<FNObject>& actualTopDisplay() const { return actualTopDisplay_; }
    bool lastTopDisplayChangeWasFromAuriga() const { return topDisplayFromAuriga_; }
    // An actual application without a car interface that plays audio on the car.
    bool isShowingNowPlaying() const { return showingNowPlaying_; }
    // The application whose now-playing screen the car shows; nil for none.
    void setNowPlayingForWorkspaceApplication(const std::shared_ptr<HTWorkspaceApplication>& application);
    const std::shared_ptr<HTWorkspaceApplication>& nowPlayingApplication() const { return nowPlayingApplication_; }
    // The media service's now-playing view of the session; nil while locked out.
    const std::shared_ptr<HTAurigaNowPlayingController>& nowPlayingController() const { return nowPlayingController_; }
    // Told whether the now-playing view went live within the timeout; false at once while locked out.
    void notifyWhenNowPlayingIsActiveWithTimeout(std::function<void(bool)> block, double timeout);
    // The session's now-playing window and the local scene it draws into (made with the session).
    // The scene shows on the car display only while now playing is shown and nobody hosts it
    // (HTAurigaScreenController+NowPlaying.cpp).
    const std::shared_ptr<HTAurigaNowPlayingWindow>& nowPlayingWindow() const { return nowPlayingWindow_; }
    const std::shared_ptr<SHScene>& nowPlayingScene() const { return nowPlayingScene_; }
    // For the car's animations: who shows the now-playing scene, its pixels drawn afresh first;
    // and a still picture of the now-playing view as it stands.
    std::shared_ptr<SHSceneContextHostManager> nowPlayingContextHostManager();
    std::shared_ptr<PWView> nowPlayingSnapshot() const;
    // Where the now-playing scene lies on the car display, in the view's coordinates.
    FNRect nowPlayingFrameInView(const std::shared_ptr<PWView>& view) const;
    // A host view of the now-playing scene for the requester, ordered in front of the others and
    // framed where the scene lies in the view; none without a session.
    std::shared_ptr<PWView> nowPlayingHostViewForRequesterInView(const std::string& requester, const std::shared_ptr<PWView>& view);
    void disableNowPlayingHostingForRequester(const std::string& requester);
    // The now-playing scene is in the foreground exactly while it has content.
    void _setNowPlayingSceneBackgrounded(bool backgrounded);
    // The car status bar as the top display asks (hidden, style); the car's own style and shown
    // for the car home screen. Only for the current top display.
    void updateStatusBarStateForDisplayWithAnimationFactory(const std::shared_ptr<FNObject>& display,
                                                            const std::shared_ptr<FNObject>& factory);
    // Run at the end of every car transaction: the car icons are hidden while an application or
    // now playing is in front, and the status bar's separator with them or under an alert that
    // stands in for an application.
    void cleanupForTopDisplayIfNecessaryWithAnimationFactory(const std::shared_ptr<FNObject>& factory);
    bool areIconsHidden() const { return iconsHidden_; }
    // The known and paired flags of the session from the paired vehicles.
    void _updatePairingStatus();

    // Buttons of the car: home, a back nothing took, a long back press, and the car home
    // screen's back (to the car's own interface, unless held).
    void handleACHomeUp() { _handleMenuEventAndTakeScreen(true); }
    void handleUnhandledBack() { _handleMenuEventAndTakeScreen(false); }
    void handleLongBackPress() { _handleSuspendTopMost(); }
    void handleBackPress();
    // The car's Back key from the hardware events: held this long, it is a long back press, and
    // its release then reaches no one.
    static constexpr double kLongBackPressInterval = 0.5;
    void _noteBackKeyDownOnDisplay(const std::string& displayIdentifier);
    void _noteBackKeyUp();
    void handleUncompletedAppLaunchWithAurigaTrigger(bool fromAuriga);
    // Takes pictures of the main and car screens and hands them to the car accessory services for
    // their diagnostics (HTAurigaScreenController+Diagnostics.cpp).
    void _collectAutocastDiagnostics();
    // Holds that keep the car's back press from the car while a top display settles.
    void _setACBackEnabledForRequester(bool enabled, const std::string& requester);
    bool _isACBackEnabled() const { return acBackDisabledReasons_.empty(); }
    const std::set<std::string>& acBackDisabledReasons() const { return acBackDisabledReasons_; }
    // Whether the phone's interface has the car screen.
    bool externalDeviceScreenAvailable() const { return externalDeviceScreenAvailable_; }
    // Opens the now-playing application on the car: the one the media service names, else music.
    static void _launchNowPlaying();
    // The media service's answer is waited for this long at most.
    static constexpr double kNowPlayingQueryTimeout = 1.0;

    // The voice assistant on the car screen (HTAurigaScreenController+Assistant.cpp): shown in its
    // own window with the screen borrowed from the head unit while it is up.
    enum VesperState : std::int32_t { VesperDismissed = 0, VesperPresenting = 1, VesperPresented = 2, VesperDismissing = 3 };
    VesperState vesperState() const { return vesperState_; }
    const std::shared_ptr<HTAssistantWindow>& vesperWindow() const { return vesperWindow_; }
    // Refused (false, with a log line) unless the car is active and no assistant is up or going.
    bool presentVesperViewController(bool animated, const std::shared_ptr<HTUIPluginViewController>& viewController);
    // Kind 0 none, 1 fade, 2 the application in front slides up over the assistant. With nothing
    // presented nothing changes and the completion runs at once.
    void dismissVesperWithAnimationFactoryCompletion(int kind, const std::shared_ptr<FNObject>& factory,
                                                     std::function<void()> completion);
    void _viewControllerWillAnimateAppearanceWithContext(const std::shared_ptr<HTUIPluginViewController>& viewController,
                                                         const std::shared_ptr<HTUIPluginAppearanceContext>& context);
    void _viewControllerAnimateAppearanceWithContext(const std::shared_ptr<HTUIPluginViewController>& viewController,
                                                     const std::shared_ptr<HTUIPluginAppearanceContext>& context);
    void _viewControllerWillAnimateDisappearanceWithContext(const std::shared_ptr<HTUIPluginViewController>& viewController,
                                                            const std::shared_ptr<HTUIPluginAppearanceContext>& context);
    void _viewControllerAnimateDisappearanceWithContext(const std::shared_ptr<HTUIPluginViewController>& viewController,
                                                        const std::shared_ptr<HTUIPluginAppearanceContext>& context);

    // Full-screen alerts of the car screen (HTAurigaScreenController+Alerts.cpp): their manager
    // lives from the unlock to the next lock-out; the screen is borrowed from the head unit once
    // while any of its alerts is up.
    const std::shared_ptr<HTAlertManager>& alertManager() const { return alertManager_; }
    // The screen beside the car status bar.
    FNRect _defaultScreenFrameOffsetForStatusBar(const std::shared_ptr<PWScreen>& screen) const;
    std::shared_ptr<HTAlertWindow> alertManagerNewAlertWindowForScene(HTAlertManager& manager, const std::shared_ptr<SHScene>& scene);
    void alertManagerWillActivateAlert(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert);
    void alertManagerDidDeactivateAlert(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert);
    void alertManagerWillTearDownAlertWindow(HTAlertManager& manager);
    void alertManagerDidCreateAlertWindow(HTAlertManager& manager);
    // The battery watch of a wireless session: once the battery has lost more than 20 points
    // since a start at 50 % or more, without charging, the drained-battery alert shows, once.
    void _lowPowerBatteryLevelChanged(std::uint32_t level, bool charging);

    // AQExternalDeviceDelegate
    void KestraUIRequestedForApplicationURL(const std::string& url) override;
    // The head unit's voice button: 0 warms the assistant up, 1 presses, 2 releases.
    void vesperRequestedWithAction(std::int64_t action) override;
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    std::string description() const override;

    // The car status bar's style delegate (HTAurigaScreenController+StatusBar.cpp): the in-call and
    // navigation styles where they are allowed, and the bar's buttons.
    std::int64_t statusBarStyleForRequestedStyleOverrides(std::int64_t requestedStyle, std::uint32_t overrides) const;
    bool _allowInCallOverrideStyle() const;
    bool _allowNavigationOverrideStyle() const;
    void statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action);

    // Car banners (HTAurigaScreenController+Banners.cpp): the screen's banner window, made when the
    // controller is set up, and its banner list, which the car screen's animations suspend.
    const std::shared_ptr<HTAurigaNotificationWindow>& notificationWindow() const { return notificationWindow_; }
    // The car display's system gestures (only the banner list's dismissal is ever enabled there).
    const std::shared_ptr<HTAurigaSystemGestureManager>& systemGestureManager() const { return systemGestureManager_; }

    // A slave of the main workspace while connected: it follows every main transition, adding no
    // transactions of its own (the car's children come from the main workspace's selection).
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> masterSlaveTransactionsForTransitionRequest(
        const std::shared_ptr<HTWorkspace>&, const std::shared_ptr<HTWorkspaceTransitionRequest>&) override
    {
        return {};
    }

    // Toolkit alert sheets on the car screen, newest first: the newest takes the car's focus.
    const std::vector<std::shared_ptr<PWModalView>>& alertSheets() const { return alertSheets_; }
    void _alertSheetPresented(const std::shared_ptr<PWModalView>& sheet);
    void _alertSheetDismissed(const std::shared_ptr<PWModalView>& sheet);
    void _updateAlertSheetFocus();
    std::shared_ptr<HTAurigaNotificationViewController> notificationController() const;

private:
    void _start();
    void setState(HTAurigaScreenControllerState state);
    void _setUpNotificationWindow();
    // Banners held back while the top display suppresses them.
    void _toggleNotificationSuspendedState();
    void _setNotificationsSuspendedForReason(bool suspended, const char* reason);
    void _tearDownNotificationWindow();
    HTAurigaScreenControllerState publicState() const;
    HTAurigaLockOutMode _computedLockOutMode() const;
    bool _animatesLockOutModeChanges() const;
    void _buildSession();
    std::shared_ptr<SHScene> _newNowPlayingScene();
    void _setUpNowPlaying();
    void _tearDownNowPlaying();
    void _toggleNowPlayingVisible(bool wanted);
    void _updateNowPlayingWindowVisibility();
    // The car home screen and its launcher icons' operations (HTAurigaScreenController+Icons.cpp).
    void _createFakeIconOperationController();
    void _setUpIconController();
    void _tearDownIconController();
    void _setUpStatusBarStyleDelegate();
    void _tearDownAndInvalidate(bool invalidate);
    void _handleMenuEventAndTakeScreen(bool take);
    void _handleSuspendTopMost();
    // Whether the car display's own layout holds an application in the primary role.
    bool _aurigaLayoutHasPrimaryElement() const;
    void _takeScreenIfNecessaryForTopDisplayActivation();
    void _externalDeviceScreenAvailabilityChanged(bool available);
    void _claimTopDisplayFocus(float priority, const std::shared_ptr<PWWindow>& window, const std::string& bundleIdentifier,
                               std::int32_t pid);
    std::weak_ptr<HTAurigaScreenController> weakSelf();
    void _setUpAlertManager();
    // After a car alert in front went: the next alert, else what the phone shows.
    void _followAlertsWithTopDisplay();
    void _tearDownAlertManager();
    void _observeBatteryLevel();
    void _setUpVesperWindow();
    void _tearDownVesper();
    void _setVesperState(VesperState state);
    void _dismissVesperWithFactoryAnimationsCompletion(const std::shared_ptr<FNObject>& factory, std::function<void()> animations,
                                                       std::function<void()> completion);
    bool _isVesperUp() const { return vesperState_ == VesperPresenting || vesperState_ == VesperPresented; }

    std::shared_ptr<HTAurigaSessionConfiguration> configuration_;
    HTAurigaScreenControllerState state_ = HTAurigaScreenControllerStateLockedOut;
    // 0 locked out, 1 unlocked and waiting for the connect, 2 connected and in use.
    int screenState_ = 0;
    std::shared_ptr<HTCarDisplaySettings> settings_;
    std::shared_ptr<_PWSettingsKeyObserver> settingsObserver_;
    std::shared_ptr<HTAurigaScreenFocusController> focusController_;
    std::shared_ptr<AQExternalDevice> externalDevice_;
    bool externalDeviceScreenAvailable_ = false;
    std::shared_ptr<SHDisplayLayoutElement> oemScreenElement_;
    std::shared_ptr<SHDisplayLayoutElement> lockOutElement_;
    std::shared_ptr<HTAurigaLockOutWindow> lockOutWindow_;
    std::shared_ptr<HTAurigaLockOutViewController> lockOutViewController_;
    std::shared_ptr<HTAurigaAnimationWindow> animationWindow_;
    std::shared_ptr<HTAurigaIconWindow> iconWindow_;
    std::shared_ptr<HTAurigaIconController> iconController_;
    std::shared_ptr<HTAurigaFakeIconOperationController> fakeIconOperationController_;
    std::shared_ptr<FNCancellable> longBackPressTimer_;
    std::shared_ptr<HTAurigaStatusBarViewController> statusBarViewController_;
    std::shared_ptr<HTAurigaStatusBarWindow> statusBarWindow_;
    std::set<std::string> acBackDisabledReasons_;
    HTAurigaLockOutMode lockOutMode_ = HTAurigaLockOutModeUnknown;
    bool connected_ = false;
    bool invalidated_ = false;
    FNWeakCollection<HTAurigaScreenControllerObserver> observers_;
    // Car banners.
    std::shared_ptr<HTAurigaNotificationWindow> notificationWindow_;
    std::shared_ptr<HTAurigaSystemGestureManager> systemGestureManager_;
    std::vector<std::shared_ptr<PWModalView>> alertSheets_;
    std::vector<std::pair<std::shared_ptr<PWModalView>, std::shared_ptr<PWWindow>>> alertSheetWindows_;
    std::weak_ptr<HTAurigaScreenControllerDelegate> delegate_;
    std::shared_ptr<FNObject> effectiveTopDisplay_;
    std::shared_ptr<FNObject> actualTopDisplay_;
    bool topDisplayFromAuriga_ = false;
    bool showingNowPlaying_ = false;
    // What the top display asks for; it shows only while the media service's view is live.
    bool wantsNowPlaying_ = false;
    bool iconsHidden_ = false;
    std::shared_ptr<HTWorkspaceApplication> nowPlayingApplication_;
    std::shared_ptr<HTAurigaNowPlayingController> nowPlayingController_;
    std::shared_ptr<SHScene> nowPlayingScene_;
    std::shared_ptr<HTAurigaNowPlayingWindow> nowPlayingWindow_;
    std::shared_ptr<HTAurigaScreenNowPlayingAdapter> nowPlayingAdapter_;
    // The voice assistant.
    std::shared_ptr<HTAssistantWindow> vesperWindow_;
    VesperState vesperState_ = VesperDismissed;
    std::shared_ptr<AQScreenBorrowToken> vesperBorrowScreenToken_;
    // Full-screen alerts.
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTAurigaScreenAlertsAdapter> alertsAdapter_;
    std::shared_ptr<AQScreenBorrowToken> alertBorrowScreenToken_;
    // The battery watch.
    std::uint32_t sessionStartBatteryLevel_ = 0;
    bool sessionStartBatteryLevelIsSet_ = false;
    bool batteryWatchEnded_ = false;
    std::shared_ptr<FNObject> batteryObserver_;
};
