#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "gestures/HTChevronView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The grabber mark on the demo phone's screen scale: its bars, their alphas and the change
// between flat, up and down.
class HTChevronViewTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    std::shared_ptr<HTChevronView> chevron(double alpha = 1)
    {
        auto view = HTChevronView::withColor(PWColor::colorWithWhiteAlpha(1, alpha));
        view->setFrame(FNRect::make(0, 0, 36, 14));
        view->layoutIfNeeded();
        return view;
    }
    // White bars show over black.
    static void writeOverBlack(const std::shared_ptr<HTChevronView>& view, const std::string& name)
    {
        HTWriteTestImage(HTImageOverColor(PWViewRenderImage(view, 4), GXColor{0, 0, 0, 1}), name);
    }
};

// A new chevron is flat and shows one bar of the full width; it always wants 36 × 14.
TEST_F(HTChevronViewTest, NewIsOneFlatBar)
{
    auto view = chevron();
    EXPECT_EQ(view->state(), HTChevronView::None);
    EXPECT_TRUE(view->isUnified());
    EXPECT_TRUE(view->rightGrabberView()->isHidden());
    EXPECT_EQ(view->leftGrabberView()->frame(), FNRect::make(0, 3.5, 36, 7));
    EXPECT_EQ(view->sizeThatFits({500, 3}), (FNSize{36, 14}));
    view->setAnimationDuration(0);
    EXPECT_EQ(view->animationDuration(), 0.25);
    EXPECT_NE(view->description().find("; state: HTChevronViewStateNone>"), std::string::npos);
}

// The state it has, or one outside -1 to 1, changes nothing: the single bar stays.
TEST_F(HTChevronViewTest, SameOrInvalidStateDoesNothing)
{
    for (int state : {0, 2, -2}) {
        SCOPED_TRACE(state);
        auto view = chevron();
        view->setStateAnimated(state, true);
        advance(0.3);
        EXPECT_EQ(view->state(), 0);
        EXPECT_TRUE(view->isUnified());
        EXPECT_EQ(view->leftGrabberView()->frame(), FNRect::make(0, 3.5, 36, 7));
    }
}

// The colour's alpha goes to the single bar while flat, to the container of both while tilted.
TEST_F(HTChevronViewTest, AlphaGoesToTheBarOrTheContainer)
{
    struct Case {
        int state;
        double container;
        double leftBar;
    };
    const Case cases[] = {{HTChevronView::None, 1, 0.5}, {HTChevronView::Down, 0.5, 1}, {HTChevronView::Up, 0.5, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.state);
        auto view = chevron(0.5);
        view->setState(test.state);
        EXPECT_FLOAT_EQ(view->alphaComponent(), 0.5f);
        EXPECT_DOUBLE_EQ(view->alphaContainerView()->alpha(), test.container);
        EXPECT_DOUBLE_EQ(view->leftGrabberView()->alpha(), test.leftBar);
        EXPECT_DOUBLE_EQ(view->rightGrabberView()->alpha(), 1);
    }
}

// Down, then flat with animation: two bars level out, and one remains only at the end.
TEST_F(HTChevronViewTest, BackToFlatEndsAsOneBar)
{
    auto view = chevron();
    view->setState(HTChevronView::Down);
    EXPECT_FALSE(view->isUnified());
    EXPECT_FALSE(view->rightGrabberView()->isHidden());
    EXPECT_FALSE(view->leftGrabberView()->transform().isIdentity());
    writeOverBlack(view, "chevron-down");
    view->setState(HTChevronView::Up);
    writeOverBlack(view, "chevron-up");

    view->setStateAnimated(HTChevronView::None, true);
    EXPECT_FALSE(view->isUnified());
    EXPECT_TRUE(view->leftGrabberView()->transform().isIdentity());
    EXPECT_EQ(view->leftGrabberView()->frame(), FNRect::make(0, 3.5, 22, 7));
    advance(0.3);
    EXPECT_TRUE(view->isUnified());
    EXPECT_TRUE(view->rightGrabberView()->isHidden());
    EXPECT_EQ(view->leftGrabberView()->frame(), FNRect::make(0, 3.5, 36, 7));
    writeOverBlack(view, "chevron-flat");
}

// Vibrant settings show their tint through the bars; cleared, the bars draw themselves again.
TEST_F(HTChevronViewTest, VibrantSettingsAndBack)
{
    auto view = chevron();
    view->setState(HTChevronView::Down);
    auto tint = PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    view->setVibrantSettings(std::make_shared<_HTFVibrantSettings>(tint));
    ASSERT_TRUE(view->tintView());
    EXPECT_EQ(view->layer()->mask(), view->alphaContainerView()->layer());
    EXPECT_FALSE(view->alphaContainerView()->superview());
    auto tinted = HTRenderViewToTestImage(view, "chevron-vibrant", 4);
    const GXColor middle = tinted->pixelAt(72, 28);
    EXPECT_GT(middle.red, 0.9);
    EXPECT_LT(middle.green, 0.1);
    // Above the V, outside the bars, the tint does not show.
    EXPECT_LT(tinted->pixelAt(72, 2).alpha, 0.1);

    view->setVibrantSettings(nullptr);
    EXPECT_FALSE(view->tintView());
    EXPECT_FALSE(view->layer()->mask());
    EXPECT_EQ(view->alphaContainerView()->superview(), view);
    const GXColor plain = HTRenderViewToTestImage(view, "chevron-plain-again", 4)->pixelAt(72, 28);
    EXPECT_GT(plain.green, 0.9);
}

} // namespace

namespace {

// How far two pictures of one size differ, summed over their pixels' alpha.
double alphaDifference(const GXImage& one, const GXImage& other)
{
    double difference = 0;
    for (int y = 0; y < one.pixelHeight(); ++y)
        for (int x = 0; x < one.pixelWidth(); ++x)
            difference += std::fabs(one.pixelAt(x, y).alpha - other.pixelAt(x, y).alpha);
    return difference;
}

} // namespace

// A vibrant chevron turning from down to up shows its bars part-way through the turn, not already
// at their end: the mask is the bars' tree as it shows now.
TEST_F(HTChevronViewTest, VibrantBarsMoveWhileTheyTurn)
{
    auto view = chevron();
    view->setState(HTChevronView::Down);
    view->setVibrantSettings(std::make_shared<_HTFVibrantSettings>(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1)));
    const auto down = PWViewRenderImage(view, 4);
    view->setStateAnimated(HTChevronView::Up, true);
    advance(0.125);
    const auto midway = HTRenderViewToTestImage(view, "chevron-vibrant-midway", 4);
    advance(0.2);
    runUntilIdle();
    const auto up = HTRenderViewToTestImage(view, "chevron-vibrant-up", 4);
    ASSERT_TRUE(down && midway && up);
    EXPECT_GT(alphaDifference(*down, *up), 20) << "the two ends differ";
    EXPECT_GT(alphaDifference(*midway, *up), 5) << "part-way is not yet the end";
    EXPECT_GT(alphaDifference(*midway, *down), 5) << "part-way has left the start";
}
