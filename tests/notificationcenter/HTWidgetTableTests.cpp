#include "foundation/FNExtension.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationcenter/HTWidgetHandlingNCTableViewController.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"
#include "notificationui/NZWidgetDatum.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLYPackageView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class HTWidgetTableTestOrder : public HTWidgetHandlingNCColumnViewControllerDelegate {
public:
    std::vector<std::string> order;
    std::vector<std::string> orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
        const HTWidgetHandlingNCColumnViewController&) override
    {
        return order;
    }
    bool isInterfaceItemWithIdentifierEnabled(const std::string&) override { return true; }
};

// Stands for the notification centre: remote views are wanted while it says so.
class HTWidgetTableTestCentre : public FNObject, public HTWidgetViewControllerDelegate {
public:
    bool requests = true;
    bool shouldRequestWidgetRemoteViewControllers() override { return requests; }
};

// A Today-like column of eight widgets, each asking for 110 points once connected, in a 320 x 480
// window.
class HTWidgetTableTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        for (int index = 0; index < 8; ++index) {
            const std::string identifier = "com.example.w" + std::to_string(index);
            order_->order.push_back(identifier);
            FNExtensionScript script;
            script.heightOnConnect = 110;
            script.layerArchive = _PWLYPackageView::archiveDataWithLayerTree(
                FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 110})}, {"background", FNValue::array({0.2, 0.45, 0.8, 1})}}));
            extensions_[identifier] = std::make_shared<FNExtension>(identifier, script);
        }
        column_ = HTNCColumnViewController::make<HTWidgetHandlingNCColumnViewController>();
        column_->setDelegate(order_);
        column_->setWidgetDelegate(centre_);
        window_->setWindowLevel(PWWindowLevelAlert + 10);
        window_->setFrame(FNRect::make(0, 0, 320, 480));
        window_->setHidden(false);
        column_->view()->setFrame(FNRect::make(0, 0, 320, 480));
        window_->addSubview(column_->view());
        for (const auto& identifier : order_->order)
            column_->widgetDataSourceReplaceWithDatum(std::make_shared<NZWidgetDatum>(identifier, extensions_[identifier]));
        column_->view()->layoutIfNeeded();
    }
    void appear()
    {
        column_->beginAppearanceTransition(true, false);
        column_->view()->layoutIfNeeded();
        column_->endAppearanceTransition();
        settle();
    }
    void settle()
    {
        for (int frame = 0; frame < 120; ++frame) {
            runUntilIdle();
            column_->view()->layoutBelowIfNeeded();
            advance(1.0 / 60);
        }
        runUntilIdle();
    }
    std::shared_ptr<_HTWidgetViewControllerOutOfProcess> widget(int index) const
    {
        return std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(
            column_->widgetWithIdentifier("com.example.w" + std::to_string(index)));
    }
    bool connected(int index) const
    {
        auto connection = extensions_.at("com.example.w" + std::to_string(index))->currentConnection();
        return connection && connection->isRunning();
    }
    std::set<int> live() const
    {
        std::set<int> indexes;
        for (int index = 0; index < 8; ++index)
            if (connected(index) && widget(index)->_isRemoteViewVisible())
                indexes.insert(index);
        return indexes;
    }
    std::set<int> connectedWidgets() const
    {
        std::set<int> indexes;
        for (int index = 0; index < 8; ++index)
            if (connected(index))
                indexes.insert(index);
        return indexes;
    }
    std::shared_ptr<PWTableView> table() const { return column_->widgetTableViewController()->tableView(); }

    std::shared_ptr<HTWidgetTableTestOrder> order_ = std::make_shared<HTWidgetTableTestOrder>();
    std::shared_ptr<HTWidgetTableTestCentre> centre_ = std::make_shared<HTWidgetTableTestCentre>();
    std::map<std::string, std::shared_ptr<FNExtension>> extensions_;
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> column_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
};

} // namespace

