#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockState.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A phone, passcode set and unlocked, with the Today footer 320 points wide.
class HTTodayTableFooterViewTest : public HTShellTestCase {
protected:
    explicit HTTodayTableFooterViewTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        bootLocked();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
        runUntilIdle();
        footer_ = HTTodayTableFooterView::make(FNRect::make(0, 0, 320, 100));
        layOut();
    }
    void layOut()
    {
        const FNSize size = footer_->sizeThatFits({320, 1000});
        footer_->setFrame(FNRect::make(0, 0, size.width, size.height));
        footer_->layoutBelowIfNeeded();
    }
    void postCount(unsigned count)
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(
            HTNotificationCenterAvailableWidgetsUpdatedNotification, nullptr,
            FNValue::dictionary({{HTNotificationCenterNewWidgetsCountKey, FNValue(static_cast<std::int64_t>(count))}}));
    }
    // The pill the overlay copy of the sentence carries, and where it stands in the text.
    std::shared_ptr<PWTextAttachment> pill() const
    {
        const auto title = footer_->newWidgetsButton()->overlayButton()->attributedTitleForState(PWControlStateNormal);
        if (!title)
            return nullptr;
        for (const auto& run : title->runs())
            if (run.attributes.attachment)
                return run.attributes.attachment;
        return nullptr;
    }
    std::shared_ptr<HTTodayTableFooterView> footer_;
};

} // namespace

// No new widgets: the button is invisible and takes no height; the edit button is centred, 224
// wide on a phone, and the attribution would start 15 below it.
TEST_F(HTTodayTableFooterViewTest, NoNewWidgetsTakeNoRoom)
{
    const auto& pill = footer_->newWidgetsButton();
    EXPECT_EQ(pill->badgeNumber(), 0u);
    EXPECT_EQ(pill->alpha(), 0);
    EXPECT_EQ(footer_->frame().size.height, 27 + 29 + 15 + 25);
    EXPECT_EQ(footer_->button()->frame(), FNRect::make(48, 27, 224, 29));
    EXPECT_EQ(footer_->button()->titleLabel()->text().value_or(""), "Edit");
    EXPECT_EQ(footer_->_attributionOriginY(), 27 + 29 + 15);
    EXPECT_EQ(footer_->separatorView()->frame().size.width, 320);
}

// Three new widgets fade the button in over 0.3 s, with the plural sentence and the 3 in a round
// pill; twelve make the pill wider, one the singular.
TEST_F(HTTodayTableFooterViewTest, NewWidgetsFadeInWithTheirCountInAPill)
{
    postCount(3);
    const auto& button = footer_->newWidgetsButton();
    EXPECT_EQ(button->text(), "3 New Widgets Available");
    advance(0.15);
    EXPECT_NEAR(button->presentationAlpha(), 0.5, 0.2) << "halfway through the fade";
    advance(0.2);
    EXPECT_EQ(button->presentationAlpha(), 1);
    layOut();
    // The sentence is one styled text, drawn twice (the vibrant copy as an overlay on the
    // backdrop), with the number as a pill picture standing on the number font's descender.
    ASSERT_TRUE(pill());
    const FNRect bounds = pill()->bounds();
    EXPECT_EQ(bounds.size.width, bounds.size.height) << "one digit: a circle";
    EXPECT_LT(bounds.origin.y, 0) << "down to the descender";
    EXPECT_EQ(button->vibrantButton()->backdropOverlayBlendMode(), 3);
    EXPECT_EQ(button->overlayButton()->titleLabel()->text().value_or(""),
              std::string("") + PWAttributedString::kAttachmentCharacter + " New Widgets Available");
    EXPECT_NEAR(button->frame().size.width, footer_->newWidgetsButton()->overlayButton()->sizeThatFits({}).width, 1);
    EXPECT_GT(footer_->frame().size.height, 27 + 29 + 15 + 25) << "the button takes its room";
    EXPECT_EQ(footer_->_attributionOriginY(), button->frame().maxY() + 15);
    footer_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.15, 0.2, 0.3, 1));
    ASSERT_TRUE(HTRenderViewToTestImage(footer_, "today-footer-new-widgets", 2));

    postCount(12);
    layOut();
    EXPECT_EQ(button->text(), "12 New Widgets Available");
    ASSERT_TRUE(pill());
    EXPECT_GT(pill()->bounds().size.width, pill()->bounds().size.height + 4) << "two digits: wider by the cap height";
    ASSERT_TRUE(HTRenderViewToTestImage(footer_, "today-footer-new-widgets-12", 2));
    postCount(1);
    EXPECT_EQ(button->text(), "1 New Widget Available");
    layOut();
    ASSERT_TRUE(pill());
    EXPECT_EQ(pill()->bounds().size.width, pill()->bounds().size.height);

    postCount(0);
    advance(0.4);
    EXPECT_EQ(button->presentationAlpha(), 0);
}

