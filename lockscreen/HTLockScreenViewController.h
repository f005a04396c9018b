#pragma once

#include "applications/HTActivationSettings.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"

#include <memory>
#include <vector>

class HTAlertItem;
class HTLockScreenHintManager;
class PWWindow;

// Posted on the default centre when whether the lock screen can take alert items changes.
inline constexpr const char* HTLockScreenViewControllerCanHandleAlertsNotification =
    "HTLockScreenViewControllerCanHandleAlertsNotification";

// The lock screen's controller: the alert the workspace shows while the user interface is
// locked, as far as others set its activation settings and the idle timer asks it, and the
// alert items it shows while locked: the oldest it took shows as a sheet made for the locked
// interface, the others wait behind it. Its display is the lock-screen view: a swipe to the
// passcode page unlocks a device without a passcode and asks for the passcode otherwise.
class HTLockScreenViewController : public HTLockScreenViewControllerBase, public HTLockScreenViewDelegate {
public:
    // The lock screen draws no clock of its own yet, so the status bar keeps its time.
    bool shouldShowLockStatusBarTime() const override { return true; }
    // The wallpaper and the status bar show through it, also when it comes back from under an
    // opaque alert; it still takes the switcher away when it comes up.
    bool hasTranslucentBackground() const override { return true; }
    bool _shouldDismissSwitcherOnActivation() const override { return true; }
    // The unlock options may waive the passcode.
    bool requiresPasscodeInputForUIUnlockFromSourceWithOptions(int source, const FNValue& options) const override;

    // A phone call starts from the lock screen; the count is what the lock screen has been told.
    void noteStartingPhoneCallWhileUILocked() override { ++startingPhoneCallWhileUILockedCount_; }
    int startingPhoneCallWhileUILockedCount() const { return startingPhoneCallWhileUILockedCount_; }

    // Whether the passcode page is up; asked for, the view scrolls there.
    bool isPasscodeLockVisible() const override { return passcodeLockVisible_; }
    void setPasscodeLockVisibleAnimatedCompletion(bool visible, bool animated, std::function<void()> completion) override;
    void setPasscodeLockVisibleAnimatedWithUnlockSourceAndOptions(bool visible, bool animated, int, const FNValue&) override
    {
        setPasscodeLockVisibleAnimated(visible, animated);
    }
    // The display, once the alert window made it.
    std::shared_ptr<HTLockScreenView> lockScreenView() const { return std::dynamic_pointer_cast<HTLockScreenView>(display()); }
    bool isInScreenOffMode() const override { return inScreenOffMode_; }
    void setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) override
    {
        inScreenOffMode_ = screenOff;
        HTLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(screenOff, forAutoUnlock);
    }
    // What the unlock animation of a lock screen that lists notifications moves: the list and
    // the top grabber slid off the top (call inside an animation block), the alpha of the rest of
    // the lock screen's content, whether the sliding list has passed the grabber and whether its
    // slide still runs.
    void _translateNotificationListView();
    void _translateTopGrabber();
    void _setStationaryContentAlpha(double alpha);
    bool _didNotificationsPassTopGrabber() const;
    bool _isAnimatingNotificationListView() const;
    // The user-interface lock ended: hides the passcode page and runs the custom action, once.
    void _didUnlockUI();
    // Alert items while the interface is locked.
    bool canHandleAlerts() const override { return true; }
    bool wantsToHandleAlert(const std::shared_ptr<HTAlertItem>& item) const override;
    bool activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated) override;
    void deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated) override;
    bool hasAlertItem(const std::shared_ptr<HTAlertItem>& item) const override;
    std::shared_ptr<HTAlertItem> currentAlertItem() const override { return alertItems_.empty() ? nullptr : alertItems_.front(); }
    std::vector<std::shared_ptr<HTAlertItem>> allPendingAlertItems() const;
    bool hasSuperModalAlertItems() const override;
    std::vector<std::shared_ptr<HTAlertItem>> dequeueAllPendingSuperModalAlertItems();
    // The lock screen comes up: the sheets over the unlocked interface come to it.
    void activate() override;
    // The lock screen goes away after unlock: its items leave it, and those that reappear after
    // an unlock are shown again over the unlocked interface.
    void cleanupAlertItemsForDeactivation();

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;

    // The one arbiter of the lock screen's taps, presses and pans, made with the display.
    const std::shared_ptr<HTLockScreenHintManager>& hintManager() const { return hintManager_; }
    // Whether a hint (tap or press) or a presentation (pan) of the controller may start at the
    // point: not while an alert item's sheet covers the lock screen.
    bool isBounceEnabledForPresentingControllerLocationInWindow(const HTCoordinatedPresenting& controller,
                                                                FNPoint location) const;
    bool isPresentationEnabledForPresentingControllerLocationInWindow(const HTCoordinatedPresenting& controller,
                                                                      FNPoint location) const;

    // HTLockScreenViewDelegate
    void lockScreenViewDidEndScrollingOnPage(HTLockScreenView& view, HTLockScreenPage page) override;
    void addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override;
    void removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override;
    void resetCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller) override;
    bool isAllowingWallpaperBlurUpdates() const override { return true; }
    bool lockScreenViewIsCurrentlyBeingDisplayed() const override;

private:
    void passcodeEntered(const std::string& passcode);

    void showCurrentAlertItem(bool animated);

    std::vector<std::shared_ptr<HTAlertItem>> alertItems_;
    std::shared_ptr<HTLockScreenHintManager> hintManager_;
    bool passcodeLockVisible_ = false;
    bool inScreenOffMode_ = false;
    int startingPhoneCallWhileUILockedCount_ = 0;
};
