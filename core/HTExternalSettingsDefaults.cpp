#include "core/HTExternalSettingsDefaults.h"

#include "foundation/FNUserDefaults.h"
#include "graphicsevents/GRServices.h"

namespace {

constexpr const char* kSettingsBundleIdentifier = "com.varnel.Preferences";
constexpr const char* kBadgedKey = "kBadgedForSoftwareUpdateKey";

} // namespace

HTExternalSettingsDefaults::HTExternalSettingsDefaults() : store_(FNUserDefaults::withDomain(kSettingsBundleIdentifier)) {}

bool HTExternalSettingsDefaults::isBadgedForSoftwareUpdate() const
{
    return store_->boolForKey(kBadgedKey);
}

void HTExternalSettingsDefaults::setBadgedForSoftwareUpdate(bool badged)
{
    store_->setBoolForKey(badged, kBadgedKey);
    store_->synchronize();
    GRSendAppPreferencesChanged(kSettingsBundleIdentifier, kBadgedKey);
}
