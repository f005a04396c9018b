#pragma once

#include "applications/HTActivationSettings.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenBatteryChargingViewController.h"

#include "lockscreen/HTLockScreenInfoOverlayViewController.h"
#include "login/HTLockScreenLogoutButtonViewController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenTimerViewController.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;
class HTAwayBulletinListItem;
class HTLockScreenEmergencyCallViewController;
class HTLockScreenFullscreenBulletinViewController;
class HTSCardItem;
class HTAlertItem;
class HTLockOverlayContext;
class HTLockScreenUserPictureViewController;
class HTLockScreenNowPlayingPluginController;
class MYUSystemMediaControlsViewController;
class HTLockScreenStewardViewController;
class HTLockScreenTemperatureWarningViewController;
class HTLockOverlayViewController;
class HTLockScreenDateViewController;
class HTLockScreenDeviceBlockViewController;
class HTLockScreenResetRestoreViewController;
class HTLockScreenHintManager;
class HTLockScreenModalAlertViewController;
class HTLockScreenPasscodeOverlayViewController;
class HTLockScreenSlideUpDelegate;
class HTLockScreenSlideUpToAppController;
class HTLockScreenNotificationListController;
class HTLockScreenNotificationListDelegate;
class HTLockScreenNotificationListView;
class HTLockScreenStatusTextViewController;
class HTLockScreenDeviceInformationTextViewController;
class HTStatusBarAlphaChangeAssertion;
class HTFlickerWallpaperSettings;
class PWWindow;
class _PWLegibilitySettings;

// Posted on the default centre when whether the lock screen can take alert items changes.
inline constexpr const char* HTLockScreenViewControllerCanHandleAlertsNotification =
    "HTLockScreenViewControllerCanHandleAlertsNotification";

// Posted on the default centre (the controller as object) when the passcode view is withheld
// for a call in progress, or given back.
inline constexpr const char* HTLockScreenHidingPasscodeViewDuringCallChangedNotification =
    "HTLockScreenHidingPasscodeViewDuringCallChangedNotification";

// Posted (object: the lock screen) when its list starts or stops showing banners in place of rows.
inline constexpr const char* HTDisplayBannerSuppressionChangedNotification = "HTDisplayBannerSuppressionChangedNotification";

