#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "managedconfig/MNProfileConnection.h"

#include <gtest/gtest.h>

// A profile's setting is announced, kept in the device and read back by a later connection; a
// corrupt file reads as no profile.
TEST(MNProfileConnection, EffectiveSettingsPersistAndAreAnnounced)
{
    FNTemporaryDevice device;
    int announced = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        MNEffectiveSettingsChangedNotification, nullptr, nullptr, [&](const auto&) { ++announced; });

    auto connection = std::make_shared<MNProfileConnection>();
    EXPECT_TRUE(connection->effectiveValueForSetting(MNFeatureAutoLockTime).isNull());
    connection->setEffectiveValueForSetting(120, MNFeatureAutoLockTime);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(std::make_shared<MNProfileConnection>()->effectiveValueForSetting(MNFeatureAutoLockTime), FNValue(120));

    device.write("/home/Library/ConfigurationProfiles/EffectiveSettings.plist", "garbage");
    EXPECT_TRUE(std::make_shared<MNProfileConnection>()->effectiveValueForSetting(MNFeatureAutoLockTime).isNull());
}
