#include "workspace/HTUnlockedShellTestCase.h"

#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinAttachmentFactory.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTDefaultBannerTextView.h"
#include "bulletins/HTDefaultBannerView.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr const char* kBannerViewRightToLeftKey = "ForceRightToLeftLayoutDirection";

std::shared_ptr<GXImage> HTBannerViewSolidImage(FNSize size, const GXColor& color)
{
    GXContext context(size, 2, true);
    context.fill(color);
    return context.image();
}

// What a default banner says, as a peer's banner source gives it.
struct HTBannerViewItem : HTUIBannerItem, HTDefaultBannerViewSource {
    std::string title_ = "Ada Marsh";
    std::string subtitle_;
    std::optional<std::string> message_ = std::string("The quarterly figures are in: see the attached sheet.");
    std::optional<std::string> suppressed_;
    std::optional<std::string> attachmentText_ = std::string("1 Photo");
    std::shared_ptr<GXImage> icon_;
    std::shared_ptr<GXImage> attachment_;
    std::shared_ptr<GXImage> accessory_;
    bool preview_ = false;

    bool canShowWhileLocked() const override { return true; }
    std::string title() const override { return title_; }
    std::string subtitle() const override { return subtitle_; }
    std::optional<std::string> message() const override { return message_; }
    std::optional<std::string> suppressedMessage() const override { return suppressed_; }
    std::optional<double> sourceDate() const override { return std::nullopt; }
    std::shared_ptr<GXImage> iconImage() const override { return icon_; }
    std::optional<std::string> attachmentText() const override { return attachmentText_; }
    std::shared_ptr<GXImage> attachmentImage() const override { return attachment_; }
    bool showMessagePreview() const override { return preview_; }
    std::shared_ptr<GXImage> accessoryIconMask() const override { return accessory_; }
};

// A banner source whose banners are default banner views; it keeps the last view it made.
struct HTBannerViewSource : HTUIBannerSource {
    std::deque<std::shared_ptr<HTBannerViewItem>> queue_;
    std::shared_ptr<HTDefaultBannerView> view_;

    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return queue_.empty() ? nullptr : queue_.front();
    }
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        auto item = peekNextBannerItemForTarget(nullptr);
        if (item)
            queue_.pop_front();
        return item;
    }
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context) override
    {
        view_ = HTDefaultBannerView::withContext(context);
        return view_;
    }
};

// A booted demo device, unlocked on its home screen, showing one default banner at a time from a
// source registered with the screen's banner target.
class HTDefaultBannerViewShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTDefaultBannerViewShellTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        advance(HTBannerController::kReplaceInterval);
        HTBannerController::sharedInstance()->registerSource(source_);
    }
    void TearDown() override
    {
        FNUserDefaults::globalDomain()->setBoolForKey(false, kBannerViewRightToLeftKey);
        FNUserDefaults::globalDomain()->removeObjectForKey(kPWPreferredContentSizeCategoryKey);
        HTBannerController::sharedInstance()->dismissBannerWithAnimationReason(false, 1);
        advance(1);
        runUntilIdle();
    }
    static std::shared_ptr<HTBannerViewItem> item()
    {
        auto made = std::make_shared<HTBannerViewItem>();
        made->icon_ = HTBannerViewSolidImage({20, 20}, {0.2, 0.6, 0.9, 1});
        return made;
    }
    // Shows the item's banner and lets its slide end; answers its view, laid out.
    std::shared_ptr<HTDefaultBannerView> show(const std::shared_ptr<HTBannerViewItem>& shown)
    {
        auto banners = HTBannerController::sharedInstance();
        if (banners->isShowingBanner()) {
            banners->dismissBannerWithAnimationReason(false, 1);
            advance(HTBannerController::kReplaceInterval);
        }
        source_->queue_.push_back(shown);
        banners->signalSource(source_);
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration + 0.1);
        runUntilIdle();
        auto view = source_->view_;
        if (view)
            view->layoutIfNeeded();
        if (view && view->textView())
            view->textView()->layoutIfNeeded();
        return view;
    }
    static std::shared_ptr<GXImage> attachment()
    {
        GXContext context({100, 50}, 2, true);
        context.fill({0.95, 0.7, 0.2, 1});
        return HTBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(1, context.image()->pngData());
    }

    std::shared_ptr<HTBannerViewSource> source_ = std::make_shared<HTBannerViewSource>();
};

