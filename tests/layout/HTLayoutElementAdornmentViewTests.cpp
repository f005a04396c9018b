#include "support/HTShellTestCase.h"

#include "layout/HTAppContainerView.h"
#include "layout/HTLayoutElementAdornmentView.h"

#include "gestures/HTChevronView.h"
#include "layout/HTLayoutElementPinResizeGrabberView.h"
#include "layout/HTSceneDimmingView.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<double, 4> rgba(const std::shared_ptr<PWColor>& color)
{
    std::array<double, 4> values{};
    if (color)
        color->getRedGreenBlueAlpha(&values[0], &values[1], &values[2], &values[3]);
    return values;
}

// The dimming view's colour for each level, a wrong level showing magenta.
TEST(HTSceneDimmingViewTest, ColourFollowsTheLevel)
{
    const std::vector<std::pair<int, std::array<double, 4>>> cases = {
        {0, {0, 0, 0, 0}},
        {1, {7 / 255.0, 11 / 255.0, 17 / 255.0, 0.5}},
        {2, {7 / 255.0, 11 / 255.0, 17 / 255.0, 0.75}},
        {3, {1, 0, 1, 1}},
    };
    for (const auto& [level, expected] : cases) {
        SCOPED_TRACE(level);
        auto view = std::make_shared<HTSceneDimmingView>();
        view->setDimmingLevel(level);
        const auto actual = rgba(view->backgroundColor());
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-9);
    }
}

// A split-screen tablet that may pin side applications.
class HTAdornmentOnTabletTest : public HTShellTestCase {
protected:
    HTAdornmentOnTabletTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        boot();
        HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setEnablePinningSideApps(true);
    }
};

// The grabber takes touches well beyond its 4 by 44 drawing, unevenly left and right, but none
// while it is invisible; the dimming stays in front and a container passes its level on.
TEST_F(HTAdornmentOnTabletTest, GrabberTouchAreaAndDimming)
{
    auto adornment = HTLayoutElementAdornmentView::make(FNRect::make(0, 0, 400, 600));
    auto grabber = adornment->pinResizeGrabberView();
    ASSERT_TRUE(grabber);
    adornment->setPinResizeGrabberHorizontalOffset(50);
    adornment->layoutSubviews();
    const FNRect frame = adornment->pinResizeGrabberFrame();
    EXPECT_EQ(frame.size.width, 4);
    EXPECT_EQ(frame.size.height, 44);
    EXPECT_EQ(frame.minX(), 50 - 7);
    const FNRect touch = adornment->pinResizeGrabberHitTestFrame();
    EXPECT_EQ(touch, FNRect::make(frame.minX() - 15, frame.minY() - 30, 4 + 37.5, 44 + 60));
    EXPECT_EQ(adornment->subviews().back(), adornment->dimmingView());

    const FNPoint nearby{frame.maxX() + 20, frame.minY() - 25};
    EXPECT_NE(adornment->hitTestWithEvent(nearby, nullptr), grabber);
    adornment->setWantsPinResizeGrabberWithPercent(true, 1.0);
    EXPECT_TRUE(adornment->wantsPinResizeGrabber());
    EXPECT_EQ(adornment->hitTestWithEvent(nearby, nullptr), adornment->dimmingView());
    // With the dimming out of the way the grabber's area is what is hit.
    adornment->dimmingView()->setHidden(true);
    EXPECT_EQ(adornment->hitTestWithEvent(nearby, nullptr), grabber);
    adornment->setWantsPinResizeGrabberWithPercent(false, 1.0);
    EXPECT_NE(adornment->hitTestWithEvent(nearby, nullptr), grabber);

    auto container = std::make_shared<HTAppContainerView>(FNRect::make(0, 0, 400, 600));
    container->setDimmingLevel(2);
    EXPECT_EQ(container->adornmentView()->dimmingView()->dimmingLevel(), 2);
    EXPECT_EQ(container->adornmentView()->dimmingView()->alpha(), 1.0);
    container->prepareForReuse();
    EXPECT_EQ(container->adornmentView()->dimmingLevel(), 0);
    EXPECT_TRUE(container->isHidden());
}

// Without split screen there is no pin/resize grabber, yet a dimming level can still be shown.
TEST(HTAdornmentOnPhoneTest, NoGrabberWithoutSplitScreen)
{
    auto adornment = HTLayoutElementAdornmentView::make(FNRect::make(0, 0, 320, 568));
    EXPECT_FALSE(adornment->pinResizeGrabberView());
    EXPECT_FALSE(adornment->wantsPinResizeGrabber());
    adornment->setDimmingLevel(1);
    EXPECT_EQ(adornment->dimmingView()->dimmingLevel(), 1);
    EXPECT_EQ(adornment->dimmingView()->alpha(), 1.0);
    adornment->setSideSwitcherGrabberStyle(0);
    EXPECT_EQ(adornment->sideSwitcherGrabberView()->alpha(), 1.0);
    adornment->setSideSwitcherGrabberStyle(2);
    EXPECT_EQ(adornment->sideSwitcherGrabberView()->alpha(), 0.0);
}

// The side switcher's grabber is a flat chevron taking the side switcher's colour and blending
// for its style and pressed state; hidden by style 2 whatever the press.
TEST(HTAdornmentOnPhoneTest, SideSwitcherGrabberFollowsStyleAndPress)
{
    auto adornment = HTLayoutElementAdornmentView::make(FNRect::make(0, 0, 320, 568));
    auto grabber = adornment->sideSwitcherGrabberView();
    ASSERT_TRUE(grabber);
    EXPECT_EQ(grabber->state(), HTChevronView::None);
    EXPECT_EQ(grabber->bounds().size, grabber->sizeThatFits({}));
    struct Case {
        int style;
        bool pressed;
        double alpha;
        double white;
        int blend;
    };
    for (const Case& c : {Case{0, false, 1, 0.4, 1}, Case{0, true, 1, 0.8, 1}, Case{1, false, 1, 0.52, 3}, Case{1, true, 1, 0.7, 3},
                          Case{2, true, 0, -1, -1}}) {
        SCOPED_TRACE(c.style * 10 + c.pressed);
        adornment->setSideSwitcherGrabberStyle(c.style);
        adornment->setSideSwitcherGrabberPressed(c.pressed);
        EXPECT_EQ(grabber->alpha(), c.alpha);
        if (c.white < 0)
            continue;
        double white = -1, alpha = -1;
        ASSERT_TRUE(grabber->color()->getWhiteAlpha(&white, &alpha));
        EXPECT_DOUBLE_EQ(white, c.white);
        EXPECT_EQ(grabber->backdropOverlayBlendMode(), c.blend);
    }
}

} // namespace
