#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTAppSwitcherSoftOutlineShadowView.h"
#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A content that notes what the page passes on to it.
class RecordingPageContent : public PWView, public HTAppSwitcherPageContentView {
public:
    RecordingPageContent() : PWView(FNRect::make(0, 0, 100, 200)) {}
    std::vector<std::string> calls;
    void invalidate() override { calls.push_back("invalidate"); }
    void setCornerRadius(double radius) override { radius_ = radius; }
    double cornerRadius() const override { return radius_; }
    void updateTransitionProgress(double) override { calls.push_back("progress"); }
    void transitionDidEndForPresentation(bool, bool presentation) override
    {
        calls.push_back(presentation ? "didEndPresenting" : "didEndDismissing");
    }

private:
    double radius_ = 0;
};

// A content with none of the optional operations.
class PlainPageContent : public PWView, public HTAppSwitcherPageContentView {
public:
    void invalidate() override {}
    void setCornerRadius(double) override {}
    double cornerRadius() const override { return 0; }
};

} // namespace

// Cards on the booted phone (scale 2), so a device pixel is half a point.
class HTAppSwitcherPageViewTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    std::shared_ptr<HTAppSwitcherPageView> page = HTAppSwitcherPageView::make(FNRect::make(0, 0, 100, 200));
};

// The layer outline lies one device pixel past the card, rounded by the card's radius above 0.
TEST_F(HTAppSwitcherPageViewTest, LayerOutlineIsOnePixelOut)
{
    ASSERT_EQ(HTScreenScale(), 2.0f);
    struct Case {
        double radius;
        double expectedRadius;
    };
    for (const Case& c : {Case{0, 0}, Case{12, 12}}) {
        auto card = HTAppSwitcherPageView::make(FNRect::make(0, 0, 100, 200));
        card->setCornerRadius(c.radius);
        card->setShadowStyle(HTAppSwitcherPageShadowStyleLayerOutline);
        card->setShadowAlpha(0.8);
        auto path = card->layer()->shadowPath();
        ASSERT_TRUE(path.has_value()) << c.radius;
        EXPECT_EQ(path->rect, FNRect::make(-0.5, -0.5, 101, 201)) << c.radius;
        EXPECT_EQ(path->cornerRadius, c.expectedRadius);
        EXPECT_DOUBLE_EQ(card->layer()->shadowOpacity(), 0.8);
        EXPECT_DOUBLE_EQ(card->layer()->shadowColor().alpha, 0.1);
        EXPECT_DOUBLE_EQ(card->layer()->shadowRadius(), 0);
    }
}

// A new radius rounds the card, its content, overlay and shadow clipping, and redraws the outline.
TEST_F(HTAppSwitcherPageViewTest, CornerRadiusReachesEverything)
{
    auto content = std::make_shared<RecordingPageContent>();
    auto overlay = std::make_shared<PWView>();
    page->setView(content);
    page->setOverlay(overlay);
    page->setShadowStyle(HTAppSwitcherPageShadowStyleSoftOutline);
    page->setShadowStyle(HTAppSwitcherPageShadowStyleLayerOutline);
    page->setShadowAlpha(1);
    page->setCornerRadius(9);
    EXPECT_DOUBLE_EQ(page->layer()->cornerRadius(), 9);
    EXPECT_DOUBLE_EQ(content->cornerRadius(), 9);
    EXPECT_DOUBLE_EQ(overlay->layer()->cornerRadius(), 9);
    ASSERT_TRUE(page->_shadowView());
    EXPECT_DOUBLE_EQ(page->_shadowView()->clippingCornerRadius(), 9);
    EXPECT_EQ(page->layer()->shadowPath()->cornerRadius, 9);
}

