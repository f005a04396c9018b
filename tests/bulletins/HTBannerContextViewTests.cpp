#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POBulletin.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestBannerTarget.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A chrome on the virtual clock, for contexts of a target whose idiom gives its minimum height
// (80 points on a car screen, 64 on the main screen).
class HTBannerContextViewTest : public testing::Test {
protected:
    ~HTBannerContextViewTest() override { FNRunLoopTesting::resetForTesting(); }
    std::shared_ptr<HTUIBannerContext> context(const std::string& name, int idiom = 1)
    {
        target_->idiom = idiom;
        return std::make_shared<HTUIBannerContext>(std::make_shared<HTTestBannerItem>(name), source_, target_);
    }
    // A bulletin item whose seed offers a sub-action, so the grabber hides while pulling down.
    std::shared_ptr<HTUIBannerContext> contextWithSubAction()
    {
        auto seed = std::make_shared<POBulletin>();
        seed->setBulletinID("a");
        seed->setSectionID("com.varnel.Mailer");
        seed->setSupplementaryActions({std::make_shared<POAction>()});
        target_->idiom = 1;
        return std::make_shared<HTUIBannerContext>(HTBulletinBannerItem::itemWithBulletinAndObserver(seed, nullptr), source_, target_);
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTTestBannerTarget> target_ = std::make_shared<HTTestBannerTarget>();
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
    std::shared_ptr<HTBannerContextView> chrome_ = HTBannerContextView::withFrame(FNRect::make(0, 0, 320, 80));
};

struct PullCase {
    double height;
    double percent;
    double contentAlpha;
    double grabberAlpha;
    double overshoot;
};

class HTBannerContextViewPullTest : public HTBannerContextViewTest, public testing::WithParamInterface<PullCase> {};

// Between minimum 80 and maximum 130 the chrome reports how far it is pulled, fades the
// pull-down content in and the grabber out, and past the maximum pushes its content down.
TEST_P(HTBannerContextViewPullTest, FadesItsFurnitureWithThePull)
{
    const auto& c = GetParam();
    chrome_->setBannerContextWithReplaceReason(contextWithSubAction(), 0);
    chrome_->setMaximumHeight(130);
    chrome_->setFrame(FNRect::make(0, 0, 320, c.height));
    chrome_->layoutSubviews();
    EXPECT_EQ(chrome_->minimumHeight(), 80);
    EXPECT_TRUE(chrome_->hidesGrabberOnPullDown());
    EXPECT_NEAR(chrome_->percentPulledDown(), c.percent, 1e-9);
    EXPECT_NEAR(chrome_->pullDownContainerView()->alpha(), c.contentAlpha, 1e-9);
    EXPECT_NEAR(chrome_->separatorView()->alpha(), c.contentAlpha, 1e-9);
    EXPECT_NEAR(chrome_->grabberView()->alpha(), c.grabberAlpha, 1e-9);
    EXPECT_EQ(chrome_->contentContainerView()->frame().origin.y, c.overshoot);
    EXPECT_EQ(chrome_->isPulledDown(), c.height >= 130);
}

INSTANTIATE_TEST_SUITE_P(Cases, HTBannerContextViewPullTest,
                         testing::Values(PullCase{80, 0, 0, 1, 0}, PullCase{105, 0.5, 0.25, 0.25, 0},
                                         PullCase{130, 1, 1, 0, 0}, PullCase{150, 1.4, 1, 0, 20}), TSParamName());

// Without sub-actions the grabber stays; with no maximum set the bounds height stands in for it.
TEST_F(HTBannerContextViewTest, GrabberStaysAndMaximumFollowsTheBounds)
{
    chrome_->setBannerContextWithReplaceReason(context("a"), 0);
    chrome_->setFrame(FNRect::make(0, 0, 320, 100));
    chrome_->layoutSubviews();
    EXPECT_FALSE(chrome_->hidesGrabberOnPullDown());
    EXPECT_EQ(chrome_->grabberView()->alpha(), 1);
    EXPECT_EQ(chrome_->maximumHeight(), 100);
    EXPECT_TRUE(chrome_->isPulledDown());
    // Centred on the pixel grid, 4 points above the bottom.
    const FNRect grabber = chrome_->grabberView()->frame();
    EXPECT_NEAR(grabber.origin.x, (320 - 37) / 2.0, 0.5);
    EXPECT_EQ(grabber.origin.y, 100 - 4 - 5);
    EXPECT_EQ(grabber.size, (FNSize{37, 5}));
}

// At full quality the grabber bar blends into the backdrop as an overlay; with the background's
// contrast enhanced it is the shell bundle's drawn bar, an image view with no element colour,
// laid out where the bar would be.
TEST_F(HTBannerContextViewTest, GrabberBlendsUnlessContrastIsEnhanced)
{
    FNTemporaryDevice device(std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone");
    EXPECT_EQ(chrome_->grabberView()->backdropOverlayBlendMode(), 3);
    EXPECT_FALSE(std::dynamic_pointer_cast<PWImageView>(chrome_->grabberView()));
    ASSERT_TRUE(chrome_->colorForElement(0));
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    auto plain = HTBannerContextView::withFrame(FNRect::make(0, 0, 320, 80));
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityEnhanceBackgroundContrastKey);
    auto image = std::dynamic_pointer_cast<PWImageView>(plain->grabberView());
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->image());
    EXPECT_TRUE(image->image()->bitmap());
    EXPECT_EQ(image->image()->size(), (FNSize{37, 5}));
    EXPECT_EQ(plain->grabberView()->backdropOverlayBlendMode(), 0);
    EXPECT_FALSE(plain->colorForElement(0));
    plain->layoutSubviews();
    chrome_->layoutSubviews();
    EXPECT_EQ(plain->grabberView()->frame(), chrome_->grabberView()->frame());
}