class HTDefaultBannerViewTabletShellTest : public HTDefaultBannerViewShellTest {
protected:
    HTDefaultBannerViewTabletShellTest() : HTDefaultBannerViewShellTest("demo-tablet") {}
};

// Where the parts of a banner go, for one device, direction and content.
struct HTBannerFramesRow {
    const char* name;
    const char* device;
    bool rightToLeft;
    bool withAttachment;
    bool withIcon;
};

// The parts' frames, worked out from the banner's own bounds: the thumbnail at the trailing edge
// (leading right to left), the content narrowed by it and inset by 15 on a phone or ending 20
// before the thumbnail on a tablet, the text 31 into the content and 10 shorter, the icon at its
// leading end.
void HTExpectBannerFrames(const std::shared_ptr<HTDefaultBannerView>& view, const HTBannerFramesRow& row, bool tablet)
{
    ASSERT_TRUE(view);
    const FNRect bounds = view->bounds();
    ASSERT_GT(bounds.size.width, 200);
    const double thumbnail = row.withAttachment && view->attachmentImageView() ? view->attachmentImageView()->frame().size.width : 0;
    if (row.withAttachment) {
        ASSERT_TRUE(view->attachmentImageView());
        EXPECT_GT(thumbnail, 0);
        EXPECT_EQ(view->attachmentImageView()->frame().origin.x, row.rightToLeft ? 0 : bounds.size.width - thumbnail);
    } else {
        EXPECT_FALSE(view->attachmentImageView());
    }
    const double inset = tablet ? 0 : HTDefaultBannerView::kPhoneContentInset;
    const double contentLeft = inset + (row.rightToLeft ? thumbnail : 0);
    const double contentWidth = bounds.size.width - thumbnail - 2 * inset - (tablet && row.withAttachment ? 20 : 0);
    const FNRect text = view->textView()->frame();
    EXPECT_DOUBLE_EQ(text.origin.x, contentLeft + (row.rightToLeft ? 0 : 31));
    EXPECT_DOUBLE_EQ(text.size.width, contentWidth - 31);
    EXPECT_DOUBLE_EQ(text.size.height, bounds.size.height - 10);
    if (row.withIcon) {
        ASSERT_TRUE(view->iconImageView());
        const FNRect icon = view->iconImageView()->frame();
        EXPECT_EQ(icon.size, (FNSize{20, 20}));
        EXPECT_DOUBLE_EQ(icon.origin.x, row.rightToLeft ? contentLeft + contentWidth - 20 : contentLeft);
    } else {
        EXPECT_FALSE(view->iconImageView());
    }
}

// The row's device booted, showing the row's banner.
class HTDefaultBannerFramesTest : public HTDefaultBannerViewShellTest, public testing::WithParamInterface<HTBannerFramesRow> {
protected:
    HTDefaultBannerFramesTest() : HTDefaultBannerViewShellTest(GetParam().device) {}
};

std::shared_ptr<HTBannerViewItem> HTBannerFramesItem(const HTBannerFramesRow& row, const std::shared_ptr<GXImage>& picture)
{
    auto made = std::make_shared<HTBannerViewItem>();
    if (row.withIcon)
        made->icon_ = HTBannerViewSolidImage({20, 20}, {0.2, 0.6, 0.9, 1});
    if (row.withAttachment)
        made->attachment_ = picture;
    made->preview_ = true;
    return made;
}

} // namespace

// On the phone the content is inset by 15 on each side, on the tablet not, and there the text
// ends 20 before a thumbnail; the text starts 31 in, with an icon or not.
TEST_P(HTDefaultBannerFramesTest, PartsTakeTheirPlaces)
{
    const auto& row = GetParam();
    FNUserDefaults::globalDomain()->setBoolForKey(row.rightToLeft, kBannerViewRightToLeftKey);
    HTExpectBannerFrames(show(HTBannerFramesItem(row, attachment())), row, std::string(row.device) == "demo-tablet");
}

