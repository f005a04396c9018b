/*
 * Checks that dates and numbers come out as the exact text a locale writes, and that dates can be
 * read back from such text. A small helper builds a formatter with only a locale and a zone; the
 * test then picks styles, a pattern or a template, and the latest choice decides the output. The
 * fixed instants kWinter and kSummer fall on either side of the daylight-time change, so zone
 * offsets are exercised too. Expected strings are compared character by character, so they depend
 * on the locale data behind the formatters as well.
 */
#include "FNTestDates.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNNumberFormatter.h"

#include <gtest/gtest.h>

namespace {

using Style = FNDateFormatterStyle;

// Leaves styles and pattern unset, so a caller must choose one before it gets any text; a
// formatter in this bare state gives an empty string.
std::shared_ptr<FNDateFormatter> formatter(const char* locale, const char* zone)
{
    auto result = std::make_shared<FNDateFormatter>();
    result->setLocale(FNLocale::localeWithLocaleIdentifier(locale));
    result->setTimeZone(FNTimeZone::timeZoneWithName(zone));
    return result;
}

} // namespace

// Styles and patterns in two locales and two zones: the zone moves the wall time, the locale the words.
TEST(FNDateFormatter, FormatsInLocaleAndZone)
{
    struct Case {
        const char* locale;
        const char* zone;
        FNDate date;
        Style dateStyle;
        Style timeStyle;
        const char* pattern; // used instead of the styles when set
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", "America/Los_Angeles", kWinter, Style::Short, Style::Short, nullptr, "1/2/27, 5:46\u202FAM"},
        {"en_US", "America/Los_Angeles", kSummer, Style::None, Style::Short, nullptr, "11:05\u202FPM"},
        {"en_US", "Europe/Paris", kWinter, Style::Full, Style::None, nullptr, "Saturday, January 2, 2027"},
        {"en_US", "Europe/Paris", kSummer, Style::Medium, Style::Long, nullptr, "Jul 14, 2027, 8:05:00\u202FAM GMT+2"},
        {"fr_FR", "America/Los_Angeles", kWinter, Style::Long, Style::Short, nullptr, "2 janvier 2027 à 05:46"},
        {"fr_FR", "Europe/Paris", kSummer, Style::Full, Style::Medium, nullptr, "mercredi 14 juillet 2027 à 08:05:00"},
        {"fr_FR", "Europe/Paris", kWinter, Style::None, Style::None, "EEEE d MMMM y HH:mm:ss zzzz",
         "samedi 2 janvier 2027 14:46:08 heure normale d\u2019Europe centrale"},
        {"en_US", "America/Los_Angeles", kSummer, Style::None, Style::None, "yyyy-MM-dd HH:mm:ss Z",
         "2027-07-13 23:05:00 -0700"},
    };
    for (const Case& c : cases) {
        auto dates = formatter(c.locale, c.zone);
        // Pattern and styles replace one another, so a case sets one or the other; with both set,
        // the later call would win.
        if (c.pattern) {
            dates->setDateFormat(c.pattern);
        } else {
            dates->setDateStyle(c.dateStyle);
            dates->setTimeStyle(c.timeStyle);
        }
        EXPECT_EQ(dates->stringFromDate(c.date), c.expected) << c.locale << " " << c.zone << " " << dates->dateFormat();
    }
}

// Parsing takes back what formatting wrote, and only the whole text.
TEST(FNDateFormatter, ParsesWholeTextsOnly)
{
    auto dates = formatter("en_US", "America/Los_Angeles");
    dates->setDateFormat("yyyy-MM-dd HH:mm:ss");
    // The text names no zone, so the formatter's own zone places it: 05:46:08 in Los Angeles is
    // 13:46:08 UTC.
    EXPECT_EQ(dates->dateFromString("2027-01-02 05:46:08"), kWinter);
    EXPECT_EQ(dates->dateFromString(dates->stringFromDate(kSummer)), kSummer);
    // Covers empty text, text that stops before the time, text left over after a full match, a day
    // February does not have, which must not roll over into March, and text with no date in it.
    for (const char* bad : {"", "2027-01-02", "2027-01-02 05:46:08 junk", "2027-02-31 05:46:08", "n\u00e9ant"})
        EXPECT_EQ(dates->dateFromString(bad), std::nullopt) << bad;
}

