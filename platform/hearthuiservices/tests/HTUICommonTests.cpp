#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"

#include <gtest/gtest.h>

// Initialising once makes the one settings store with full quality registered; later calls keep it.
TEST(HTUICommon, InitializeRegistersTheServicesDefaultsOnce)
{
    FNTemporaryDevice device;
    HTUICommonInitialize();
    auto defaults = HTUIServicesDefaults();
    EXPECT_EQ(defaults->domain(), kHTUIServicesDefaultsDomain);
    EXPECT_EQ(defaults->objectForKey(kHTUIGraphicsQualityKey), FNValue(kHTUIGraphicsQualityFull));
    HTUICommonInitialize();
    EXPECT_EQ(HTUIServicesDefaults(), defaults);
}

// The level is one of the two the shell knows, whatever the setting holds.
TEST(HTUICommon, GraphicsQualityIsLowestOrFull)
{
    FNTemporaryDevice device;
    struct Case {
        FNValue setting;
        int quality;
    } cases[] = {{FNValue(), 100}, {10, 10}, {50, 10}, {0, 10}, {100, 100}, {250, 100}, {"10", 10}, {"low", 100}};
    auto defaults = HTUIServicesDefaults();
    for (const Case& c : cases) {
        defaults->setObjectForKey(c.setting, kHTUIGraphicsQualityKey);
        EXPECT_EQ(HTUIGraphicsQuality(), c.quality) << c.setting.description();
    }
}
