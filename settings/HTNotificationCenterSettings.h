#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class HTBounceSettings;
class TNSModule;

// The notification centre's tunables: the bounce of its pull-down sheet (which the lock screen's
// slide-up-to-application gesture shares), its grabber's animation duration, and the white levels
// and alphas of the tints of its mode control and its action and edit buttons.
class HTNotificationCenterSettings : public _PWSettings {
public:
    HTNotificationCenterSettings();

    void setDefaultValues() override;

    std::shared_ptr<HTBounceSettings> bounceSettings() const;
    double grabberAnimationDuration() const { return doubleForKey("grabberAnimationDuration"); }
    void setGrabberAnimationDuration(double duration) { setDoubleForKey(duration, "grabberAnimationDuration"); }

#define HT_NOTIFICATION_CENTER_TINT(key, Key)                                                                    \
    float key##Level() const { return floatForKey(#key "Level"); }                                               \
    void set##Key##Level(float level) { setFloatForKey(level, #key "Level"); }                                   \
    float key##Alpha() const { return floatForKey(#key "Alpha"); }                                               \
    void set##Key##Alpha(float alpha) { setFloatForKey(alpha, #key "Alpha"); }
    HT_NOTIFICATION_CENTER_TINT(modeButtonTint, ModeButtonTint)
    HT_NOTIFICATION_CENTER_TINT(modeLabelTint, ModeLabelTint)
    HT_NOTIFICATION_CENTER_TINT(actionButtonVibrantTint, ActionButtonVibrantTint)
    HT_NOTIFICATION_CENTER_TINT(actionButtonSelectedVibrantTint, ActionButtonSelectedVibrantTint)
    HT_NOTIFICATION_CENTER_TINT(actionButtonOverlayTint, ActionButtonOverlayTint)
    HT_NOTIFICATION_CENTER_TINT(actionButtonSelectedOverlayTint, ActionButtonSelectedOverlayTint)
#undef HT_NOTIFICATION_CENTER_TINT

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
