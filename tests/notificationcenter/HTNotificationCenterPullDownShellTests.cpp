#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "bulletins/HTBulletinWindowPresentationController.h"
#include "core/HTWindow.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNotificationCenterDismissScreenEdgePanGestureRecognizer.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTTodayViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTTestNotificationCenter.h"
#include "toolkit/_PWContentUnavailableView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kPullDownMaps = "com.varnel.Maps";

// Counts the controller's in-process notifications and the system-wide post.
class HTPullDownNotices {
public:
    HTPullDownNotices()
    {
        auto center = FNNotificationCenter::defaultCenter();
        for (const char* name : {HTNotificationCenterControllerWillPresentNotification, HTNotificationCenterControllerDidPresentNotification,
                                 HTNotificationCenterControllerMayDismissNotification, HTNotificationCenterControllerWillDismissNotification,
                                 HTNotificationCenterControllerDidDismissNotification})
            observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [this, name](const auto&) { names.push_back(name); }));
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    }
    std::size_t count(const std::string& name) const { return std::count(names.begin(), names.end(), name); }
    static std::size_t systemWidePresents()
    {
        auto posts = FCNotifyCenter::sharedInstance()->postedNamesForTesting();
        return std::count_if(posts.begin(), posts.end(), [](const auto& post) { return post.name == HTNotificationCenterDidPresentNotification; });
    }
    std::vector<std::string> names;

private:
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