// The darkening view comes with the first positive alpha and goes when a transition ends; the
// next one starts afresh from 0.
TEST_F(HTAppSwitcherPageViewTest, DarkeningEndsWithTheTransition)
{
    page->setDarkeningAlpha(0);
    EXPECT_EQ(page->_darkeningView(), nullptr);
    EXPECT_EQ(page->darkeningAlpha(), 0);
    page->setDarkeningAlpha(0.4);
    auto first = page->_darkeningView();
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(page->darkeningAlpha(), 0.4);
    page->transitionDidEndForPresentation(true, true);
    EXPECT_EQ(page->_darkeningView(), nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(page->darkeningAlpha(), 0);
    page->setDarkeningAlpha(0.2);
    ASSERT_TRUE(page->_darkeningView());
    EXPECT_NE(page->_darkeningView(), first);
    EXPECT_DOUBLE_EQ(page->darkeningAlpha(), 0.2);
}

// From back to front: shadow, content, darkening, overlay, then the cover that takes touches.
TEST_F(HTAppSwitcherPageViewTest, SubviewsStackInOrder)
{
    auto content = std::make_shared<RecordingPageContent>();
    auto overlay = std::make_shared<PWView>();
    page->setOverlay(overlay);
    page->setView(content);
    page->setShadowStyle(HTAppSwitcherPageShadowStyleSoftOutline);
    page->setDarkeningAlpha(0.5);
    page->layoutIfNeeded();
    const auto& views = page->subviews();
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views[0], page->_shadowView());
    EXPECT_EQ(views[1], content);
    EXPECT_EQ(views[2], page->_darkeningView());
    EXPECT_EQ(views[3], overlay);
    EXPECT_EQ(page->hitTestWithEvent({50, 50}, nullptr).get(), views[4].get());
    // The soft outline reaches 22 points past the content, which sizes itself to fit.
    EXPECT_EQ(page->_shadowView()->frame(), FNRect::make(-22, -22, 144, 244));
}

// Setting the same content or overlay again changes nothing; a content without the optional
// operations receives none, one with them receives each.
TEST_F(HTAppSwitcherPageViewTest, SameViewsAndForwarding)
{
    auto content = std::make_shared<RecordingPageContent>();
    page->setView(content);
    page->layoutIfNeeded();
    page->setView(content);
    EXPECT_EQ(content->superview(), page);
    page->updateTransitionProgress(0.5);
    page->transitionDidEndForPresentation(true, false);
    EXPECT_EQ(content->calls, (std::vector<std::string>{"progress", "didEndDismissing"}));
    page->invalidate();
    EXPECT_EQ(content->calls.back(), "invalidate");
    EXPECT_EQ(page->view(), nullptr);
    EXPECT_EQ(content->superview(), nullptr);

    auto plain = std::make_shared<PlainPageContent>();
    page->setView(plain);
    page->updateTransitionProgress(0.5);
    page->interactionDidEnd(true);
    page->prepareToBecomeVisibleIfNecessary();
    EXPECT_EQ(page->view(), plain);
}

// A card drawn with its soft outline and layer outline, for a person to look at.
TEST_F(HTAppSwitcherPageViewTest, CardRendersWithItsShadow)
{
    auto canvas = std::make_shared<PWView>(FNRect::make(0, 0, 200, 300));
    canvas->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.9, 1));
    auto card = HTAppSwitcherPageView::make(FNRect::make(40, 40, 120, 220));
    auto content = std::make_shared<RecordingPageContent>();
    content->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.5, 0.9, 1));
    card->setView(content);
    card->setCornerRadius(12);
    card->setShadowStyle(HTAppSwitcherPageShadowStyleSoftOutline);
    card->setShadowAlpha(1);
    canvas->addSubview(card);
    canvas->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(canvas, "switcher-page-soft-outline", 1);
    ASSERT_TRUE(image);
    // Darker just outside the card than far from it, where the background shows.
    const auto near = image->pixelAt(46, 150);
    const auto far = image->pixelAt(10, 150);
    EXPECT_LT(near.red, far.red - 0.02);
}