// A style replaces a pattern and a pattern a style; templates give the locale's own order.
TEST(FNDateFormatter, StylesPatternsAndTemplates)
{
    auto dates = formatter("en_US", "UTC");
    EXPECT_EQ(dates->stringFromDate(kWinter), "");
    dates->setDateFormat("HH:mm");
    // Drops the pattern just set. The date style was never set, so only the time appears.
    dates->setTimeStyle(Style::Short);
    EXPECT_EQ(dates->stringFromDate(kWinter), "1:46\u202FPM");
    dates->setDateFormat("HH:mm");
    EXPECT_EQ(dates->stringFromDate(kWinter), "13:46");
    // The template is resolved here, under en_US, into the fixed pattern "MMM d"; the locale set
    // below changes the month's name but not this order.
    dates->setLocalizedDateFormatFromTemplate("MMMd");
    EXPECT_EQ(dates->dateFormat(), "MMM d");
    dates->setLocale(FNLocale::localeWithLocaleIdentifier("fr_FR"));
    EXPECT_EQ(dates->stringFromDate(kWinter), "janv. 2") << "a pattern stays when the locale changes";
    EXPECT_EQ(FNDateFormatter::dateFormatFromTemplate("MMMd", *FNLocale::localeWithLocaleIdentifier("fr_FR")), "d MMM");
    EXPECT_EQ(FNDateFormatter::dateFormatFromTemplate("d", *FNLocale::localeWithLocaleIdentifier("ja_JP")), "d\u65e5");
}

// Answers for a template are kept per locale and template: asked again in turns, each locale keeps its own.
TEST(FNDateFormatter, TemplateAnswersStayPerLocaleAndTemplate)
{
    const struct {
        const char* locale;
        const char* formatTemplate;
        const char* pattern;
    } cases[] = {
        {"en_US", "jm", "h:mm a"}, {"de_DE", "jm", "HH:mm"}, {"en_US", "MMMd", "MMM d"},
        {"fr_FR", "MMMd", "d MMM"},     {"en_GB", "jm", "HH:mm"},  {"ja_JP", "d", "d日"},
    };
    // The second round asks again after other locales have used the same template, so an answer
    // kept under the template alone would show up as a wrong pattern, such as "h:mm a" for de_DE.
    for (int round = 0; round < 2; ++round)
        for (const auto& entry : cases)
            EXPECT_EQ(FNDateFormatter::dateFormatFromTemplate(entry.formatTemplate,
                                                             *FNLocale::localeWithLocaleIdentifier(entry.locale)),
                      entry.pattern)
                << entry.locale << " " << entry.formatTemplate << " round " << round;
}

// Standalone weekday names start with Sunday, in the formatter's locale.
TEST(FNDateFormatter, StandaloneWeekdaySymbols)
{
    FNDateFormatter dates;
    dates.setLocale(FNLocale::localeWithLocaleIdentifier("en_US"));
    const std::vector<std::string> english = dates.standaloneWeekdaySymbols();
    // Stops the test on a wrong count, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(english.size(), 7u);
    EXPECT_EQ(english.front(), "Sunday");
    EXPECT_EQ(english.back(), "Saturday");
    dates.setLocale(FNLocale::localeWithLocaleIdentifier("de_DE"));
    // Sunday is index 0, so index 3 is Wednesday. The same formatter has already given English
    // names, which must not linger after the locale changes.
    EXPECT_EQ(dates.standaloneWeekdaySymbols()[3], "Mittwoch");
}

// Decimal and percent numbers as each locale writes them.
TEST(FNNumberFormatter, DecimalAndPercent)
{
    struct Case {
        const char* locale;
        FNNumberFormatterStyle style;
        double number;
        const char* expected;
    };
    // Decimal keeps at most three fraction digits here, so 2/3 becomes 0.667. Percent multiplies
    // by 100 and keeps none: 0.375 is 37.5 and rounds to 38.
    const Case cases[] = {
        {"en_US", FNNumberFormatterStyle::Decimal, 1234567.891, "1,234,567.891"},
        {"de_DE", FNNumberFormatterStyle::Decimal, 1234567.891, "1.234.567,891"},
        {"en_US", FNNumberFormatterStyle::Decimal, 2.0 / 3.0, "0.667"},
        {"en_US", FNNumberFormatterStyle::Percent, 0.375, "38%"},
        {"fr_FR", FNNumberFormatterStyle::Percent, 0.37, "37\u00a0%"},
        {"ar_EG", FNNumberFormatterStyle::Decimal, 12, "\u0661\u0662"},
    };
    for (const Case& c : cases) {
        FNNumberFormatter numbers;
        numbers.setLocale(FNLocale::localeWithLocaleIdentifier(c.locale));
        numbers.setNumberStyle(c.style);
        EXPECT_EQ(numbers.stringFromNumber(c.number), c.expected) << c.locale << " " << c.number;
    }
}