INSTANTIATE_TEST_SUITE_P(Devices, HTDefaultBannerFramesTest,
                         testing::Values(HTBannerFramesRow{"PhonePlain", "demo-phone", false, false, true},
                                         HTBannerFramesRow{"PhoneNoIcon", "demo-phone", false, false, false},
                                         HTBannerFramesRow{"PhoneAttachment", "demo-phone", false, true, true},
                                         HTBannerFramesRow{"PhoneRightToLeft", "demo-phone", true, false, true},
                                         HTBannerFramesRow{"PhoneRightToLeftAttachment", "demo-phone", true, true, true},
                                         HTBannerFramesRow{"TabletPlain", "demo-tablet", false, false, true},
                                         HTBannerFramesRow{"TabletAttachment", "demo-tablet", false, true, true},
                                         HTBannerFramesRow{"TabletRightToLeftAttachment", "demo-tablet", true, true, true}),
                         [](const testing::TestParamInfo<HTBannerFramesRow>& info) { return std::string(info.param.name); });

// Pulling a banner down cross-fades from its message to the hidden text (or else the attachment's
// description, dimmer) and fades the thumbnail in; a banner showing its preview ignores the pull.
TEST_F(HTDefaultBannerViewShellTest, PullDownCrossFadesTheText)
{
    auto hidden = item();
    hidden->suppressed_ = std::string("Hidden until unlocked");
    hidden->attachment_ = attachment();
    auto view = show(hidden);
    ASSERT_TRUE(view);
    auto text = view->textView();
    EXPECT_EQ(text->alternateSecondaryText(), std::optional<std::string>("Hidden until unlocked"));
    EXPECT_EQ(text->secondaryTextAlpha(), 1);
    EXPECT_EQ(text->alternateSecondaryTextAlpha(), 0);
    EXPECT_EQ(view->attachmentImageView()->alpha(), 0);
    view->setPercentPulledDown(0.25);
    EXPECT_DOUBLE_EQ(text->secondaryTextAlpha(), 0.75);
    EXPECT_DOUBLE_EQ(text->alternateSecondaryTextAlpha(), 0.25);
    EXPECT_DOUBLE_EQ(view->attachmentImageView()->alpha(), 0.25);

    auto described = item();
    described->attachment_ = attachment();
    view = show(described);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textView()->alternateSecondaryText(), std::optional<std::string>("1 Photo"));
    double white = 0, alpha = 0;
    ASSERT_TRUE(view->textView()->alternateSecondaryTextAttributedString());
    ASSERT_TRUE(view->textView()->alternateSecondaryTextAttributedString()->attributesAtIndex(0).color->getWhiteAlpha(&white, &alpha));
    EXPECT_LT(alpha, 1);

    auto bare = item();
    bare->message_ = std::nullopt;
    view = show(bare);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textView()->secondaryText(), std::optional<std::string>("1 Photo"));
    EXPECT_EQ(view->textView()->alternateSecondaryText(), std::nullopt);

    auto previewed = item();
    previewed->attachment_ = attachment();
    previewed->preview_ = true;
    view = show(previewed);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->attachmentImageView()->alpha(), 1);
    view->setPercentPulledDown(0.5);
    EXPECT_EQ(view->textView()->secondaryTextAlpha(), 1);
    EXPECT_EQ(view->attachmentImageView()->alpha(), 1);
}

