#include "calendar/CalendarPrefsStore.h"
#include "compositing/GXTextLayout.h"
#include "foundation/FNDate.h"
#include "foundation/FNUserDefaults.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTTodayTableHeaderView.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

// Midday of Monday 15 June 2015 (UTC), the same day in every zone the device may be set to.
constexpr double kHTTodayHeaderViewMonday = 1434369600.0;

// Where a label's ink runs across it, in points from its left: its first and last painted
// columns, drawn alone at twice the scale (and left in the test images).
std::pair<double, double> inkColumns(const std::shared_ptr<PWLabel>& label, const std::string& name)
{
    auto image = HTRenderViewToTestImage(label, name, 2);
    if (!image)
        return {-1, -1};
    int first = image->pixelWidth(), last = -1;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).alpha > 0.5) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first / 2.0, (last + 1) / 2.0};
}

// A booted device on Monday 15 June 2015, and the Today header as the column makes it.
class HTTodayTableHeaderViewTest : public HTShellTestCase {
protected:
    explicit HTTodayTableHeaderViewTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        boot();
        clock_.clock().setNow(FNDate::withTimeIntervalSince1970(kHTTodayHeaderViewMonday));
        header_ = HTTodayTableHeaderView::make();
    }
    // Sized and laid out at the width as the column does.
    FNSize place(int mode, double width)
    {
        header_->setLayoutMode(mode);
        const FNSize size = header_->sizeThatFits({width, 1000});
        header_->setFrame(FNRect::make(0, 0, size.width, size.height));
        header_->layoutIfNeeded();
        return size;
    }
    // Where the date label's first line sits, from the header's top.
    double firstBaseline() const
    {
        const auto& label = header_->dateLabel();
        PWStringDrawingContext context;
        label->attributedText()->boundingRectWithSize({label->frame().size.width, 1000}, *label->font(), &context);
        return label->frame().minY() + context.firstBaselineOffset;
    }
    // The header's height by the rule: the date's last line, its descent, the mode's room below,
    // less what the first snippet already puts above its baseline.
    double expectedHeight(double k, double lunar = 0) const
    {
        const auto& label = header_->dateLabel();
        return std::round(label->frame().maxY() + std::ceil(label->font()->gxFont().descender())) + lunar + k -
               HTSnippetRowInfo::topBaselineToCellTopInLayoutMode(header_->layoutMode());
    }
    // With the Hebrew overlay calendar, the room the lunar line's ink leaves on its left and on
    // its right.
    std::pair<double, double> hebrewLunarLineMargins(const std::string& name)
    {
        CalendarPrefsStore::sharedPreferences()->setOverlayCalendarID("hebrew");
        place(HTModalLayoutModePhoneTall, 320);
        const auto& lunar = header_->lunarDateLabel();
        EXPECT_FALSE(lunar->isHidden());
        const auto [first, last] = inkColumns(lunar, name);
        EXPECT_GE(first, 0) << "ink";
        return {first, lunar->bounds().size.width - last};
    }
    std::shared_ptr<HTTodayTableHeaderView> header_;
};

// A phone whose shell speaks Hebrew, its layout right to left, the older right-to-left rule on
// or off as the test asks.
class HTTodayTableHeaderViewRightToLeftTest : public HTTodayTableHeaderViewTest {
protected:
    void SetUp() override {}
    void bootRightToLeft(bool legacyRule)
    {
        writePlist("/home/Library/Preferences/.GlobalPreferences.plist",
                   FNValue::dictionary({{"VarnelLanguages", FNValue::array({"he"})},
                                        {"ForceRightToLeftLayoutDirection", true},
                                        {PWView::kLegacyRTLPreferenceKey, legacyRule}}));
        writePlist("/System/Library/Hearth.app/he.lproj/Hearth.plist", FNValue::dictionary({}));
        HTTodayTableHeaderViewTest::SetUp();
    }
};

class HTTodayTableHeaderViewTabletTest : public HTTodayTableHeaderViewTest {
protected:
    HTTodayTableHeaderViewTabletTest() : HTTodayTableHeaderViewTest("demo-tablet") {}
};

} // namespace

