#include "toolkit/PWPopoverController.h"
#include "toolkit/PWPopoverPresentationController.h"

#include "compositing/GXImage.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Content of a fixed preferred size.
class SizedContent : public PWViewController {
public:
    SizedContent() { setPreferredContentSize({200, 100}); }
};

// Counts the closings a touch outside the panel makes.
class Closings : public PWPopoverControllerDelegate {
public:
    void popoverControllerDidDismissPopover(PWPopoverController&) override { ++count; }
    int count = 0;
};

// A window of 400 by 400 with a dark root and a source view near its bottom.
class PWPopoverControllerTest : public testing::Test {
protected:
    PWPopoverControllerTest()
    {
        window_->setFrame(FNRect::make(0, 0, 400, 400));
        window_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
        window_->setHidden(false);
        source_->setFrame(FNRect::make(40, 300, 80, 40));
        window_->addSubview(source_);
    }
    ~PWPopoverControllerTest() override { window_->setHidden(true); }

    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    double whiteAt(const std::shared_ptr<GXImage>& image, double x, double y) const { return image->pixelAt(int(x), int(y)).red; }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWView> source_ = std::make_shared<PWView>();
    std::shared_ptr<SizedContent> content_ = std::make_shared<SizedContent>();
    std::shared_ptr<PWPopoverController> popover_ = std::make_shared<PWPopoverController>(content_);
};

} // namespace

// Pointing down, the body stands above the rectangle with the arrow between them, its tip over
// the rectangle's middle (held in from the body's rounded corners near the window's edge); what
// lies beside the arrow still shows the window.
TEST_F(PWPopoverControllerTest, ArrowPointsAtTheRectangle)
{
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(source_->bounds(), source_, PWPopoverArrowDirectionDown, false);
    ASSERT_TRUE(popover_->isPopoverVisible());
    const FNRect panel = popover_->popoverView()->frame();
    EXPECT_EQ(panel, FNRect::make(0, 300 - 13 - 100, 200, 113)) << "kept in the window, arrow included";
    EXPECT_EQ(window_->convertRectFromView(content_->view()->bounds(), content_->view().get()), FNRect::make(0, 187, 200, 100));
    auto image = PWViewRenderImage(window_, 1);
    ASSERT_TRUE(image);
    image->writePNGToHostPath(TSBinaryDirectory() + "/popover-arrow-down.png");
    EXPECT_GT(whiteAt(image, 80, 289), 0.9) << "the arrow's root, under the body";
    EXPECT_GT(whiteAt(image, 80, 298), 0.9) << "near its tip, over the rectangle's middle";
    EXPECT_LT(whiteAt(image, 66, 298), 0.1) << "beside the tip, the window";
    EXPECT_LT(whiteAt(image, 150, 295), 0.1);

    // Pointing up from a rectangle at the window's left edge: the tip keeps clear of the corner.
    popover_->dismissPopoverAnimated(false);
    source_->setFrame(FNRect::make(0, 20, 10, 10));
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(source_->bounds(), source_, PWPopoverArrowDirectionUp, false);
    EXPECT_EQ(popover_->popoverView()->frame(), FNRect::make(0, 30, 200, 113));
    image = PWViewRenderImage(window_, 1);
    EXPECT_GT(whiteAt(image, 26, 33), 0.9) << "the tip held in by the corner and half the arrow";
    EXPECT_LT(whiteAt(image, 5, 33), 0.1);
}

