/*
 * Answers from the shared MNProfileConnection on each call, keeping no copy of a restriction that
 * could go stale.
 */
#include "managedconfig/MNRestrictionManager.h"

#include "managedconfig/MNProfileConnection.h"

std::shared_ptr<MNRestrictionManager> MNRestrictionManager::sharedManager()
{
    // Tested on every call, so a manager handed out earlier does not promise one later.
    if (!MNProfileConnection::sharedConnection()->hasInstalledProfiles())
        return nullptr;
    static const auto manager = std::make_shared<MNRestrictionManager>();
    return manager;
}

int MNRestrictionManager::effectiveRestrictedBoolValueForSetting(const std::string& feature) const
{
    return MNProfileConnection::sharedConnection()->restrictedBoolValueForFeature(feature);
}

bool MNRestrictionManager::isFeatureLockedDownByRestrictions(const std::string& feature) const
{
    const FNValue lockedDown = MNProfileConnection::sharedConnection()->effectiveValueForSetting(MNSettingLockedDownFeatures);
    // A value that is not an array locks nothing down, and elements that are not strings are
    // passed over.
    for (std::size_t index = 0; lockedDown.isArray() && index < lockedDown.count(); ++index)
        if (lockedDown[index].isString() && lockedDown[index].stringValue() == feature)
            return true;
    return false;
}