// On the phone the date stands on two lines, "th" set smaller and raised, its first baseline 52
// points down; the phone's wide mode takes one line with its baseline at 40 while it fits, and
// falls back to two lines (and stops answering from its cache) when it does not.
TEST_F(HTTodayTableHeaderViewTest, PhoneDateRaisesTheOrdinalAndMeetsItsBaselines)
{
    const FNSize size = place(HTModalLayoutModePhoneTall, 320);
    const auto& label = header_->dateLabel();
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->string(), "Monday,\nJune 15th");
    const PWTextAttributes& suffix = label->attributedText()->attributesAtIndex(15);
    ASSERT_TRUE(suffix.font);
    EXPECT_EQ(suffix.font->pointSize(), 21);
    EXPECT_EQ(suffix.baselineOffset, 11);
    EXPECT_FALSE(label->attributedText()->attributesAtIndex(14).font);
    EXPECT_EQ(label->font()->pointSize(), 36);
    EXPECT_EQ(label->font()->gxFont().numberSpacing, GXNumberSpacing::Proportional);
    EXPECT_NEAR(firstBaseline(), 52, 0.5);
    EXPECT_EQ(label->frame().minX(), HTNotificationListTextLeadingInset(HTModalLayoutModePhoneTall));
    EXPECT_EQ(size.width, 320);
    EXPECT_DOUBLE_EQ(size.height, expectedHeight(49));
    EXPECT_TRUE(header_->lunarDateLabel()->isHidden());
    // Content shows from the tops of the date's capitals: the font's own cap height.
    const double capHeight = header_->dateLabel()->font()->capHeight();
    EXPECT_NEAR(capHeight, 36 * 0.729, 0.3);
    EXPECT_DOUBLE_EQ(header_->visibleMinY(), std::floor((52 - capHeight) * 2) / 2);
    EXPECT_TRUE(header_->achievedPreferredDateLabelLayout());

    place(HTModalLayoutModePhoneWide, 568);
    EXPECT_EQ(label->attributedText()->string(), "Monday, June 15th");
    EXPECT_NEAR(firstBaseline(), 40, 0.5);
    EXPECT_DOUBLE_EQ(header_->frame().size.height, expectedHeight(31));
    EXPECT_TRUE(header_->achievedPreferredDateLabelLayout());
    // A second question for the same room is answered from the cache.
    EXPECT_EQ(header_->sizeThatFits({568, 1000}), header_->bounds().size);

    const FNSize narrow = place(HTModalLayoutModePhoneWide, 300);
    EXPECT_EQ(label->attributedText()->string(), "Monday,\nJune 15th");
    EXPECT_FALSE(header_->achievedPreferredDateLabelLayout());
    header_->setFrame(FNRect::make(0, 0, 300, 10));
    EXPECT_EQ(header_->sizeThatFits({300, 1000}), narrow) << "a fallen-back layout is measured anew";
}

// A size without width or height never lays the date out anew; invalidating does, for both the
// next fitting question and the next layout.
TEST_F(HTTodayTableHeaderViewTest, EmptySizesKeepTheFrameInvalidatingRecomputes)
{
    place(HTModalLayoutModePhoneTall, 320);
    const FNRect frame = header_->dateLabel()->frame();
    EXPECT_EQ(header_->dateLabelFrameForBounds(FNRect::make(0, 0, 0, 100), false), frame);
    EXPECT_EQ(header_->dateLabelFrameForBounds(FNRect::make(0, 0, 320, 0), false), frame);

    header_->invalidateContent();
    EXPECT_FALSE(header_->isContentValid());
    clock_.clock().setNow(FNDate::withTimeIntervalSince1970(kHTTodayHeaderViewMonday + 86400 * 2));
    header_->layoutIfNeeded();
    EXPECT_TRUE(header_->isContentValid());
    EXPECT_EQ(header_->dateLabel()->attributedText()->string(), "Wednesday,\nJune 17th");
}

// With an overlay calendar chosen the lunar line shows under the date, its baseline 26.5 below
// the date's last one, and the header grows by as much; without one it hides again.
TEST_F(HTTodayTableHeaderViewTest, OverlayCalendarAddsTheLunarLine)
{
    CalendarPrefsStore::sharedPreferences()->setOverlayCalendarID("chinese");
    const FNSize size = place(HTModalLayoutModePhoneTall, 320);
    const auto& lunar = header_->lunarDateLabel();
    EXPECT_FALSE(lunar->isHidden());
    ASSERT_TRUE(lunar->text());
    EXPECT_FALSE(lunar->text()->empty());
    // 15 June 2015 is the 29th day of the fourth month of the yi-wei year.
    EXPECT_NE(lunar->text()->find("\xE4\xB9\x99\xE6\x9C\xAA"), std::string::npos) << *lunar->text();
    EXPECT_DOUBLE_EQ(size.height, expectedHeight(49, HTTodayTableHeaderView::lunarDateBaselineOffset()));
    const auto& date = header_->dateLabel();
    const double dateLastBaseline = date->frame().maxY() - date->_baselineOffsetFromBottom();
    EXPECT_NEAR(lunar->frame().minY() + lunar->font()->gxFont().ascender(), dateLastBaseline + 26.5, 0.5);
    EXPECT_TRUE(HTWriteTestImage(HTImageOverColor(HTRenderViewToTestImage(header_, "today-header-lunar-alone", 2), {0.1, 0.14, 0.22, 1}),
                                 "today-header-lunar"));

    CalendarPrefsStore::sharedPreferences()->setOverlayCalendarID("");
    header_->invalidateContent();
    EXPECT_DOUBLE_EQ(place(HTModalLayoutModePhoneTall, 320).height, expectedHeight(49));
    EXPECT_TRUE(lunar->isHidden());
}

