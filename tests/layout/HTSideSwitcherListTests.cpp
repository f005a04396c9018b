#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNAssert.h"
#include "foundation/FNRunLoopTesting.h"
#include "layout/HTSideSwitcherScrollingItemViewController.h"
#include "layout/HTSideSwitcherViewController.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Pages of 100 × 150, 25 apart, made and purged on demand; the list keeps none of them alive.
struct ListDelegate : HTSideSwitcherScrollingItemViewDelegate {
    std::map<std::string, std::shared_ptr<HTSideSwitcherPageView>> pages;
    std::vector<std::string> purged;
    std::shared_ptr<HTSideSwitcherPageView> sideSwitcherScrollerViewForDisplayItem(Scroller&,
                                                                                 const std::shared_ptr<HTDisplayItem>& item) override
    {
        auto page = std::make_shared<HTSideSwitcherPageView>(FNRect::make(0, 0, 100, 100), item, true);
        page->prepare();
        pages[item->displayIdentifier()] = page;
        return page;
    }
    void sideSwitcherScrollerPurgeView(Scroller&, const std::shared_ptr<HTSideSwitcherPageView>& page) override
    {
        EXPECT_FALSE(page->superview());
        purged.push_back(page->displayItem()->displayIdentifier());
        pages.erase(page->displayItem()->displayIdentifier());
    }
    FNSize sideSwitcherScrollerItemSize(Scroller&) override { return {100, 150}; }
    float sideSwitcherScrollerDistanceBetweenItems(Scroller&) override { return 25; }
    bool sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(Scroller&, const std::shared_ptr<HTDisplayItem>&) override
    {
        return false;
    }
};

std::vector<std::shared_ptr<HTDisplayItem>> itemsNamed(int count)
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.example.app" + std::to_string(i)));
    return items;
}

// The list in a shown window, its view 300 points wide and the given height.
class HTSideSwitcherListTest : public testing::Test {
protected:
    void show(int count, double height)
    {
        list_->setDelegate(delegate_);
        list_->view()->setFrame(FNRect::make(0, 0, 300, height));
        window_->addSubview(list_->view());
        window_->setHidden(false);
        list_->viewWillAppear(false);
        list_->setDisplayItems(itemsNamed(count));
        list_->view()->layoutIfNeeded();
        list_->viewDidAppear(false);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    FNVirtualClockScope clock_;
    std::shared_ptr<ListDelegate> delegate_ = std::make_shared<ListDelegate>();
    std::shared_ptr<HTSideSwitcherScrollingItemViewController> list_ = std::make_shared<HTSideSwitcherScrollingItemViewController>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
};

} // namespace

// Three items 25 apart: item 2 on top, item 0 at the bottom where the list rests; the content is
// 3h + 100 high unless the view is higher. Progress 0 gives the view's size, 2 half the final size.
TEST_F(HTSideSwitcherListTest, ThreeItemGeometry)
{
    struct Case {
        double viewHeight;
        double contentHeight;
    };
    for (const Case& c : {Case{400, 3 * 150 + 100}, Case{1000, 1000}}) {
        SCOPED_TRACE(c.viewHeight);
        show(3, c.viewHeight);
        EXPECT_DOUBLE_EQ(list_->_centerOfIndex(2).y, 25 + 75);
        EXPECT_DOUBLE_EQ(list_->_centerOfIndex(0).y, 25 + 75 + 2 * (25 + 150));
        EXPECT_DOUBLE_EQ(list_->_centerOfIndex(1).x, 150);
        EXPECT_DOUBLE_EQ(list_->_scrollViewContentSizeForProgress(1).height, c.contentHeight);
        EXPECT_DOUBLE_EQ(list_->_scrollViewContentOffsetForProgress(1).y, c.contentHeight - c.viewHeight);
        EXPECT_EQ(list_->_itemSizeForProgress(0), (FNSize{300, c.viewHeight}));
        EXPECT_EQ(list_->_itemSizeForProgress(2), (FNSize{50, 75}));
        EXPECT_FLOAT_EQ(list_->heightFromTopForFinalItemSize(), static_cast<float>(c.viewHeight - 25 - 150));
        // Pages stand at their frames in the scroll view.
        auto page = delegate_->pages.at("com.example.app0");
        EXPECT_EQ(page->frame(), list_->_frameForItem(0));
        list_->setDisplayItems({});
        EXPECT_TRUE(delegate_->pages.empty());
    }
}

// A page is made only while it is within 20 points of the content shown, and purged once it is not.
TEST_F(HTSideSwitcherListTest, PagesLiveWhileNearTheVisibleContent)
{
    show(3, 400);
    EXPECT_EQ(delegate_->pages.size(), 3u);
    list_->setDisplayItems(itemsNamed(2));
    list_->view()->layoutIfNeeded();
    EXPECT_EQ(delegate_->purged, (std::vector<std::string>{"com.example.app2"}));
}

