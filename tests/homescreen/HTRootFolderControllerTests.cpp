#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/root/HTIconContentView.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWWindow.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/folders/HTRootFolderDockAnimationViewController.h"
#include "homescreen/icons/HTDockView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTRootFolder.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>
#include "toolkit/PWApplication.h"

namespace {

// Where the dock goes per rotation style and orientation: the right edge (laid out reversed) only
// in landscape on a large phone, the bottom everywhere else.
TEST(HTRootFolderDockPlacementTest, EdgeAndReversalPerStyleAndOrientation)
{
    struct Case {
        int style;
        long orientation;
        std::uint32_t edge;
        bool reversed;
    };
    const Case cases[] = {
        {2, 1, 4, false}, {2, 2, 4, false}, {2, 3, 8, true}, {2, 4, 8, true}, {2, 0, 4, false}, {2, 5, 4, false},
        {0, 3, 4, false}, {1, 4, 4, false}, {1, 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " orientation " << c.orientation);
        EXPECT_EQ(HTRootFolderController::_dockEdgeForInterfaceOrientationRotationStyle(c.orientation, c.style), c.edge);
        EXPECT_EQ(HTRootFolderController::_dockLayoutReversedForInterfaceOrientationRotationStyle(c.orientation, c.style),
                  c.reversed);
    }
}

// Turns between 1 and 3 or between 2 and 4 keep the dock and turn its icons; the others slide it.
TEST(HTRootFolderDockPlacementTest, WhichTurnsSlideTheDock)
{
    struct Case {
        long from;
        long to;
        bool slides;
    };
    for (const Case& c : {Case{1, 3, false}, Case{3, 1, false}, Case{2, 4, false}, Case{1, 4, true}, Case{1, 2, true},
                          Case{3, 4, true}, Case{4, 3, true}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(HTRootFolderController::_shouldSlideDockOutDuringRotationFromOrientationToOrientation(c.from, c.to),
                  c.slides);
    }
    HTRootFolderDockAnimationViewController held(3);
    EXPECT_FALSE(held.shouldAutorotate());
    EXPECT_EQ(held.supportedInterfaceOrientations(), PWInterfaceOrientationMaskLandscapeRight);
}

// The wallpaper zooms by 0.2 for an open folder and no further for deeper ones.
TEST(HTFolderControllerWallpaperScaleTest, ScaleByDepth)
{
    for (auto [depth, scale] : {std::pair{0u, 1.0f}, {1u, 1.2f}, {2u, 1.2f}, {7u, 1.2f}})
        EXPECT_FLOAT_EQ(HTFolderController::wallpaperScaleForDepth(depth), scale) << depth;
}

// The booted phone's root folder controller: the dock is never scrolled to but always visible,
// the chain lists every open controller, and autoscrolling keeps off the dock.
class HTRootFolderControllerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
        controller_ = std::dynamic_pointer_cast<HTRootFolderController>(HTFolderController::controllerForFolder(
            HTIconController::sharedInstance()->model()->rootFolder(), nullptr));
        ASSERT_NE(controller_, nullptr);
        controller_->rootFolderView()->layoutIfNeeded();
    }
    std::shared_ptr<HTRootFolderController> controller_;
};

TEST_F(HTRootFolderControllerTest, DockIsVisibleButNeverScrolledTo)
{
    EXPECT_FALSE(controller_->setCurrentPageIndexAnimated(HTRootFolderView::kDockListIndex, false));
    EXPECT_EQ(controller_->currentPageIndex(), 0);
    EXPECT_TRUE(controller_->_listIndexIsVisible(HTRootFolderView::kDockListIndex));
    EXPECT_TRUE(controller_->_listIndexIsVisible(0));
    EXPECT_FALSE(controller_->_listIndexIsVisible(1));
    // Rotation style 0 on this phone: the bottom edge whatever the orientation, no inset.
    for (long orientation : {1, 2, 3, 4}) {
        EXPECT_EQ(controller_->_dockEdgeForInterfaceOrientation(orientation), 4u);
        EXPECT_EQ(controller_->statusBarInsetsForOrientation(orientation), FNEdgeInsets{});
    }
    EXPECT_FALSE(controller_->managesStatusBarWidth());
}

