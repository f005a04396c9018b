#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTAnimationSettings;
class HTBounceSettings;
class HTLockScreenPasscodeSettings;
class HTSlideToUnlockFailureRecognizerSettings;
class TNSModule;

// The lock screen's tuned constants: the camera and slide-to-unlock bounces, the passcode page's
// scrolling, the failing of a straying slide, the wallpaper animations of an unlock, and the
// shares and offsets of the unlock gestures. Where phones and tablets differ there are two keys
// (the tablet's ends in Slabra) and the reader picks one.
class HTLockScreenSettings : public _PWSettings {
public:
    HTLockScreenSettings();

    void setDefaultValues() override;

    std::shared_ptr<HTBounceSettings> verticalBounceSettings() const;
    std::shared_ptr<HTBounceSettings> horizontalBounceSettings() const;
    std::shared_ptr<HTLockScreenPasscodeSettings> passcodeSettings() const;
    std::shared_ptr<HTSlideToUnlockFailureRecognizerSettings> slideToUnlockFailureRecognizerSettings() const;
    std::shared_ptr<HTAnimationSettings> unlockToPhoneWallpaperOutSettings() const;
    std::shared_ptr<HTAnimationSettings> unlockToPhoneWallpaperInSettings() const;
    std::shared_ptr<HTAnimationSettings> unlockWallpaperOutSettings() const;
    std::shared_ptr<HTAnimationSettings> unlockWallpaperInSettings() const;

#define HT_LOCK_SCREEN_FLOAT(key, Key)                                                                           \
    float key() const { return floatForKey(#key); }                                                              \
    void set##Key(float value) { setFloatForKey(value, #key); }
    HT_LOCK_SCREEN_FLOAT(lockToUnlockSlideCompletionPercentage, LockToUnlockSlideCompletionPercentage)
    HT_LOCK_SCREEN_FLOAT(lockToUnlockSlideCompletionPercentageSlabra, LockToUnlockSlideCompletionPercentageSlabra)
    HT_LOCK_SCREEN_FLOAT(unlockSlideForIdleTimerDisabledPercentage, UnlockSlideForIdleTimerDisabledPercentage)
    HT_LOCK_SCREEN_FLOAT(unlockSlideForIdleTimerDisabledPercentageSlabra, UnlockSlideForIdleTimerDisabledPercentageSlabra)
    HT_LOCK_SCREEN_FLOAT(notificationScrollForIdleTimerDisabledOffset, NotificationScrollForIdleTimerDisabledOffset)
    HT_LOCK_SCREEN_FLOAT(notificationScrollForIdleTimerDisabledOffsetSlabra, NotificationScrollForIdleTimerDisabledOffsetSlabra)
    HT_LOCK_SCREEN_FLOAT(appGrabberSlideUpVelocityThreshold, AppGrabberSlideUpVelocityThreshold)
    HT_LOCK_SCREEN_FLOAT(unlockSwipeWallpaperAlpha, UnlockSwipeWallpaperAlpha)
#undef HT_LOCK_SCREEN_FLOAT

    bool alwaysPutPluginsBelowScrollView() const { return boolForKey("alwaysPutPluginsBelowScrollView"); }
    void setAlwaysPutPluginsBelowScrollView(bool below) { setBoolForKey(below, "alwaysPutPluginsBelowScrollView"); }
    // Processes reported for drawing insecurely over the lock screen are killed, not only reported.
    bool killsInsecureDrawingApps() const { return boolForKey("killsInsecureDrawingApps"); }
    void setKillsInsecureDrawingApps(bool kills) { setBoolForKey(kills, "killsInsecureDrawingApps"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
