#include "core/HTCommon.h"
#include "core/HTHUDController.h"
#include "core/HTHUDView.h"
#include "core/HTHUDWindow.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "support/HTApplicationScope.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

namespace {

// The demo phone after the common start-up, with the HUD controller and a count of its tear-downs.
class HTHUDControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        HTCommonInitialize();
        dismissals_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTHUDControllerDidDismissHUDWindowNotification, nullptr, nullptr, [this](const auto&) { ++torn_; });
    }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{kDemoPhone};
    HTApplicationScope application_;
    std::shared_ptr<HTHUDController> controller_ = HTHUDController::sharedHUDController();
    std::shared_ptr<HTHUDView> first_ = HTHUDView::withHUDViewLevel(0);
    std::shared_ptr<HTHUDView> second_ = HTHUDView::withHUDViewLevel(0);
    std::shared_ptr<FNNotificationObservation> dismissals_;
    int torn_ = 0;
};

} // namespace

// The same view presented again within its delay fades once, after the second delay; the fading
// view is answered only as visible-or-fading until the fade ends and the window goes.
TEST_F(HTHUDControllerTest, SameViewTwiceFadesOnceAfterTheSecondDelay)
{
    controller_->presentHUDViewAutoDismissWithDelay(first_, 1.5);
    ASSERT_TRUE(controller_->hudWindow());
    EXPECT_FALSE(controller_->hudWindow()->isHidden());
    advance(1.0);
    controller_->presentHUDViewAutoDismissWithDelay(first_, 1.5);
    advance(1.4);
    EXPECT_EQ(controller_->visibleHUDView(), first_);
    advance(0.2); // the fade has begun
    EXPECT_EQ(controller_->visibleHUDView(), nullptr);
    EXPECT_EQ(controller_->visibleOrFadingHUDView(), first_);
    EXPECT_EQ(torn_, 0);
    advance(1.0);
    EXPECT_EQ(controller_->visibleOrFadingHUDView(), nullptr);
    EXPECT_EQ(controller_->hudWindow(), nullptr);
    EXPECT_EQ(torn_, 1);
}

// Another view replaces the shown one at once in the same window; a lower level is refused; a
// presentation during the fade brings the view back in the same window.
TEST_F(HTHUDControllerTest, ReplacementLevelsAndReturnDuringTheFade)
{
    controller_->presentHUDViewAutoDismissWithDelay(first_, 1.5);
    const auto window = controller_->hudWindow();
    advance(1.0);
    controller_->presentHUDViewAutoDismissWithDelay(second_, 1.5);
    EXPECT_EQ(controller_->hudWindow(), window);
    EXPECT_EQ(first_->superview(), nullptr);
    EXPECT_EQ(controller_->visibleHUDView(), second_);

    auto higher = HTHUDView::withHUDViewLevel(2);
    controller_->presentHUDView(higher);
    controller_->presentHUDView(second_);
    EXPECT_EQ(controller_->visibleHUDView(), higher);

    controller_->hideHUDView();
    advance(0.5);
    EXPECT_EQ(controller_->visibleHUDView(), nullptr);
    controller_->presentHUDViewAutoDismissWithDelay(higher, -1);
    EXPECT_EQ(controller_->visibleHUDView(), higher);
    EXPECT_EQ(controller_->hudWindow(), window);
    advance(60);
    EXPECT_EQ(controller_->visibleHUDView(), higher);
    EXPECT_EQ(torn_, 0);
}

// A delay of 0 dismisses at the next turn of the run loop.
TEST_F(HTHUDControllerTest, ZeroDelayDismissesAtOnce)
{
    controller_->presentHUDViewAutoDismissWithDelay(first_, 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(controller_->visibleHUDView(), nullptr);
    advance(1.0);
    EXPECT_EQ(controller_->hudWindow(), nullptr);
}

// The window lets touches through and is secure; the view sits centred, 5 points high, in portrait.
TEST_F(HTHUDControllerTest, WindowPassesTouchesAndCentresTheView)
{
    controller_->presentHUDView(first_);
    const auto window = controller_->hudWindow();
    EXPECT_TRUE(window->_isSecure());
    EXPECT_EQ(window->hitTestWithEvent({187, 333}, nullptr), nullptr);
    EXPECT_EQ(window->windowLevel(), PWHUDWindowLevel);
    const FNRect frame = first_->frame();
    EXPECT_EQ(frame.size, (FNSize{155, 155}));
    EXPECT_EQ(frame.origin.x, std::floor((375 - 155) / 2.0));
    EXPECT_EQ(frame.origin.y, std::floor((667 - 155) / 2.0) - 5);
}

struct BlockCase {
    const char* what;
    int direction;
    double progress;
    double firstX;
    int filled;
};

class HTHUDViewBlocksTest : public HTHUDControllerTest, public testing::WithParamInterface<BlockCase> {};

// The bar's 16 blocks start on the leading side and fill from it; an out-of-range progress is kept out.
TEST_P(HTHUDViewBlocksTest, BlocksFillFromTheLeadingSide)
{
    const BlockCase& c = GetParam();
    PWApplication::setUserInterfaceLayoutDirection(c.direction);
    first_->setShowsProgress(true);
    first_->setProgress(c.progress);
    first_->setProgress(1.5);
    first_->setProgress(-0.1);
    first_->layoutIfNeeded();
    const auto& blocks = first_->blockView()->subviews();
    ASSERT_EQ(blocks.size(), 16u);
    EXPECT_EQ(blocks.front()->frame(), FNRect::make(c.firstX, 1, 7, 5)) << c.what;
    EXPECT_EQ(blocks[1]->frame().origin.x, c.firstX + (c.direction == 1 ? -8 : 8)) << c.what;
    int filled = 0;
    for (const auto& block : blocks)
    {
        double white = 0, alpha = 0;
        filled += block->backgroundColor()->getWhiteAlpha(&white, &alpha) && alpha > 0;
    }
    EXPECT_EQ(filled, c.filled) << c.what;
    PWApplication::setUserInterfaceLayoutDirection(0);
}

INSTANTIATE_TEST_SUITE_P(Directions, HTHUDViewBlocksTest,
                         testing::Values(BlockCase{"left to right", 0, 0.5, 1, 8},
                                         BlockCase{"right to left", 1, 0.25, 121, 4},
                                         BlockCase{"full", 0, 1.0, 1, 16}), TSParamName());

// A HUD with a title, a subtitle-free bar at half and the glyph area empty, as drawn on the screen:
// dark title and track through the light square, white blocks filling the leading half.
TEST_F(HTHUDControllerTest, DrawnHUDShowsTitleTrackAndBlocks)
{
    first_->setTitle("Volume");
    first_->setShowsProgress(true);
    first_->setProgress(0.5);
    first_->layoutIfNeeded();
    const auto image = HTRenderViewToTestImage(first_, "hud-base-half", 2);
    ASSERT_TRUE(image);
    const auto pixel = [&](double x, double y) { return image->pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    const double blockY = first_->blockView()->frame().minY() + 3;
    const double trackX = first_->blockView()->frame().minX();
    EXPECT_GT(pixel(trackX + 4, blockY).red, 0.95);        // first block, white
    EXPECT_LT(pixel(trackX + 8 * 12 + 4, blockY).red, 0.7); // thirteenth block, the dark track
    EXPECT_GT(pixel(77, 80).red, 0.75);                     // the empty middle, light
}