// The widgets of the rows on screen are live once the page has appeared and the list rests;
// the others show snapshots and are let go. Going away disconnects every widget.
TEST_F(HTWidgetTableTest, WidgetsAreLiveOnlyOnScreenAtRestAndAppeared)
{
    ASSERT_NE(column_->widgetTableViewController(), nullptr);
    EXPECT_EQ(column_->widgetTableViewController()->allEnabledWidgetIDs().size(), 8u);
    EXPECT_TRUE(connectedWidgets().empty()) << "nothing connects before the page appears";
    EXPECT_EQ(column_->maxSizeForWidget(widget(0)), (FNSize{320, 480 - 32})) << "a widget may be the column less its header";

    appear();
    EXPECT_EQ(live(), (std::set<int>{0, 1, 2, 3})) << "sections of a 32-point header and a 110-point row: four show in 480";
    EXPECT_EQ(connectedWidgets(), (std::set<int>{0, 1, 2, 3}));
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(widget(index)->_appearanceState(), PWAppearanceState::Appeared) << index;

    column_->beginAppearanceTransition(false, false);
    column_->endAppearanceTransition();
    settle();
    EXPECT_TRUE(connectedWidgets().empty()) << "going away disconnects every widget";

    // With the centre not asking for remote views, nothing is connected.
    centre_->requests = false;
    appear();
    EXPECT_TRUE(connectedWidgets().empty());
}

// A widget scrolled off while the finger still drags stays connected until the list rests; then
// it is captured, shows its snapshot and is disconnected, while the rows that came on connect.
TEST_F(HTWidgetTableTest, WidgetScrolledOffMidDragStaysLiveUntilRest)
{
    appear();
    ASSERT_EQ(live(), (std::set<int>{0, 1, 2, 3}));
    PWTouchInjector finger;
    const int touch = finger.touchDownAtPoint({160, 400});
    for (int step = 1; step <= 30; ++step) {
        finger.moveTouchToPoint(touch, {160, 400 - step * 10.0});
        advance(1.0 / 60);
        runUntilIdle();
        column_->view()->layoutBelowIfNeeded();
    }
    ASSERT_TRUE(table()->isDragging());
    EXPECT_GE(table()->contentOffset().y, 250);
    EXPECT_TRUE(connected(0)) << "off screen while dragging, still connected";
    EXPECT_TRUE(connected(1));
    EXPECT_FALSE(connected(7)) << "no connection is made while dragging";

    // Held still, then lifted: no deceleration, the list rests at once.
    advance(0.2);
    finger.moveTouchToPoint(touch, {160, 100});
    advance(0.2);
    finger.liftTouch(touch);
    settle();
    ASSERT_FALSE(table()->isDragging());
    ASSERT_FALSE(table()->isDecelerating());
    EXPECT_FALSE(connected(0));
    EXPECT_FALSE(connected(1));
    EXPECT_TRUE(widget(0)->snapshotView() != nullptr || !widget(0)->_isRemoteViewVisible()) << "shown as its snapshot";
    const auto visible = column_->widgetTableViewController()->visibleWidgetIDs();
    for (const auto& identifier : visible) {
        const int index = identifier.back() - '0';
        EXPECT_TRUE(live().contains(index)) << identifier << " on screen at rest is live";
    }
    EXPECT_FALSE(visible.contains("com.example.w0"));
}