// A long title is cut so that it, 10 points and the date fit the width: on the phone the date
// follows the title, right to left it precedes it.
TEST_F(HTDefaultBannerViewShellTest, LongTitleIsCutBeforeTheDate)
{
    auto longTitle = item();
    longTitle->title_ = "The Northern Regional Planning Committee for Coastal Roads and Harbours";
    for (bool rightToLeft : {false, true}) {
        FNUserDefaults::globalDomain()->setBoolForKey(rightToLeft, kBannerViewRightToLeftKey);
        auto view = show(longTitle);
        ASSERT_TRUE(view);
        auto text = view->textView();
        auto date = text->relevanceDateLabel();
        ASSERT_TRUE(date);
        ASSERT_TRUE(date->text());
        EXPECT_FALSE(date->text()->empty());
        const FNRect title = text->_primaryTextRectForBounds(text->bounds());
        const FNRect dateFrame = date->frame();
        const double width = text->bounds().size.width;
        ASSERT_TRUE(text->_primaryTextAttributedString());
        EXPECT_GT(text->_primaryTextAttributedString()->boundingRectWithSize({1e6, 1e6}, *HTDefaultBannerTextView::_primaryTextFont(), nullptr).size.width,
                  title.size.width);
        EXPECT_DOUBLE_EQ(title.size.width + HTDefaultBannerTextView::kTitleDateGap + dateFrame.size.width, width);
        if (rightToLeft) {
            EXPECT_DOUBLE_EQ(dateFrame.origin.x, 0);
            EXPECT_DOUBLE_EQ(title.origin.x + title.size.width, width);
        } else {
            EXPECT_DOUBLE_EQ(title.origin.x, 0);
            EXPECT_DOUBLE_EQ(dateFrame.origin.x, title.size.width + HTDefaultBannerTextView::kTitleDateGap);
        }
        HTRenderScreenToTestImage(std::string("banner-long-title") + (rightToLeft ? "-rtl" : ""), 1);
    }
}

// On the tablet the date sits at the trailing edge whatever the title's length.
TEST_F(HTDefaultBannerViewTabletShellTest, DateSitsAtTheTrailingEdge)
{
    auto view = show(item());
    ASSERT_TRUE(view);
    auto text = view->textView();
    auto date = text->relevanceDateLabel();
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->frame().origin.x + date->frame().size.width, text->bounds().size.width);
    EXPECT_LT(text->_primaryTextRectForBounds(text->bounds()).size.width + 10, date->frame().origin.x);
    EXPECT_TRUE(HTRenderScreenToTestImage("default-banner-tablet", 1));
}

// The accessory mark follows the title in the system's blue (precedes it right to left), and an
// empty title shows none.
TEST_F(HTDefaultBannerViewShellTest, AccessoryFollowsTheTitle)
{
    for (bool rightToLeft : {false, true}) {
        FNUserDefaults::globalDomain()->setBoolForKey(rightToLeft, kBannerViewRightToLeftKey);
        auto marked = item();
        marked->accessory_ = HTBannerViewSolidImage({10, 10}, {0, 0, 0, 1});
        auto view = show(marked);
        ASSERT_TRUE(view);
        auto text = view->textView();
        // The view draws the mark itself, at the end of the title line (its start right to left).
        const FNRect title = text->_primaryTextRectForBounds(text->bounds());
        const auto drawn = text->_drawnContentsForScale(1);
        ASSERT_TRUE(drawn);
        const double x = rightToLeft ? title.minX() + 5 : title.maxX() - 5;
        const auto pixel = drawn->pixelAt(int(x), int(title.midY()));
        EXPECT_GT(pixel.blue, pixel.red + 0.3);
        EXPECT_GT(pixel.alpha, 0.9);
        const auto& line = text->_primaryTextAttributedString();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->string(), rightToLeft ? "\u00a0" + *text->primaryText() : *text->primaryText() + "\u00a0");
    }
    auto untitled = item();
    untitled->title_ = "";
    untitled->accessory_ = HTBannerViewSolidImage({10, 10}, {0, 0, 0, 1});
    auto view = show(untitled);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->textView()->_primaryTextAttributedString()) << "no title, no line to end in the mark";
    const auto drawn = view->textView()->_drawnContentsForScale(1);
    ASSERT_TRUE(drawn);
    for (int x = 0; x < 20; ++x)
        EXPECT_LT(drawn->pixelAt(x, int(view->textView()->_primaryTextBaselineForBounds({}) - 4)).alpha, 0.1) << x;
}

