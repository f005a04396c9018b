#pragma once

#include "foundation/FNValue.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PWColor;
class _PWLegibilitySettings;

// Posted by a plug-in controller (itself as object) that wants to leave the lock screen, whose
// view can or cannot be displayed any more, or whose legibility changed.
inline constexpr const char* HTAwayViewPluginWantsToDisableNotification = "HTAwayViewPluginWantsToDisableNotification";
inline constexpr const char* HTAwayViewPluginVisibilityStatusChangeNotification =
    "HTAwayViewPluginVisibilityStatusChangeNotification";
inline constexpr const char* HTAwayViewPluginLegibilitySettingsDidChangeNotification =
    "HTAwayViewPluginLegibilitySettingsDidChangeNotification";
// The deactivation context's reason, and its values.
inline constexpr const char* HTAwayViewPluginDeactivationReasonKey = "HTAwayViewPluginDeactivationReasonKey";
inline constexpr const char* HTAwayViewPluginDeactivatingForUnlock = "HTAwayViewPluginDeactivatingForUnlock";
inline constexpr const char* HTAwayViewPluginDeactivatingForRelock = "HTAwayViewPluginDeactivatingForRelock";
inline constexpr const char* HTAwayViewPluginDeactivatingForApplicationExit = "HTAwayViewPluginDeactivatingForApplicationExit";

// The base of a lock-screen plug-in: a view controller that takes over part or all of the lock
// screen while enabled. The shell asks it how it wants to be shown and offers it the hardware
// buttons; the answers here are those of a plug-in that asks for nothing special.
class HTAwayViewPluginController : public PWViewController {
public:
    const FNValue& activationContext() const { return activationContext_; }
    virtual void setActivationContext(const FNValue& context) { activationContext_ = context; }
    const FNValue& deactivationContext() const { return deactivationContext_; }
    virtual void setDeactivationContext(const FNValue& context) { deactivationContext_ = context; }
    const std::optional<std::string>& enablingApplicationBundleIdentifier() const { return enablingApplicationBundleIdentifier_; }
    void setEnablingApplicationBundleIdentifier(const std::optional<std::string>& identifier)
    {
        enablingApplicationBundleIdentifier_ = identifier;
    }

    virtual std::int32_t pluginPriority() const { return 0; }
    virtual bool viewCanBeDisplayed() const { return true; }
    // 0 and 3 hide the notification list, 2 takes turns with it, anything else leaves it.
    virtual int notificationBehavior() const { return 1; }
    virtual int presentationStyle() const { return 0; }
    int effectivePresentationStyle() const { return effectivePresentationStyle_; }
    void setEffectivePresentationStyle(int style) { effectivePresentationStyle_ = style; }
    // 5: no overlay; 4 an overlay only over a dark-text wallpaper the plug-in does not match; 2
    // and 3 overlay views of style 1 and 2; anything else style 0.
    virtual int overlayStyle() const { return 0; }
    // Whether the lock screen's date and status bar stay shown over the plug-in, and the slide's
    // text in its place (nothing: the lock screen's own).
    virtual bool showDateView() const { return true; }
    virtual bool showStatusBar() const { return true; }
    virtual std::optional<std::string> slideToUnlockText() const { return std::nullopt; }
    // The date line under the clock, or a line of the plug-in's own in its place.
    virtual bool showDate() const { return true; }
    virtual bool hasCustomSubtitle() const { return false; }
    virtual std::optional<std::string> customSubtitleText() const { return std::nullopt; }
    virtual std::shared_ptr<PWColor> customSubtitleColor() const { return nullptr; }
    virtual bool allowsTimer() const { return true; }
    virtual bool showBatteryChargingText() const { return true; }
    // Nothing: the plug-in follows the lock screen's own.
    virtual std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const { return nullptr; }
    // Yes: the lock screen's texts take these settings plainly instead of blending into the wallpaper.
    virtual bool legibilitySettingsOverridesVibrancy() const { return false; }
    // Yes: the slide's text is drawn for a white ground under it.
    virtual bool isContentViewWhiteUnderSlideToUnlockText() const { return false; }
    virtual bool allowsLockScreenMediaControls() const { return true; }
    virtual bool allowsLogout() const { return true; }
    // No: a finger on the sensor must not unlock while the plug-in's overlay is the top one.
    virtual bool wantsPlinthAutoUnlock() const { return true; }
    // A plug-in's own animation of leaving or arriving: started with the completion to call when
    // done, it answers its duration in seconds.
    using TransitionBlock = std::function<double(std::function<void()> completion)>;
    virtual TransitionBlock disableTransitionBlock() const { return nullptr; }
    virtual TransitionBlock enableTransitionBlock() const { return nullptr; }
    // Placed behind the lock screen's content while the plug-in shows.
    virtual std::shared_ptr<PWView> backgroundView() const { return nullptr; }

    virtual bool allowsLockScreenCamera() const { return true; }
    // No: the voice assistant does not come up while the plug-in is active.
    virtual bool allowsVesper() const { return true; }
    // No: the lock screen neither slides to unlock nor scrolls while the plug-in is active.
    virtual bool allowsUnlocking() const { return true; }
    // No: a touch on the lock screen's own view gives no hint while the plug-in is active.
    virtual bool allowsLockScreenHint() const { return true; }
    virtual bool allowsNotificationCenter() const { return true; }
    virtual bool allowsControlCenter() const { return true; }
    virtual bool shouldShowLockStatusBarTime() const { return false; }
    virtual bool shouldDisableOnUnlock() const { return true; }
    virtual bool shouldDisableOnRelock() const { return false; }
    virtual bool animateResumingToApplicationWithIdentifier(const std::optional<std::string>&) { return true; }
    // The application the lock screen opens when it unlocks with nothing else pending (nothing: none).
    virtual std::optional<std::string> bundleIDForUnlock() const { return std::nullopt; }
    // How an unlock into that application leaves the plug-in: 0 zooms into it, 1 cross-fades to its
    // live scene, anything else leaves the change unanimated.
    virtual int unlockAnimationStyleForDestinationApp(const std::string&) const { return 0; }
    // Yes: the URLs the plug-in opens launch over the passcode lock.
    virtual bool wantsToOpenURLsWhilePasscodeLocked() const { return false; }
    // The interface orientation the plug-in is shown in, given as it is placed.
    int orientation() const { return orientation_; }
    virtual void setOrientation(int orientation) { orientation_ = orientation; }
    // Lets go of the view while the lock screen has none to show it in; the next use makes it anew.
    virtual void purgeView()
    {
        if (!isViewLoaded())
            return;
        view()->removeFromSuperview();
        setView(nullptr);
    }

    // Each answers whether the plug-in took the press.
    virtual bool handleMenuButtonTap() { return false; }
    virtual bool handleMenuButtonDoubleTap() { return false; }
    virtual bool wantsMenuButtonHeldEvent() { return false; }
    virtual bool handleMenuButtonHeld() { return false; }
    virtual bool handleLockButtonPressed() { return false; }
    virtual bool handleVolumeUpButtonPressed() { return false; }
    virtual bool handleVolumeDownButtonPressed() { return false; }
    virtual bool handleHeadsetButtonPressed(bool) { return false; }

private:
    FNValue activationContext_;
    FNValue deactivationContext_;
    std::optional<std::string> enablingApplicationBundleIdentifier_;
    int effectivePresentationStyle_ = 0;
    int orientation_ = 1;
};
