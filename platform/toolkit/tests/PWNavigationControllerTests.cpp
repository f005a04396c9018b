#include "toolkit/PWNavigationController.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A navigation controller filling a window of 320 by 480 over a root page.
class PWNavigationControllerTest : public testing::Test {
protected:
    PWNavigationControllerTest()
    {
        window_->setFrame(FNRect::make(0, 0, 320, 480));
        window_->setHidden(false);
        navigation_->view()->setFrame(window_->bounds());
        window_->addSubview(navigation_->view());
        window_->layoutBelowIfNeeded();
    }
    ~PWNavigationControllerTest() override { window_->setHidden(true); }

    void settle()
    {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::runUntilIdleForTesting();
        window_->layoutBelowIfNeeded();
    }
    void tap(const std::shared_ptr<PWView>& view)
    {
        ASSERT_TRUE(view);
        window_->layoutBelowIfNeeded();
        const FNRect frame = window_->convertRectFromView(view->bounds(), view.get());
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        settle();
    }
    bool shows(const std::shared_ptr<PWViewController>& page) const
    {
        return page->isViewLoaded() && page->view()->superview() == navigation_->view() &&
               page->view()->frame() == FNRect::make(0, 44, 320, 436);
    }

    static std::shared_ptr<PWViewController> page(const std::string& title)
    {
        auto made = std::make_shared<PWViewController>();
        made->setTitle(title);
        return made;
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWViewController> root_ = page("Settings");
    std::shared_ptr<PWNavigationController> navigation_ = PWNavigationController::initWithRootViewController(root_);
};

} // namespace

// A pushed page slides in under the bar, whose back button names the page beneath; the button
// pops the page, which leaves the stack and its parent, and the root shows again.
TEST_F(PWNavigationControllerTest, PushSlidesInAndTheBackButtonPops)
{
    ASSERT_TRUE(shows(root_));
    EXPECT_FALSE(navigation_->navigationBar()->backButton());
    auto detail = page("Sounds");
    navigation_->pushViewControllerAnimated(detail, true);
    FNRunLoopTesting::advanceTimeForTesting(PWNavigationController::kTransitionDuration / 2);
    EXPECT_GT(detail->view()->presentationFrame().origin.x, 0) << "sliding in from the trailing edge";
    settle();
    EXPECT_EQ(navigation_->topViewController(), detail);
    EXPECT_EQ(detail->parentViewController(), navigation_);
    EXPECT_TRUE(shows(detail));
    EXPECT_FALSE(root_->view()->superview()) << "the covered page leaves once covered";
    const auto bar = navigation_->navigationBar();
    EXPECT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(bar->titleLabel()->text(), std::optional<std::string>("Sounds"));
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleForState(0), "\u2039 Settings");

    tap(bar->backButton());
    EXPECT_EQ(navigation_->viewControllers(), std::vector<std::shared_ptr<PWViewController>>{root_});
    EXPECT_FALSE(detail->parentViewController());
    EXPECT_FALSE(detail->view()->superview());
    EXPECT_TRUE(shows(root_));
    EXPECT_EQ(bar->topItem(), root_->navigationItem());
    EXPECT_FALSE(bar->backButton());
    EXPECT_FALSE(navigation_->popViewControllerAnimated(true)) << "the root stays";
}

// A page's own left button stands in for the back button; popping to the root takes every page
// above it; a page already on the stack is not pushed again.
TEST_F(PWNavigationControllerTest, OwnLeftButtonAndPopToRoot)
{
    auto first = page("");
    auto second = page("Edit");
    navigation_->pushViewControllerAnimated(first, false);
    int cancels = 0;
    navigation_->pushViewControllerAnimated(second, false);
    navigation_->pushViewControllerAnimated(second, false);
    EXPECT_EQ(navigation_->viewControllers().size(), 3u);
    second->navigationItem()->setLeftBarButtonItem(
        PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Cancel, [&cancels] { ++cancels; }));
    auto third = page("More");
    navigation_->pushViewControllerAnimated(third, false);
    const auto bar = navigation_->navigationBar();
    EXPECT_EQ(bar->backButton()->titleForState(0), "\u2039 Edit");
    navigation_->popViewControllerAnimated(false);
    EXPECT_FALSE(bar->backButton()) << "the page's own left button";
    tap(bar->leftButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(navigation_->topViewController(), second);

    navigation_->popViewControllerAnimated(false);
    EXPECT_EQ(bar->backButton()->titleForState(0), "\u2039 Settings");
    navigation_->pushViewControllerAnimated(second, false);
    EXPECT_EQ(navigation_->popToRootViewControllerAnimated(true).size(), 2u);
    settle();
    EXPECT_TRUE(shows(root_));
    EXPECT_FALSE(first->view()->superview());
    EXPECT_FALSE(second->view()->superview());
    EXPECT_EQ(bar->items().size(), 1u);
}

// The bar follows the shown pages' items as they change: the top page's title and buttons, and the
// title of the page beneath on the back button; an item off the bar changes nothing there.
TEST_F(PWNavigationControllerTest, ShownItemsChangeTheBar)
{
    auto detail = page("Sounds");
    navigation_->pushViewControllerAnimated(detail, false);
    const auto bar = navigation_->navigationBar();
    detail->setTitle("Ringtones");
    EXPECT_EQ(detail->navigationItem()->title(), "Ringtones");
    EXPECT_EQ(bar->titleLabel()->text(), std::optional<std::string>("Ringtones"));
    root_->navigationItem()->setTitle("General");
    EXPECT_EQ(bar->backButton()->titleForState(0), "\u2039 General");
    int dones = 0;
    detail->navigationItem()->setRightBarButtonItem(
        PWBarButtonItem::withBarButtonSystemItemAction(PWBarButtonSystemItem::Done, [&dones] { ++dones; }));
    tap(bar->rightButton());
    EXPECT_EQ(dones, 1);

    navigation_->popViewControllerAnimated(false);
    detail->setTitle("Gone");
    EXPECT_EQ(bar->titleLabel()->text(), std::optional<std::string>("General"));
    EXPECT_FALSE(bar->rightButton());
}

// A bar on its own keeps its stack: the back button pops its top item; an empty title reads "Back".
TEST(PWNavigationBarTest, BackButtonPopsTheBarsOwnItems)
{
    FNVirtualClockScope clock;
    auto bar = std::make_shared<PWNavigationBar>(FNRect::make(0, 0, 320, 44));
    bar->pushNavigationItem(std::make_shared<PWNavigationItem>(""));
    bar->pushNavigationItemAnimated(std::make_shared<PWNavigationItem>("Detail"), true);
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleForState(0), "\u2039 Back");
    bar->backButton()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(bar->items().size(), 1u);
    EXPECT_FALSE(bar->backButton());
    EXPECT_FALSE(bar->popNavigationItemAnimated(false)) << "the bottom item stays";
}
