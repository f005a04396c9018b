/*
 * Checks how one notification row picks its texts, date label, attachment and height, and how a
 * date label keeps itself current. Two helpers build a bulletin and the section around it, and the
 * row info under test reads from both. A test then changes the bulletin, the date style, the lock
 * or the clock and asks the row again. Cells are filled through populateReusableView, which may
 * keep the date label already in the cell, so what a cell was filled with before matters. Answers
 * about privacy are cached, so a change of lock state shows only after the layout data is
 * invalidated.
 */
#include "foundation/FNLocale.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWDateFormatterCache.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationsBulletinCell.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each text field holds a different string, so a check on displayed text also tells which field it
// came from. The date lies 600 seconds, or ten minutes, before the current clock.
std::shared_ptr<POBulletin> rowBulletin()
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("row-1");
    bulletin->setSectionID("com.varnel.Mailer");
    bulletin->setTitle("Rowan Vale");
    bulletin->setSubtitle("Minutes");
    bulletin->setMessage("The minutes of Tuesday's meeting are attached.");
    bulletin->setTopic("1 message");
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - 600);
    return bulletin;
}

// Wraps the section settings in a list section holding the bulletin, and that in the section info
// a row expects. The section identifier is the same as the one in rowBulletin. With previews
// false, the message is held back only while the screen is locked.
std::shared_ptr<HTPOSectionInfo> rowSection(const std::shared_ptr<POBulletin>& bulletin, bool previews)
{
    auto info = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
    info->setShowsMessagePreview(previews);
    auto list = std::make_shared<HTBulletinListSection>(info);
    list->addBulletin(bulletin);
    return std::make_shared<HTPOSectionInfo>(list);
}

class HTPOBulletinInfoTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
};

} // namespace

// A row shows title, subtitle and message; without a section info no message lines; the title falls back to the section's name.
TEST_F(HTPOBulletinInfoTest, WhatARowShows)
{
    auto bulletin = rowBulletin();
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    EXPECT_EQ(info->identifier(), "row-1");
    // The bulletin already has a message here, so the missing text comes from the missing section
    // info alone.
    EXPECT_EQ(info->_secondaryTextToDisplay(), std::nullopt) << "no section, no lines";
    info->setSectionInfo(rowSection(bulletin, true));
    EXPECT_EQ(info->_secondaryTextToDisplay(), bulletin->message());
    EXPECT_EQ(info->_subtitleTextToDisplay(), "Minutes");
    // While the loading flag is set, the placeholder takes the message's place; the message itself
    // stays in the bulletin.
    bulletin->setLoading(true);
    EXPECT_EQ(info->_secondaryTextToDisplay(), "Loading\u2026");
    bulletin->setLoading(false);
    bulletin->setTitle("");
    EXPECT_EQ(info->_primaryText(), "Mail");
    EXPECT_NE(info->description().find("representedObject: <POBulletin"), std::string::npos);
}

// The relevance date is a plain time label in style 2, a date label otherwise; a reused cell's date label is configured in place.
TEST_F(HTPOBulletinInfoTest, RelevanceDateLabelsByStyle)
{
    auto bulletin = rowBulletin();
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    info->setSectionInfo(rowSection(bulletin, true));
    struct Case {
        int style;
        bool dateLabel;
    };
    // Styles 0 and 1 must yield the date label type and style 2 some other label, yet each of the
    // three must carry text.
    for (const auto& test : std::vector<Case>{{0, true}, {1, true}, {2, false}}) {
        info->setRelevanceDateFormatStyle(test.style);
        auto label = info->_relevanceDateLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(dynamic_cast<NZNotificationDateLabel*>(label.get()) != nullptr, test.dateLabel) << test.style;
        EXPECT_FALSE(label->text().value_or("").empty());
    }
    // The cell starts without a date label, so the first filling has to create one and the second
    // finds it there. Pointer and colour together tell the two paths apart.
    auto cell = std::make_shared<HTNotificationsBulletinCell>(0, "cell");
    info->setRelevanceDateFormatStyle(0);
    info->populateReusableView(cell);
    const auto first = cell->relevanceDateLabel();
    ASSERT_TRUE(first);
    // A new label takes the cell's colour; configured in place it takes the row's opaque grey.
    const auto whiteAlpha = [](const std::shared_ptr<PWColor>& color) {
        // The starting values lie outside the range of a colour component, so a missing colour
        // fails the checks instead of passing for black.
        double white = -1, alpha = -1;
        if (color)
            color->getWhiteAlpha(&white, &alpha);
        return std::pair{white, alpha};
    };
    EXPECT_NEAR(whiteAlpha(first->textColor()).first, 192.0 / 255, 1e-6);
    EXPECT_NEAR(whiteAlpha(first->textColor()).second, 0.75, 1e-6);
    info->populateReusableView(cell);
    EXPECT_EQ(cell->relevanceDateLabel(), first) << "a date label of the protocol is kept and configured";
    // The white drops from 192/255, about 0.75, to 150/255, about 0.59, and alpha rises from 0.75
    // to 1. This shows that the kept label really was configured again.
    EXPECT_NEAR(whiteAlpha(first->textColor()).first, 150.0 / 255, 1e-6);
    EXPECT_NEAR(whiteAlpha(first->textColor()).second, 1, 1e-6);
    EXPECT_EQ(first->backdropOverlayBlendMode(), 3) << "and still blends into the backdrop";
    info->setRelevanceDateFormatStyle(2);
    info->populateReusableView(cell);
    // Style 2 cannot use the date label in the cell, so the label is replaced. The test still
    // holds the old one, so a new label cannot turn up at the same address.
    EXPECT_NE(cell->relevanceDateLabel(), first);
    EXPECT_EQ(cell->secondaryText(), bulletin->message());
}

