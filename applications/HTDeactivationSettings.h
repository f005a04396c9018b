/*
 * Defines the keys that describe how an outgoing application or alert is deactivated, and a bag
 * type that stores flags and objects under them. The bag adds no storage here: its family-named
 * methods forward to the inherited HTSettingsBag ones, so both sets of names reach the same
 * entries. Copying builds a second bag, while applying and clearing work on this one.
 */
#pragma once

#include "applications/HTSettingsBag.h"

#include <cstdint>
#include <memory>

// Keys of the deactivation settings bag.
enum HTDeactivationSetting : std::uint32_t {
    // Zero stands for no setting, so the usable keys run from 1 to 15. The numbers are written
    // out, so inserting a key does not shift the others.
    HTDeactivationSettingNotASetting = 0,
    HTDeactivationSettingAppAnimationDuration = 1,
    HTDeactivationSettingAppAnimationDelay = 2,
    HTDeactivationSettingAppForceQuitFromSwitcher = 3,
    HTDeactivationSettingAppViaSystemGesture = 4,
    HTDeactivationSettingAppToAppSystemGesture = 5,
    HTDeactivationSettingAppToIconWithLeafIdentifier = 6,
    HTDeactivationSettingAlertEventOnly = 7,
    HTDeactivationSettingAlertAfterNextLaunch = 8,
    HTDeactivationSettingAlertAnimationDelayForOthersActivation = 9,
    HTDeactivationSettingAlertAnimateOthersResumption = 10,
    HTDeactivationSettingAlertDismissalRequested = 11,
    HTDeactivationSettingAlertDisableAnimating = 12,
    HTDeactivationSettingAlertDeactivatingLockScreenInBackground = 13,
    HTDeactivationSettingAppAnimationStart = 14,
    HTDeactivationSettingAnimationDurationForOthersActivation = 15,
};

// The keyed bag of how an outgoing application or alert is to be deactivated.
class HTDeactivationSettings : public HTSettingsBag {
public:
    HTDeactivationSettings();

    void setFlagForDeactivationSetting(GWSettingFlag flag, GWSettingKey setting) { setFlagForSetting(flag, setting); }
    GWSettingFlag flagForDeactivationSetting(GWSettingKey setting) const { return flagForSetting(setting); }
    bool boolForDeactivationSetting(GWSettingKey setting) const { return boolForSetting(setting); }
    void setObjectForDeactivationSetting(const FNValue& object, GWSettingKey setting) { setObjectForSetting(object, setting); }
    FNValue objectForDeactivationSetting(GWSettingKey setting) const { return objectForSetting(setting); }
    std::shared_ptr<HTDeactivationSettings> copyDeactivationSettings() const { return copy(); }
    // The parameter type admits only bags of this family. The pointer is borrowed, so the caller
    // keeps ownership.
    void applyDeactivationSettings(const HTDeactivationSettings* other) { applySettings(other); }
    void clearDeactivationSettings() { clearSettings(); }

    // A new, independent bag holding every flag and object of this one.
    std::shared_ptr<HTDeactivationSettings> copy() const { return copyOf(*this); }
};
