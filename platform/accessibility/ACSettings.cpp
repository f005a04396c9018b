#include "accessibility/ACSettings.h"

#include "foundation/FCPreferences.h"

namespace {

constexpr float kACSDefaultHomeClickSpeed = 0.3f;
// A speed beyond this is not one a person chose.
constexpr double kACSLongestHomeClickSpeed = 10;

FNValue acsPreference(const char* key)
{
    return FCPreferencesCopyValue(key, kACSPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
}

} // namespace

bool _ACSHomeClickEnabled()
{
    const FNValue enabled = acsPreference("HomeClickEnabled");
    return enabled.isNumber() && enabled.boolValue();
}

float _ACSHomeClickSpeed()
{
    const FNValue speed = acsPreference("HomeClickSpeed");
    if (!speed.isNumber() || !(speed.doubleValue() > 0) || speed.doubleValue() > kACSLongestHomeClickSpeed)
        return kACSDefaultHomeClickSpeed;
    return static_cast<float>(speed.doubleValue());
}

bool _ACSScreenFilterApplied()
{
    const FNValue applied = acsPreference("ScreenFilterApplied");
    return applied.isNumber() && applied.boolValue();
}

void _ACSDisableScreenFilters()
{
    FCPreferencesSetValue("ScreenFilterApplied", FNValue(false), kACSPreferencesDomain, kFCPreferencesCurrentUser,
                          kFCPreferencesAnyHost);
    FCPreferencesSynchronize(kACSPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
}
