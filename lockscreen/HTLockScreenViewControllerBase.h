#pragma once

#include "alerts/HTAlert.h"
#include "core/HTNotifications.h"
#include "foundation/FNError.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTAlertItem;
class GWUIAnimationFactory;
class LYMediaTimingFunction;
class HTLockScreenActionContext;

// In-process notifications the lock screen posts as it comes, goes and dims.
inline constexpr const char* HTAwayViewDimmedNotification = "HTAwayViewDimmedNotification";
inline constexpr const char* HTLockScreenDimmedNotification = "HTLockScreenDimmedNotification";
inline constexpr const char* HTLockScreenUndimmedNotification = "HTLockScreenUndimmedNotification";
inline constexpr const char* HTLockScreenExternalPartyWantsUILockNotification = "HTLockScreenExternalPartyWantsUILockNotification";
inline constexpr const char* HTLockScreenExternalPartyWantsUIUnlockNotification =
    "HTLockScreenExternalPartyWantsUIUnlockNotification";
// The lock screen's notification list came on show, or went.
inline constexpr const char* HTLockScreenNotificationListDidAppearNotification = "HTLockScreenNotificationListDidAppearNotification";
inline constexpr const char* HTLockScreenNotificationListDidDisappearNotification =
    "HTLockScreenNotificationListDidDisappearNotification";
inline constexpr const char* HTLockScreenWillAnimateDeactivation = "HTLockScreenWillAnimateDeactivation";

// Who the lock screen asks to unlock: the user-interface lock's owner.
class HTLockScreenViewControllerDelegate {
public:
    virtual ~HTLockScreenViewControllerDelegate() = default;
    virtual void startUIUnlockFromSourceWithOptions(int source, const FNValue& options) = 0;
    virtual bool attemptUnlockWithPasscode(const std::string&) { return false; }
};

// What every lock screen is: the full-screen alert shown while the user interface is locked,
// with the answers the lock's owner and the alert stack ask of it, the wallpaper brought to its
// lock-screen variant under it and back, and the dimmed (screen-off) state told to the backlight,
// the system's observers and the orientation events. Main thread.
class HTLockScreenViewControllerBase : public HTAlert {
public:
    std::shared_ptr<HTLockScreenViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenViewControllerDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTLockScreenActionContext>& customLockScreenActionContext() const { return customActionContext_; }
    virtual void setCustomLockScreenActionContext(std::shared_ptr<HTLockScreenActionContext> context)
    {
        customActionContext_ = std::move(context);
    }

