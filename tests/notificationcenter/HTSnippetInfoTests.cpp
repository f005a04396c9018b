/*
 * Checks how snippet data sources turn into table sections, how tall their rows come out and what
 * a populated cell shows. Sections are made from NZSnippetDataSource objects, and the measuring
 * tests put them into one 320-point-wide table and add rows built around a bulletin's message. A
 * height is asked of the row, but the answer depends on where the row stands, so a row has to be
 * in the table before it is measured. The cell test goes on from there: it populates a cell, lays
 * it out at the measured height and then checks the text box the row worked out.
 */
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationui/NZSnippetDatum.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableView.h"

#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A phone's Today table, 320 points wide, holding a Today and a Tomorrow section of snippets.
class HTSnippetInfoTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // The controller is built along with the fixture, before this runs; its view is first
        // asked for here after boot().
        boot();
        table_->view()->setFrame(FNRect::make(0, 0, 320, 568));
        // Text wraps to the width, so the heights expected below hold for a table of 320 points.
        table_->setTableViewFrame(FNRect::make(0, 0, 320, 568));
    }
    // Builds a row of the wanted class; the identifier serves both the bulletin and the datum, and
    // the message is what gets measured.
    template <typename Row> std::shared_ptr<Row> snippet(const std::string& identifier, const std::string& message)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setMessage(message);
        return std::make_shared<Row>(std::make_shared<NZSnippetDatum>(identifier, bulletin));
    }
    // The row must already stand in the section, as path is dereferenced straight after the check.
    // The location is worked out anew on each call, so one row can give different heights as its
    // neighbours change.
    double heightOf(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section, int layoutMode = 0)
    {
        auto path = table_->indexPathForRowInSection(row, section);
        EXPECT_TRUE(path);
        // Position 0 of the path is the section and position 1 the row, while the location call
        // takes the row first: the second row of the first section goes in as (1, 0).
        return row->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
            table_.get(), layoutMode, table_->sectionLocationForIndexPath(path->indexAtPosition(1), path->indexAtPosition(0)));
    }
    std::shared_ptr<HTNCTableViewController> table_ = std::make_shared<HTNCTableViewController>();
};

} // namespace

// Sources become sections by kind: the Today summary (no header), Tomorrow's (a "Tomorrow"
// header), child sources (traffic conditions its own kind); an unknown category none.
TEST_F(HTSnippetInfoTest, SourcesChooseTheirSectionKind)
{
    auto today = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("today", 1));
    auto tomorrow = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("tomorrow", 2));
    // This source and the next differ in their identifier alone, so it is the identifier that
    // picks HTWaymarkSectionInfo over the plain child kind.
    auto traffic = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("com.varnel.Waymark", 7, "today"));
    auto child = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("com.example.child", 7, "today"));
    EXPECT_TRUE(std::dynamic_pointer_cast<HTTodaySectionInfo>(today));
    EXPECT_FALSE(today->reusableViewClass()) << "the Today summary has no header";
    ASSERT_TRUE(std::dynamic_pointer_cast<HTTomorrowSectionInfo>(tomorrow));
    EXPECT_TRUE(tomorrow->reusableViewClass());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTWaymarkSectionInfo>(traffic));
    EXPECT_TRUE(std::dynamic_pointer_cast<HTChildSectionInfo>(child));
    EXPECT_FALSE(std::dynamic_pointer_cast<HTWaymarkSectionInfo>(child));
    EXPECT_EQ(traffic->identifier(), "com.varnel.Waymark");
    // With neither a parent named nor a known number the factory gives null, so a caller has to
    // check the result.
    EXPECT_FALSE(HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("other", 5)));
}

