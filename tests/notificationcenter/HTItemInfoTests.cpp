/*
 * Checks the objects that describe sections to the notification table: their identity, their
 * cached heights and the titles of day sections. The tests build separate infos for the same
 * section or day, so equality has to come from the identifier and not from the object. Day dates
 * are counted from the start of the current day, which keeps the expected results independent of
 * the date of the run.
 */
#include "foundation/FNAssert.h"
#include "foundation/FNDateObject.h"
#include "foundation/FNTimeZone.h"
#include "groundwork/GWDateFormatterCache.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTChronologicalNotificationsSectionInfo.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "postwall/POSectionInfo.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Wraps a newly made list section on every call, so two infos for one identifier share no object.
std::shared_ptr<HTPOSectionInfo> infoForSectionID(const std::string& identifier)
{
    auto section = std::make_shared<HTBulletinListSection>(std::make_shared<POSectionInfo>(identifier, 0));
    return std::make_shared<HTPOSectionInfo>(section);
}

// Seconds since the reference date of a wall-clock time in the system time zone.
FNDate localItemDate(int daysFromToday, int hour, int minute)
{
    // Offsets are added to midnight today. For (-2, 9, 30) that is -172800 + 32400 + 1800, or
    // 138600 seconds before it.
    const FNDate today = GWDateFormatterCache::startOfDayForDate(FNDate::now());
    return today.dateByAddingTimeInterval(daysFromToday * 86400.0 + hour * 3600.0 + minute * 60.0);
}

class HTItemInfoTest : public HTShellTestCase {};

} // namespace

// Infos for the same section identifier are equal and hash alike; an empty identifier falls back to the object's hash.
TEST_F(HTItemInfoTest, EqualIdentifiersMakeEqualInfos)
{
    auto first = infoForSectionID("com.varnel.Mailer");
    auto second = infoForSectionID("com.varnel.Mailer");
    // Compares the two pointers, which shows that the equality below is between different objects.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isEqual(second.get()));
    EXPECT_EQ(first->hash(), second->hash());
    EXPECT_FALSE(first->isEqual(infoForSectionID("com.varnel.Messages").get()));

    auto unnamed = infoForSectionID("");
    // Room enough for an unsigned long in hexadecimal, which takes at most 16 digits and a
    // terminator when it is 64 bits wide.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%lx", static_cast<unsigned long>(unnamed->representedObject()->hash()));
    EXPECT_EQ(unnamed->identifier(), expected);
    EXPECT_NE(unnamed->description().find("representedObject: <HTBulletinListSection"), std::string::npos);
}

// The cache keeps a height only for the same width and mode and a table at least as tall; a zero height is never kept.
TEST_F(HTItemInfoTest, LayoutCacheKeepsOnlyWhatStillFits)
{
    // Describes the second lookup. The first is the same in every case: 320 by 500 in mode 0,
    // which stores a height of 60.
    struct Case {
        const char* what;
        FNSize size;
        int mode;
        bool regenerates;
    };
    const std::vector<Case> cases = {
        {"same", {320, 500}, 0, false},     {"taller", {320, 900}, 0, false}, {"narrower", {300, 500}, 0, true},
        {"wider", {400, 500}, 0, true},     {"other mode", {320, 500}, 1, true}, {"shorter than the view", {320, 40}, 0, true},
        {"zero size", {0, 0}, 0, true},
    };
    for (const auto& test : cases) {
        // A new cache for each case, so an entry stored by one case cannot answer the next.
        HTItemInfoLayoutCache cache;
        int generated = 0;
        auto generate = [&generated] {
            ++generated;
            return 60.0;
        };
        EXPECT_EQ(cache.viewHeightWithReferenceSizeLayoutModeGenerateBlock({320, 500}, 0, generate), 60);
        EXPECT_EQ(cache.viewHeightWithReferenceSizeLayoutModeGenerateBlock(test.size, test.mode, generate), 60);
        // Both lookups return 60 whether or not the cache is used, so the count of generator calls
        // is what tells a hit (1) from a recomputation (2). A table 40 high is recomputed, being
        // lower than the stored 60.
        EXPECT_EQ(generated, test.regenerates ? 2 : 1) << test.what;
    }
    HTItemInfoLayoutCache zero;
    // The generator below counts its call and then returns 0.0 through the comma operator. Two
    // identical lookups must run it twice.
    int generated = 0;
    for (int pass = 0; pass < 2; ++pass)
        zero.viewHeightWithReferenceSizeLayoutModeGenerateBlock({320, 500}, 0, [&generated] { return ++generated, 0.0; });
    EXPECT_EQ(generated, 2) << "a cached 0 is computed again";
    zero.invalidateCache();
    // An invalidated cache holds mode -1, which matches none of the modes 0 to 3 used in these
    // tests.
    EXPECT_EQ(zero.layoutMode(), -1);
    EXPECT_EQ(zero.referenceSize(), (FNSize{0, 0}));
}