TEST_F(HTRootFolderControllerTest, ChainAndAutoscrollExclusion)
{
    auto inner = HTFolderController::controllerForFolder(HTFolder::create<HTFolder>(1, 9), nullptr);
    auto innermost = HTFolderController::controllerForFolder(HTFolder::create<HTFolder>(1, 9), nullptr);
    controller_->setInnerFolderController(inner);
    inner->setInnerFolderController(innermost);
    EXPECT_EQ(controller_->folderControllers(),
              (std::vector<std::shared_ptr<HTFolderController>>{controller_, inner, innermost}));

    auto view = controller_->rootFolderView();
    EXPECT_EQ(controller_->_autoscrollExclusionRegion(), view->effectiveDockFrame());
    controller_->setDockEdge(8);
    view->layoutIfNeeded();
    FNRect narrower = view->effectiveDockFrame();
    narrower.size.width -= 8;
    EXPECT_EQ(controller_->_autoscrollExclusionRegion(), narrower);
}

} // namespace

namespace {

// The root controller's view on the booted phone's home-screen window, so touches land in it.
class HTFolderAutoScrollTest : public HTRootFolderControllerTest {
protected:
    void SetUp() override
    {
        HTRootFolderControllerTest::SetUp();
        auto content = std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView());
        content->pushFolderContentView(controller_->rootFolderView());
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        ASSERT_GE(controller_->contentView()->iconListViews().size(), 2u);
    }
    void TearDown() override { PWApplication::setUserInterfaceLayoutDirection(0); }
    // A finger at x on the current page, half-way down it.
    std::shared_ptr<PWTouch> touchAt(double x)
    {
        auto window = HTUIController::sharedInstance()->window();
        auto page = controller_->currentIconListView();
        const FNPoint point = page->convertPointToView({x, page->bounds().size.height / 2}, window.get());
        return std::make_shared<PWTouch>(window, point, 0);
    }
};

// A finger resting in the right band turns the page after 0.7 s however it moves inside the band;
// leaving the band stops it. On the first page the left band does nothing left to right and turns
// forward right to left.
TEST_F(HTFolderAutoScrollTest, EdgeBandsTurnThePageAfterTheDelay)
{
    const double width = controller_->currentIconListView()->bounds().size.width;
    controller_->_updateAutoScrollForTouch(touchAt(10));
    EXPECT_FALSE(controller_->isAutoScrollArmed());

    controller_->_updateAutoScrollForTouch(touchAt(width - 5));
    advance(0.5);
    controller_->_updateAutoScrollForTouch(touchAt(width - 15));
    advance(0.25);
    // The turn scrolls; it lands before a restarted delay could have run out.
    advance(PWScrollView::kScrollAnimationDuration);
    EXPECT_EQ(controller_->currentPageIndex(), 1);

    controller_->_updateAutoScrollForTouch(touchAt(10));
    EXPECT_TRUE(controller_->isAutoScrollArmed());
    controller_->_updateAutoScrollForTouch(touchAt(width / 2));
    EXPECT_FALSE(controller_->isAutoScrollArmed());
    advance(1);
    EXPECT_EQ(controller_->currentPageIndex(), 1);

    controller_->setCurrentPageIndexAnimated(0, false);
    PWApplication::setUserInterfaceLayoutDirection(1);
    controller_->_updateAutoScrollForTouch(touchAt(10));
    advance(0.75 + PWScrollView::kScrollAnimationDuration);
    EXPECT_EQ(controller_->currentPageIndex(), 1);
}

// A finger over the dock never auto-scrolls, even at the screen's side.
TEST_F(HTFolderAutoScrollTest, TheDockIsExcluded)
{
    auto window = HTUIController::sharedInstance()->window();
    const FNRect dock = controller_->_autoscrollExclusionRegion();
    auto root = controller_->rootFolderView();
    const FNPoint corner = root->convertPointToView({dock.origin.x + dock.size.width - 2, dock.origin.y + 2}, window.get());
    controller_->_updateAutoScrollForTouch(std::make_shared<PWTouch>(window, corner, 0));
    EXPECT_FALSE(controller_->isAutoScrollArmed());
}

} // namespace
