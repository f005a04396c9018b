/*
 * Checks the geometry of a notification row by building a cell, setting its content through the
 * setters, forcing one layout pass and comparing the resulting frames with values worked out by
 * hand or from the title font's metrics. The fixture supplies the shared steps: it boots a demo
 * device, makes a 375 point wide cell, and builds images, labels and buttons to put in it. Content
 * has to be set before the layout helper runs, because the frames are read straight afterwards.
 * Some tests also call the free measuring functions directly. A derived fixture repeats only the
 * drawing test on two devices and writes images instead of comparing frames.
 */
#include "compositing/GXContext.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kRowWidth = 375;
// Stands for unlimited height when measuring text; being float's own maximum, it still fits if the
// size is narrowed from double to float.
constexpr double kLargestFloat = std::numeric_limits<float>::max();

std::shared_ptr<PWImage> filledImage(FNSize size, GXColor color)
{
    GXContext context(size, 2);
    context.fill(color);
    return PWImage::imageWithBitmap(context.image());
}

// The device is chosen at construction and booted in SetUp. The default argument lets the plain
// TEST_F classes construct without parameters, while a derived fixture can pass another device
// name.
class HTNotificationCellTest : public HTShellTestCase {
protected:
    explicit HTNotificationCellTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override { boot(); }

    std::shared_ptr<HTNotificationCell> cell(double height = 100)
    {
        auto made = std::make_shared<HTNotificationCell>(0, "Notification");
        made->setFrame(FNRect::make(0, 0, kRowWidth, height));
        return made;
    }
    // Marks the cell as needing layout first, so the conditional pass that follows has work to do
    // even if no setter asked for it.
    static void layOut(const std::shared_ptr<HTNotificationCell>& cell)
    {
        cell->setNeedsLayout();
        cell->layoutBelowIfNeeded();
    }
    static std::shared_ptr<PWLabel> dateLabel(const std::string& text)
    {
        auto label = std::make_shared<PWLabel>();
        label->setText(text);
        return label;
    }
    // Text width for layout mode 0. With no attachment it is 375 - 48 - 16 = 311; a 60 point wide
    // attachment leaves 375 - 48 - 30 - 60 = 237.
    static double textWidth(double rowWidth = kRowWidth, FNSize attachment = {})
    {
        return HTNotificationCell::contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(rowWidth, attachment, 0);
    }
    static std::shared_ptr<PWButton> titledButton(const std::string& title)
    {
        auto button = std::make_shared<PWButton>();
        button->setTitleForState(title, PWControlStateNormal);
        button->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
        return button;
    }
};

} // namespace

// A lone title beside an attachment centres with the icon; a subtitle or a body ends the centring.
TEST_F(HTNotificationCellTest, LoneTitleBesideAnAttachmentCentres)
{
    auto row = cell(120);
    row->setIcon(filledImage({20, 20}, {1, 0, 0, 1}));
    row->setPrimaryText("Lunch");
    row->setAttachmentImage(filledImage({60, 40}, {0, 0, 1, 1}));
    layOut(row);
    EXPECT_TRUE(row->shouldVerticallyCenterContent());
    // Centred, the 20 point icon in a 120 point row starts at (120 - 20) / 2 = 50.
    EXPECT_EQ(row->iconView()->frame().origin.y, 50);
    const GXFont title = row->defaultFontForPrimaryText()->gxFont();
    // The baseline is floored to the screen scale before the ascender is taken off, and the
    // label's top is then rounded separately. The two steps can't be merged: at scale 2 a baseline
    // of 68.45 floors to 68, and less an ascender of 15.1 gives 52.9, which rounds to 53, whereas
    // rounding 53.35 once would give 53.5.
    const double baseline = HTFloatFloorForMainScreenScale((120 + title.lineHeight() + title.descender()) / 2);
    EXPECT_DOUBLE_EQ(row->primaryLabel()->frame().origin.y, HTFloatRoundForMainScreenScale(baseline - title.ascender()));

    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two lambdas have different types and the braced list has no common element type to deduce.
    // Each addition gets a fresh cell, so the subtitle and the body are shown to end the centring
    // independently.
    for (auto add : {+[](HTNotificationCell& c) { c.setSubtitleText("At noon"); }, +[](HTNotificationCell& c) { c.setSecondaryText("Pasta"); }}) {
        auto other = cell(120);
        other->setIcon(filledImage({20, 20}, {1, 0, 0, 1}));
        other->setPrimaryText("Lunch");
        other->setAttachmentImage(filledImage({60, 40}, {0, 0, 1, 1}));
        add(*other);
        layOut(other);
        EXPECT_FALSE(other->shouldVerticallyCenterContent());
        EXPECT_EQ(other->iconView()->frame().origin.y, 12);
    }
}