// Locked without previews the row shows the topic and no subtitle, event date or attachment; its height shrinks to match.
TEST_F(HTPOBulletinInfoTest, PrivacyHidesTheMessageWhileLocked)
{
    auto bulletin = rowBulletin();
    // A message of 400 characters needs far more room than the short topic, so hiding it makes a
    // clear difference in height.
    bulletin->setMessage(std::string(400, 'w'));
    // The event date and the attachment below are set so that their absence once locked is due to
    // privacy and not to missing data.
    bulletin->setHasEventDate(true);
    bulletin->setRecencyDate(bulletin->date());
    bulletin->setEndDate(*bulletin->date() + 3600);
    auto table = std::make_shared<HTNCTableViewController>();
    table->setTableViewFrame(FNRect::make(0, 0, 375, 600));
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    info->setSectionInfo(rowSection(bulletin, false));
    info->setAttachmentImage(PWImage::imageWithSizeScale({60, 40}, 2));
    // The height is taken before locking, as the value the locked height is compared with.
    const double unlocked = info->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(table.get(), 0, 0);
    EXPECT_FALSE(info->isSuppressingMessageForPrivacy());
    EXPECT_NE(info->_eventDateLabelForDisplay(), nullptr);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    EXPECT_FALSE(info->isSuppressingMessageForPrivacy()) << "cached until the layout data is invalidated";
    // Without this call the checks below would still get the answer cached while unlocked.
    info->invalidateCachedLayoutData();
    EXPECT_TRUE(info->isSuppressingMessageForPrivacy());
    EXPECT_EQ(info->_secondaryTextToDisplay(), "1 message");
    EXPECT_EQ(info->_subtitleTextToDisplay(), std::nullopt);
    EXPECT_EQ(info->_eventDateLabelForDisplay(), nullptr);
    EXPECT_EQ(info->_attachmentImageToDisplay(), nullptr);
    // The size goes to zero along with the image, so the row keeps no room for a picture it does
    // not show.
    EXPECT_EQ(info->_effectiveAttachmentImageSize(), (FNSize{0, 0}));
    // Table, layout mode and section location are the same as in the first measurement, so only
    // the lock state can account for the difference.
    const double locked = info->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(table.get(), 0, 0);
    EXPECT_LT(locked, unlocked);
}

