#include "applications/HTDeactivationSettings.h"

namespace {

constexpr const char* kDeactivationKeyNames[] = {
    "notASetting",
    "appAnimationDuration",
    "appAnimationDelay",
    "appForceQuitFromSwitcher",
    "appViaSystemGesture",
    "appToAppSystemGesture",
    "appToIconWithLeafIdentifier",
    "alertEventOnly",
    "alertAfterNextLaunch",
    "alertAnimationDelayForOthersActivation",
    "alertAnimateOthersResumption",
    "alertDismissalRequested",
    "alertDisableAnimating",
    "alertDeactivatingLockScreenInBackground",
    "appAnimationStart",
    "animationDurationForOthersActivation",
};

} // namespace

HTDeactivationSettings::HTDeactivationSettings() : HTSettingsBag(kDeactivationKeyNames) {}