// New content slides in from above over 0.375 s; the old content's source hears it go with the
// replace reason at half of that, the new one's that it came once the slide ends; the same
// context object again changes nothing.
TEST_F(HTBannerContextViewTest, NewContentSlidesInWithCallbacksInOrder)
{
    auto first = context("a");
    chrome_->setBannerContextWithReplaceReason(first, 0);
    chrome_->noteWillAppear();
    chrome_->noteDidAppear();
    EXPECT_EQ(source_->events_, std::vector<std::string>{"a appeared"});
    auto oldContent = chrome_->contentView();
    chrome_->setBannerContextWithReplaceReason(context("b"), 1);
    auto newContent = chrome_->contentView();
    ASSERT_NE(newContent, oldContent);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(source_->events_, std::vector<std::string>{"a appeared"});
    FNRunLoopTesting::advanceTimeForTesting(HTBannerContextView::kReplaceDuration / 2);
    EXPECT_EQ(source_->events_, (std::vector<std::string>{"a appeared", "a dismissed 1"}));
    EXPECT_EQ(oldContent->superview(), nullptr);
    FNRunLoopTesting::advanceTimeForTesting(HTBannerContextView::kReplaceDuration / 2);
    EXPECT_EQ(source_->events_, (std::vector<std::string>{"a appeared", "a dismissed 1", "b appeared"}));
    EXPECT_TRUE(newContent->transform().isIdentity());
    const auto context = chrome_->bannerContext();
    chrome_->setBannerContextWithReplaceReason(context, 2);
    EXPECT_EQ(chrome_->contentView(), newContent);
    chrome_->noteWillDismissWithReason(3);
    EXPECT_TRUE(chrome_->isDismissing());
    chrome_->noteDidDismissWithReason(3);
    EXPECT_FALSE(chrome_->isDismissing());
    EXPECT_EQ(source_->events_.back(), "b dismissed 3");
}

// An accessory view sits at the top right of the content, which narrows by its width and 20.
TEST_F(HTBannerContextViewTest, AccessoryNarrowsTheContent)
{
    chrome_->setBannerContextWithReplaceReason(context("a"), 0);
    chrome_->setAccessoryView(std::make_shared<PWView>(FNRect::make(0, 0, 40, 30)));
    chrome_->layoutSubviews();
    EXPECT_EQ(chrome_->accessoryView()->frame(), FNRect::make(280, 11, 40, 30));
    EXPECT_EQ(chrome_->contentView()->frame().size.width, 320 - 60);
}

} // namespace
