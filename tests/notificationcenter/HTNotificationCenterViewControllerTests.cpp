#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTReachabilityManager.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sheet's owner: writes down the actions it is handed.
class SheetOwner : public FNObject, public HTNotificationCenterViewControllerDelegate {
public:
    std::vector<std::string> actions;
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>&,
                                               const std::function<void()>&) override
    {
        actions.push_back(action->identifier());
        return true;
    }
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetViewControllerHostDelegate(const HTNotificationCenterViewController&) override
    {
        return std::static_pointer_cast<SheetOwner>(shared_from_this());
    }
};

class HTNotificationCenterViewControllerTest : public HTShellTestCase {
protected:
    std::shared_ptr<HTNotificationCenterViewController> loadedSheet()
    {
        auto sheet = HTNotificationCenterViewController::make();
        sheet->view()->layoutIfNeeded();
        return sheet;
    }
    static bool queueLockedFor(const std::string& reason)
    {
        const auto reasons = SHWorkspaceEventQueue::sharedInstance()->lockReasons();
        return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
    }
};

} // namespace

// The tree: the pages sit under the status bar and above the grabber strip, the bottom separator
// on the strip's top edge; the layout follows the view's shape; colours by element.
TEST_F(HTNotificationCenterViewControllerTest, ViewTreeFramesThePagesBetweenStatusBarAndStrip)
{
    boot();
    auto sheet = loadedSheet();
    const FNRect root = sheet->view()->bounds();
    EXPECT_EQ(root, PWScreen::mainScreen()->bounds());
    EXPECT_EQ(sheet->layoutMode(), HTModalLayoutModePhoneTall);
    EXPECT_EQ(sheet->grabberContentRect(), FNRect::make(0, root.size.height - 30, root.size.width, 30));
    const double separator = sheet->bottomSeparator()->frame().size.height;
    EXPECT_EQ(sheet->bottomSeparator()->frame().minY(), root.size.height - 30 - separator);
    EXPECT_EQ(sheet->modeClippingView()->frame(),
              FNRect::make(0, PWStatusBar::kHeight, root.size.width, root.size.height - PWStatusBar::kHeight - separator - 30));
    EXPECT_EQ(sheet->layoutViewController()->view()->superview(), sheet->modeClippingView());
    EXPECT_EQ(sheet->layoutViewController()->view()->frame(), sheet->modeClippingView()->bounds());
    EXPECT_TRUE(sheet->backdropView());
    EXPECT_EQ(sheet->backgroundView()->superview(), sheet->containerView());
    EXPECT_FALSE(sheet->grabberContentView()->superview());

    sheet->view()->setFrame(FNRect::make(0, 0, root.size.height, root.size.width));
    EXPECT_EQ(sheet->layoutMode(), HTModalLayoutModePhoneWide);
    EXPECT_TRUE(sheet->colorForElement(0));
    EXPECT_TRUE(sheet->colorForElement(1));
    EXPECT_FALSE(sheet->colorForElement(2));

    // A background turned off leaves the container; a new blur is made at the next appearance.
    sheet->setShowsBackground(false);
    EXPECT_FALSE(sheet->backgroundView()->superview());
    sheet->setShowsBackground(true);
    sheet->setBlursBackground(false);
    sheet->viewWillAppear(false);
    EXPECT_FALSE(sheet->backdropView());
    EXPECT_EQ(sheet->backgroundView()->superview(), sheet->containerView());
}