// Locking fades both buttons out over 0.3 s and leaves only the bottom space; a count that comes
// while locked waits invisible until the unlock.
TEST_F(HTTodayTableFooterViewTest, LockingFadesBothButtons)
{
    postCount(3);
    advance(0.4);
    // The lock button.
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    ASSERT_NE(HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked, 0u);
    advance(0.1);
    EXPECT_NEAR(footer_->button()->presentationAlpha(), 0.5, 0.3) << "fading";
    EXPECT_NEAR(footer_->newWidgetsButton()->presentationAlpha(), 0.5, 0.3);
    advance(0.3);
    EXPECT_EQ(footer_->button()->presentationAlpha(), 0);
    EXPECT_EQ(footer_->newWidgetsButton()->presentationAlpha(), 0);
    EXPECT_EQ(footer_->sizeThatFits({320, 1000}).height, 15 + 25);
    EXPECT_EQ(footer_->_attributionOriginY(), 15);

    postCount(5);
    advance(0.4);
    EXPECT_EQ(footer_->newWidgetsButton()->presentationAlpha(), 0) << "still locked";
    ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    runUntilIdle();
    advance(0.4);
    EXPECT_EQ(footer_->button()->presentationAlpha(), 1);
    EXPECT_EQ(footer_->newWidgetsButton()->presentationAlpha(), 1);
}

// On a tablet the edit button is 275 wide.
class HTTodayTableFooterViewTabletTest : public HTTodayTableFooterViewTest {
protected:
    HTTodayTableFooterViewTabletTest() : HTTodayTableFooterViewTest("demo-tablet") {}
};

TEST_F(HTTodayTableFooterViewTabletTest, EditButtonIsWiderOnATablet)
{
    EXPECT_EQ(footer_->button()->frame().size.width, 275);
}

// The footer follows the user's text size: the sentence and the edit button's title take the
// footnote size, the button grows as 29 points scale with it, and so does the room below it.
TEST_F(HTTodayTableFooterViewTest, FollowsTheTextSize)
{
    postCount(3);
    advance(0.5);
    const struct {
        const char* category;
        double footnote;
    } cases[] = {{PWContentSizeCategoryExtraExtraExtraLarge, 19}, {PWContentSizeCategoryLarge, 13}};
    for (const auto& step : cases) {
        SCOPED_TRACE(step.category);
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(step.category)), kPWPreferredContentSizeCategoryKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(PWContentSizeCategoryDidChangeNotification);
        runUntilIdle();
        layOut();
        const double height = std::round(29 * step.footnote / 13 * 2) / 2;
        EXPECT_EQ(footer_->button()->frame().size.height, height);
        EXPECT_EQ(footer_->button()->titleLabel()->font()->pointSize(), step.footnote);
        EXPECT_EQ(HTNewWidgetsButton::_textFont()->pointSize(), step.footnote);
        if (step.footnote == 19)
            HTRenderViewToTestImage(footer_, "today-footer-largest-text", 2);
    }
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWPreferredContentSizeCategoryKey);
}