// Pictures of the banners a person looks at: plain, with an attachment, with an accessory mark,
// and right to left.
TEST_F(HTDefaultBannerViewShellTest, BannerPictures)
{
    auto plain = item();
    ASSERT_TRUE(show(plain));
    EXPECT_TRUE(HTRenderScreenToTestImage("default-banner-plain", 1));

    auto pictured = item();
    pictured->attachment_ = attachment();
    pictured->preview_ = true;
    auto view = show(pictured);
    ASSERT_TRUE(view);
    auto image = HTRenderScreenToTestImage("default-banner-attachment", 1);
    ASSERT_TRUE(image);
    const FNRect thumb = view->attachmentImageView()->convertRectToView(view->attachmentImageView()->bounds(), nullptr);
    const auto inside = image->pixelAt(int(thumb.origin.x + thumb.size.width / 2), int(thumb.origin.y + thumb.size.height / 2));
    EXPECT_GT(inside.red, inside.blue + 0.3) << "the orange picture shows in the thumbnail";

    auto marked = item();
    marked->accessory_ = HTBannerViewSolidImage({10, 10}, {0, 0, 0, 1});
    marked->subtitle_ = "Quarterly report";
    ASSERT_TRUE(show(marked));
    EXPECT_TRUE(HTRenderScreenToTestImage("default-banner-accessory", 1));

    FNUserDefaults::globalDomain()->setBoolForKey(true, kBannerViewRightToLeftKey);
    auto reversed = item();
    reversed->attachment_ = attachment();
    reversed->preview_ = true;
    reversed->accessory_ = HTBannerViewSolidImage({10, 10}, {0, 0, 0, 1});
    ASSERT_TRUE(show(reversed));
    EXPECT_TRUE(HTRenderScreenToTestImage("default-banner-right-to-left", 1));
}

// The banner's texts take the user's text size: at the largest one the footnote style's 19 points
// (bold in the title), the date in caption 2's 17, and the title's baseline scaled alike.
TEST_F(HTDefaultBannerViewShellTest, TextFollowsTheUsersTextSize)
{
    auto regular = show(item());
    ASSERT_TRUE(regular);
    EXPECT_DOUBLE_EQ(HTDefaultBannerTextView::_secondaryTextFont()->pointSize(), 13);
    EXPECT_DOUBLE_EQ(regular->textView()->_primaryTextBaselineForBounds(regular->textView()->bounds()), 20);
    const double regularHeight = regular->textView()->sizeThatFits({300, 1e6}).height;

    FNUserDefaults::globalDomain()->setObjectForKey(FNValue(PWContentSizeCategoryExtraExtraExtraLarge), kPWPreferredContentSizeCategoryKey);
    auto large = show(item());
    ASSERT_TRUE(large);
    auto text = large->textView();
    EXPECT_DOUBLE_EQ(HTDefaultBannerTextView::_primaryTextFont()->pointSize(), 19);
    EXPECT_TRUE(HTDefaultBannerTextView::_primaryTextFont()->gxFont().isBold());
    EXPECT_FALSE(HTDefaultBannerTextView::_secondaryTextFont()->gxFont().isBold());
    ASSERT_TRUE(text->relevanceDateLabel());
    EXPECT_DOUBLE_EQ(text->relevanceDateLabel()->font()->pointSize(), 17);
    EXPECT_GE(text->relevanceDateLabel()->frame().size.width, text->relevanceDateLabel()->sizeThatFits({1e6, 1e6}).width)
        << "the whole date shows";
    EXPECT_DOUBLE_EQ(text->_primaryTextBaselineForBounds(text->bounds()), 20.0 * 19 / 13);
    EXPECT_GT(text->sizeThatFits({300, 1e6}).height, regularHeight);
    EXPECT_TRUE(HTRenderScreenToTestImage("default-banner-largest-text", 1));
}

