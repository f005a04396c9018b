#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "managedconfig/MNProfileConnection.h"
#include "managedconfig/MNRestrictionManager.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pages = std::vector<std::shared_ptr<PWViewController>>;
using Layout = HTNotificationCenterLayoutViewController;

// Takes every bulletin action and writes down its identifier.
class LayoutActionHandler : public FNObject, public HTBulletinActionHandler {
public:
    std::vector<std::string> actions;
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>&,
                                               const std::function<void()>& completion) override
    {
        actions.push_back(action->identifier());
        if (completion)
            completion();
        return true;
    }
};

class HTNotificationCenterLayoutViewControllerTest : public HTShellTestCase {
protected:
    explicit HTNotificationCenterLayoutViewControllerTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void TearDown() override
    {
        FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
        HTShellTestCase::TearDown();
    }

    // A layout controller laid out at the width given (the screen's when none).
    std::shared_ptr<Layout> layOut(int mask, double width = 0)
    {
        auto layout = Layout::initForNotificationCenterLayoutMode(mask);
        const FNRect screen = PWScreen::mainScreen()->bounds();
        layout->view()->setFrame(FNRect::make(0, 0, width > 0 ? width : screen.size.width, screen.size.height));
        layout->viewWillLayoutSubviews();
        return layout;
    }
    static Pages pagesOf(const std::shared_ptr<Layout>& layout) { return layout->modeViewController()->viewControllers(); }
};

class HTNotificationCenterLayoutTabletTest : public HTNotificationCenterLayoutViewControllerTest {
protected:
    HTNotificationCenterLayoutTabletTest() : HTNotificationCenterLayoutViewControllerTest("demo-tablet") {}
};

} // namespace

// Unlocked the phone pages between Today and notifications with Today selected; passcode locked,
// pages that restrictions refuse while locked are left out, down to no page and no selection.
TEST_F(HTNotificationCenterLayoutViewControllerTest, PagesFollowTheLockStateAndRestrictions)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    bootLocked();
    ASSERT_NE(HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked, 0u);
    auto connection = MNProfileConnection::sharedConnection();
    struct Case {
        const char* name;
        FNValue today, notifications;
        bool showsToday, showsNotifications;
    };
    const Case cases[] = {
        {"nothing refused", FNValue(), FNValue(), true, true},
        {"today refused", false, FNValue(), false, true},
        {"notifications refused", FNValue(), false, true, false},
        {"both refused", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->setEffectiveValueForSetting(c.today, MNFeatureLockScreenTodayViewAllowed);
        connection->setEffectiveValueForSetting(c.notifications, MNFeatureLockScreenNotificationsViewAllowed);
        auto layout = layOut(0);
        Pages expected;
        if (c.showsToday)
            expected.push_back(layout->todayViewController());
        if (c.showsNotifications)
            expected.push_back(layout->notificationsViewController());
        EXPECT_EQ(pagesOf(layout), expected);
        auto selected = layout->modeViewController()->selectedViewController();
        EXPECT_EQ(selected, expected.empty() ? nullptr : expected.front());
        EXPECT_EQ(layout->visibleContentViewControllers().size(), expected.empty() ? 0u : 1u);
        // The Today column is never made while refused.
        EXPECT_EQ(layout->widgetHandlingViewControllers().empty(), !c.showsToday);
    }
}

// The pages carry their localized titles and hand every bulletin action to the layout, which
// passes it on to its handler and answers no without one.
TEST_F(HTNotificationCenterLayoutViewControllerTest, PagesAreTitledAndActionsLeaveThroughTheLayout)
{
    boot();
    auto layout = layOut(0);
    auto today = layout->todayViewController();
    auto notifications = layout->notificationsViewController();
    ASSERT_TRUE(today && notifications);
    EXPECT_EQ(today->title(), "Today");
    EXPECT_EQ(notifications->title(), "Notifications");
    EXPECT_EQ(layout->modeViewController()->selectedViewController(), today);
    EXPECT_EQ(layout->widgetHandlingViewControllerForWidgetWithIdentifier("com.example.weather"), today);

    auto action = std::make_shared<POAction>();
    action->setIdentifier("open");
    auto bulletin = std::make_shared<POBulletin>();
    EXPECT_FALSE(notifications->bulletinActionHandler()->handleActionForBulletinWithCompletion(action, bulletin, nullptr));
    auto handler = std::make_shared<LayoutActionHandler>();
    layout->setBulletinActionHandler(handler);
    bool completed = false;
    EXPECT_TRUE(today->bulletinActionHandler()->handleActionForBulletinWithCompletion(action, bulletin, [&] { completed = true; }));
    EXPECT_TRUE(layout->modeViewController()->bulletinActionHandler()->handleActionForBulletinWithCompletion(action, bulletin, nullptr));
    EXPECT_EQ(handler->actions, (std::vector<std::string>{"open", "open"}));
    EXPECT_TRUE(completed);
}