// The lock screen's controller: the alert the workspace shows while the user interface is
// locked. Each showing loads a fresh lock-screen view and puts its components into it in a fixed
// order (passcode view, countdown, clock, status text), and takes them out again when the lock
// screen has gone; the clock's and status text's controllers outlive the view. Alert items
// shown while locked go to its modal alert controller. A swipe to the passcode page unlocks a
// device without a passcode and asks for the passcode otherwise. Observes the device lock and
// passcode policy (passcode view) and the lock-screen wallpaper (legibility).
class HTLockScreenViewController : public HTLockScreenViewControllerBase,
                                   public HTLockScreenViewDelegate,
                                   public HTLockScreenBatteryChargingViewControllerDelegate,
                                   public HTLockScreenTimerViewControllerDelegate,
                                   public HTLockScreenInfoOverlayDelegate,
                                   public HTUIPasscodeLockViewDelegate,
                                   public HTLockScreenPluginControllerDelegate,
                                   public HTLockScreenLogoutButtonViewControllerDelegate,
                                   public HTFFlickerWallpaperViewDelegate,
                                   public PWGestureRecognizerDelegate,
                                   public HTWallpaperObserver {
public:
    // Makes the child controllers that live as long as the lock screen and starts observing.
    static std::shared_ptr<HTLockScreenViewController> make();
    ~HTLockScreenViewController() override;

    // The lock screen shows its own clock, so the status bar leaves out the time unless the media
    // controls or a plug-in without the date stand where the clock stands.
    bool shouldShowLockStatusBarTime() const override;
    bool wantsToShowStatusBarTime() const override { return shouldShowLockStatusBarTime(); }
    // The wallpaper and the status bar show through it, also when it comes back from under an
    // opaque alert; it still takes the switcher away when it comes up.
    bool hasTranslucentBackground() const override { return true; }
    bool _shouldDismissSwitcherOnActivation() const override { return true; }
    // Its own see-through bar over the wallpaper; only the overrides in the mask are cancelled
    // while it is on top, the others (a call's, a recording's) still show over it.
    std::int64_t statusBarStyle() const override { return 306; }
    std::uint32_t statusBarStyleOverridesToCancel() const override { return 211; }
    // Unlock (HTLockScreenViewController+Unlock.cpp): whether an unlock needs the passcode,
    // whether the lock screen may go for it, and the one action the unlock runs. Phones keep the
    // lock screen portrait.
    std::shared_ptr<HTLockScreenActionContext> currentLockScreenActionContext() const override
    {
        return _effectiveLockScreenActionContext();
    }
    std::shared_ptr<HTLockScreenActionContext> _effectiveLockScreenActionContext() const;
    bool requiresPasscodeInputForUIUnlockFromSourceWithOptions(int source, const FNValue& options) const override;
    bool canBeDeactivatedForUIUnlockFromSource(int source) const override;
    bool _forcesPortraitOrientation() const;
    bool shouldAutorotate() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    int preferredInterfaceOrientationForPresentation() const override;
    // A turn of the device (a tablet's) reaches the slide-up controllers and the plug-in shown,
    // and takes the top and bottom grabbers away while the passcode page turns.
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;
    void willRotateToInterfaceOrientationDuration(int orientation, double duration);
    void willAnimateRotationToInterfaceOrientationDuration(int orientation, double duration);
    void didRotateFromInterfaceOrientation(int fromOrientation);

    // Calls (HTLockScreenViewController+Calls.cpp). A phone call started from the lock screen
    // holds fingerprint matching off until the lock screen comes up again; the count is what the
    // lock screen has been told.
    void noteStartingPhoneCallWhileUILocked() override;
    void _enableMatchingAfterPhoneCall();
    // Whether the slide that unlocks brings the call screen back instead.
    void noteNextUnlockShouldReturnToCallIfPossible(bool returnToCall);
    bool nextUnlockShouldReturnToCall() const { return nextUnlockShouldReturnToCall_; }
    // During a call that the next unlock returns to, with nothing listed, the passcode view is
    // withheld (the call screen is one slide away) unless it was asked for.
    bool isHidingPasscodeViewDuringCall() const override { return isHidingPasscodeWhileInCall_; }
    void setForcesPasscodeViewDuringCall(bool force);
    bool __shouldHidePasscodeForActiveCall() const;
    // A call is still there for an unlock to go back to.
    static bool _hasCallToReturnTo();
    void _evaluateLockUIForActiveCalls();
    void _callInfoChanged();
    void _callCountChanged();
    void _togglePasscodeEmergencyCallButtonIfNecessary();
    // Lost mode hides the list, the fingerprint and the hints.
    void prepareToEnterLostMode() override;
    void noteExitingLostMode() override;
    // A matched finger over the passcode page unlocks after the page's usual pause.
    void prepareForPlinthUnlockWithCompletion(const std::function<void()>& completion) override;
    void passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    int startingPhoneCallWhileUILockedCount() const { return startingPhoneCallWhileUILockedCount_; }

    // Whether the passcode page is up; asked for, the view scrolls there.
    bool isPasscodeLockVisible() const override { return passcodeLockVisible_; }
    void setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated, std::function<void()> completion) override;
    void setPasscodeLockVisibleAnimatedWithUnlockSourceAndOptions(bool visible, bool animated, int, const FNValue&) override
    {
        setPasscodeLockVisibleAnimated(visible, animated);
    }
    // The view while it is loaded (never loads it).
    std::shared_ptr<HTLockScreenView> lockScreenView() const { return std::dynamic_pointer_cast<HTLockScreenView>(display()); }
    std::shared_ptr<HTLockScreenView> _lockScreenViewCreatingIfNecessary();
    // Whether the last finished unlock came from an automatic source (2, 3 or 15).
    bool wasAutoUnlocked() const { return wasAutoUnlocked_; }
    void finishUIUnlockFromSource(int source) override;
    // The passcode field lets the keyboard go before the unlock transition starts.
    void prepareForUIUnlock() override;
    bool hasAuthenticatedForNotificationAction() const { return hasAuthenticatedForNotificationAction_; }
    void setHasAuthenticatedForNotificationAction(bool flag) { hasAuthenticatedForNotificationAction_ = flag; }
    // A notification action over the lock screen runs behind the passcode, asked once per showing.
    void authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion);
    // Unlocks for a notification's pending action: from under the notification centre when it
    // holds the action over the passcode lock, from the notification list otherwise.
    void attemptToUnlockUIFromNotification();
    void _dismissNotificationCenterToRevealPasscode();
    void _addPasscodeOverlayWithCompletion(std::function<void(bool)> completion);
    void _removePasscodeOverlayWithCompletion(std::function<void()> completion);
    const std::shared_ptr<HTLockScreenInfoOverlayViewController>& infoOverlayController() const { return infoOverlayController_; }
    const std::shared_ptr<HTLockScreenPasscodeOverlayViewController>& passcodeOverlayViewController() const
    {
        return passcodeOverlayViewController_;
    }
    bool isInScreenOffMode() const override { return inScreenOffMode_; }
    // The screen off, the lock screen stops animating and its clock and countdown stand still.
    void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) override;
    // What the unlock animation of a lock screen that lists notifications moves: the list and
    // the top grabber slid off the top (call inside an animation block), the alpha of the rest of
    // the lock screen's content, whether the sliding list has passed the grabber and whether its
    // slide still runs.
    void _translateNotificationListView();
    void _translateTopGrabber();
    void _setStationaryContentAlpha(double alpha);
    bool _didNotificationsPassTopGrabber() const;
    bool _isAnimatingNotificationListView() const;
    // The list controller's view when it is the lock screen's own list view.
    std::shared_ptr<HTLockScreenNotificationListView> _notificationListView() const;
    // The user-interface lock ended: hides the passcode page and runs the custom action, once.
    void _didUnlockUI();
    // Alert items while the interface is locked.
    // Only with its notification list: until then items wait in the alert-items queue.
    bool canHandleAlerts() const override { return notificationListController_ != nullptr; }
    bool wantsToHandleAlert(const std::shared_ptr<HTAlertItem>& item) const override;
    bool activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated) override;
    void deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated) override;
    bool hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const override;
    std::shared_ptr<HTAlertItem> currentAlertItem() const override;
    std::vector<std::shared_ptr<HTAlertItem>> allPendingAlertItems() const;
    bool hasSuperModalAlertItems() const override;
    std::vector<std::shared_ptr<HTAlertItem>> dequeueAllPendingSuperModalAlertItems();
    // The lock screen comes up: the sheets over the unlocked interface come to it.
    void activate() override;
    // The lock screen goes away after unlock: its items leave it, and those that reappear after
    // an unlock are shown again over the unlocked interface.
    void cleanupAlertItemsForDeactivation();

    // Components (HTLockScreenViewController+Components.cpp). The view is torn down when its
    // display has gone and before an unlock by another party.
    void _releaseLockScreenView();
    void _releaseLockScreenViewOnceOffScreen();
    void _addRemoveOrChangePasscodeViewIfNecessary() { _addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(true, true); }
    void _addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(bool canAdd, bool canRemove);
    void _addDateView();
    void _removeDateView();
    void _addStatusTextView();
    void _removeStatusTextView();
    void _addDeviceInformationTextView();
    void _removeDeviceInformationTextView();
    void _addTimerViewIfNecessary();
    void _addTimerView();
    void _removeTimerView();
    void _addModalAlertView();
    void _removeModalAlertView();
    void _prepareWallpaperForLockedMode();
    void _prepareWallpaperForUnlockedMode();
    // Scrolling the lock screen holds the idle timer off; the flag is the process's. Yes when it changed.
    static bool _disableIdleTimer(bool disable);
    const std::shared_ptr<HTLockScreenDateViewController>& dateViewController() const { return dateViewController_; }
    const std::shared_ptr<HTLockScreenTimerViewController>& timerViewController() const { return timerViewController_; }
    const std::shared_ptr<HTLockScreenStatusTextViewController>& statusTextViewController() const { return statusTextViewController_; }
    const std::shared_ptr<HTLockScreenDeviceInformationTextViewController>& deviceInformationTextViewController() const
    {
        return deviceInformationTextViewController_;
    }
    const std::shared_ptr<HTLockScreenModalAlertViewController>& modalAlertController() const { return modalAlertController_; }

    // Presentation (HTLockScreenViewController+Presentation.cpp): the clock's and the countdown's
    // opacity, the status bar's alpha over the lock screen and the legibility of its texts,
    // worked out afresh from the components at every change.
    void _updateDateTimerStatusBarAndLockSlider();
    bool isShowingMediaControls() const override;
    // The wake fade: an unlock request turning the screen on fades the clock and the status bar
    // in over the lock screen, the clock held still meanwhile.
    void startLockScreenFadeInAnimationForSource(int source) override;
    void _startFadeInAnimationForBatteryView(bool batteryView);
    static bool _isFadeInAnimationInProgress();
    double _effectiveOpacityForVisibleDateView() const;
    double _effectiveVisibleStatusBarAlpha() const;
    // The text the slide shows in place of its own, if an overlay asks for one.
    std::optional<std::string> _effectiveCustomSlideToUnlockText() const;
    bool _shouldShowDate() const;
    bool _shouldShowChargingText() const;
    void _setupAlphaStatusBarAssertion(double alpha);
    void _clearAlphaStatusBarAssertion();
    const std::shared_ptr<HTStatusBarAlphaChangeAssertion>& statusBarAssertion() const { return statusBarAssertion_; }
    std::shared_ptr<_PWLegibilitySettings> _overlayLegibilitySettings() const;
    std::shared_ptr<_PWLegibilitySettings> _notificationListLegibilitySettings() const;
    std::shared_ptr<_PWLegibilitySettings> _pluginLegibilitySettings() const;
    std::shared_ptr<_PWLegibilitySettings> _wallpaperLegibilitySettings() const;
    std::shared_ptr<_PWLegibilitySettings> _effectiveLegibilitySettings() const;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return _effectiveLegibilitySettings(); }
    void updateLegibility() override { _updateLegibility(); }
    void _updateLegibility();

    // The current user's picture on a shared device.
    const std::shared_ptr<HTLockScreenUserPictureViewController>& userPictureOverlayController() const
    {
        return userPictureOverlayController_;
    }
    const std::shared_ptr<HTLockScreenLogoutButtonViewController>& logoutButtonViewController() const
    {
        return logoutButtonViewController_;
    }
    // HTLockScreenLogoutButtonViewControllerDelegate
    void logoutButtonViewControllerButtonPressed(HTLockScreenLogoutButtonViewController& controller) override;

    // HTAlert
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void displayDidDisappear() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForExternalUIUnlock() override;
    void deactivate() override;
    // The notification centre may be pulled over the lock screen unless an active plug-in forbids it.
    bool suppressesNotificationCenter() const override;
    // Likewise the control centre.
    bool suppressesControlCenter() const override;
    bool isSystemGesturePermittedForPresentingController(const FNObject* controller) const override;

    // Charging (HTLockScreenViewController+Charging.cpp): going on external power while the lock
    // screen is on shows the charge for a while, the lock screen's other content faded out for it.
    void _powerStatusChanged();
    // The information overlay tells of a charger the device does not support while it is plugged.
    void _unsupportedChargingAccessoryStateChanged();
    void _updateBatteryChargingViewAnimated(bool animated);
    void _showChargingTextIfNecessary();
    void _addBatteryChargingViewAndShowBattery(bool showBattery);
    void _removeBatteryChargingView();
    void _fadeViewsForChargingViewVisible(bool visible);
    void _cleanupBatteryChargingViewWithAnimationDuration(double duration);
    const std::shared_ptr<HTLockScreenBatteryChargingViewController>& chargingViewController() const
    {
        return chargingViewController_;
    }
    bool isChargingViewControllerVisible() const { return chargingViewControllerVisible_; }

    // HTLockScreenBatteryChargingViewControllerDelegate
    void chargingViewControllerFadedOutContent(HTLockScreenBatteryChargingViewController& controller) override;

    // Overlays (HTLockScreenViewController+Overlays.cpp): full-screen states covering the lock
    // content, kept by ascending priority (an equal one after the earlier); only the last is
    // shown, and a change of the shown one cross-fades.
    void addOverlayTransitionIfNecessaryAnimatedCompletion(const std::shared_ptr<HTLockOverlayContext>& context,
                                                          bool transition, bool animated, std::function<void()> completion);
    void removeOverlayTransitionIfNecessaryAnimatedCompletion(const std::shared_ptr<HTLockOverlayContext>& context,
                                                             bool transition, bool animated, std::function<void()> completion);
    void removeOverlay();
    void _removeAllOverlays();
    void __transitionOverlayAnimatedFromToCompletion(bool animated, const std::shared_ptr<HTLockOverlayContext>& from,
                                                     const std::shared_ptr<HTLockOverlayContext>& to,
                                                     std::function<void()> completion);
    const std::vector<std::shared_ptr<HTLockOverlayContext>>& prioritizedOverlays() const { return prioritizedOverlays_; }
    // A blocked device covers the lock screen until the block ends; with a telephone it keeps the
    // slide, the scrolling and the emergency dialer.
    void noteDeviceBlockedStatusUpdated() override;
    void _addOrRemoveBlockedViewIfNecessary(bool animated);
    void _removeBlockedView(bool animated);
    // A device too hot to be used shows the temperature warning over everything, the same way.
    void _addOrRemoveThermalTrapViewIfNecessary(bool animated);
    void _removeThermalTrapView(bool animated);
    // A reset or restore covers it too while it runs, saying how far it has come.
    void noteResetRestoreStateUpdated() override;
    void _addOrRemoveResetRestoreViewIfNecessary(bool animated);
    void _removeRestoreView(bool animated);
    static std::optional<std::string> _currentTextForResetOrRestoreState();
    const std::shared_ptr<HTLockScreenResetRestoreViewController>& resetRestoreViewController() const
    {
        return resetRestoreViewController_;
    }
    // A block keeps the emergency dialer within reach; a reset or restore leaves nothing to do.
    void _addBlockingOverlay(std::shared_ptr<HTLockOverlayContext> HTLockScreenViewController::*slot,
                             const std::shared_ptr<HTLockOverlayViewController>& controller, std::uint32_t priority,
                             const char* requester, bool animated, bool offersEmergencyDialer = true);
    void _removeBlockingOverlay(std::shared_ptr<HTLockOverlayContext> HTLockScreenViewController::*slot, const char* requester,
                                bool animated);
    // The welcome screen of a device being set up (HTLockScreenViewController+Steward.cpp): an
    // overlay while setup runs, not over a closed case, a restore from backup or lost mode.
    void _startObservingSteward();
    void _addOrRemoveStewardBackgroundIfNecessary();
    void _removeStewardBackground();
    void _stewardDidFinish();
    const std::shared_ptr<HTLockScreenStewardViewController>& stewardController() const { return stewardController_; }
    bool isShowingOverheatUI() const override { return thermalWarningController_ != nullptr; }
    const std::shared_ptr<HTLockScreenTemperatureWarningViewController>& thermalWarningController() const
    {
        return thermalWarningController_;
    }
    const std::shared_ptr<HTLockScreenDeviceBlockViewController>& blockedController() const { return blockedController_; }
    void _addInfoOverlayViewWithTitle(const std::string& title);
    void _removeInfoOverlayViewAnimated(bool animated);
    // A banner pulled down over the lock screen dims it and takes its controls away while it shows.
    void noteModalBannerIsVisible(bool visible);
    void _addOrRemoveModalBannerOverlay(bool animated);
    void _removeModalBannerOverlay(bool animated);
    const std::shared_ptr<HTLockOverlayContext>& modalBannerOverlayContext() const { return fullScreenOverlayContext_; }
    // HTLockScreenInfoOverlayDelegate
    void infoOverlayWantsDismissal() override;
    void overlayWantsStyleChange(HTLockOverlayViewController& overlay, unsigned style) override;

    // HTLockScreenTimerViewControllerDelegate
    void timerControllerDidStartTimer(HTLockScreenTimerViewController& controller) override;
    void timerControllerDidStopTimer(HTLockScreenTimerViewController& controller) override;

    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings, int variant) override;

    // The notification list on the lock page (HTLockScreenViewController+NotificationList.cpp):
    // made with the view, gone with it; its pending row action is the one an unlock runs.
    const std::shared_ptr<HTLockScreenNotificationListController>& notificationListController() const
    {
        return notificationListController_;
    }
    void _addNotificationList();
    void _removeNotificationList();
    // Whether the list shows anything: the unlock then lets it animate away itself.
    bool hasNotifications() const;
    // The list became visible or empty, or switched between its rows and banners.
    void notificationListBecomingVisible(bool visible);
    void bannerEnablementChanged();

    // The one arbiter of the lock screen's taps, presses and pans, made with the display.
    const std::shared_ptr<HTLockScreenHintManager>& hintManager() const { return hintManager_; }
    // Whether a hint (tap or press) or a presentation (pan) of the controller may start at the
    // point: only on the lock page of the lock screen in front, and not while an alert item's
    // sheet or an overlay covers it.
    bool isBounceEnabledForPresentingControllerLocationInWindow(const HTCoordinatedPresenting& controller,
                                                                FNPoint location) const;
    bool isPresentationEnabledForPresentingControllerLocationInWindow(const HTCoordinatedPresenting& controller,
                                                                      FNPoint location) const;

    // Pages (HTLockScreenViewController+Pages.cpp): the wallpaper fades as the finger slides
    // towards the passcode page, the slide holds the idle timer, the hint arbiter works only on
    // the lock page, and arriving on the passcode page of a device without a passcode unlocks.
    void _postPasscodeLockNotification(HTLockScreenPage page);
    void _adjustLockScreenWallpaperAlphaForPercentScrolledScrollViewTracking(double percentage, bool tracking);
    void _setHintManagerEnabledIfPossibleRemovingLockScreenView(bool enable, bool removing);
    void _setHintManagerEnabledIfPossible(bool enable) { _setHintManagerEnabledIfPossibleRemovingLockScreenView(enable, false); }
    bool isLockScreenVisible() const override;
    // Refused where the finger would land on a corner grabber: its slide wins over the edge.
    bool allowSystemGestureAtLocation(FNPoint location) const override;
    // On the lock page only: the slide-to-unlock text shakes, showing the text for a moment.
    void shakeSlideToUnlockTextWithCustomText(const std::string& text);
    // Lost mode shows the slide text at once.
    bool shouldShowSlideToUnlockTextImmediately() const override;

    // HTLockScreenViewDelegate
    void lockScreenViewWillScrollToPage(HTLockScreenView& view, HTLockScreenPage page) override;
    void lockScreenViewDidScrollToPage(HTLockScreenView& view, HTLockScreenPage page) override;
    void lockScreenViewDidScrollWithNewScrollPercentageTracking(double percentage, bool tracking) override;
    void lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(double percentage,
                                                                                                    double velocity,
                                                                                                    double target) override;
    void lockScreenViewDidEndScrollingOnPage(HTLockScreenView& view, HTLockScreenPage page) override;
    void addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override;
    void removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override;
    void resetCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override;
    bool isAllowingWallpaperBlurUpdates() const override { return true; }
    bool lockScreenViewIsCurrentlyBeingDisplayed() const override;

    // Passcode entry (HTLockScreenViewController+Passcode.cpp): a whole passcode is checked by the
    // lock's owner a moment later, one at a time; the view is emptied either way, saying so after
    // a wrong one.
    // HTUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    // A finger on a key of the pad holds the page scroll back a little, so that a finger sliding on
    // the keys does not take the page away; typed letters hold it back for a moment after each key.
    void passcodeLockViewKeypadKeyDown(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void passcodeLockViewKeypadKeyUp(const std::shared_ptr<HTUIPasscodeLockView>& view) override;
    void _beginTimedPasscodeHysteresis();
    void _endTimedPasscodeHysteresis();
    void passcodeLockViewEmergencyCallButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&) override
    {
        launchEmergencyDialer();
    }
    bool isAttemptingPasscodeUnlock() const { return passcodeSubmissions_.isAttemptingUnlock(); }

    // Slide-up to an application (HTLockScreenViewController+SlideUp.cpp): the camera's grabber at
    // the bottom right (only where the lock-screen camera exists) and the suggested application's
    // at the bottom left, each registered with the hint arbiter once attached to the view.
    const std::shared_ptr<HTLockScreenSlideUpToAppController>& cameraSlideUpController() const { return cameraSlideUpController_; }
    // The coordinated presenters the hint manager finds here: the camera's and the bottom-left
    // slide-up controllers and the notification list.
    std::shared_ptr<HTCoordinatedPresenting> lockScreenCameraController() const;
    std::shared_ptr<HTCoordinatedPresenting> lockScreenBottomLeftAppController() const;
    std::shared_ptr<HTCoordinatedPresenting> notificationController() const;
    const std::shared_ptr<HTLockScreenSlideUpToAppController>& bottomLeftSlideUpController() const
    {
        return bottomLeftSlideUpController_;
    }
    void _makeSlideUpControllers();
    void _updateBottomLeftSlideUpTarget();
    void _attachSlideUpController(const std::shared_ptr<HTLockScreenSlideUpToAppController>& controller,
                                  const std::shared_ptr<HTLockScreenView>& view);
    void _attachSlideUpControllersToLockScreenView(const std::shared_ptr<HTLockScreenView>& view);
    // Each corner's grabber asked for again, as the policy now answers.
    void _addCameraGrabberIfNecessary();
    void _addBottomLeftGrabberIfNecessaryForAutoUnlock(bool forAutoUnlock);
    bool _makeCameraSlideUpControllerIfPossible();
    void activateCameraAnimated(bool animated) override;
    void _deactivateSlideUpControllers();

    // Emergency dialer (HTLockScreenViewController+EmergencyDialer.cpp): the dialer's host, made
    // through the dialer service on request and attached over the passcode page. A blocked device
    // keeps its dialer across exits and gets a fresh one when it ends.
    void launchEmergencyDialer() override;
    void exitEmergencyDialerAnimated(bool animated) override;
    void emergencyDialerExitedWithError(const std::optional<FNError>& error) override;
    void _destroyEmergencyDialerAnimated(bool animated);
    void _adjustIdleTimerForEmergencyDialerActive(bool active);
    bool isMakingEmergencyCall() const override;
    const std::shared_ptr<HTLockScreenEmergencyCallViewController>& emergencyCallController() const
    {
        return emergencyCallController_;
    }
    // Full-screen alarms (HTLockScreenViewController+Alarms.cpp): one at a time, as an overlay
    // over the lock screen's content; a newer one replaces the shown one at once.
    void presentFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item);
    void modifyFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item);
    void dismissFullscreenBulletinAlertWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item);
    void _addFullscreenBulletinViewWithItem(const std::shared_ptr<HTAwayBulletinListItem>& item);
    void _removeFullscreenBulletinViewAnimated(bool animated);
    void _dismissFullscreenBulletinAlertAnimated(bool animated);
    // A sounding alarm hears the volume buttons first (a snooze), then the plug-ins.
    bool handleVolumeUpButtonPressed() override;
    bool handleVolumeDownButtonPressed() override;
    const std::shared_ptr<HTLockScreenFullscreenBulletinViewController>& fullscreenBulletinController() const
    {
        return fullscreenBulletinController_;
    }
    // The payment-pass interface over the lock screen: the top grabber and the status-bar time
    // make way while it shows.
    void _handlePaycardPresentation() { _handlePaycardDisplayChange(true); }
    void _handlePaycardDismissal() { _handlePaycardDisplayChange(false); }
    void _handlePaycardDisplayChange(bool shown);
    // Pass cards belong to the notification list.
    void activateCardItemAnimated(const std::shared_ptr<HTSCardItem>& item, bool animated);
    void updateCardItem(const std::shared_ptr<HTSCardItem>& item);
    void deactivateCardItem(const std::shared_ptr<HTSCardItem>& item);
    bool shouldPendAlertItemsWhileActive() const override { return false; }

    // Plug-ins (HTLockScreenViewController+Plugins.cpp): one plug-in controller for the lock
    // screen's life; a change of the active plug-in reaches the list, the unlock slide and the
    // status bar's time.
    const std::shared_ptr<HTLockScreenPluginController>& pluginController() const { return pluginController_; }
    // The now-playing plug-in follows the media while the lock screen has its view.
    void _setNowPlayingControllerEnabled(bool enabled);
    const std::shared_ptr<HTLockScreenNowPlayingPluginController>& nowPlayingController() const { return nowPlayingController_; }
    // Media controls (HTLockScreenViewController+MediaControls.cpp): shown with what plays on the
    // lock page; a menu-button tap toggles them, except the tap that woke the screen.
    void _toggleMediaControls();
    void _setMediaControlsVisible(bool visible);
    void setShowingMediaControls(bool showing) override { _setMediaControlsVisible(showing); }
    void _mediaControlsDidHideOrShow();
    void _updateMediaControlsForScreenMode();
    void _addMediaControls();
    void _removeMediaControls();
    const std::shared_ptr<MYUSystemMediaControlsViewController>& mediaControlsViewController() const
    {
        return mediaControlsViewController_;
    }
    bool handleMenuButtonTap() override;
    bool handleMenuButtonDoubleTap() override;
    bool handleMenuButtonHeld() override;
    // The log-out button, while the user session allows logging out.
    void _addLogoutControllerIfNecessary();
    void _addLogoutController();
    void _removeLogoutController();
    bool isLockScreenPluginViewVisible() const override;
    std::shared_ptr<HTAwayViewPluginController> activeLockScreenPluginController() const;
    void enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(const std::string& name,
                                                                                        const FNValue& context,
                                                                                        HTLockScreenPluginAnimationBlock block);
    void disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(const std::string& name,
                                                                                          const FNValue& context,
                                                                                          HTLockScreenPluginAnimationBlock block);
    void enableLockScreenBundleWithNameActivationContext(const std::string& name, const FNValue& context) override
    {
        enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, context, nullptr);
    }
    void disableLockScreenBundleWithNameDeactivationContext(const std::string& name, const FNValue& context) override
    {
        disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, context, nullptr);
    }
    void adjustLockScreenContentByOffsetForPluginControllerWithAnimationDuration(double offset, double duration);
    void updateCustomSubtitleTextForAwayViewPlugin() { _updateDateTimerStatusBarAndLockSlider(); }
    void _resetActivePlugin();
    // The active plug-in lets go of its view when the lock screen lets go of its own.
    void _removeActivePluginView();
    // HTLockScreenPluginControllerDelegate
    void pluginControllerActivePluginDidChange(HTLockScreenPluginController& controller,
                                               const std::shared_ptr<HTAwayViewPluginController>& plugin) override;

    // Live wallpaper (HTLockScreenViewController+LiveWallpaper.cpp): pressed on the lock page it
    // plays, the lock screen's texts fading out for it and the idle timer held; its press is off
    // while any requester holds it off.
    void _attachFlickerWallpaperView();
    void _setFlickerGestureDisabledForRequester(bool disabled, const char* requester);
    void _updateUIForPlayingImmediately(bool playing, bool immediately);
    void _actuallyUpdateUIForFlickerPlaying(bool playing);
    void _actuallyUpdateUIForFlickerNotPlaying() { _actuallyUpdateUIForFlickerPlaying(false); }
    void _fadeViewsForFlickerPlaying(bool playing);
    void _incrementFlickerPlayCount();
    bool isFlickerPlayerInteracting() const { return flickerPlayerIsInteracting_; }
    const std::set<std::string>& flickerGestureDisabledReasons() const { return flickerGestureDisabledReasons_; }
    // HTFFlickerWallpaperViewDelegate
    void flickerWallpaperViewPlaybackStateDidChange(HTFFlickerWallpaperView& view) override;
    void flickerWallpaperViewIsInteractingDidChange(HTFFlickerWallpaperView& view) override;
    void flickerWallpaperViewDidReplaceGestureRecognizerWithGestureRecognizer(
        HTFFlickerWallpaperView& view, const std::shared_ptr<PWGestureRecognizer>& oldRecognizer,
        const std::shared_ptr<PWGestureRecognizer>& newRecognizer) override;
    // PWGestureRecognizerDelegate (the live wallpaper's press)
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&,
                                                                           const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return true;
    }
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // How long a blocked device waits before asking again for a dialer the service refused.
    static constexpr double kEmergencyDialerRetryDelay = 1.0;