// A fling ending between two items comes to rest with the nearer one centred (ties to the lower
// index); at either end, or with every item on one screen, the target is left alone.
TEST_F(HTSideSwitcherListTest, FlingsCentreTheNearestItem)
{
    show(10, 400);
    auto scroll = std::static_pointer_cast<PWScrollView>(list_->scrollView());
    const double half = 200;
    struct Case {
        const char* what;
        double target;
        double expected;
    };
    const double item5 = list_->_centerOfIndex(5).y;
    const double item6 = list_->_centerOfIndex(6).y;
    const std::vector<Case> cases = {
        {"near item 5", item5 - half + 30, item5 - half},
        {"near item 6", item6 - half - 40, item6 - half},
        {"halfway goes to the lower index", (item5 + item6) / 2 - half, item5 - half},
        {"the top end", list_->_centerOfIndex(9).y - 26, list_->_centerOfIndex(9).y - 26},
        {"the bottom end", list_->_centerOfIndex(0).y - 400 + 26, list_->_centerOfIndex(0).y - 400 + 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FNPoint target{0, c.target};
        list_->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scroll, {0, 1000}, &target);
        EXPECT_DOUBLE_EQ(target.y, c.expected);
    }
    list_->setDisplayItems({});
    show(2, 400);
    FNPoint target{0, 37};
    list_->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scroll, {0, 1000}, &target);
    EXPECT_DOUBLE_EQ(target.y, 37);
}

// Released near its end, the page's look animates to a list page over 0.25 s; released halfway it
// follows the rest of the way, (p − 0.5) / 0.5; released at the end it is a list page (never NaN).
TEST_F(HTSideSwitcherListTest, ContentProgressAfterTheRelease)
{
    show(3, 400);
    auto item = list_->displayItems().front();
    struct Case {
        float release;
        std::vector<std::pair<float, float>> afterwards;
        bool animates;
    };
    for (const Case& c : {Case{0.9f, {{0.95f, 1}}, true}, Case{0.5f, {{0.75f, 0.5f}, {0.6f, 0.2f}}, false}, Case{1, {{1, 1}}, true}}) {
        SCOPED_TRACE(c.release);
        list_->startTransitionWithDisplayItemPresenting(item, true);
        EXPECT_FLOAT_EQ(list_->displayItemContentTransitionProgress(), 0);
        list_->setTransitionProgress(c.release);
        list_->prepareToEndTransitionAnimated(true);
        EXPECT_EQ(list_->transitionState(), HTSideSwitcherTransitionStateFinishing);
        EXPECT_EQ(list_->isAnimatingDisplayItemContentTransition(), c.animates);
        for (const auto& [progress, content] : c.afterwards) {
            list_->setTransitionProgress(progress);
            EXPECT_FLOAT_EQ(list_->displayItemContentTransitionProgress(), content);
        }
        auto page = list_->visiblePageViewForDisplayItem(item);
        ASSERT_TRUE(page);
        if (c.animates && c.release < 1) {
            // Halfway through the 0.25 s the page's content is on its way to a list page's
            // (these applications have no icon, so no icon overlay fades in over it).
            FNRunLoopTesting::advanceTimeForTesting(0.125);
            const double content = page->contentView()->layer()->presentationOpacity();
            EXPECT_GT(content, 1 - 0.7 * 0.95);
            EXPECT_LT(content, 1 - 0.7 * 0.05);
        }
        FNRunLoopTesting::advanceTimeForTesting(0.3);
        EXPECT_FALSE(page->showsIconOverlay());
        EXPECT_DOUBLE_EQ(page->overlayAlpha(), list_->displayItemContentTransitionProgress());
        EXPECT_NEAR(page->contentView()->layer()->presentationOpacity(), 1 - 0.7 * list_->displayItemContentTransitionProgress(), 1e-6);
        list_->endTransitionWithSuccess(true);
        EXPECT_EQ(list_->transitionState(), HTSideSwitcherTransitionStateIdle);
        EXPECT_FLOAT_EQ(list_->transitionProgress(), 1);
        EXPECT_FALSE(std::isnan(list_->displayItemContentTransitionProgress()));
    }
}

// Transition states move idle, running, finishing, idle; skipping one, or driving an idle list, is
// a programming error.
TEST_F(HTSideSwitcherListTest, TransitionStateRules)
{
    show(3, 400);
    EXPECT_THROW(list_->setTransitionState(HTSideSwitcherTransitionStateFinishing), FNInternalInconsistencyException);
    EXPECT_THROW(list_->setTransitionProgress(0.5f), FNInternalInconsistencyException);
    EXPECT_THROW(list_->startTransitionWithDisplayItemPresenting(nullptr, true), FNInternalInconsistencyException);
    list_->startTransitionWithDisplayItemPresenting(list_->displayItems().front(), false);
    EXPECT_THROW(list_->startTransitionWithDisplayItemPresenting(list_->displayItems().front(), false), FNInternalInconsistencyException);
    EXPECT_THROW(list_->setTransitionState(HTSideSwitcherTransitionStateIdle), FNInternalInconsistencyException);
    // Dismissing, the list rests on the item at progress 1 and fills the view with it at 0.
    list_->setTransitionProgress(0);
    EXPECT_EQ(list_->scrollView()->contentOffset(), list_->_frameForItemProgressPresented(0, 0).origin);
    list_->endTransitionWithSuccess(false);
    EXPECT_FLOAT_EQ(list_->transitionProgress(), 1);
}