// The notifications page keeps its selection when the pages change; any other goes to the first.
TEST_F(HTNotificationCenterLayoutViewControllerTest, OnlyTheNotificationsPageKeepsItsSelection)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    bootLocked();
    auto connection = MNProfileConnection::sharedConnection();
    auto layout = layOut(0);
    auto notifications = layout->notificationsViewController();
    layout->modeViewController()->setSelectedViewController(notifications);
    connection->setEffectiveValueForSetting(false, MNFeatureLockScreenTodayViewAllowed);
    layout->viewWillLayoutSubviews();
    EXPECT_EQ(pagesOf(layout), Pages{notifications});
    connection->setEffectiveValueForSetting(FNValue(), MNFeatureLockScreenTodayViewAllowed);
    layout->viewWillLayoutSubviews();
    EXPECT_EQ(pagesOf(layout), (Pages{layout->todayViewController(), notifications}));
    EXPECT_EQ(layout->modeViewController()->selectedViewController(), notifications);
}

// A tablet laid out in one column in its tall mode narrows the pager's content to half the
// screen's long side, centred; a phone's pager has no insets.
TEST_F(HTNotificationCenterLayoutTabletTest, TallOneColumnCentresHalfTheLongSide)
{
    boot();
    auto layout = layOut(Layout::kTwoColumnsWhenWide);
    ASSERT_EQ(layout->layoutMode(), HTModalLayoutModePadTall);
    EXPECT_EQ(layout->_notificationCenterLayoutModeForCurrentState(), Layout::OneColumn);
    const double width = layout->view()->bounds().size.width;
    const double longSide = PWScreen::mainScreen()->_referenceBounds().size.height;
    const FNEdgeInsets insets = layout->contentInsetsForModeViewController(*layout->modeViewController());
    EXPECT_DOUBLE_EQ(insets.left, (width - longSide * 0.5) * 0.5);
    EXPECT_DOUBLE_EQ(insets.right, insets.left);
    EXPECT_EQ(insets.top, 0);
    EXPECT_EQ(layout->modeViewController()->view()->frame(), layout->view()->bounds());
    EXPECT_FALSE(layout->topSeparatorView());
}

// Two columns: the Today column at the leading margin under the separator line, shifted up by
// it, the pager at the trailing side with Widgets and notifications, where the empty Widgets
// column leaves until it has content; right to left mirrors both.
TEST_F(HTNotificationCenterLayoutTabletTest, TwoColumnsPlaceTodayBesideThePager)
{
    struct Case {
        const char* name;
        bool rightToLeft;
    };
    for (const Case& c : {Case{"left to right", false}, Case{"right to left", true}}) {
        SCOPED_TRACE(c.name);
        FNUserDefaults::globalDomain()->setBoolForKey(c.rightToLeft, "ForceRightToLeftLayoutDirection");
        if (!c.rightToLeft)
            boot();
        const double width = 1000;
        auto layout = layOut(Layout::kTwoColumnsWhenTall | Layout::kTwoColumnsWhenWide, width);
        EXPECT_EQ(layout->_notificationCenterLayoutModeForCurrentState(), Layout::TwoColumnsTall);
        EXPECT_EQ(layout->lastPresentedNotificationCenterLayoutMode(), Layout::TwoColumnsTall);
        auto today = layout->todayViewController();
        ASSERT_TRUE(today && layout->widgetsViewController());
        EXPECT_EQ(today->parentViewController(), layout);
        EXPECT_EQ(pagesOf(layout), Pages{layout->notificationsViewController()});

        const auto& separator = layout->topSeparatorView();
        ASSERT_TRUE(separator);
        EXPECT_TRUE(separator->isHidden());
        const double h = separator->frame().size.height;
        EXPECT_EQ(separator->frame().size.width, width);
        // m 80, gap 60, pager 320, Today 460.
        const FNRect todayFrame = today->view()->frame();
        EXPECT_EQ(todayFrame, FNRect::make(c.rightToLeft ? 460 : 80, h, 460, layout->view()->bounds().size.height));
        EXPECT_DOUBLE_EQ(today->contentTransform().ty, -h);
        EXPECT_EQ(layout->modeViewController()->view()->frame().minX(), c.rightToLeft ? 80 : 600);
        EXPECT_EQ(layout->modeViewController()->view()->frame().size.width, 320);
        EXPECT_EQ(layout->visibleContentViewControllers(), (Pages{layout->notificationsViewController(), today}));
        EXPECT_EQ(layout->contentInsetsForModeViewController(*layout->modeViewController()).left, 0);

        // The separator shows while the Today content clips.
        layout->todayViewControllerVisibleContentIsClipping(*today, true);
        EXPECT_FALSE(separator->isHidden());
        layout->todayViewControllerVisibleContentIsClipping(*today, false);
        EXPECT_TRUE(separator->isHidden());

        // With a row the Widgets column comes back as the first page.
        auto widgets = layout->widgetsViewController();
        auto section = HTInterfaceItemInfo::infoWithRepresentedObject<HTSectionInfo>(std::make_shared<FNObject>());
        widgets->ncTableViewController()->insertSectionBeforeSection(section, nullptr);
        widgets->ncTableViewController()->insertRowBeforeRowInSection(
            HTInterfaceItemInfo::infoWithRepresentedObject<HTRowInfo>(std::make_shared<FNObject>()), nullptr, section);
        layout->viewWillLayoutSubviews();
        EXPECT_EQ(pagesOf(layout), (Pages{widgets, layout->notificationsViewController()}));
        EXPECT_EQ(layout->widgetHandlingViewControllerForWidgetWithIdentifier("com.example.weather"), widgets);
    }
}
