#include "foundation/FNDate.h"
#include "foundation/FNLocale.h"
#include "notificationcenter/HTTodayTableDateHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Midday of Monday 15 June 2015, the same day in every zone the device may be set to.
const FNDate kHTTodayHeaderMonday = FNDate::withTimeIntervalSince1970(1434369600.0);

struct TodayHeaderCase {
    const char* locale;
    bool singleLine;
    std::string text;
    HTTodayDateHeaderRange range;
    bool raised;
};

} // namespace

// The locale's own order of weekday, month and day, broken after the weekday on two lines, with
// the English ordinal suffix found and raised; other languages have none.
TEST(HTTodayTableDateHeader, FormatsTheDayForTheLocale)
{
    const std::vector<TodayHeaderCase> cases{
        {"en_US", false, "Monday,\nJune 15th", {15, 2}, true},
        {"en_US", true, "Monday, June 15th", {15, 2}, true},
        {"en_GB", false, "Monday,\n15th June", {10, 2}, true},
        {"de_DE", false, "Montag,\n15. Juni", {0, 0}, false},
        {"de_DE", true, "Montag, 15. Juni", {0, 0}, false},
    };
    for (const TodayHeaderCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.singleLine ? " single" : " two lines"));
        auto locale = FNLocale::localeWithLocaleIdentifier(c.locale);
        auto header = HTTodayTableDateHeader::dateHeaderWithDateLocaleSingleLine(kHTTodayHeaderMonday, *locale, c.singleLine);
        EXPECT_EQ(header->dateString(), c.text);
        EXPECT_EQ(header->ordinalRange(), c.range);
        EXPECT_EQ(header->shouldSuperscriptOrdinal(), c.raised);
    }
    auto chinese = HTTodayTableDateHeader::dateHeaderWithDateLocaleSingleLine(kHTTodayHeaderMonday,
                                                                             *FNLocale::localeWithLocaleIdentifier("zh_CN"), false);
    EXPECT_FALSE(chinese->dateString().empty());
    EXPECT_EQ(chinese->ordinalRange(), (HTTodayDateHeaderRange{0, 0}));
    EXPECT_FALSE(chinese->shouldSuperscriptOrdinal());
}

// A pattern that begins with the month matches no rule and is used as it is, also on two lines.
TEST(HTTodayTableDateHeader, PatternsOutsideTheRulesStayAsTheyAre)
{
    auto locale = FNLocale::localeWithLocaleIdentifier("zh_CN");
    EXPECT_EQ(HTTodayTableDateHeaderFactory::dateFormatForLocaleSingleLine(*locale, false),
              HTTodayTableDateHeaderFactory::dateFormatForLocaleSingleLine(*locale, true));
    EXPECT_EQ(HTTodayTableDateHeaderFactory::dateFormatForLocaleSingleLine(*FNLocale::localeWithLocaleIdentifier("en_US"), false),
              "EEEE,\nMMMM d");
}

// A text that does not fit, or a pattern ICU refuses, gives nothing: no text, no range.
TEST(HTTodayTableDateHeader, OverflowGivesAnEmptyHeader)
{
    char small[8] = "x";
    std::size_t start = 9, length = 9;
    bool raised = true;
    EXPECT_EQ(HTTodayDateHeaderFormatDate(1434369600.0, "EEEE, MMMM d", "en_US", "UTC", small, sizeof small, true, &start, &length,
                                          &raised),
              -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(start, 9u) << "outputs are left alone";

    char buffer[256];
    const std::string longPattern(200, 'd');
    EXPECT_EQ(HTTodayDateHeaderFormatDate(1434369600.0, longPattern.c_str(), "en_US", "UTC", buffer, sizeof buffer, false, nullptr,
                                          nullptr, nullptr),
              -1);
    const std::string longResult = "'" + std::string(125, 'x') + "' EEEE";
    EXPECT_EQ(HTTodayDateHeaderFormatDate(1434369600.0, longResult.c_str(), "en_US", "UTC", buffer, sizeof buffer, false, nullptr,
                                          nullptr, nullptr),
              -1) << "a formatted text over 128 code units";
    EXPECT_GT(HTTodayDateHeaderFormatDate(1434369600.0, "EEEE", "en_US", "UTC", buffer, sizeof buffer, false, nullptr, nullptr, nullptr),
              0);
    EXPECT_STREQ(buffer, "Monday");
}

// The suffix is what the ordinal form has beyond the plain one.
TEST(HTTodayTableDateHeader, OrdinalRangeIsTheExtraText)
{
    std::size_t start = 0, length = 0;
    bool lower = false;
    const std::u16string plain = u"June 15", ordinal = u"June 15th";
    HTTodayDateHeaderOrdinalRange(plain, ordinal, ordinal.size(), &start, &length, &lower);
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(length, 2u);
    EXPECT_TRUE(lower);
    HTTodayDateHeaderOrdinalRange(plain, plain, plain.size(), &start, &length, &lower);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(lower);
    HTTodayDateHeaderOrdinalRange(u"1", u"1ST", 3, &start, &length, &lower);
    EXPECT_EQ(length, 2u);
    EXPECT_FALSE(lower) << "only lower-case suffixes are raised";
    HTTodayDateHeaderOrdinalRange(plain, ordinal, ordinal.size(), nullptr, nullptr, nullptr);
}