// The unlocked demo device; a finger pulls the centre from the top edge and pushes it back up.
class HTNotificationCenterPullDownShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTNotificationCenterPullDownShellTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}

    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    static FNSize screen() { return PWScreen::mainScreen()->bounds().size; }
    static double sheetBottom() { return centre()->viewController()->contentFrame().maxY(); }
    static bool busyFor(const char* reason) { return HTBulletinWindowController::sharedInstance()->_isBusyForReason(reason); }
    // Runs the clock a frame at a time while the sheet moves.
    static void settle() { HTSettleNotificationCenter(); }
    // A finger down at the point, then through the heights a frame apart; it stays down.
    int dragFrom(PWTouchInjector& panel, FNPoint start, const std::vector<double>& heights)
    {
        const int finger = panel.touchDownAtPoint(start);
        runUntilIdle();
        for (double y : heights) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {start.x, y});
            runUntilIdle();
        }
        return finger;
    }
    static std::vector<double> steps(double from, double to, double by)
    {
        std::vector<double> heights;
        for (double y = from; by > 0 ? y <= to : y >= to; y += by)
            heights.push_back(y);
        return heights;
    }
    void setClientSettings(const std::string& bundleIdentifier, const std::function<void(SHSceneClientSettings&)>& change)
    {
        auto scene = app(bundleIdentifier)->mainScene();
        ASSERT_TRUE(scene);
        auto client = scene->clientSettings()->copy();
        change(*client);
        ASSERT_TRUE(SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene, client, nullptr));
        runUntilIdle();
    }

    // The whole road on this device: pulled part-way, let go, bounced in, turned to Today, pushed away.
    void pullOpenLookAndPushAway(const std::string& device)
    {
        HTPullDownNotices notices;
        const double width = screen().width;
        const double height = screen().height;
        PWTouchInjector panel;
        const int finger = dragFrom(panel, {width / 2, 2}, steps(20, height * 0.45, 20));
        ASSERT_TRUE(centre()->isVisible());
        EXPECT_TRUE(centre()->isTransitioning());
        advance(0.25);
        runUntilIdle();
        // The sheet's bottom edge follows the finger.
        panel.moveTouchToPoint(finger, {width / 2, height * 0.45});
        runUntilIdle();
        EXPECT_NEAR(sheetBottom(), height * 0.45, 1.0);
        EXPECT_EQ(notices.count(HTNotificationCenterControllerWillPresentNotification), 1u);
        EXPECT_EQ(notices.count(HTNotificationCenterControllerDidPresentNotification), 0u);
        EXPECT_TRUE(busyFor(HTNotificationCenterControllerBusyForHideShowList));
        // The finger drives the toolkit's modal presentation of the sheet in the bulletin window.
        auto windows = HTBulletinWindowController::sharedInstance();
        ASSERT_TRUE(windows->window());
        EXPECT_EQ(centre()->window(), windows->window());
        EXPECT_EQ(centre()->viewController()->presentingViewController(), windows->rootViewController());
        EXPECT_TRUE(std::dynamic_pointer_cast<HTBulletinWindowPresentationController>(centre()->viewController()->presentationController()));
        ASSERT_TRUE(centre()->activeTransitionContext());
        EXPECT_TRUE(centre()->activeTransitionContext()->isInteractive());
        EXPECT_NEAR(centre()->activeTransitionContext()->percentComplete(), 0.45, 0.01);
        EXPECT_EQ(PWView::_motionEffectSuspensionReasons(), std::vector<std::string>{HTNotificationCenterControllerBusyForHideShowList});
        ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-pull-part-way-" + device, 1));

        // Let go moving down: the sheet drops in with a bounce and rests fully open.
        for (double y = height * 0.45 + 30; y <= height * 0.6; y += 30) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {width / 2, y});
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
        settle();
        EXPECT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
        EXPECT_FALSE(centre()->isTransitioning());
        EXPECT_DOUBLE_EQ(sheetBottom(), height);
        EXPECT_EQ(notices.count(HTNotificationCenterControllerDidPresentNotification), 1u);
        EXPECT_EQ(HTPullDownNotices::systemWidePresents(), 1u);
        EXPECT_FALSE(busyFor(HTNotificationCenterControllerBusyForHideShowList));
        EXPECT_TRUE(centre()->holdsDeactivationAssertion());
        EXPECT_TRUE(centre()->isDisplayLayoutElementActive());
        EXPECT_FALSE(centre()->activeTransitionContext());
        EXPECT_FALSE(centre()->viewController()->transitionCoordinator());
        ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-pulled-open-" + device, 1));

        const auto& layout = centre()->viewController()->layoutViewController();
        if (centre()->layoutMode() == HTModalLayoutModePhoneTall) {
            // The Notifications segment turns the pager, and the Today segment turns it back.
            ASSERT_TRUE(HTTapNotificationCenterSegment("Notifications"));
            advance(0.5);
            runUntilIdle();
            EXPECT_EQ(layout->modeViewController()->selectedViewController()->title(), "Notifications");
            ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-notifications-" + device, 1));
            ASSERT_TRUE(HTTapNotificationCenterSegment("Today"));
            advance(0.5);
            runUntilIdle();
            EXPECT_EQ(layout->modeViewController()->selectedViewController()->title(), "Today");
        } else {
            // The largest tablet shows Today as a column of its own beside the pager.
            auto shown = centre()->viewController()->visibleContentViewControllers();
            EXPECT_NE(std::find(shown.begin(), shown.end(), std::static_pointer_cast<PWViewController>(layout->todayViewController())),
                      shown.end());
        }
        ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-today-" + device, 1));

        // A pan from the sheet's bottom edge pushes it back up and away.
        const int push = dragFrom(panel, {width / 2, height - 3}, steps(height - 30, height * 0.4, -30));
        EXPECT_TRUE(centre()->isTransitioning());
        EXPECT_NEAR(sheetBottom(), height * 0.4, 31);
        panel.liftTouch(push);
        runUntilIdle();
        settle();
        EXPECT_FALSE(centre()->isVisible());
        EXPECT_EQ(notices.count(HTNotificationCenterControllerMayDismissNotification), 1u);
        EXPECT_EQ(notices.count(HTNotificationCenterControllerDidDismissNotification), 1u);
        EXPECT_FALSE(centre()->holdsDeactivationAssertion());
        EXPECT_FALSE(centre()->isDisplayLayoutElementActive());
        EXPECT_FALSE(centre()->window());
        EXPECT_FALSE(centre()->viewController()->presentingViewController());
        EXPECT_FALSE(centre()->viewController()->view()->superview());
        EXPECT_FALSE(PWView::_motionEffectsAreSuspended());
        // The centre was the window's only client.
        EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->window());
        EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->isBusy());
    }
};