// Dismissed animated, the popover is gone for its owner and for touches at once, while what shows
// fades out and leaves the window at the end; presenting again meanwhile takes the content along.
// A touch outside closes it and tells the delegate once.
TEST_F(PWPopoverControllerTest, DismissalFadesOut)
{
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(source_->bounds(), source_, PWPopoverArrowDirectionDown, true);
    advance(0.1);
    const auto panel = popover_->popoverView();
    EXPECT_NEAR(panel->presentationAlpha(), 0.5, 0.2) << "fading in";
    advance(0.2);
    EXPECT_DOUBLE_EQ(panel->presentationAlpha(), 1);

    popover_->dismissPopoverAnimated(true);
    EXPECT_FALSE(popover_->isPopoverVisible());
    EXPECT_EQ(panel->superview(), window_) << "still showing while it fades";
    EXPECT_NE(window_->hitTestWithEvent({100, 220}, nullptr), panel);
    advance(0.1);
    EXPECT_GT(panel->presentationAlpha(), 0.1);
    EXPECT_LT(panel->presentationAlpha(), 0.9);
    advance(0.15);
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(content_->view()->superview());

    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(source_->bounds(), source_, PWPopoverArrowDirectionDown, false);
    const auto first = popover_->popoverView();
    popover_->dismissPopoverAnimated(true);
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(source_->bounds(), source_, PWPopoverArrowDirectionDown, false);
    advance(0.3);
    EXPECT_FALSE(first->superview());
    ASSERT_TRUE(popover_->isPopoverVisible());
    EXPECT_TRUE(content_->view()->superview()) << "the content stays in the later panel";
    EXPECT_EQ(content_->view()->superview()->superview(), popover_->popoverView());

    auto closings = std::make_shared<Closings>();
    popover_->setDelegate(closings);
    PWTouchInjector panelInjector;
    const int finger = panelInjector.touchDownAtPoint({350, 20});
    panelInjector.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(popover_->isPopoverVisible());
    EXPECT_EQ(closings->count, 1);
    advance(0.3);
    EXPECT_EQ(window_->subviews().size(), 1u) << "only the source is left";
}

// A controller presented in the popover style stands in a popover beside its presentation's
// source and is the presenter's presented controller until dismissed, by the presenter or by a
// touch outside the panel; the completion runs once it stands. Without a source view in a window
// nothing is presented.
TEST_F(PWPopoverControllerTest, PopoverStylePresentsBesideTheSource)
{
    auto presenter = std::make_shared<PWViewController>();
    presenter->view()->setFrame(window_->bounds());
    window_->insertSubviewAtIndex(presenter->view(), 0);
    auto chooser = std::make_shared<SizedContent>();
    chooser->setModalPresentationStyle(PWModalPresentationPopover);
    auto placement = chooser->popoverPresentationController();
    EXPECT_EQ(placement, chooser->popoverPresentationController()) << "made once";
    placement->setSourceView(source_);
    placement->setSourceRect(source_->bounds());
    placement->setPermittedArrowDirections(PWPopoverArrowDirectionDown);
    int completions = 0;
    presenter->presentViewControllerAnimatedCompletion(chooser, true, [&] { ++completions; });
    EXPECT_EQ(presenter->presentedViewController(), chooser);
    EXPECT_EQ(chooser->presentingViewController(), presenter);
    ASSERT_TRUE(placement->popoverView());
    EXPECT_EQ(placement->popoverView()->frame(), FNRect::make(0, 300 - 13 - 100, 200, 113));
    EXPECT_EQ(completions, 0);
    advance(0.3);
    EXPECT_EQ(completions, 1);

    presenter->dismissViewControllerAnimatedCompletion(false, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_FALSE(chooser->view()->superview());

    // Again, closed by a touch outside the panel.
    presenter->presentViewControllerAnimatedCompletion(chooser, false, nullptr);
    PWTouchInjector fingers;
    fingers.tapAtPoint({350, 20});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_FALSE(chooser->presentingViewController());

    // A source out of any window.
    placement->setSourceView(std::make_shared<PWView>(FNRect::make(0, 0, 10, 10)));
    presenter->presentViewControllerAnimatedCompletion(chooser, false, [&] { ++completions; });
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(completions, 2);

    // A panel closed from outside is let go, or it would keep the chooser alive through itself.
    std::weak_ptr<PWViewController> left = chooser;
    chooser.reset();
    placement.reset();
    EXPECT_TRUE(left.expired());
}
