#include "FNPreferencesTestSupport.h"

#include "FNTestDates.h"
#include "foundation/FNClock.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNTimeZone.h"

#include <gtest/gtest.h>

// Identifiers in either form reach ICU in its form and canonicalise to language tags.
TEST(FNLocale, Identifiers)
{
    struct Case {
        const char* identifier;
        const char* icuIdentifier;
        const char* languageCode;
        const char* canonical;
        const char* countryCode;
    };
    const Case cases[] = {
        {"en_US", "en_US", "en", "en-US", "US"},
        {"EN-us", "en_US", "en", "en-US", "US"},
        {"zh-Hans-CN", "zh_Hans_CN", "zh", "zh-Hans-CN", "CN"},
        {"fr", "fr", "fr", "fr", ""},
        {"iw", "iw", "he", "he", ""},
        {"ja-JP", "ja_JP", "ja", "ja-JP", "JP"},
        {"", "", "", "", ""},
        {"!!!", "!!!", "", "", ""},
    };
    for (const Case& c : cases) {
        auto locale = FNLocale::localeWithLocaleIdentifier(c.identifier);
        EXPECT_EQ(locale->identifier(), c.identifier);
        EXPECT_EQ(locale->icuIdentifier(), c.icuIdentifier) << c.identifier;
        EXPECT_EQ(locale->languageCode(), c.languageCode) << c.identifier;
        EXPECT_EQ(FNLocale::canonicalLanguageIdentifier(c.identifier), c.canonical) << c.identifier;
        EXPECT_EQ(locale->countryCode(), c.countryCode) << c.identifier;
    }
}

// Offsets, daylight-saving time and abbreviations follow the zone data at the given date.
TEST(FNTimeZone, OffsetsAtDates)
{
    struct Case {
        const char* name;
        FNDate date;
        int seconds;
        bool daylight;
        const char* abbreviation;
    };
    const Case cases[] = {
        {"America/Los_Angeles", kWinter, -8 * 3600, false, "PST"},
        {"America/Los_Angeles", kSummer, -7 * 3600, true, "PDT"},
        {"Europe/Paris", kWinter, 3600, false, "GMT+1"},
        {"Europe/Paris", kSummer, 7200, true, "GMT+2"},
        {"Asia/Kolkata", kSummer, 19800, false, "GMT+5:30"},
        {"UTC", kSummer, 0, false, "UTC"},
        {"GMT+02:00", kWinter, 7200, false, "GMT+2"},
    };
    for (const Case& c : cases) {
        auto zone = FNTimeZone::timeZoneWithName(c.name);
        ASSERT_TRUE(zone) << c.name;
        EXPECT_EQ(zone->name(), c.name);
        EXPECT_EQ(zone->secondsFromGMTForDate(c.date), c.seconds) << c.name;
        EXPECT_EQ(zone->isDaylightSavingTimeForDate(c.date), c.daylight) << c.name;
        EXPECT_EQ(zone->abbreviationForDate(c.date), c.abbreviation) << c.name;
    }
}

// Unknown names give no zone rather than ICU's silent fallback to GMT.
TEST(FNTimeZone, UnknownNamesGiveNothing)
{
    for (const char* name : {"Nowhere/City", "europe/paris", "", "Etc/Unknown"})
        EXPECT_EQ(FNTimeZone::timeZoneWithName(name), nullptr) << name;
}

// Without a date the zone answers for the clock's time, never the host's.
TEST(FNTimeZone, CurrentOffsetComesFromTheClock)
{
    FNVirtualClockScope clock;
    auto paris = FNTimeZone::timeZoneWithName("Europe/Paris");
    clock.clock().setNow(kSummer);
    EXPECT_TRUE(paris->isDaylightSavingTime());
    EXPECT_EQ(paris->secondsFromGMT(), 7200);
    clock.clock().setNow(kWinter);
    EXPECT_FALSE(paris->isDaylightSavingTime());
    EXPECT_EQ(paris->abbreviation(), "GMT+1");
}

// The device's languages, locale and zone come from its global preferences; anything missing or
// of the wrong type falls back to en_US and UTC.
TEST(FNLocale, DeviceSettingsFromGlobalPreferences)
{
    FNTemporaryDevice device;
    using Languages = std::optional<std::vector<std::string>>;
    struct Case {
        FNValue preferences;
        Languages languages;
        const char* locale;
        const char* zone;
    };
    const Case cases[] = {
        {FNValue::dictionary({{"VarnelLanguages", FNValue::array({"fr-CA", "en"})}, {"TimeZone", "Europe/Paris"}}),
         std::vector<std::string>{"fr-CA", "en"}, "fr-CA", "Europe/Paris"},
        {FNValue::dictionary({{"VarnelLocale", "de_DE"}, {"VarnelLanguages", FNValue::array()}}),
         std::vector<std::string>{}, "de_DE", "UTC"},
        {FNValue::dictionary({{"VarnelLanguages", "en"}, {"TimeZone", "Mars/Olympus"}}), std::nullopt, "en_US",
         "UTC"},
        {FNValue::dictionary({{"VarnelLanguages", FNValue::array({"en", 1})}, {"VarnelLocale", 7}, {"TimeZone", 3}}),
         std::nullopt, "en_US", "UTC"},
        {FNValue::dictionary(), std::nullopt, "en_US", "UTC"},
    };
    for (const Case& c : cases) {
        FNSetGlobalPreferencesForTesting(c.preferences);
        const std::string what = c.preferences.description();
        EXPECT_EQ(FNLocale::preferredLanguages(), c.languages) << what;
        EXPECT_EQ(FNLocale::currentLocale()->identifier(), c.locale) << what;
        EXPECT_EQ(FNTimeZone::systemTimeZone()->name(), c.zone) << what;
        // New formatters start from the device's settings.
        FNDateFormatter dates;
        EXPECT_EQ(dates.locale()->identifier(), c.locale) << what;
        EXPECT_EQ(dates.timeZone()->name(), c.zone) << what;
    }
    FNLogCapture log;
    FNSetGlobalPreferencesForTesting(FNValue::dictionary({{"TimeZone", "Mars/Olympus"}}));
    EXPECT_EQ(FNTimeZone::systemTimeZone()->name(), "UTC");
    EXPECT_TRUE(log.contains("Unknown system time zone 'Mars/Olympus'"));
}

// Weeks start where the locale's calendar says: Sunday in the United States, Monday in Germany and
// Britain; an identifier naming nothing falls back to Sunday.
TEST(FNLocale, FirstWeekdayIsTheLocales)
{
    const std::pair<const char*, int> rows[] = {{"en_US", 1}, {"de_DE", 2}, {"en_GB", 2}, {"", 1}};
    for (const auto& [identifier, weekday] : rows)
        EXPECT_EQ(FNLocale::localeWithLocaleIdentifier(identifier)->firstWeekday(), weekday) << identifier;
}