// A one-line snippet is the spacing and a 21-point line; the last of the Today section gains 32
// points, the last of Tomorrow's 17, and a row that stops being last loses its padding; in the
// phone's wide mode the spacing is half a line; an empty message takes no room.
TEST_F(HTSnippetInfoTest, LastSnippetOfASectionGainsItsPadding)
{
    auto today = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("today", 1));
    auto tomorrow = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("tomorrow", 2));
    table_->insertSectionBeforeSection(today, nullptr);
    table_->insertSectionBeforeSection(tomorrow, nullptr);
    auto first = snippet<HTTodaySnippetInfo>("t1", "Sunny, high 24\u00B0");
    table_->addRowInSection(first, today);
    // 21 of spacing, a 21-point line and 32 of padding: 74.
    EXPECT_EQ(heightOf(first, today), 21 + 21 + 32) << "alone, so last";
    auto second = snippet<HTTodaySnippetInfo>("t2", "Lunch with Ada at noon");
    table_->addRowInSection(second, today);
    // The same row object now gives 42, since the 32 points moved to the second row.
    EXPECT_EQ(heightOf(first, today), 21 + 21) << "no longer last";
    EXPECT_EQ(heightOf(second, today), 21 + 21 + 32);
    EXPECT_EQ(heightOf(first, today, 1), 10.5 + 21) << "half a line apart in the phone's wide mode";

    auto morning = snippet<HTTomorrowSnippetInfo>("m1", "Dentist at 9");
    table_->addRowInSection(morning, tomorrow);
    // 59 points: the padding goes by the row's own section, whatever the other section holds.
    EXPECT_EQ(heightOf(morning, tomorrow), 21 + 21 + 17);

    // Three words of 60 letters cannot share a line at this width, so the least height is 21 + 63
    // + 32 = 116.
    auto long_ = snippet<HTTodaySnippetInfo>("t3", std::string(60, 'w') + " " + std::string(60, 'w') + " " + std::string(60, 'w'));
    table_->addRowInSection(long_, today);
    const double tall = heightOf(long_, today);
    EXPECT_GE(tall, 21 + 3 * 21 + 32) << "three or more lines";
    // Without spacing and padding, 116 leaves 63, three whole lines.
    EXPECT_EQ(std::fmod(tall - 21 - 32, 21), 0) << "whole lines";

    auto empty = snippet<HTTodaySnippetInfo>("t4", "");
    table_->addRowInSection(empty, today);
    // The row is the last of its section and still gets neither spacing nor the 32 points.
    EXPECT_EQ(heightOf(empty, today), 0);
}

// The cell shows the message beside the icon, text starting at the notification text inset.
TEST_F(HTSnippetInfoTest, CellShowsTheMessage)
{
    auto today = HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("today", 1));
    table_->insertSectionBeforeSection(today, nullptr);
    auto row = snippet<HTTodaySnippetInfo>("t1", "Sunny, high 24\u00B0");
    table_->addRowInSection(row, today);
    const double height = heightOf(row, today);
    auto cell = std::make_shared<HTTodayTableViewCell>("HTTodaySnippetInfo");
    row->populateReusableView(cell);
    cell->setFrame(FNRect::make(0, 0, 320, height));
    cell->layoutBelowIfNeeded();
    ASSERT_TRUE(cell->label());
    EXPECT_EQ(cell->labelText().value_or(""), "Sunny, high 24\u00B0");
    EXPECT_GT(cell->label()->frame().origin.x, 0);
    EXPECT_GT(cell->label()->frame().size.width, 200);
    // Populating the same cell again, as reuse does, must leave the label in the content view.
    row->populateReusableView(cell);
    EXPECT_EQ(cell->label()->superview(), cell->contentView());
    // The lines stand 2 points further apart than the font sets them, drawn and measured alike.
    ASSERT_TRUE(cell->label()->attributedText());
    const auto& paragraph = cell->label()->attributedText()->attributesAtIndex(0).paragraphStyle;
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->lineSpacing, 2);
    auto wrapped = snippet<HTTodaySnippetInfo>("t2", "Rain from the west by the afternoon, clearing late in the evening with a cool breeze");
    table_->addRowInSection(wrapped, today);
    // The height is dropped; the call has the row measure its text before textRect() is read.
    heightOf(wrapped, today);
    const FNRect text = wrapped->textRect();
    FNRect plain{};
    // Measures the same message at the same width without the extra spacing; 1000 points leave
    // room for all its lines.
    const int lines = HTNumberOfLineFragmentsForStringWithFont(wrapped->_representedBulletin()->message(), HTTodayTableViewCell::defaultFont(),
                                                               {text.size.width, 1000}, &plain);
    ASSERT_GE(lines, 2);
    // Two lines have one gap, so the box must be at least 2 - 1 = 1 point taller than the plain
    // text; the point taken off allows for rounding.
    EXPECT_GE(text.size.height, plain.size.height + 2 * (lines - 1) - 1) << "the spacing counts in the text's box";
}