// The message is dense text: its lines sit a tenth of the footnote size (1.3 points) closer than
// the face's own line height, as many as fit in the room below the title; the date is set tight too.
TEST_F(HTDefaultBannerViewShellTest, TheMessageIsSetInTightLeading)
{
    auto wordy = item();
    wordy->message_ = "The quarterly figures are in, and they are better than we had hoped: sales are up in every region "
                      "but the north, costs are down, and the board meets on Thursday to talk it all through.";
    auto view = show(wordy);
    ASSERT_TRUE(view);
    const auto font = HTDefaultBannerTextView::_secondaryTextFont();
    EXPECT_TRUE(font->gxFont().tightLeading);
    EXPECT_NEAR(font->lineHeight(), GXFont::systemFont(13).lineHeight() - 1.3, 1e-6);
    EXPECT_TRUE(HTDefaultBannerTextView::_secondaryItalicTextFont()->gxFont().tightLeading);
    EXPECT_FALSE(HTDefaultBannerTextView::_primaryTextFont()->gxFont().tightLeading) << "the title keeps the face's leading";
    ASSERT_TRUE(view->textView()->relevanceDateLabel());
    EXPECT_TRUE(view->textView()->relevanceDateLabel()->font()->gxFont().tightLeading);

    auto text = view->textView();
    for (double room : {1000.0, 60.0}) {
        const FNRect bounds{{0, 0}, {300, room}};
        const FNRect message = text->_secondaryTextRectForBoundsAttributedString(bounds, text->secondaryTextAttributedString());
        // With room to spare the whole message shows; in 60 points as many lines as fit.
        const int lines = room > 100 ? int(std::lround(message.size.height / font->lineHeight()))
                                     : int(std::floor((room - message.minY() + 0.01) / font->lineHeight()));
        EXPECT_GE(lines, room > 100 ? 3 : 2) << room;
        EXPECT_DOUBLE_EQ(message.size.height, std::ceil(lines * font->lineHeight())) << room;
    }
    EXPECT_TRUE(HTRenderScreenToTestImage("default-banner-tight-leading", 1));
}

namespace {

// The brightest of the date's pixels on the screen, and the backdrop's just before the date (the
// gap after the title).
std::pair<double, double> HTBannerDateAndBackdropBrightness(const std::shared_ptr<PWLabel>& date, const std::string& name)
{
    const auto image = HTRenderScreenToTestImage(name, 1);
    if (!image)
        return {-1, -1};
    const auto brightness = [&](int x, int y) {
        const GXColor pixel = image->pixelAt(x, y);
        return std::max({pixel.red, pixel.green, pixel.blue});
    };
    const FNRect frame = date->convertRectToView(date->bounds(), nullptr);
    double brightest = 0;
    for (int y = int(frame.minY()); y < int(frame.maxY()); ++y)
        for (int x = int(frame.minX()); x < int(frame.maxX()); ++x)
            brightest = std::max(brightest, brightness(x, y));
    return {brightest, brightness(int(frame.minX()) - 4, int(frame.midY()))};
}

} // namespace

// At full graphics quality the date blends into the banner's backdrop as an overlay, in white 0.85:
// lighter than the backdrop, dimmer than the white title; with the background's contrast enhanced
// it stays plain white.
TEST_F(HTDefaultBannerViewShellTest, TheDateBlendsIntoTheBackdrop)
{
    ASSERT_EQ(HTGraphicsQuality(), 100);
    auto view = show(item());
    ASSERT_TRUE(view);
    auto date = view->textView()->relevanceDateLabel();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->backdropOverlayBlendMode(), 3);
    double white = 0, alpha = 0;
    ASSERT_TRUE(date->textColor()->getWhiteAlpha(&white, &alpha));
    EXPECT_NEAR(white, 0.85, 0.01);
    const auto [blended, backdrop] = HTBannerDateAndBackdropBrightness(date, "default-banner-date-blended");
    EXPECT_GT(blended, backdrop + 0.15) << "the date stands out from the backdrop";
    EXPECT_LT(blended, 0.8) << "it is blended, not plain white";

    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    view = show(item());
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey);
    ASSERT_TRUE(view);
    date = view->textView()->relevanceDateLabel();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->backdropOverlayBlendMode(), 0);
    ASSERT_TRUE(date->textColor()->getWhiteAlpha(&white, &alpha));
    EXPECT_DOUBLE_EQ(white, 1);
    EXPECT_GT(HTBannerDateAndBackdropBrightness(date, "default-banner-date-plain").first, 0.9);
}