// Unlocked, the sheet's bottom edge follows the finger, clamped to the sheet, and an enabled tab
// rides at its bottom edge; locked, the tab alone slides from -36 to -6 and the sheet waits above
// the screen with touches passing through.
TEST_F(HTNotificationCenterViewControllerTest, PositioningFollowsTheFingerOrTheTab)
{
    boot();
    auto sheet = loadedSheet();
    const double height = sheet->view()->bounds().size.height;
    struct Case {
        double y, expectedMinY;
    };
    for (const Case& c : {Case{-10, -height}, Case{0, -height}, Case{200, 200 - height}, Case{height + 50, 0}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(sheet->positionContentForTouchAtLocation({0, c.y}).minY(), c.expectedMinY);
        EXPECT_EQ(sheet->contentFrame().minY(), c.expectedMinY);
        EXPECT_TRUE(sheet->viewHitTestsAsOpaque());
    }

    sheet->setGrabberViewEnabled(true);
    EXPECT_TRUE(sheet->isGrabberLocked());
    EXPECT_FALSE(sheet->grabberBackgroundView()->isHidden());
    sheet->positionContentForTouchAtLocation({0, 10});
    EXPECT_EQ(sheet->grabberContentView()->superview(), sheet->view());
    EXPECT_EQ(sheet->grabberContentView()->frame().minY(), -26);
    EXPECT_EQ(sheet->contentFrame(), sheet->grabberContentView()->frame());
    EXPECT_FALSE(sheet->viewHitTestsAsOpaque());
    EXPECT_FALSE(sheet->view()->layer()->hitTestsAsOpaque());
    EXPECT_EQ(sheet->view()->hitTestWithEvent({10, 300}, nullptr), nullptr) << "beside the tab touches pass through";
    EXPECT_EQ(sheet->containerView()->frame().minY(), -height);
    for (double y : {30.0, 500.0}) {
        sheet->positionContentForTouchAtLocation({0, y});
        EXPECT_EQ(sheet->grabberContentView()->frame().minY(), -6);
    }
    sheet->dismissGrabberView();
    EXPECT_EQ(sheet->grabberContentView()->frame().minY(), -36);
    sheet->presentGrabberView();
    EXPECT_EQ(sheet->grabberContentView()->frame().minY(), -6);

    // A second pull moves the whole sheet; the tab rides at its bottom, no longer solo.
    sheet->disableGrabberLock();
    const FNRect container = sheet->positionContentForTouchAtLocation({0, 300});
    EXPECT_EQ(container.maxY(), 300);
    EXPECT_TRUE(sheet->viewHitTestsAsOpaque());
    EXPECT_TRUE(sheet->view()->layer()->hitTestsAsOpaque());
    EXPECT_NE(sheet->view()->hitTestWithEvent({10, 600}, nullptr), nullptr);
    EXPECT_EQ(sheet->grabberContentView()->superview(), sheet->containerView());
    EXPECT_EQ(sheet->grabberContentView()->frame().maxY(), sheet->containerView()->bounds().size.height);
    EXPECT_TRUE(sheet->grabberBackgroundView()->isHidden());

    // Disabled, the grabber requests do nothing.
    sheet->setGrabberViewEnabled(false);
    sheet->dismissGrabberView();
    EXPECT_EQ(sheet->contentFrame().maxY(), 300);
}

// A lent chevron lines the tab up with it on screen until the sheet passes it; a width change
// forgets that place and takes the tab out until it is positioned again.
TEST_F(HTNotificationCenterViewControllerTest, LentChevronPlacesTheTab)
{
    boot();
    auto sheet = loadedSheet();
    auto lender = std::make_shared<PWView>(FNRect::make(0, 0, 320, 100));
    auto chevron = HTChevronView::withColor(nullptr);
    chevron->setFrame(FNRect::make(142, 40, 36, 14));
    chevron->setState(HTChevronView::Down);
    lender->addSubview(chevron);
    sheet->registerSharedGrabberViewWithHideBlock(chevron, [](bool) {});
    EXPECT_TRUE(sheet->isGrabberViewEnabled());
    EXPECT_FALSE(sheet->isGrabberLocked());
    EXPECT_EQ(sheet->grabberView()->state(), HTChevronView::Down);

    sheet->positionContentForTouchAtLocation({0, 20});
    const FNRect tab = sheet->grabberContentView()->convertRectToView(sheet->grabberContentView()->bounds(), sheet->view().get());
    EXPECT_EQ(tab.minY() + sheet->grabberView()->frame().minY(), 40);
    EXPECT_EQ(sheet->grabberContentView()->superview(), sheet->containerView());

    sheet->view()->setFrame(FNRect::make(0, 0, 400, sheet->view()->bounds().size.height));
    EXPECT_FALSE(sheet->grabberContentView()->superview());
    EXPECT_EQ(sheet->unregisterSharedGrabberView(), chevron);
    EXPECT_FALSE(sheet->isGrabberViewEnabled());
}

// New clipping insets move nothing on screen, and the getter answers what was set.
TEST_F(HTNotificationCenterViewControllerTest, ClippingInsetsKeepTheSheetInPlace)
{
    boot();
    auto sheet = loadedSheet();
    const FNRect before = sheet->positionContentForTouchAtLocation({0, 400});
    const FNEdgeInsets insets{0, 0, 120, 0};
    sheet->setClippingInsets(insets);
    const FNEdgeInsets now = sheet->clippingInsets();
    EXPECT_EQ(now.bottom, 120);
    EXPECT_EQ(now.top, 0);
    EXPECT_EQ(sheet->contentFrame(), before);
    EXPECT_EQ(sheet->clippingView()->frame().size.height, sheet->view()->bounds().size.height - 120);
    sheet->setClippingInsets(insets);
    EXPECT_EQ(sheet->contentFrame(), before);
}

// Pages: actions go to the owner, the owner names the widgets' delegate, a bulletin the page does
// not show has no reveal place (after the pager turned to the notifications page), and
// suppressing updates switches the page's request handling off.
TEST_F(HTNotificationCenterViewControllerTest, PagesAndOwnerTraffic)
{
    boot();
    auto sheet = loadedSheet();
    auto owner = std::make_shared<SheetOwner>();
    auto action = POAction::actionWithIdentifierTitle("open", std::nullopt);
    auto bulletin = std::make_shared<POBulletin>();
    EXPECT_FALSE(sheet->handleActionForBulletinWithCompletion(action, bulletin, nullptr));
    sheet->setDelegate(owner);
    EXPECT_EQ(sheet->widgetDelegate(), owner);
    EXPECT_EQ(sheet->layoutViewController()->widgetDelegate(), owner);
    const auto& notifications = sheet->layoutViewController()->notificationsViewController();
    EXPECT_TRUE(notifications->bulletinActionHandler()->handleActionForBulletinWithCompletion(action, bulletin, nullptr));
    EXPECT_EQ(owner->actions, std::vector<std::string>{"open"});

    EXPECT_TRUE(sheet->revealRectForBulletin(bulletin).isEmpty());
    EXPECT_EQ(sheet->layoutViewController()->modeViewController()->selectedViewController(), notifications);

    sheet->setSuppressesNotificationUpdates(true);
    EXPECT_TRUE(sheet->isSuppressingNotificationUpdates());
    sheet->setSuppressesNotificationUpdates(false);
    EXPECT_FALSE(sheet->isSuppressingNotificationUpdates());
    sheet->setContentViewAlpha(0.5);
    EXPECT_DOUBLE_EQ(sheet->contentViewAlpha(), 0.5);
}

// Reachability shifts the content down as the workspace event "NC Reachability", holding the
// queue until the move ends; a second activation moves nothing and lets go at once; a tap in the
// shifted content does not cancel; leaving goes back.
TEST_F(HTNotificationCenterViewControllerTest, ReachabilityShiftsTheContentAsAWorkspaceEvent)
{
    boot();
    ASSERT_TRUE(HTReachabilityManager::reachabilitySupported());
    auto sheet = loadedSheet();
    // In a window of its own, where its animations run.
    auto window = std::make_shared<PWWindow>();
    window->setWindowLevel(PWWindowLevelAlert + 10);
    window->setFrame(PWScreen::mainScreen()->bounds());
    window->addSubview(sheet->view());
    window->setHidden(false);
    runUntilIdle();
    const FNPoint origin = sheet->contentView()->frame().origin;
    const FNPoint separator = sheet->bottomSeparator()->frame().origin;
    sheet->handleReachabilityModeActivated();
    EXPECT_TRUE(sheet->isShowingForReachability());
    EXPECT_TRUE(queueLockedFor(HTNotificationCenterViewController::kReachabilityEventName));
    waitFor([] { return !queueLockedFor(HTNotificationCenterViewController::kReachabilityEventName); });
    const double shift = sheet->contentView()->frame().minY() - origin.y;
    EXPECT_GT(shift, 0);
    // The separator stays where it was on screen.
    EXPECT_EQ(sheet->bottomSeparator()->frame().minY(), separator.y - shift);
    EXPECT_EQ(sheet->grabberContentView()->superview(), sheet->containerView());

    sheet->handleReachabilityModeActivated();
    EXPECT_FALSE(queueLockedFor(HTNotificationCenterViewController::kReachabilityEventName));
    EXPECT_EQ(sheet->contentView()->frame().minY() - origin.y, shift);

    sheet->handleReachabilityModeDeactivated();
    waitFor([&] { return !sheet->isShowingForReachability(); });
    EXPECT_FALSE(sheet->isShowingForReachability());
    EXPECT_EQ(sheet->contentView()->frame().origin, origin);
    EXPECT_EQ(sheet->bottomSeparator()->frame().origin, separator);
    window->setHidden(true);
}