class HTNotificationCenterPullDownTabletShellTest : public HTNotificationCenterPullDownShellTest {
protected:
    HTNotificationCenterPullDownTabletShellTest() : HTNotificationCenterPullDownShellTest("demo-tablet") {}
};

} // namespace

// On the phone a finger from the top edge pulls the sheet down under it, a release bounces it in, the
// Today segment turns to Today, and a pan from the bottom edge pushes the sheet away.
TEST_F(HTNotificationCenterPullDownShellTest, FingerPullsTheSheetDownAndPushesItAway)
{
    pullOpenLookAndPushAway("phone");
}

// The same road on the tablet.
TEST_F(HTNotificationCenterPullDownTabletShellTest, FingerPullsTheSheetDownAndPushesItAway)
{
    pullOpenLookAndPushAway("tablet");
}

// A reveal let go less than 64 points below the top goes back up; so does one thrown upwards.
TEST_F(HTNotificationCenterPullDownShellTest, ShortOrUpwardRevealGoesBack)
{
    const double x = screen().width / 2;
    PWTouchInjector panel;
    panel.liftTouch(dragFrom(panel, {x, 2}, {20, 35, 50, 60}));
    settle();
    EXPECT_FALSE(centre()->isVisible());
    EXPECT_FALSE(centre()->window());

    const int finger = dragFrom(panel, {x, 2}, {60, 160, 260, 360});
    ASSERT_TRUE(centre()->isTransitioning());
    for (double y : {330.0, 300.0, 270.0, 240.0, 210.0, 180.0, 150.0, 120.0}) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {x, y});
        runUntilIdle();
    }
    panel.liftTouch(finger);
    runUntilIdle();
    settle();
    EXPECT_FALSE(centre()->isVisible());
    EXPECT_FALSE(centre()->holdsDeactivationAssertion());
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->isBusy());
}

// Over an application hiding its status bar, the first swipe leaves only the tab, hidden again 2.0 s
// later; a second swipe on the tab opens the whole sheet.
TEST_F(HTNotificationCenterPullDownShellTest, FirstSwipeOverAFullScreenAppLeavesTheTab)
{
    launch(kPullDownMaps);
    setClientSettings(kPullDownMaps, [](SHSceneClientSettings& settings) { settings.setStatusBarHidden(true); });
    const double x = screen().width / 2;
    PWTouchInjector panel;
    panel.liftTouch(dragFrom(panel, {x, 2}, {30, 90, 150, 210}));
    settle();
    EXPECT_EQ(centre()->presentedState(), HTNotificationCenterController::GrabberTab);
    EXPECT_TRUE(centre()->isGrabberVisible());
    EXPECT_FALSE(centre()->holdsDeactivationAssertion()) << "the tab does not cover the application";
    EXPECT_EQ(centre()->viewController()->grabberView()->state(), HTChevronView::Down);
    ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-tab-phone", 1));
    // The settling took half a second of the 2.0 s.
    advance(1.2);
    runUntilIdle();
    EXPECT_TRUE(centre()->isGrabberVisible());
    advance(0.4);
    runUntilIdle();
    settle();
    EXPECT_FALSE(centre()->isVisible());

    // Tab again, then a second swipe from it opens the sheet.
    panel.liftTouch(dragFrom(panel, {x, 2}, {30, 90, 150, 210}));
    settle();
    ASSERT_TRUE(centre()->isGrabberVisible());
    panel.liftTouch(dragFrom(panel, {x, 2}, steps(40, 500, 60)));
    settle();
    EXPECT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    EXPECT_TRUE(centre()->holdsDeactivationAssertion());
}