    // Answers of a plain lock screen; the real ones override what they know better.
    virtual bool allowSystemGestureAtLocation(FNPoint) const { return true; }
    // Whether the notification or control centre (the presenting controller) may come up over
    // the locked interface by its own edge gesture.
    virtual bool isSystemGesturePermittedForPresentingController(const FNObject*) const { return false; }
    virtual bool requiresPasscodeInputForUIUnlockFromSourceWithOptions(int, const FNValue&) const { return true; }
    virtual bool canBeUIUnlocked() const { return true; }
    virtual bool canBeDeactivatedForUIUnlockFromSource(int) const { return true; }
    virtual bool wantsScreenToAutoDim() const { return true; }
    virtual bool canRelockForAutoDimTimer() const { return true; }
    virtual bool allowAnimatedDismissalForLockScreenPlugin() const { return true; }
    virtual bool shouldShowSlideshowButton() const { return true; }
    virtual bool shouldShowStatusBarOnDeactivation() const { return true; }
    virtual bool wantsLockScreenIdleTimer() const { return true; }
    virtual bool isPasscodeLockVisible() const { return false; }
    virtual bool isMakingEmergencyCall() const { return false; }
    // The emergency dialer over the passcode page: opened, put away, or ended by itself.
    virtual void launchEmergencyDialer() {}
    virtual void exitEmergencyDialerAnimated(bool) {}
    virtual void emergencyDialerExitedWithError(const std::optional<FNError>&) {}
    // The camera comes up from the lock screen as its grabber would bring it.
    void activateCamera() { activateCameraAnimated(true); }
    virtual void activateCameraAnimated(bool) {}
    virtual bool isHidingPasscodeViewDuringCall() const { return false; }
    virtual bool isInScreenOffMode() const { return false; }
    virtual bool hasActiveUIAccessories() const { return false; }
    virtual bool isLockScreenPluginViewVisible() const { return false; }
    virtual bool shouldShowLockStatusBarTime() const { return false; }
    virtual bool lockScreenIsShowingBulletins() const { return false; }
    virtual bool isShowingMediaControls() const { return false; }
    virtual bool isShowingOverheatUI() const { return false; }
    virtual bool isLockScreenVisible() const { return false; }
    virtual bool handleExternalKeyDownEvent() { return false; }
    virtual bool canHandleAlerts() const { return false; }
    virtual bool hasAlertItem(const std::shared_ptr<HTAlertItem>&) const { return false; }
    virtual bool wantsToHandleAlert(const std::shared_ptr<HTAlertItem>&) const { return false; }
    virtual bool activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>&, bool) { return false; }
    virtual void deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>&, bool) {}
    virtual bool hasSuperModalAlertItems() const { return false; }
    virtual std::shared_ptr<HTLockScreenActionContext> currentLockScreenActionContext() const { return nullptr; }
    virtual std::shared_ptr<HTAlertItem> currentAlertItem() const { return nullptr; }

    virtual void setPasscodeLockVisibleAnimatedCompletion(bool, bool, std::function<void()>) {}
    void setPasscodeLockVisibleAnimated(bool visible, bool animated) { setPasscodeLockVisibleAnimatedCompletion(visible, animated, nullptr); }
    virtual void setPasscodeLockVisibleAnimatedWithUnlockSourceAndOptions(bool, bool, int, const FNValue&) {}
    virtual void prepareForUIUnlock() {}
    virtual void finishUIUnlockFromSource(int) {}
    virtual void prepareForExternalUIUnlock() {}
    virtual void noteStartingPhoneCallWhileUILocked() {}
    virtual void startLockScreenFadeInAnimationForSource(int) {}
    virtual void setShowingMediaControls(bool) {}
    virtual void noteDeviceBlockedStatusUpdated() {}
    virtual void prepareToEnterLostMode() {}
    virtual void noteExitingLostMode() {}
    // A lock-screen plug-in by its bundle name; a plain lock screen shows none.
    virtual void enableLockScreenBundleWithNameActivationContext(const std::string&, const FNValue&) {}
    virtual void disableLockScreenBundleWithNameDeactivationContext(const std::string&, const FNValue&) {}
    virtual void noteResetRestoreStateUpdated() {}
    virtual void updateLegibility() {}
    // A plug-in changed what the lock screen shows; the lock screen lays itself out anew on each
    // change already, so there is nothing left to bring up to date.
    virtual void updateInterfaceIfNecessary() {}
    // The completion runs at once.
    virtual void prepareForPlinthUnlockWithCompletion(const std::function<void()>& completion)
    {
        if (completion)
            completion();
    }

    // Entering posts the dimmed state everywhere and stops orientation events; leaving undims. The
    // base keeps no state of its own for the mode.
    virtual void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock);
    void setInScreenOffMode(bool screenOff) { setInScreenOffModeForAutoUnlock(screenOff, false); }
    void updateOrientationForUndim();
    void _transitionWallpaperFromLock() { _transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(nullptr, true, nullptr); }
    // The wallpaper goes from the lock variant to the home one with the unlock's tunable timings;
    // a timing function given paces the lock wallpaper's way out.
    void _transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
        const std::shared_ptr<LYMediaTimingFunction>& outTimingFunction, bool adjustWindowLevel, std::function<void()> completion);

    // HTAlert
    bool _isLockAlert() const override { return true; }
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void activate() override;
    void deactivate() override;
    void willBeginDeactivationForTransitionToAppsAnimated(bool toApps, bool animated) override;

private:
    std::shared_ptr<HTLockScreenActionContext> customActionContext_;
    std::weak_ptr<HTLockScreenViewControllerDelegate> delegate_;
};
