#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "managedconfig/MNProfileConnection.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// A damaged settings file reads as the previous good one, and one that cannot be read is never
// written over, though the change holds for the run.
TEST(MNProfileConnection, DamagedSettingsFallBackAndUnreadableOnesAreNeverWritten)
{
    FNTemporaryDevice device;
    const std::string path = "/home/Library/ConfigurationProfiles/EffectiveSettings.plist";
    auto connection = std::make_shared<MNProfileConnection>();
    connection->setEffectiveValueForSetting(120, MNFeatureAutoLockTime);
    connection->setEffectiveValueForSetting(300, MNFeatureAutoLockTime);
    device.write(path, "garbage");
    EXPECT_EQ(std::make_shared<MNProfileConnection>()->effectiveValueForSetting(MNFeatureAutoLockTime), FNValue(120));

    std::filesystem::remove_all(device.host("/home/Library/ConfigurationProfiles"));
    device.write(path + "/inside", "kept");
    auto unreadable = std::make_shared<MNProfileConnection>();
    unreadable->setEffectiveValueForSetting(60, MNFeatureAutoLockTime);
    EXPECT_EQ(unreadable->effectiveValueForSetting(MNFeatureAutoLockTime), FNValue(60));
    EXPECT_EQ(device.read(path + "/inside"), "kept");
    EXPECT_FALSE(device.exists(path + ".previous"));
}

// The control centre is allowed on the lock screen and over applications until a profile refuses it.
TEST(MNProfileConnection, ControlCenterRestrictions)
{
    FNTemporaryDevice device;
    auto connection = std::make_shared<MNProfileConnection>();
    EXPECT_TRUE(connection->isLockScreenControlCenterAllowed());
    EXPECT_TRUE(connection->isControlCenterAllowedInApps());
    connection->setEffectiveValueForSetting(false, MNFeatureLockScreenControlCenterAllowed);
    EXPECT_FALSE(connection->isLockScreenControlCenterAllowed());
    EXPECT_TRUE(connection->isControlCenterAllowedInApps());
    connection->setEffectiveValueForSetting(false, MNFeatureControlCenterInAppsAllowed);
    EXPECT_FALSE(connection->isControlCenterAllowedInApps());
    connection->setEffectiveValueForSetting(true, MNFeatureLockScreenControlCenterAllowed);
    EXPECT_TRUE(connection->isLockScreenControlCenterAllowed());
}
