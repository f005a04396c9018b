/*
 * Checks lock-screen row heights and colours as plain numbers. The height tests call static
 * functions with text, attachment size and width, so no row is built; expected values come from
 * font metrics or written-out sums. The colour test does build a separator and a cell, after
 * writing the quality and contrast settings they are to reflect.
 */
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kLockRowWidth = 375;

// Has to fill at least four title lines at the row width, because the system alert test expects
// doubling it to add no height.
const std::string kLockWords = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
                           "seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four twenty-five "
                           "twenty-six twenty-seven twenty-eight twenty-nine thirty thirty-one thirty-two thirty-three";

class HTLockScreenNotificationCellTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    // Fixes the row width, visible dates and an empty secondary content size, so the cases differ
    // only in text, line limit, attachment and unlock line.
    static double bulletin(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                           const std::optional<std::string>& body, unsigned lines, FNSize attachment, bool unlock)
    {
        return HTLockScreenBulletinCell::
            rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
                title, subtitle, body, lines, attachment, {}, true, kLockRowWidth, unlock);
    }
};

} // namespace

// Bulletin rows: never under 66 points; above it two pixels over their text, the unlock line adding
// its offset; rows with an attachment as tall as the attachment and its insets whatever the text.
TEST_F(HTLockScreenNotificationCellTest, BulletinRowHeights)
{
    EXPECT_EQ(bulletin("Mail", std::nullopt, std::nullopt, 1, {}, false), 66);
    EXPECT_EQ(bulletin(std::nullopt, std::nullopt, std::nullopt, 0, {}, false), 66);

    auto body = PWFont::systemFontOfSize(16);
    // Taken from the cell's own layout so that the text measured below wraps at the same width as
    // in the row.
    const double W = HTNotificationCell::contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(kLockRowWidth, {}, 0);
    const double four = bulletin("Mail", "Alex", kLockWords, 4, {}, false);
    const double two = bulletin("Mail", "Alex", kLockWords, 2, {}, false);
    // Both heights must be above the 66 point floor, or the subtraction that follows would compare
    // a clamped value.
    EXPECT_GT(two, 66);
    // Subtracting cancels the title, subtitle and padding, leaving just what two more body lines
    // add.
    EXPECT_DOUBLE_EQ(four - two, HTHeightForStringWithFontAndLineLimit(kLockWords, body, {W, std::numeric_limits<float>::max()}, 4) -
                                     HTHeightForStringWithFontAndLineLimit(kLockWords, body, {W, std::numeric_limits<float>::max()}, 2));
    EXPECT_DOUBLE_EQ(bulletin("Mail", "Alex", kLockWords, 4, {}, true) - four, 19);

    // Expected height is the attachment, its insets and one point: 60x40 gives 40 + 35 + 1 = 76,
    // and 40x80 gives 80 + 15 + 1 = 96, or 115 with the 19 point unlock line. For 20x10 even the
    // larger inset gives only 10 + 35 + 1 = 46, so the 66 point minimum applies.
    struct Case {
        const char* name;
        FNSize attachment;
        bool unlock;
        double height;
    };
    // At scale 2 two pixels are one point.
    const Case cases[] = {
        {"wide picture", {60, 40}, false, 40 + 35 + 1},
        {"tall picture", {40, 80}, false, 80 + 15 + 1},
        {"tall picture on the first row", {40, 80}, true, 80 + 15 + 19 + 1},
        {"small picture", {20, 10}, false, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(bulletin("Photo", std::nullopt, std::nullopt, 1, c.attachment, c.unlock), c.height);
        // Eight lines of body must give the same height as the bare title above, which shows that
        // text adds nothing beside an attachment.
        EXPECT_DOUBLE_EQ(bulletin("Photo", "Alex", kLockWords, 8, c.attachment, c.unlock), c.height);
    }
}

// Snoozed alarms keep one line's height; system alerts too while title and body take a line in
// all, and otherwise grow with the title (at most 4 lines) and the body (at most 8).
TEST_F(HTLockScreenNotificationCellTest, AlarmAndSystemAlertRowHeights)
{
    EXPECT_EQ(HTLockScreenSnoozedAlarmCell::rowHeight(), 45.5);
    EXPECT_EQ(HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Low Battery", std::nullopt, kLockRowWidth), 45.5);
    EXPECT_EQ(HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(std::nullopt, "10% left", kLockRowWidth), 45.5);

    auto title = PWFont::boldSystemFontOfSize(16);
    auto body = PWFont::systemFontOfSize(16);
    const double oneEach = HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Low Battery", "10% left", kLockRowWidth);
    // Each line height is rounded up to a pixel before adding. At scale 2, two lines of 19.1 would
    // count 19.5 each, 39 in all, while rounding their sum of 38.2 would give 38.5.
    EXPECT_DOUBLE_EQ(oneEach, HTFloatCeilForMainScreenScale(title->lineHeight()) + HTFloatCeilForMainScreenScale(body->lineHeight()) + 24.5 + 1);
    const std::string longer = kLockWords + " " + kLockWords;
    EXPECT_DOUBLE_EQ(HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(kLockWords, std::nullopt, kLockRowWidth),
                     HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(longer, std::nullopt, kLockRowWidth));
    // Four and six copies of the words give equal heights, so both bodies have reached the line
    // limit.
    EXPECT_DOUBLE_EQ(HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Alert", longer + " " + longer, kLockRowWidth),
                     HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Alert", longer + " " + longer + " " + longer, kLockRowWidth));
    // A lower bound only: two copies of the words must add more than three body lines to the
    // one-line alert.
    EXPECT_GT(HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth("Alert", longer, kLockRowWidth), oneEach + body->lineHeight() * 3);
}

// The lock screen's separators and dates: solid white with increased contrast; otherwise by quality.
TEST_F(HTLockScreenNotificationCellTest, SeparatorAndDateColours)
{
    struct Case {
        int quality;
        bool contrast;
        double separatorWhite, separatorAlpha;
        double dateAlpha;
    };
    // Contrast overrides quality: the last two cases expect the same colours at 10 and at 100.
    const Case cases[] = {{100, false, 0.55, 1, 0.75}, {10, false, 1, 0.2, 0.5}, {100, true, 1, 1, 1}, {10, true, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quality << (c.contrast ? " with contrast" : ""));
        // Both settings are written before the separator and cell are made, since the separator is
        // chosen for the state current at that moment.
        HTUIServicesDefaults()->setIntegerForKey(c.quality, kHTUIGraphicsQualityKey);
        FNUserDefaults::globalDomain()->setBoolForKey(c.contrast, kPWAccessibilityEnhanceBackgroundContrastKey);
        auto separator = HTNotificationSeparatorView::separatorForCurrentState<HTLockScreenNotificationSeparatorView>();
        // Starting at -1, outside the range of a colour component, keeps an unfilled value from
        // matching an expected one.
        double white = -1, alpha = -1;
        ASSERT_TRUE(separator->backgroundColor()->getWhiteAlpha(&white, &alpha));
        EXPECT_DOUBLE_EQ(white, c.separatorWhite);
        EXPECT_DOUBLE_EQ(alpha, c.separatorAlpha);
        HTLockScreenBulletinCell cell(0, std::nullopt);
        double r = 0, g = 0, b = 0, a = 0;
        auto date = cell.defaultColorForRelevanceDate();
        // A colour that can't be read as red, green and blue is read as white and alpha instead;
        // only the alpha is compared, so what lands in r doesn't matter.
        if (!date->getRedGreenBlueAlpha(&r, &g, &b, &a))
            date->getWhiteAlpha(&r, &a);
        EXPECT_DOUBLE_EQ(a, c.dateAlpha);
    }
}