// Section headers are 35 points in the tablet modes and never below 32 on phones; invalidation asks again.
TEST_F(HTItemInfoTest, HeaderHeightsByMode)
{
    boot();
    auto table = std::make_shared<HTNCTableViewController>();
    table->setTableViewFrame(FNRect::make(0, 0, 375, 600));
    for (const auto& [mode, height] : std::vector<std::pair<int, double>>{{0, 32}, {1, 32}, {2, 35}, {3, 35}}) {
        // A new info for each mode, so the height cached for one cannot be taken for another's.
        auto info = infoForSectionID("com.varnel.Mailer");
        EXPECT_EQ(info->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(table.get(), mode, 0), height)
            << "mode " << mode;
        info->invalidateCachedLayoutData();
        EXPECT_EQ(info->layoutCache()->layoutMode(), -1);
    }
}

// Every time of one day gives the same day section; a date is required.
TEST_F(HTItemInfoTest, OneDaySectionPerDay)
{
    auto morning = HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(FNDateObject::dateWithDate(localItemDate(-2, 9, 30)));
    auto night = HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(FNDateObject::dateWithDate(localItemDate(-2, 23, 59)));
    // Midnight is one minute after the 23:59 above, so these two dates test the boundary between
    // days from both sides.
    auto nextDay = HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(FNDateObject::dateWithDate(localItemDate(-1, 0, 0)));
    EXPECT_TRUE(morning->isEqual(night.get()));
    EXPECT_EQ(morning->identifier(), night->identifier());
    EXPECT_FALSE(morning->isEqual(nextDay.get()));
    EXPECT_EQ(morning->identifier(), HTChronologicalNotificationsSectionInfo::identifierForSectionInfoWithDate(localItemDate(-2, 12, 0)));
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(morning->identifier().rfind("HTChronologicalNotificationsSectionInfo.", 0), 0u);
    // A plain object is not a date, and the factory throws for it instead of returning an info.
    EXPECT_THROW(HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(std::make_shared<FNObject>()),
                 FNInternalInconsistencyException);
}

// Today and yesterday are named as such; older days by their weekday; the title is kept until invalidated.
TEST_F(HTItemInfoTest, DayTitles)
{
    struct Case {
        int daysAgo;
        std::string expected;
    };
    // The expected name comes from the formatter itself, so the test holds on any day of the week.
    const auto weekday = GWDateFormatterCache::sharedInstance()->formatDateAsDayOfWeek(localItemDate(-3, 12, 0));
    for (const auto& test : std::vector<Case>{{0, "Today"}, {1, "Yesterday"}, {3, weekday}}) {
        auto info = HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(
            FNDateObject::dateWithDate(localItemDate(-test.daysAgo, 8, 0)));
        EXPECT_EQ(info->title(), test.expected) << test.daysAgo;
    }
    EXPECT_FALSE(weekday.empty());
    // Makes sure the formatter gave a plain weekday, so the third case differs from the first.
    EXPECT_NE(weekday, "Today");
    auto today = HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(FNDateObject::dateWithDate(localItemDate(0, 8, 0)));
    EXPECT_EQ(today->title(), "Today");
    // Moves the clock on by a whole day. The info's date stays the same, but what was today is now
    // yesterday.
    advance(86400);
    EXPECT_EQ(today->title(), "Today") << "kept until the day changes the page invalidates it";
    // Drops the stored title, so the next call works it out against the moved clock.
    today->invalidateTitle();
    EXPECT_EQ(today->title(), "Yesterday");
}
