#include "foundation/LocaleUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// A region's official languages come first, either case of code; unknown or malformed codes
// name no region.
TEST(LocaleUtilityTest, PreferredLanguagesForRegion)
{
    const auto france = LocaleUtility::preferredLanguagesForRegion("FR");
    ASSERT_FALSE(france.empty());
    EXPECT_EQ(france.front(), "fr");
    EXPECT_EQ(LocaleUtility::preferredLanguagesForRegion("fr"), france);
    const auto switzerland = LocaleUtility::preferredLanguagesForRegion("CH");
    ASSERT_GE(switzerland.size(), 3u);
    EXPECT_EQ(switzerland.front(), "de");
    EXPECT_TRUE(contains(switzerland, "fr"));
    EXPECT_TRUE(contains(switzerland, "it"));
    // Official ones before a widely spoken one that is not official there.
    const auto canada = LocaleUtility::preferredLanguagesForRegion("CA");
    ASSERT_GE(canada.size(), 2u);
    EXPECT_EQ(canada[0], "en");
    EXPECT_EQ(canada[1], "fr");
    for (const char* bad : {"", "Z", "ZZ", "F?", "FRANCE", "../"})
        EXPECT_TRUE(LocaleUtility::preferredLanguagesForRegion(bad).empty()) << bad;
}

// An identifier falls back to its explicit parent where the locale data names one, else to the
// identifier less its last part; a bare language has none.
TEST(LocaleUtilityTest, ParentLocaleIdentifier)
{
    struct Case {
        const char* identifier;
        const char* parent;
    };
    const Case cases[] = {
        {"es-MX", "es-419"}, {"fr-CA", "fr"}, {"de-CH", "de"}, {"en-AU", "en-001"}, {"fr", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleUtility::parentLocaleIdentifierForIdentifier(c.identifier), c.parent) << c.identifier;
    EXPECT_TRUE(LocaleUtility::parentLocaleIdentifierForIdentifier(std::string(4096, 'a')).empty());
}

} // namespace