// A row's date label keeps its text current by itself: "now" gives way to the time a minute on and
// the cell is asked for layout; a day's name changes at midnight; a label that shows a plain date,
// or a span within one day, never wakes again. A label the cell lets go of is back with the
// factory, telling no one.
TEST_F(HTPOBulletinInfoTest, DateLabelsFollowTheClock)
{
    const auto factory = NZNotificationDateLabelFactory::sharedInstance();
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    const double midnight = GWDateFormatterCache::startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate + 86400;
    struct Case {
        const char* name;
        bool combined;
        double start, end;
        int style;
        bool allDay;
        // The moment the text is expected to change next; empty when the label should never wake.
        std::optional<double> next;
    };
    // Under style 0 a start ten seconds ago reads as now until it is a minute old, hence now - 10
    // + 60 = now + 50. A start 30 seconds ahead changes when it is reached. The span from two
    // hours to one hour before midnight stays within one day, while the one reaching an hour past
    // midnight changes at midnight.
    const std::vector<Case> cases = {
        {"a start seconds ago, relative", false, now - 10, now - 10, 0, false, now + 50},
        {"a start to come, relative", false, now + 30, now + 30, 0, false, now + 30},
        {"a start today with its time", false, now - 10, now - 10, 1, false, midnight},
        {"a start eight days ago", false, now - 8 * 86400, now - 8 * 86400, 1, false, std::nullopt},
        {"a span within one day", true, midnight - 7200, midnight - 3600, 0, false, std::nullopt},
        {"a span over midnight", true, midnight - 3600, midnight + 3600, 0, false, midnight},
        {"an all-day span", true, midnight - 86400, midnight + 86400, 0, true, std::nullopt},
    };
    for (const auto& test : cases) {
        auto label = test.combined ? factory->combinedDateLabelWithStartDateEndDateTimeZoneAllDayForStyle(
                                         FNDate{test.start}, FNDate{test.end}, nullptr, test.allDay, test.style)
                                   : factory->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(FNDate{test.start}, FNDate{test.end},
                                                                                                   nullptr, test.allDay, test.style);
        const auto next = label->nextTextChangeDate();
        EXPECT_EQ(next.has_value(), test.next.has_value()) << test.name;
        // A failed EXPECT does not end the test, so both values are checked before they are read.
        if (next && test.next) {
            EXPECT_NEAR(next->timeIntervalSinceReferenceDate, *test.next, 1e-6) << test.name;
        }
        EXPECT_EQ(label->isWaitingForTextChange(), test.next.has_value()) << test.name;
    }

    auto bulletin = rowBulletin();
    // Dating the bulletin exactly now puts the end of its first minute 60 seconds ahead.
    bulletin->setDate(now);
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    info->setSectionInfo(rowSection(bulletin, true));
    info->setRelevanceDateFormatStyle(0);
    auto cell = std::make_shared<HTNotificationsBulletinCell>(0, "cell");
    cell->setFrame(FNRect::make(0, 0, 320, 80));
    info->populateReusableView(cell);
    auto label = std::dynamic_pointer_cast<NZDateLabel>(cell->relevanceDateLabel());
    ASSERT_TRUE(label);
    // The label has its laid-out width only after this, and the later comparison depends on it.
    cell->layoutIfNeeded();
    EXPECT_EQ(label->text(), "now");
    const double nowWidth = label->frame().size.width;
    advance(59);
    EXPECT_EQ(label->text(), "now");
    // 59 + 2 = 61 seconds have passed, just over the minute.
    advance(2);
    EXPECT_NE(label->text(), "now");
    EXPECT_EQ(label->text(), label->textForCurrentDates());
    // The cell heard of the change and laid the longer text out.
    EXPECT_GT(label->frame().size.width, nowWidth);
    // The test asks for no layout after the text changed, so a fitting width proves that the cell
    // did it by itself.
    EXPECT_DOUBLE_EQ(label->frame().size.width, label->sizeThatFits({0, 0}).width);
    const double timeWidth = label->frame().size.width;
    // Midnight comes on its own, and a clock set by the user is followed at once.
    clock_.clock().setNow(FNDate{midnight - 2});
    runUntilIdle();
    EXPECT_EQ(label->text(), label->textForCurrentDates());
    // The clock stood two seconds before midnight, so it is now one second into the next day and
    // the bulletin's day has become yesterday.
    advance(3);
    EXPECT_EQ(label->text(), "Yesterday");
    EXPECT_NE(label->frame().size.width, timeWidth);
    EXPECT_DOUBLE_EQ(label->frame().size.width, label->sizeThatFits({0, 0}).width);
    // This is two minutes after the bulletin's date and on its own day again, so the label must
    // drop the day's name.
    clock_.clock().setNow(FNDate{now + 120});
    runUntilIdle();
    EXPECT_EQ(label->text(), label->textForCurrentDates()) << "set back to the day it came";
    EXPECT_NE(label->text(), "Yesterday");

    // Style 2 makes the cell swap in a plain label and let go of this one, which the test keeps
    // alive to look at its state afterwards.
    info->setRelevanceDateFormatStyle(2);
    info->populateReusableView(cell);
    EXPECT_NE(cell->relevanceDateLabel(), label);
    EXPECT_FALSE(label->delegate());
    EXPECT_FALSE(label->isWaitingForTextChange()) << "a label given back sleeps until it is handed out again";
}

// The words of a date label are the locale's: "now", and the names of today and yesterday
// (capitalized as a label's text starts).
TEST_F(HTPOBulletinInfoTest, DateLabelWordsAreTheLocales)
{
    const auto factory = NZNotificationDateLabelFactory::sharedInstance();
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    // Here midnight is the one that began today, not the coming one as in the test above. So
    // midnight + 60 is today and midnight - 3600 is 23:00 yesterday.
    const double midnight = GWDateFormatterCache::startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate;
    struct Case {
        const char* locale;
        const char *now, *today, *yesterday;
    };
    for (const Case& test : {Case{"en_US", "now", "Today", "Yesterday"}, Case{"fr_FR", "maintenant", "Aujourd\u2019hui", "Hier"},
                             Case{"de_DE", "jetzt", "Heute", "Gestern"}}) {
        SCOPED_TRACE(test.locale);
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(test.locale)), kFNGlobalPreferencesLocaleKey);
        // A new label is requested for each check after the locale is set, so no text made under
        // the previous locale is reused.
        const auto label = [&](double start, bool allDay) {
            return factory->startLabelWithStartDateEndDateTimeZoneAllDayForStyle(FNDate{start}, FNDate{start}, nullptr, allDay, 0)->textForCurrentDates();
        };
        EXPECT_EQ(label(now - 10, false), test.now);
        EXPECT_EQ(label(midnight + 60, true), test.today);
        EXPECT_EQ(label(midnight - 3600, false), test.yesterday);
    }
    // Removes the override so that the last locale of the loop does not stay in the global
    // defaults.
    FNUserDefaults::globalDomain()->removeObjectForKey(kFNGlobalPreferencesLocaleKey);
}