private:

    void _finishCreation();
    void _startObservingPowerStatus();
    void _startObservingMediaControls();
    void _startObservingCalls();
    // Display events (HTLockScreenViewController+Passcode.cpp): a keyboard key that lights the
    // screen shows the passcode page at once, the smart cover tells the passcode view; a screen
    // gone dark goes back to the lock page unless something is at the proximity sensor; an empty
    // lock screen lit is told system-wide; the fingerprint monitor hears the screen go on and off.
    void _startObservingDisplayEvents();
    void _handleDisplayTurnedOnWhileUILocked(unsigned source);
    void _handleDisplayWillUndim();
    void _handleBacklightLevelChanged(double oldFactor, double newFactor);
    void _handleBacklightFadeEnded();
    void _handleDisplayTurnedOff();
    // A passcode set, changed or removed, or a new passcode policy: the passcode view follows; a
    // finger's unlock keeps the passcode page it unlocks from.
    void _passcodeStateChanged();
    // A matched finger: the clock and the bar follow, and a lock page drops the passcode view.
    void biometricEventMonitorDidAuthenticate();
    template <typename Child, typename Slot>
    void addChild(const std::shared_ptr<Child>& child, const Slot& slot);
    template <typename Child, typename Slot>
    void removeChild(const std::shared_ptr<Child>& child, const Slot& slot);

    std::shared_ptr<HTLockScreenDateViewController> dateViewController_;
    std::shared_ptr<HTLockScreenStatusTextViewController> statusTextViewController_;
    std::shared_ptr<HTLockScreenDeviceInformationTextViewController> deviceInformationTextViewController_;
    std::shared_ptr<HTLockScreenTimerViewController> timerViewController_;
    std::shared_ptr<HTLockScreenModalAlertViewController> modalAlertController_;
    std::shared_ptr<HTLockScreenHintManager> hintManager_;
    std::shared_ptr<HTLockScreenBatteryChargingViewController> chargingViewController_;
    bool chargingViewControllerVisible_ = false;
    std::shared_ptr<HTStatusBarAlphaChangeAssertion> statusBarAssertion_;
    std::shared_ptr<HTLockScreenLogoutButtonViewController> logoutButtonViewController_;
    std::shared_ptr<HTLockScreenUserPictureViewController> userPictureOverlayController_;
    std::shared_ptr<HTLockOverlayContext> userPictureOverlayContext_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    // The notification centre's presentation, heard while the lock screen appears.
    std::vector<std::shared_ptr<FNNotificationObservation>> notificationCenterObservations_;
    bool wasAutoUnlocked_ = false;
    // The display went while the view was still on screen: it goes once it has left the screen.
    bool releaseViewWhenOffScreen_ = false;
    bool hasAuthenticatedForNotificationAction_ = false;
    std::shared_ptr<HTLockScreenNotificationListController> notificationListController_;
    // Alert items the list held when it went, handed back with the rest at the unlock.
    std::vector<std::shared_ptr<HTAlertItem>> listAlertItemsToHandBack_;
    std::shared_ptr<HTLockScreenNotificationListDelegate> notificationListHost_;
    bool passcodeLockVisible_ = false;
    bool inScreenOffMode_ = false;
    bool suppressWallpaperAlphaChangeOnScroll_ = false;
    std::shared_ptr<HTLockScreenActionContext> bioLockScreenActionContext_;
    HTPasscodeEntrySubmissions passcodeSubmissions_;
    std::vector<std::shared_ptr<HTLockOverlayContext>> prioritizedOverlays_;
    std::shared_ptr<HTLockScreenDeviceBlockViewController> blockedController_;
    std::shared_ptr<HTLockOverlayContext> blockedOverlayContext_;
    std::shared_ptr<HTLockScreenTemperatureWarningViewController> thermalWarningController_;
    std::shared_ptr<HTLockOverlayContext> thermalOverlayContext_;
    std::shared_ptr<HTLockScreenResetRestoreViewController> resetRestoreViewController_;
    std::shared_ptr<HTLockOverlayContext> resetRestoreOverlayContext_;
    std::shared_ptr<HTLockScreenInfoOverlayViewController> infoOverlayController_;
    std::shared_ptr<HTLockOverlayContext> infoOverlayContext_;
    std::shared_ptr<HTLockOverlayContext> fullScreenOverlayContext_;
    bool modalBannerVisible_ = false;
    std::shared_ptr<HTLockScreenPasscodeOverlayViewController> passcodeOverlayViewController_;
    std::shared_ptr<HTLockOverlayContext> passcodeOverlayContext_;
    int startingPhoneCallWhileUILockedCount_ = 0;
    bool nextUnlockShouldReturnToCall_ = false;
    bool isHidingPasscodeWhileInCall_ = false;
    bool forcePasscodeWhileInCall_ = false;
    bool disabledPlinthForPhoneCall_ = false;
    bool bioAttemptingUnlock_ = false;
    std::shared_ptr<FNCancellable> bioUnlockDelay_;
    std::shared_ptr<FNCancellable> pendingTimedHysteresisEnd_;
    std::shared_ptr<HTLockScreenSlideUpDelegate> slideUpDelegate_;
    std::shared_ptr<HTLockScreenSlideUpToAppController> cameraSlideUpController_;
    std::shared_ptr<HTLockScreenSlideUpToAppController> bottomLeftSlideUpController_;
    std::shared_ptr<HTLockScreenEmergencyCallViewController> emergencyCallController_;
    std::shared_ptr<HTLockScreenFullscreenBulletinViewController> fullscreenBulletinController_;
    std::shared_ptr<HTLockOverlayContext> fullScreenBulletinOverlayContext_;
    bool retryingEmergencyDialerCreationWhileBlocked_ = false;
    bool requestingEmergencyDialer_ = false;
    std::shared_ptr<FNCancellable> emergencyDialerRetry_;
    std::shared_ptr<HTLockScreenPluginController> pluginController_;
    std::shared_ptr<HTLockScreenNowPlayingPluginController> nowPlayingController_;
    std::shared_ptr<MYUSystemMediaControlsViewController> mediaControlsViewController_;
    std::shared_ptr<HTFlickerWallpaperSettings> flickerWallpaperSettings_;
    bool flickerPlayerIsInteracting_ = false;
    bool shouldTransitionFlickerWallpaperToStillWhenPlaybackFinishes_ = false;
    std::set<std::string> flickerGestureDisabledReasons_;
    std::shared_ptr<FNCancellable> pendingFlickerNotPlayingUpdate_;
    bool ignoreFirstMediaToggle_ = false;
    bool handlingMenuDoubleTap_ = false;
    std::shared_ptr<HTLockScreenStewardViewController> stewardController_;
    std::shared_ptr<HTLockOverlayContext> stewardOverlayContext_;
};