// A requested presentation runs as a workspace event holding its queue lock until the sheet rests; it
// posts will- and did-present and the system-wide notice once and holds both busy reasons' worth of
// work back while it moves; the assertion and layout element stay until the dismissal.
TEST_F(HTNotificationCenterPullDownShellTest, RequestedPresentationHoldsWhatItShouldTillDismissed)
{
    HTPullDownNotices notices;
    centre()->presentAnimated(true);
    runUntilIdle();
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    auto reasons = queue->lockReasons();
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), HTNotificationCenterPresentEventName), reasons.end());
    EXPECT_TRUE(centre()->isTransitioning());
    EXPECT_TRUE(busyFor(HTNotificationCenterControllerBusyForHideShowList));
    settle();
    reasons = queue->lockReasons();
    EXPECT_EQ(std::find(reasons.begin(), reasons.end(), HTNotificationCenterPresentEventName), reasons.end());
    EXPECT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    EXPECT_EQ(centre()->viewController()->grabberView()->state(), HTChevronView::Up);
    EXPECT_EQ(notices.count(HTNotificationCenterControllerWillPresentNotification), 1u);
    EXPECT_EQ(notices.count(HTNotificationCenterControllerDidPresentNotification), 1u);
    EXPECT_EQ(HTPullDownNotices::systemWidePresents(), 1u);
    EXPECT_TRUE(centre()->holdsDeactivationAssertion());
    EXPECT_TRUE(centre()->isDisplayLayoutElementActive());

    // A second request only completes.
    bool completed = false;
    centre()->presentAnimatedCompletion(true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(notices.count(HTNotificationCenterControllerWillPresentNotification), 1u);

    bool dismissed = false;
    centre()->dismissAnimatedCompletion(true, [&dismissed] { dismissed = true; });
    EXPECT_TRUE(centre()->holdsDeactivationAssertion());
    settle();
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(centre()->isVisible());
    EXPECT_FALSE(centre()->holdsDeactivationAssertion());
    EXPECT_FALSE(centre()->isDisplayLayoutElementActive());
    EXPECT_EQ(notices.count(HTNotificationCenterControllerWillDismissNotification), 1u);
    EXPECT_EQ(notices.count(HTNotificationCenterControllerDidDismissNotification), 1u);
}

// A dismissal asked for while the presentation still bounces waits for it, then runs.
TEST_F(HTNotificationCenterPullDownShellTest, DismissalDuringThePresentationRunsAfterIt)
{
    centre()->presentAnimated(true);
    runUntilIdle();
    advance(1.0 / 60);
    runUntilIdle();
    ASSERT_TRUE(centre()->isTransitioning());
    bool dismissed = false;
    centre()->dismissAnimatedCompletion(true, [&dismissed] { dismissed = true; });
    settle();
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(centre()->isVisible());
    EXPECT_FALSE(centre()->window());
}

// Ending an interactive transition with no vertical velocity dismisses; so does a cancelled hint,
// whatever way the finger moved last.
TEST_F(HTNotificationCenterPullDownShellTest, StillOrCancelledEndDismisses)
{
    struct Case {
        FNPoint velocity;
        bool cancelled;
    };
    for (const Case& test : {Case{{0, 0}, false}, Case{{0, 900}, true}}) {
        centre()->beginPresentationWithTouchLocation({100, 200}, nullptr);
        runUntilIdle();
        centre()->updateTransitionWithTouchLocationVelocity({100, 300}, {0, 500});
        ASSERT_TRUE(centre()->isTransitioning());
        bool finished = false;
        centre()->endTransitionWithVelocityWasCancelledCompletion(test.velocity, test.cancelled, [&finished](bool) { finished = true; });
        settle();
        EXPECT_TRUE(finished);
        EXPECT_FALSE(centre()->isVisible()) << test.velocity.y << (test.cancelled ? " cancelled" : "");
        EXPECT_FALSE(centre()->holdsDeactivationAssertion());
    }
}

