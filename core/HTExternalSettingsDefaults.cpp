#include "core/HTExternalSettingsDefaults.h"

#include "applications/HTApplicationController.h"
#include "foundation/FNUserDefaults.h"
#include "graphicsevents/GRServices.h"

namespace {

constexpr const char* kBadgedKey = "kBadgedForSoftwareUpdateKey";

} // namespace

HTExternalSettingsDefaults::HTExternalSettingsDefaults() : store_(FNUserDefaults::withDomain(HTSettingsApplicationBundleIdentifier)) {}

bool HTExternalSettingsDefaults::isBadgedForSoftwareUpdate() const
{
    return store_->boolForKey(kBadgedKey);
}

void HTExternalSettingsDefaults::setBadgedForSoftwareUpdate(bool badged)
{
    store_->setBoolForKey(badged, kBadgedKey);
    store_->synchronize();
    GRSendAppPreferencesChanged(HTSettingsApplicationBundleIdentifier, kBadgedKey);
}
