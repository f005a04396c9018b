#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Features that profiles may keep off the lock screen.
inline const std::string MNFeatureLockScreenTodayViewAllowed = "allowLockScreenTodayView";
inline const std::string MNFeatureLockScreenNotificationsViewAllowed = "allowLockScreenNotificationsView";
// The features a profile locks down, so the user may not change them (an array of feature names).
inline const std::string MNSettingLockedDownFeatures = "lockedDownFeatures";

// The restrictions that installed profiles place on features, as the shell asks them: the effective
// value of a feature and whether it is locked down. The service runs only once a profile has been
// installed (the device holds effective settings); before that there is no manager.
class MNRestrictionManager : public FNObject {
public:
    // nullptr while no profile is installed.
    static std::shared_ptr<MNRestrictionManager> sharedManager();

    // 0 not restricted, 1 explicitly allowed, 2 explicitly refused.
    int effectiveRestrictedBoolValueForSetting(const std::string& feature) const;
    bool isFeatureLockedDownByRestrictions(const std::string& feature) const;
};