// A lunar date in a script written right to left (Hebrew) starts at the interface's leading
// edge like the date above it: left in a left-to-right interface, right in a right-to-left one.
TEST_F(HTTodayTableHeaderViewTest, AHebrewLunarLineStartsAtTheLeftOfALeftToRightInterface)
{
    const auto [left, right] = hebrewLunarLineMargins("today-header-hebrew-lunar-ltr");
    EXPECT_LT(left, 3) << "the line starts at the label's left";
    EXPECT_GT(right, 60) << "and leaves the room on its right";
}

TEST_F(HTTodayTableHeaderViewRightToLeftTest, AHebrewLunarLineStartsAtTheRightOfARightToLeftInterface)
{
    bootRightToLeft(false);
    const auto [left, right] = hebrewLunarLineMargins("today-header-hebrew-lunar-rtl");
    EXPECT_LT(right, 3) << "the line starts at the label's right";
    EXPECT_GT(left, 60);
}

// Right to left the date stands against the trailing inset, as wide as its text; under the
// older rule, in a right-to-left language, it takes all the room but the trailing margin.
TEST_F(HTTodayTableHeaderViewRightToLeftTest, DateEndsAtTheInsetAsWideAsItsText)
{
    bootRightToLeft(false);
    place(HTModalLayoutModePhoneTall, 320);
    const FNRect frame = header_->dateLabel()->frame();
    const double inset = HTNotificationListTextLeadingInset(HTModalLayoutModePhoneTall);
    EXPECT_DOUBLE_EQ(frame.size.width, header_->dateLabel()->sizeThatFits({320 - inset, 1000}).width);
    EXPECT_DOUBLE_EQ(frame.maxX(), 320 - inset);
}

TEST_F(HTTodayTableHeaderViewRightToLeftTest, LegacyRuleTakesTheRoomButTheTrailingMargin)
{
    bootRightToLeft(true);
    place(HTModalLayoutModePhoneTall, 320);
    const FNRect frame = header_->dateLabel()->frame();
    const double inset = HTNotificationListTextLeadingInset(HTModalLayoutModePhoneTall);
    EXPECT_DOUBLE_EQ(frame.size.width, 320 - inset - HTNotificationListTrailingMargin(HTModalLayoutModePhoneTall));
    EXPECT_DOUBLE_EQ(frame.maxX(), 320 - inset);
    EXPECT_GT(frame.size.width, header_->dateLabel()->sizeThatFits({320 - inset, 1000}).width);
}

// The large tablet sets the date in 50 points with 5 points between its lines, the suffix in 28
// raised by 16, the first baseline at 51 and 73 points below; in the wide mode a 200-point mini
// month takes 216 points of the date's width and the header is at least 32 taller than it.
TEST_F(HTTodayTableHeaderViewTabletTest, LargeTabletSizesAndTheMiniMonthsRoom)
{
    place(HTModalLayoutModePadTall, 600);
    const auto& label = header_->dateLabel();
    EXPECT_EQ(label->font()->pointSize(), 50);
    const PWTextAttributes& body = label->attributedText()->attributesAtIndex(0);
    ASSERT_TRUE(body.paragraphStyle);
    EXPECT_EQ(body.paragraphStyle->lineSpacing, 5);
    EXPECT_EQ(body.paragraphStyle->maximumLineHeight, 0);
    const PWTextAttributes& suffix = label->attributedText()->attributesAtIndex(15);
    ASSERT_TRUE(suffix.font);
    EXPECT_EQ(suffix.font->pointSize(), 28);
    EXPECT_EQ(suffix.baselineOffset, 16);
    EXPECT_NEAR(firstBaseline(), 51, 0.5);
    EXPECT_DOUBLE_EQ(header_->frame().size.height, expectedHeight(73));

    auto miniMonth = std::make_shared<PWView>(FNRect::make(0, 0, 200, 240));
    header_->setMiniMonthView(miniMonth);
    header_->invalidateContent();
    place(HTModalLayoutModePadWide, 500);
    EXPECT_LE(label->frame().size.width, 500 - HTNotificationListTextLeadingInset(HTModalLayoutModePadWide) - 216);
    EXPECT_GE(header_->frame().size.height, 240 + 32);
}
