#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWLabel.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "iconmodel/HTFolder.h"
#include "toolkit/PWInterpolatingMotionEffect.h"

#include "homescreen/HTIconListTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A root folder view over the main screen of a demo device, under a 20-point status bar.
class HTRootFolderViewTest : public HTIconListDeviceTestCase {
protected:
    explicit HTRootFolderViewTest(const std::string& device = "demo-phone") : HTIconListDeviceTestCase(device) {}
    std::shared_ptr<HTRootFolderView> rootView(std::uint32_t edge = 4)
    {
        dockFolder_ = HTFolder::create<HTFolder>(1, 4);
        auto dock = std::make_shared<HTDockIconListView>(dockFolder_->listAtIndex(0), 1);
        auto view = std::make_shared<HTRootFolderView>(dockFolder_, 1, nullptr, PWScreen::mainScreen()->bounds(), dock);
        view->setStatusBarHeight(20);
        view->setDockEdge(edge);
        view->layoutIfNeeded();
        return view;
    }
    std::shared_ptr<HTFolder> dockFolder_;
    FNVirtualClockScope clock_;
};

// Per dock edge: where the dock strip lies and how the pages make room for it and the page dots;
// no edge and all edges lay out as the bottom one.
TEST_F(HTRootFolderViewTest, FramesPerDockEdge)
{
    const FNSize s = PWScreen::mainScreen()->bounds().size;
    const double w = s.width;
    const double h = s.height;
    const double d = HTDockView::defaultHeight();
    struct Case {
        std::uint32_t edge;
        FNRect dock;
        FNRect scroll;
    };
    const FNRect bottomDock = FNRect::make(0, h - d, w, d);
    const FNRect bottomScroll = FNRect::make(0, 20, w, h - 20 - d - 16);
    const Case cases[] = {
        {4, bottomDock, bottomScroll},
        {0, bottomDock, bottomScroll},
        {15, bottomDock, bottomScroll},
        {1, FNRect::make(0, 20, w, d), FNRect::make(0, 20 + d, w, h - 20 - d - 16)},
        {2, FNRect::make(0, 0, d, h), FNRect::make(d, 20, w - d, h - 20 - 16)},
        {8, FNRect::make(w - d, 0, d, h), FNRect::make(0, 20, w - d, h - 20 - 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        auto view = rootView(c.edge);
        EXPECT_EQ(view->effectiveDockFrame(), c.dock);
        EXPECT_EQ(view->dockView()->frame(), c.dock);
        EXPECT_EQ(view->scrollViewFrame(), c.scroll);
        EXPECT_EQ(view->dockView()->dockEdge(), c.edge);
        const FNRect dots = view->pageControl()->frame();
        EXPECT_NEAR(dots.origin.y, c.scroll.origin.y + c.scroll.size.height + (16 - dots.size.height) / 2, 0.5);
    }
}

// The pages slide with the icon parallax tunables, taken anew on each change; the dock's list turns
// with the pages, except while a rotation has borrowed the dock, and takes the orientation back
// with it.
TEST_F(HTRootFolderViewTest, PagesSlideWithTheParallaxAndTheDockTurnsWithThem)
{
    auto view = rootView();
    const auto& settings = view->parallaxSettings();
    ASSERT_TRUE(settings);
    ASSERT_EQ(view->scrollView()->motionEffects().size(), 2u);
    settings->setSlideDirectionX(1);
    settings->setSlidePixelsX(30);
    ASSERT_EQ(view->scrollView()->motionEffects().size(), 2u);
    EXPECT_EQ(view->scrollView()->motionEffects()[0]->maximumRelativeValue(), FNAffineTransform::translation(15, 0));

    view->setOrientation(3);
    EXPECT_EQ(view->dockListView()->orientation(), 3);
    view->borrowDockView();
    view->setOrientation(1);
    EXPECT_EQ(view->dockListView()->orientation(), 3) << "a borrowed dock turns with the rotation that holds it";
    view->returnDockView();
    EXPECT_EQ(view->dockListView()->orientation(), 1);
}

// A side dock keeps the application status bar clear on its side only.
TEST_F(HTRootFolderViewTest, StatusBarInsetsOnlyForSideDocks)
{
    const double l = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
    auto view = rootView();
    EXPECT_EQ(view->statusBarInsetsForDockEdge(2), (FNEdgeInsets{0, l, 0, 0}));
    EXPECT_EQ(view->statusBarInsetsForDockEdge(8), (FNEdgeInsets{0, 0, 0, l}));
    for (std::uint32_t edge : {0u, 1u, 4u, 15u})
        EXPECT_EQ(view->statusBarInsetsForDockEdge(edge), FNEdgeInsets{});
    EXPECT_EQ(HTRootFolderView::_statusBarInsetsForDockEdgeDockOffscreenPercentage(2, 0.25),
              (FNEdgeInsets{0, 0.75 * l, 0, 0}));
}

// Fully off screen on the bottom edge, the page dots' top lies on the bottom of the bounds; other
// edges slide only the dock, by the dock list's height, and the stretch lifts the dots by half.
TEST_F(HTRootFolderViewTest, DockOffscreenAndStretch)
{
    const double l = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
    auto bottom = rootView(4);
    bottom->setDockOffscreenFraction(1);
    EXPECT_NEAR(bottom->pageControl()->frame().origin.y, bottom->bounds().size.height, 1e-9);
    struct Case {
        std::uint32_t edge;
        FNAffineTransform dock;
    };
    for (const Case& c : {Case{1, FNAffineTransform::translation(0, -l / 2)},
                          Case{2, FNAffineTransform::translation(-l / 2, 0)},
                          Case{8, FNAffineTransform::translation(l / 2, 0)}}) {
        SCOPED_TRACE(c.edge);
        auto view = rootView(c.edge);
        view->setDockOffscreenFraction(0.5);
        EXPECT_EQ(view->dockView()->transform(), c.dock);
        EXPECT_EQ(view->pageControl()->transform(), FNAffineTransform::identity());
    }
    auto stretched = rootView();
    stretched->setDockVerticalStretch(20);
    EXPECT_EQ(stretched->pageControl()->transform(), FNAffineTransform::translation(0, -10));
    stretched->fadeContentForMagnificationFraction(0.25);
    EXPECT_DOUBLE_EQ(stretched->pageControl()->alpha(), 0.75);
    EXPECT_THROW(stretched->fadeContentForMinificationFraction(0.5), FNInternalInconsistencyException);
}

// The dock answers list index 10000 and points on it that miss every page; a borrowed dock is left
// where its borrower put it until it comes back.
TEST_F(HTRootFolderViewTest, DockListByIndexPointAndBorrowing)
{
    auto view = rootView();
    EXPECT_EQ(view->iconListViewAtIndex(HTRootFolderView::kDockListIndex), view->dockListView());
    const FNRect dock = view->effectiveDockFrame();
    EXPECT_EQ(view->iconListViewAtPoint({dock.origin.x + 10, dock.origin.y + 10}), view->dockListView());
    EXPECT_EQ(view->iconListViewAtPoint({10, 200}), nullptr);

    auto borrowed = view->borrowDockView();
    borrowed->setFrame(FNRect::make(1, 2, 3, 4));
    view->setDockEdge(2);
    view->layoutIfNeeded();
    EXPECT_EQ(borrowed->frame(), FNRect::make(1, 2, 3, 4));
    view->returnDockView();
    view->layoutIfNeeded();
    EXPECT_EQ(borrowed->frame(), view->effectiveDockFrame());
    EXPECT_EQ(borrowed->superview(), view->scalingView());
}

// The page dots sit on whole points on phones taller than 568 points, and exactly where the band
// centres them on a 568-point phone.
TEST_F(HTRootFolderViewTest, PageDotsRoundUpOnlyOnTallPhones)
{
    for (auto [width, height] : {std::pair{320, 568}, {414, 736}}) {
        SCOPED_TRACE(height);
        resizeMainScreen(width, height);
        auto view = rootView();
        const FNRect scroll = view->scrollViewFrame();
        const double dots = view->pageControl()->defaultHeight();
        const double scale = PWScreen::mainScreen()->scale();
        const double centred = scroll.origin.y + scroll.size.height + std::round((16 - dots) * 0.5 * scale) / scale;
        EXPECT_DOUBLE_EQ(view->effectivePageControlFrame().origin.y, height > 568 ? std::ceil(centred) : centred);
    }
}

// Idle text pushes the pages 20 points down and keeps their bottom (and the dots) in place; the
// same text twice starts nothing, and text of white space alone fades the line out and removes it.
TEST_F(HTRootFolderViewTest, IdleTextFadesInAndOut)
{
    auto view = rootView();
    const FNRect before = view->scrollViewFrame();
    const FNRect dotsBefore = view->effectivePageControlFrame();
    view->setIdleText(std::string(" \n "));
    EXPECT_EQ(view->idleTextView(), nullptr);

    view->setIdleText(std::string("  Charging  \n"));
    auto label = view->idleTextView();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), std::optional<std::string>("Charging"));
    EXPECT_TRUE(label->marqueeRunning());
    EXPECT_EQ(label->superview(), view->scalingView());
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    EXPECT_DOUBLE_EQ(label->alpha(), 1);
    EXPECT_EQ(label->frame(), FNRect::make(3, 23, view->bounds().size.width - 6, 18));
    const FNRect after = view->scrollViewFrame();
    EXPECT_DOUBLE_EQ(after.origin.y, before.origin.y + 20);
    EXPECT_DOUBLE_EQ(after.origin.y + after.size.height, before.origin.y + before.size.height);
    EXPECT_EQ(view->effectivePageControlFrame(), dotsBefore);

    view->setIdleText(std::string("Charging"));
    EXPECT_TRUE(label->animationKeys().empty());

    view->setIdleText(std::string("\t"));
    EXPECT_FALSE(label->marqueeRunning());
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(view->idleTextView(), nullptr);
    EXPECT_EQ(label->superview(), nullptr);
}

} // namespace