// A dismiss pan that starts less than 40 points from the sheet's top, or while the sheet is not fully
// down, does nothing.
TEST_F(HTNotificationCenterPullDownShellTest, DismissPanNeedsTheOpenSheetAndAStartBelowForty)
{
    centre()->_beginDismissalWithTouchLocation({100, 300});
    EXPECT_FALSE(centre()->isVisible());
    centre()->presentAnimated(true);
    settle();
    ASSERT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    centre()->_beginDismissalWithTouchLocation({100, 39});
    EXPECT_FALSE(centre()->isTransitioning());
    centre()->_beginDismissalWithTouchLocation({100, 40});
    EXPECT_EQ(centre()->transitionState(), HTNotificationCenterController::Dismissing);
}


namespace {

// The demo phone with a passcode, unlocked once since boot and locked again; one bulletin waits.
class HTNotificationCenterLockedPullDownShellTest : public HTShellTestCase {
protected:
    explicit HTNotificationCenterLockedPullDownShellTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        bootLocked();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
        runTransitions();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("msg-1");
        bulletin->setSectionID("com.varnel.Messages");
        bulletin->setTitle("Ada");
        bulletin->setMessage("Are we still on for lunch?");
        bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - 60);
        bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.Messages", [this](const auto&) {
            ++runs;
            return true;
        }));
        ASSERT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x1 | 0x2 | 0x8, false));
        runUntilIdle();
    }
    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    // A finger from the top edge down to seven tenths of the screen; it stays down.
    static int dragDownFromTop(PWTouchInjector& panel) { return HTDragDownFromTheTopEdge(panel); }
    // Pulled down over the lock screen by a finger and at rest on the notifications page, whose first
    // row it answers.
    std::shared_ptr<PWTableViewCell> pullDown(PWTouchInjector& panel, const std::string& device)
    {
        EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
        panel.liftTouch(dragDownFromTop(panel));
        runUntilIdle();
        HTTapNotificationCenterSegment("Notifications");
        advance(0.5);
        runUntilIdle();
        EXPECT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
        auto column = centre()->notificationsColumn();
        column->view()->layoutIfNeeded();
        auto cell = column->ncTableViewController()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0));
        EXPECT_TRUE(HTRenderScreenToTestImage("notification-centre-locked-" + device, 1));
        return cell;
    }
    // Then a finger taps that row: nothing runs yet, the centre keeps the action, goes up and away
    // and the passcode page shows where it was; the right passcode runs the action.
    void pullDownAndTapTheRow(const std::string& device)
    {
        PWTouchInjector panel;
        auto cell = pullDown(panel, device);
        ASSERT_TRUE(cell);
        auto lockScreen = HTTestLockScreen();
        const auto scrollView = lockScreen->lockScreenView()->scrollView();
        const auto scrollParent = scrollView->superview();
        const auto& siblings = scrollParent->subviews();
        const auto scrollIndex = std::find(siblings.begin(), siblings.end(), scrollView) - siblings.begin();
        const FNRect bounds = cell->bounds();
        panel.tapAtPoint(cell->convertPointToView({bounds.midX(), bounds.midY()}, nullptr));
        runUntilIdle();
        EXPECT_TRUE(centre()->isTransitioning());
        advance(1);
        runTransitions();
        EXPECT_EQ(runs, 0);
        ASSERT_TRUE(centre()->lockScreenActionContext());
        EXPECT_EQ(lockScreen->customLockScreenActionContext(), centre()->lockScreenActionContext());
        EXPECT_FALSE(centre()->isVisible());
        EXPECT_FALSE(centre()->isGrabberEnabled());
        EXPECT_EQ(lockScreen->lockScreenView()->currentPage(), HTLockScreenPagePasscode);
        // The lock screen's scroll view is back where it was, and its grabber shows again.
        ASSERT_EQ(scrollView->superview(), scrollParent);
        EXPECT_EQ(std::find(scrollParent->subviews().begin(), scrollParent->subviews().end(), scrollView) -
                      scrollParent->subviews().begin(),
                  scrollIndex);
        EXPECT_FALSE(lockScreen->lockScreenView()->isTopGrabberHidden());
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_TRUE(HTRenderScreenToTestImage("notification-centre-revealed-passcode-" + device, 1));
        auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen->lockScreenView()->passcodeView());
        ASSERT_TRUE(pad);
        HTTapKeypadDigits(pad, "1234");
        advance(1);
        runTransitions();
        EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_EQ(runs, 1);
    }
    int runs = 0;
};