// With the background's contrast enhanced the banner's grabber is the shell bundle's drawn bar, an
// image view, centred near the banner's foot and lighter than the backdrop around it.
TEST_F(HTDefaultBannerViewShellTest, WithoutFullTreatmentTheGrabberIsTheBundlesBar)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    auto view = show(item());
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey);
    ASSERT_TRUE(view);
    std::shared_ptr<HTBannerContextView> chrome;
    for (auto up = view->superview(); up && !chrome; up = up->superview())
        chrome = std::dynamic_pointer_cast<HTBannerContextView>(up);
    ASSERT_TRUE(chrome);
    auto grabber = std::dynamic_pointer_cast<PWImageView>(chrome->grabberView());
    ASSERT_TRUE(grabber && grabber->image() && grabber->image()->bitmap());
    EXPECT_EQ(grabber->frame().size, (FNSize{37, 5}));
    const auto image = HTRenderScreenToTestImage("default-banner-grabber-image", 2);
    ASSERT_TRUE(image);
    const FNRect frame = grabber->convertRectToView(grabber->bounds(), nullptr);
    const auto brightness = [&](double x, double y) {
        const GXColor pixel = image->pixelAt(int(x * 2), int(y * 2));
        return std::max({pixel.red, pixel.green, pixel.blue});
    };
    EXPECT_NEAR(brightness(frame.midX(), frame.midY()), 0.75, 0.03);
    EXPECT_LT(brightness(frame.minX() - 6, frame.midY()), 0.5) << "the bar stands out from the backdrop";
}

// The banner's chrome hands element colours on: the grabber's are its own (white 0.75 by default),
// the date's go to the default banner view, which answers them only while the date blends into the
// backdrop; elements nobody colours have none.
TEST_F(HTDefaultBannerViewShellTest, TheChromeHandsOnElementColours)
{
    auto view = show(item());
    ASSERT_TRUE(view);
    std::shared_ptr<HTBannerContextView> chrome;
    for (auto up = view->superview(); up && !chrome; up = up->superview())
        chrome = std::dynamic_pointer_cast<HTBannerContextView>(up);
    ASSERT_TRUE(chrome) << "the banner's content sits in its chrome";
    const auto whiteOf = [](const std::shared_ptr<PWColor>& color) {
        double white = -1, alpha = -1;
        return color && color->getWhiteAlpha(&white, &alpha) ? white : -1.0;
    };
    EXPECT_DOUBLE_EQ(whiteOf(chrome->defaultColorForElement(HTVibrantBannerElementGrabber)), 0.75);
    EXPECT_DOUBLE_EQ(whiteOf(chrome->colorForElement(HTVibrantBannerElementGrabber)), 0.75);
    EXPECT_NEAR(whiteOf(chrome->defaultColorForElement(HTVibrantBannerElementRelevanceDate)), 0.85, 1e-9);
    EXPECT_NEAR(whiteOf(chrome->colorForElement(HTVibrantBannerElementRelevanceDate)), 0.85, 1e-9);
    EXPECT_FALSE(chrome->defaultColorForElement(7));
    EXPECT_FALSE(chrome->colorForElement(7));

    chrome->setColorForElement(PWColor::colorWithWhiteAlpha(0.2, 1), HTVibrantBannerElementGrabber);
    chrome->setColorForElement(PWColor::colorWithWhiteAlpha(0.4, 1), HTVibrantBannerElementRelevanceDate);
    chrome->setColorForElement(PWColor::colorWithWhiteAlpha(0.6, 1), 7);
    EXPECT_DOUBLE_EQ(whiteOf(chrome->grabberView()->backgroundColor()), 0.2);
    EXPECT_DOUBLE_EQ(whiteOf(view->textView()->relevanceDateLabel()->textColor()), 0.4);
    EXPECT_DOUBLE_EQ(whiteOf(chrome->colorForElement(HTVibrantBannerElementRelevanceDate)), 0.4);

    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    view = show(item());
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->colorForElement(HTVibrantBannerElementRelevanceDate)) << "a date that does not blend is not the chrome's";
    EXPECT_NEAR(whiteOf(view->defaultColorForElement(HTVibrantBannerElementRelevanceDate)), 0.85, 1e-9);
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey);
}