// A status-bar tap that brings the list to its top is a rest like any other: the widgets on
// screen then connect, here once the centre has come to ask for remote views.
TEST_F(HTWidgetTableTest, AScrollToTopIsARest)
{
    appear();
    column_->beginAppearanceTransition(false, false);
    column_->endAppearanceTransition();
    settle();
    centre_->requests = false;
    appear();
    ASSERT_TRUE(connectedWidgets().empty());
    centre_->requests = true;
    column_->setScrollsToTop(true);
    EXPECT_EQ(PWScrollView::_scrollToTopFromStatusBarTapInView(window_), table());
    settle();
    EXPECT_EQ(live(), (std::set<int>{0, 1, 2, 3}));

    // From further down the list the scroll is animated, and the rest comes at its end.
    table()->setContentOffset({0, 500});
    settle();
    PWScrollView::_scrollToTopFromStatusBarTapInView(window_);
    settle();
    EXPECT_EQ(table()->contentOffset().y, -table()->contentInset().top);
    EXPECT_EQ(live(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(connectedWidgets(), (std::set<int>{0, 1, 2, 3}));
}

// A widget whose update has not been answered when its row leaves the screen is disconnected
// only once the update has answered.
TEST_F(HTWidgetTableTest, DisconnectionWaitsForAnOutstandingUpdate)
{
    FNExtensionScript slow = extensions_["com.example.w0"]->script();
    slow.answersUpdates = true;
    slow.updateDelay = 3;
    extensions_["com.example.w0"]->setScript(slow);
    column_->beginAppearanceTransition(true, false);
    column_->view()->layoutIfNeeded();
    column_->endAppearanceTransition();
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(connected(0));

    // The row leaves the screen at rest (scrolled away by the program, not a finger).
    table()->setContentOffset({0, 400});
    column_->view()->layoutBelowIfNeeded();
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(connected(0)) << "the update is still awaited";
    advance(2.5);
    runUntilIdle();
    advance(1.5);
    runUntilIdle();
    EXPECT_FALSE(connected(0)) << "disconnected once the update answered";
}

class HTWidgetTableHiddenCentreTest : public HTShellTestCase {
protected:
    void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
            if (auto window = HTNotificationCenterController::sharedInstance()->window())
                window->layoutBelowIfNeeded();
        }
    }
};

// Widgets handed to the Today page of a dismissed centre stay disconnected while its hidden window
// is laid out again; the next presentation connects those on screen.
TEST_F(HTWidgetTableHiddenCentreTest, WidgetsOfTheHiddenTodayPageConnectOnlyOncePresented)
{
    boot();
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    frames(30);
    auto today = centre->viewController()->layoutViewController()->todayViewController();
    ASSERT_TRUE(today);
    auto order = std::make_shared<HTWidgetTableTestOrder>();
    order->order = {"com.example.hidden0", "com.example.hidden1"};
    today->setDelegate(order);
    centre->dismissAnimated(false);
    frames(30);
    ASSERT_FALSE(centre->isVisible());

    std::vector<std::shared_ptr<FNExtension>> extensions;
    for (const auto& identifier : order->order) {
        FNExtensionScript script;
        script.heightOnConnect = 110;
        extensions.push_back(std::make_shared<FNExtension>(identifier, script));
        today->widgetDataSourceReplaceWithDatum(std::make_shared<NZWidgetDatum>(identifier, extensions.back()));
    }
    frames(60);
    for (const auto& extension : extensions)
        EXPECT_TRUE(extension->connections().empty()) << extension->identifier() << " connected while the centre is hidden";

    centre->presentAnimated(false);
    frames(60);
    ASSERT_EQ(centre->viewController()->layoutViewController()->modeViewController()->selectedViewController(), today);
    for (const auto& extension : extensions) {
        auto connection = extension->currentConnection();
        EXPECT_TRUE(connection && connection->isRunning()) << extension->identifier() << " on the shown page is live";
    }
}

// A finger tapping the shown centre's status bar brings the page on show to its top.
TEST_F(HTWidgetTableHiddenCentreTest, AStatusBarTapScrollsTheShownPageToItsTop)
{
    boot();
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    frames(30);
    auto page = std::dynamic_pointer_cast<HTNCColumnViewController>(
        centre->viewController()->layoutViewController()->modeViewController()->selectedViewController());
    ASSERT_TRUE(page);
    auto table = page->ncTableViewController()->tableView();
    table->setContentSize({table->bounds().size.width, 3000});
    table->setContentOffset({0, 600});
    frames(5);

    PWTouchInjector finger;
    const auto bar = centre->viewController()->statusBar();
    const FNPoint onBar = bar->convertPointToView(FNPoint{bar->bounds().size.width / 2, bar->bounds().size.height / 2}, nullptr);
    finger.liftTouch(finger.touchDownAtPoint(onBar));
    frames(5);
    EXPECT_GT(table->contentOffset().y, -table->contentInset().top) << "the scroll is animated";
    frames(60);
    EXPECT_EQ(table->contentOffset().y, -table->contentInset().top);
}