class HTNotificationCenterLockedPullDownTabletShellTest : public HTNotificationCenterLockedPullDownShellTest {
protected:
    HTNotificationCenterLockedPullDownTabletShellTest() : HTNotificationCenterLockedPullDownShellTest("demo-tablet") {}
};

} // namespace

// Over the passcode-locked lock screen a finger pulls the centre down and a bulletin's row is chosen:
// nothing runs yet, the centre keeps the action and the lock screen asks for the passcode.
TEST_F(HTNotificationCenterLockedPullDownShellTest, RowTapWhileLockedAsksForThePasscodeFirst)
{
    pullDownAndTapTheRow("phone");
}

// The same on the tablet.
TEST_F(HTNotificationCenterLockedPullDownTabletShellTest, RowTapWhileLockedAsksForThePasscodeFirst)
{
    pullDownAndTapTheRow("tablet");
}

// The tall tablet shows two columns even while locked: the Today column at the left holds its
// (empty) widget list and never the notifications' empty text, and the pager at the right lists the
// message. The Today column once stood there saying "No Notifications" beside the message.
TEST_F(HTNotificationCenterLockedPullDownTabletShellTest, LockedColumnsShowTodayAndTheMessage)
{
    PWTouchInjector panel;
    ASSERT_TRUE(pullDown(panel, "tablet-columns"));
    auto layout = centre()->viewController()->layoutViewController();
    auto today = layout->todayViewController();
    ASSERT_TRUE(today);
    ASSERT_TRUE(today->isViewLoaded());
    EXPECT_EQ(today->viewIfLoaded()->superview(), layout->viewIfLoaded());
    auto todayTable = today->ncTableViewController()->tableView();
    EXPECT_EQ(today->contentProvidingView(), todayTable);
    EXPECT_EQ(todayTable->superview(), today->viewIfLoaded());
    EXPECT_TRUE(!today->contentUnavailableView() || !today->contentUnavailableView()->superview());

    auto notifications = centre()->notificationsColumn();
    EXPECT_EQ(layout->modeViewController()->selectedViewController(), notifications);
    EXPECT_EQ(notifications->contentProvidingView(), notifications->ncTableViewController()->tableView());
    EXPECT_TRUE(!notifications->contentUnavailableView() || !notifications->contentUnavailableView()->superview());
    EXPECT_EQ(notifications->ncTableViewController()->tableView()->numberOfRowsInSection(0), 1u);

    const FNRect left = today->viewIfLoaded()->convertRectToView(today->viewIfLoaded()->bounds(), nullptr);
    const FNRect right = layout->modeViewController()->viewIfLoaded()->convertRectToView(
        layout->modeViewController()->viewIfLoaded()->bounds(), nullptr);
    EXPECT_LT(left.maxX(), right.minX());
}

// On the tablet turned to landscape, the sheet comes down from the interface's top edge (the
// screen's right side) and lies across the whole turned screen. It once came down the portrait
// screen, sideways, with its pages cut to the portrait width.
TEST_F(HTNotificationCenterPullDownTabletShellTest, LandscapePullComesDownTheTurnedScreen)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 3);
    const FNSize portrait = screen();
    PWTouchInjector panel;
    // Down the interface is leftwards on the screen.
    const int finger = panel.touchDownAtPoint({portrait.width - 2, portrait.height / 2});
    runUntilIdle();
    for (double down = 20; down <= 400; down += 20) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {portrait.width - 2 - down, portrait.height / 2});
        runUntilIdle();
    }
    ASSERT_TRUE(centre()->isVisible());
    EXPECT_EQ(centre()->window()->interfaceOrientation(), 3);
    EXPECT_NEAR(sheetBottom(), 402, 1.0);
    ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-pull-part-way-tablet-landscape", 1));
    panel.liftTouch(finger);
    runUntilIdle();
    settle();
    ASSERT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    EXPECT_EQ(centre()->viewController()->contentFrame(), FNRect::make(0, 0, portrait.height, portrait.width));
    ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-pulled-open-tablet-landscape", 1));
}