// The first baseline: centred on the icon with one, at the scaled 28 points without.
TEST_F(HTNotificationCellTest, FirstBaselineWithAndWithoutIcon)
{
    for (bool icon : {true, false}) {
        SCOPED_TRACE(icon ? "icon" : "no icon");
        auto row = cell();
        if (icon)
            row->setIcon(filledImage({20, 20}, {1, 0, 0, 1}));
        row->setPrimaryText("Messages");
        layOut(row);
        const GXFont title = row->defaultFontForPrimaryText()->gxFont();
        // The icon is 20 tall and starts at 12, so the title's line box is centred on that span.
        // With a line height of 16 and an ascender of 13 the baseline is 2 + 12 + 13 = 27 and the
        // label's top is 14.
        const double baseline = icon ? HTFloatFloorForMainScreenScale((20 - title.lineHeight()) * 0.5 + 12 + title.ascender()) : 28;
        EXPECT_DOUBLE_EQ(row->primaryLabel()->frame().origin.y, HTFloatRoundForMainScreenScale(baseline - title.ascender()));
        // The text column starts at 48 in both cases, so a missing icon does not pull the title to
        // the left.
        EXPECT_EQ(row->primaryLabel()->frame().origin.x, 48);
    }
}

// What shortens the title line: a relevance date its width and the padding (the date then sits
// right after the title's own text); an action button its width and 5, for the title line only.
TEST_F(HTNotificationCellTest, DatesAndButtonsShortenOnlyTheTitleLine)
{
    const std::string longTitle = "A title long enough to run past the end of any row on this phone";
    struct Case {
        const char* name;
        std::string title;
        bool date;
        bool button;
    };
    const Case cases[] = {
        {"short title and date", "Mail", true, false},
        {"long title and date", longTitle, true, false},
        {"long title and button", longTitle, false, true},
        {"long title, date and button", longTitle, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = cell();
        row->setPrimaryText(c.title);
        // The subtitle and the body get the same overlong text as the title, so any shortening
        // that leaked from the title line would show in their widths below.
        row->setSubtitleText(longTitle);
        row->setSecondaryText(longTitle);
        if (c.date)
            row->setRelevanceDateLabel(dateLabel("now"));
        if (c.button)
            row->setActionButton(titledButton("Reply"));
        layOut(row);
        // The title's limit starts at 311 and is reduced as the row's extras are counted. The
        // button ends at 311 + 48 = 359, 16 short of the row's edge; one 50 wide lowers the limit
        // to 256, and a 25 wide date beside it then leaves the title 256 - 25 - 15 = 216.
        double W = textWidth();
        if (c.button) {
            EXPECT_DOUBLE_EQ(row->actionButton()->frame().maxX(), W + 48);
            W -= row->actionButton()->frame().size.width + 5;
        }
        const FNRect title = row->primaryLabel()->frame();
        const double natural = row->primaryLabel()->sizeThatFits({0, 0}).width;
        if (c.date) {
            const FNRect date = row->relevanceDateLabel()->frame();
            EXPECT_DOUBLE_EQ(date.origin.x, title.maxX() + 15);
            EXPECT_LE(title.size.width, W - date.size.width - 15);
        }
        EXPECT_LE(title.size.width, W);
        // The margin of 100 keeps the exact check to titles that clearly fit even with a date
        // beside them; a title nearer the limit may be cut, so only the upper bounds above apply
        // to it.
        if (natural < W - 100) {
            EXPECT_DOUBLE_EQ(title.size.width, natural);
        }
        EXPECT_DOUBLE_EQ(row->subtitleLabel()->frame().size.width, textWidth());
        EXPECT_DOUBLE_EQ(row->secondaryLabel()->frame().size.width, textWidth());
    }
}

// Attachment insets by shape, and the text width beside them.
TEST_F(HTNotificationCellTest, AttachmentInsetsByShape)
{
    struct Case {
        FNSize size;
        FNEdgeInsets insets;
        double height;
    };
    // The total height is the image plus its top and bottom insets: 40 + 35 = 75, 60 + 15 = 75 and
    // 50 + 35 = 85. A square takes the same insets as a landscape image, and an empty size takes
    // none.
    const Case cases[] = {
        {{60, 40}, {17.5, 15, 17.5, 15}, 75},
        {{40, 60}, {7.5, 15, 7.5, 15}, 75},
        {{50, 50}, {17.5, 15, 17.5, 15}, 85},
        {{0, 0}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        EXPECT_EQ(HTAttachmentInsetsForSize(c.size), c.insets);
        EXPECT_DOUBLE_EQ(HTAttachmentHeightWithInsets(c.size), c.height);
        // An attachment replaces the plain right margin of 16 with its own width and 15 on either
        // side; the empty size must fall back to that margin rather than reserve 30 for nothing.
        const double expected = c.size.width == 0 ? kRowWidth - 48 - 16 : kRowWidth - 48 - 30 - c.size.width;
        EXPECT_DOUBLE_EQ(textWidth(kRowWidth, c.size), expected);
    }
    auto row = cell();
    row->setPrimaryText("Photo");
    row->setSecondaryText("Look at this");
    row->setAttachmentImage(filledImage({40, 60}, {0, 1, 0, 1}));
    layOut(row);
    EXPECT_EQ(row->attachmentView()->frame(), FNRect::make(kRowWidth - 15 - 40, 7.5, 40, 60));
}

// The body: exactly n lines tall in exact mode; measured (or given) and capped in upper-bound
// mode; cut level with an attachment's bottom.
TEST_F(HTNotificationCellTest, BodyHeightByLineMode)
{
    auto font = PWFont::systemFontOfSize(16);
    const std::string longBody(400, 'w');
    const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                              "sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three";
    struct Case {
        const char* name;
        std::string body;
        unsigned lines;
        bool upperBound;
        // Zero means no height was given, so the cell measures the text itself.
        double given;
        double height;
    };
    const double line = font->lineHeight();
    // Exact mode reserves three lines even for "Hi", while upper-bound mode shrinks to the one
    // line used. The given 21 wins over measuring, although the same words would wrap to more
    // lines.
    const Case cases[] = {
        {"exact, short text", "Hi", 3, false, 0, line * 3},
        {"upper bound, short text", "Hi", 3, true, 0, HTFloatCeilForMainScreenScale(line)},
        {"upper bound, given height", words, 3, true, 21, 21},
        {"upper bound, long text", words, 2, true, 0, HTFloatCeilForMainScreenScale(line * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = cell(300);
        row->setPrimaryText("Title");
        row->setSecondaryText(c.body);
        row->setSecondaryTextNumberOfLinesTreatAsUpperBound(c.lines, c.upperBound);
        row->setSecondaryTextHeight(c.given);
        layOut(row);
        EXPECT_NEAR(row->secondaryLabel()->frame().size.height, c.height, 0.01);
    }
    auto row = cell(300);
    row->setPrimaryText("Title");
    row->setSecondaryText(words);
    // Ten lines are allowed so that the attachment, which spans 7.5 to 67.5, is what limits the
    // body and not the line count.
    row->setSecondaryTextNumberOfLinesTreatAsUpperBound(10, true);
    row->setAttachmentImage(filledImage({40, 60}, {0, 1, 0, 1}));
    layOut(row);
    EXPECT_DOUBLE_EQ(row->secondaryLabel()->frame().maxY(), row->attachmentView()->frame().maxY());

    // A line limit of zero yields no height rather than unlimited lines, and missing text or a
    // missing font also measures as zero.
    EXPECT_EQ(HTHeightForStringWithFontAndLineLimit(words, font, {100, kLargestFloat}, 0), 0);
    EXPECT_EQ(HTHeightForStringWithFontAndLineLimit(std::nullopt, font, {100, kLargestFloat}, 3), 0);
    EXPECT_EQ(HTNumberOfLineFragmentsForStringWithFont(words, nullptr, {100, kLargestFloat}), 0);
    FNRect rect;
    EXPECT_GT(HTNumberOfLineFragmentsForStringWithFont(words, font, {100, kLargestFloat}, &rect), 5);
    EXPECT_LE(rect.size.width, 100);
    EXPECT_EQ(HTNumberOfLineFragmentsForStringWithFont("Hi", font, {100, kLargestFloat}), 1);
}

// A label placed after a missing one counts the missing frame as zero.
TEST_F(HTNotificationCellTest, LabelAfterAMissingLabel)
{
    PWLabel label;
    label.setFont(PWFont::systemFontOfSize(16));
    // The third argument is the distance down to this label's baseline, so the ascender comes off
    // to get its top: 30 - 15.2 = 14.8, which rounds to 15 at scale 2.
    EXPECT_DOUBLE_EQ(ht_yPositionForLayoutAfterLabel(label, nullptr, 30),
                     HTFloatRoundForMainScreenScale(30 - label.font()->gxFont().ascender()));
}

// Right to left, every piece sits at the mirrored place.
TEST_F(HTNotificationCellTest, RightToLeftMirrors)
{
    auto fill = [&] {
        auto row = cell();
        row->setIcon(filledImage({20, 20}, {1, 0, 0, 1}));
        row->setPrimaryText("Calendar");
        row->setRelevanceDateLabel(dateLabel("in 5 min"));
        row->setSubtitleText("Dentist");
        row->setSecondaryText("Bring the forms");
        row->setAttachmentImage(filledImage({60, 40}, {0, 0, 1, 1}));
        layOut(row);
        return row;
    };
    auto ltr = fill();
    // The first row is already laid out at this point, so the setting affects only the second. It
    // is global, so it is removed again as soon as that row is built and cannot turn later tests
    // right to left.
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    auto rtl = fill();
    FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
    // Mirroring maps a piece's right edge to its new left edge. The 60 wide attachment ends at 375
    // - 15 = 360, so it must start at 15; its height, width and vertical position stay the same.
    auto mirrored = [](const std::shared_ptr<PWView>& a, const std::shared_ptr<PWView>& b) {
        const FNRect l = a->frame(), r = b->frame();
        EXPECT_DOUBLE_EQ(r.origin.x, kRowWidth - l.maxX());
        EXPECT_EQ(r.origin.y, l.origin.y);
        EXPECT_EQ(r.size, l.size);
    };
    mirrored(ltr->iconView(), rtl->iconView());
    mirrored(ltr->primaryLabel(), rtl->primaryLabel());
    mirrored(ltr->relevanceDateLabel(), rtl->relevanceDateLabel());
    mirrored(ltr->subtitleLabel(), rtl->subtitleLabel());
    mirrored(ltr->attachmentView(), rtl->attachmentView());
}

namespace {

class HTNotificationCellPictureTest : public HTNotificationCellTest, public testing::WithParamInterface<const char*> {
protected:
    // GetParam is static in googletest, so it can be called here although the parameter base is
    // constructed after the test base that receives its result.
    HTNotificationCellPictureTest() : HTNotificationCellTest(GetParam()) {}
};

} // namespace

// The cell kinds drawn, for a person to look at: text only, with icon and date, with an attachment,
// with an action button; each shows its text in white over the dark backdrop.
TEST_P(HTNotificationCellPictureTest, CellsDraw)
{
    const double width = PWScreen::mainScreen()->bounds().size.width;
    auto container = std::make_shared<PWView>(FNRect::make(0, 0, width, 4 * 110));
    container->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.1, 1));
    for (int kind = 0; kind < 4; ++kind) {
        auto row = std::make_shared<HTNotificationCell>(0, "Notification");
        row->setFrame(FNRect::make(0, kind * 110, width, 110));
        // Uses the mode the notification center reports on the booted device, not the fixed mode 0
        // of the width helper, and the row width likewise comes from the screen.
        row->setLayoutMode(HTNotificationCenterController::sharedInstance()->layoutMode());
        row->setPrimaryText(kind == 0 ? "Reminder" : "Messages");
        row->setSecondaryText("Are we still meeting at the station at half past six, or shall we go straight to the cinema?");
        row->setSecondaryTextNumberOfLinesTreatAsUpperBound(2, true);
        if (kind >= 1) {
            row->setIcon(filledImage({20, 20}, {0.2, 0.8, 0.3, 1}));
            row->setRelevanceDateLabel(dateLabel("now"));
            row->setSubtitleText("Alex");
        }
        if (kind == 2)
            row->setAttachmentImage(filledImage({60, 60}, {0.3, 0.5, 0.9, 1}));
        if (kind == 3)
            row->setActionButton(titledButton("Reply"));
        container->addSubview(row);
    }
    container->layoutBelowIfNeeded();
    // The device name is part of the image name, which keeps the two runs from sharing one. Only
    // the existence of an image is asserted; its look is left to the viewer.
    auto image = HTRenderViewToTestImage(container, std::string("NotificationCells-") + GetParam(), 2);
    ASSERT_NE(image, nullptr);
}

// Runs only the drawing test once per device; the TEST_F cases belong to the base fixture and stay
// on its default phone.
INSTANTIATE_TEST_SUITE_P(BothDemoDevices, HTNotificationCellPictureTest, testing::Values("demo-phone", "demo-tablet"), TSParamName());
