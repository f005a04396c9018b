#include "accessibility/ACSettings.h"
#include "foundation/FCPreferences.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

namespace {

void acsTestStore(const char* key, const FNValue& value)
{
    FCPreferencesSetValue(key, value, kACSPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
    FCPreferencesSynchronize(kACSPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
}

} // namespace

// The home-click setting as stored; a speed that is missing, not a number, not positive or
// absurdly long reads as the default 0.3 s.
TEST(ACSettings, HomeClickSpeedAsStored)
{
    FNTemporaryDevice device;
    EXPECT_FALSE(_ACSHomeClickEnabled());
    EXPECT_FLOAT_EQ(_ACSHomeClickSpeed(), 0.3f);
    acsTestStore("HomeClickEnabled", true);
    EXPECT_TRUE(_ACSHomeClickEnabled());
    struct Case {
        FNValue stored;
        float speed;
    };
    for (const Case& c : {Case{0.7, 0.7f}, Case{"fast", 0.3f}, Case{-1.0, 0.3f}, Case{1e9, 0.3f}, Case{1, 1.0f}}) {
        acsTestStore("HomeClickSpeed", c.stored);
        EXPECT_FLOAT_EQ(_ACSHomeClickSpeed(), c.speed);
    }
}