// A tap at the top of the lock screen nudges the centre out by its hint displacement and back:
// the lock screen's hint arbiter drives it, and it ends put away.
TEST_F(HTNotificationCenterLockedPullDownShellTest, TopTapOnTheLockScreenHintsTheCentre)
{
    auto hints = HTTestLockScreen()->hintManager();
    ASSERT_TRUE(hints);
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    PWTouchInjector finger;
    finger.perform({{0, PWTouchInjector::Action::Down, {screen.width / 2, 12}}, {0.05, PWTouchInjector::Action::Up, {screen.width / 2, 12}}});
    runUntilIdle();
    EXPECT_EQ(hints->activeController(), centre());
    double furthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
        if (centre()->isVisible())
            furthest = std::max(furthest, centre()->viewController()->contentFrame().maxY());
    }
    EXPECT_NEAR(furthest, centre()->hintDisplacement(), 2);
    for (int frame = 0; frame < 120 && centre()->isVisible(); ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    EXPECT_FALSE(centre()->isVisible());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A finger pulling the centre over the passcode-locked lock screen: the sheet's tab carries the lock
// screen's own top grabber, lined up with it on screen while the sheet is above it; pushed away, the
// centre gives the grabber back, so the next pull lends it afresh and nothing was left registered.
TEST_F(HTNotificationCenterLockedPullDownShellTest, PullOverTheLockScreenBorrowsItsTopGrabberUntilDismissed)
{
    auto lockView = HTTestLockScreen()->lockScreenView();
    ASSERT_TRUE(lockView);
    const auto topGrabber = lockView->topGrabberView();
    ASSERT_TRUE(topGrabber);
    const auto lockParent = topGrabber->superview();
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    const auto sheet = centre()->viewController();
    auto onScreenY = [](const std::shared_ptr<PWView>& view) {
        return view->superview()->convertRectToView(view->frame(), nullptr).origin.y;
    };
    auto onScreenBottom = [&sheet] { return sheet->viewIfLoaded()->convertRectToView(sheet->contentFrame(), nullptr).maxY(); };
    for (int pull = 0; pull < 2; ++pull) {
        SCOPED_TRACE(pull);
        EXPECT_FALSE(centre()->isGrabberEnabled());
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({screen.width / 2, 2});
        runUntilIdle();
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {screen.width / 2, 12});
        runUntilIdle();
        ASSERT_TRUE(centre()->isVisible());
        // The lender's own grabber hides while the sheet's tab stands in its place.
        EXPECT_TRUE(lockView->isTopGrabberHidden());
        // Lent: the centre may not hide it as a tab of its own, and the sheet's tab copies it.
        EXPECT_TRUE(centre()->isGrabberEnabled());
        EXPECT_FALSE(centre()->canShowHideGrabberView());
        EXPECT_TRUE(sheet->isGrabberViewEnabled());
        EXPECT_EQ(sheet->grabberView()->state(), topGrabber->state());
        // The sheet's bottom is still above the tab: the tab's chevron covers the lent one exactly.
        const auto lentTab = sheet->grabberView()->superview();
        ASSERT_LT(onScreenBottom(), lentTab->superview()->convertRectToView(lentTab->frame(), nullptr).maxY());
        EXPECT_NEAR(onScreenY(sheet->grabberView()), onScreenY(topGrabber), 1.0);
        EXPECT_NEAR(sheet->grabberView()->superview()->convertRectToView(sheet->grabberView()->frame(), nullptr).midX(),
                    topGrabber->superview()->convertRectToView(topGrabber->frame(), nullptr).midX(), 1.0);
        if (pull == 0) {
            EXPECT_TRUE(HTRenderScreenToTestImage("notification-centre-lent-grabber-covered-phone", 1));
        }
        for (double y = 40; y <= screen.height * 0.7; y += 40) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {screen.width / 2, y});
            runUntilIdle();
            if (y == 40 && pull == 0) {
                EXPECT_GT(onScreenY(sheet->grabberView()), 0);
                EXPECT_GT(onScreenY(topGrabber), 0);
                // Past the lent grabber's tab the sheet carries its tab down at its bottom edge.
                const auto tab = sheet->grabberView()->superview();
                EXPECT_NEAR(tab->superview()->convertRectToView(tab->frame(), nullptr).maxY(), onScreenBottom(), 1.0);
                EXPECT_TRUE(HTRenderScreenToTestImage("notification-centre-lent-grabber-phone", 1));
            }
        }
        panel.liftTouch(finger);
        for (int frame = 0; frame < 120 && centre()->isTransitioning(); ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        EXPECT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
        centre()->dismissAnimated(true);
        for (int frame = 0; frame < 120 && centre()->isVisible(); ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        ASSERT_FALSE(centre()->isVisible());
        // Given back: the sheet lends nothing, the grabber is still the lock screen's and shown.
        EXPECT_FALSE(centre()->isGrabberEnabled());
        EXPECT_FALSE(sheet->isGrabberViewEnabled());
        EXPECT_EQ(topGrabber->superview(), lockParent);
        EXPECT_FALSE(lockView->isTopGrabberHidden());
    }
    EXPECT_FALSE(log_.contains("to be nil"));
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// Once the centre has come down over the lock screen, the notifications it shows leave the lock
// screen's list; the list stays as it was while the pull is only under way.
TEST_F(HTNotificationCenterLockedPullDownShellTest, PresentedCentreTakesItsNotificationsOffTheLockScreen)
{
    auto list = HTTestLockScreen()->notificationListController();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->hasAnyContent());
    PWTouchInjector panel;
    const int finger = dragDownFromTop(panel);
    EXPECT_TRUE(list->hasAnyContent());
    panel.liftTouch(finger);
    for (int frame = 0; frame < 120 && centre()->isTransitioning(); ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    ASSERT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    EXPECT_FALSE(list->hasAnyContent());
}

// In the tablet's two columns, a finger that drags the Today column's content up under its top
// edge brings the line over the column; let go, the content springs back and the line goes.
TEST_F(HTNotificationCenterPullDownTabletShellTest, TodayContentScrolledUnderItsTopShowsTheLine)
{
    PWTouchInjector panel;
    panel.liftTouch(dragFrom(panel, {screen().width / 2, 2}, steps(20, screen().height * 0.7, 40)));
    runUntilIdle();
    settle();
    ASSERT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    auto layout = centre()->viewController()->layoutViewController();
    auto today = layout->todayViewController();
    ASSERT_TRUE(today && today->isViewLoaded());
    ASSERT_TRUE(layout->topSeparatorView());
    EXPECT_TRUE(layout->topSeparatorView()->isHidden());
    auto table = today->ncTableViewController()->tableView();
    const FNRect column = table->convertRectToView(table->bounds(), nullptr);
    const double x = column.midX(), top = column.minY() + 300;
    const int finger = dragFrom(panel, {x, top}, steps(top - 20, top - 160, -20));
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_FALSE(layout->topSeparatorView()->isHidden());
    ASSERT_TRUE(HTRenderScreenToTestImage("notification-centre-today-scrolled-under-tablet", 1));
    panel.liftTouch(finger);
    runUntilIdle();
    for (int frame = 0; frame < 180; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    EXPECT_LE(table->contentOffset().y, 0.5);
    EXPECT_TRUE(layout->topSeparatorView()->isHidden());
}
