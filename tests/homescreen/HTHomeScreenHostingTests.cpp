// Reachability and system search hosted over the demo phone's home screen, driven as a user does:
// two light touches on the home button, the home button, a finger pulling the pages down.
#include "homescreen/HTHomeScreenAtRestTestCase.h"
#include "aggregation/AGClient.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "controlcenter/HTControlCenterController.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "homescreen/HTFloatyFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "iconmodel/HTFolderIcon.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "homescreen/root/HTSearchGesture.h"
#include "homescreen/root/HTSearchViewController.h"
#include "searchui/LMUISearchHeader.h"
#include "searchui/LMUISearchViewController.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr const char* kHostingReachabilityReason = "HTRootFolderShowingReachabilityReason";

class HTHomeScreenHostingTest : public HTHomeScreenAtRestTestCase {
protected:
    void SetUp() override
    {
        HTHomeScreenAtRestTestCase::SetUp();
        log_.clear();
    }
    std::size_t eventsRun(const std::string& name) const
    {
        return log_.countContaining("Executing workspace event " + name);
    }
    // A quick stroke of a finger, 100 points in a fifth of a second.
    void swipe(FNPoint from, FNPoint to)
    {
        const int finger = fingers_.touchDownAtPoint(from);
        for (int step = 1; step <= 4; ++step) {
            advance(0.05);
            runUntilIdle();
            fingers_.moveTouchToPoint(finger, {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        }
        runUntilIdle();
        fingers_.liftTouch(finger);
        runUntilIdle();
    }
    static bool attaches(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWGestureRecognizer>& recognizer)
    {
        return std::ranges::count(view->gestureRecognizers(), recognizer) != 0;
    }
    // A finger opens the Games folder on the second page.
    std::shared_ptr<HTFloatyFolderView> openGamesByFinger()
    {
        EXPECT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        std::shared_ptr<HTIconView> games;
        for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
            if (std::dynamic_pointer_cast<HTFolderIcon>(icon))
                games = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        if (!games)
            return nullptr;
        const FNPoint inWindow = games->convertPointToView(games->iconImageCenter(), nullptr);
        fingers_.tapAtPoint({games->window()->frame().minX() + inWindow.x, games->window()->frame().minY() + inWindow.y});
        settle();
        auto open = icons->_currentFolderController();
        return open ? std::dynamic_pointer_cast<HTFloatyFolderView>(open->contentView()) : nullptr;
    }
};

// Two light touches shift the pages down for one-handed use through one "Icons Reachability"
// event, which holds the queue until the shift ends; the home button shifts them back through a
// second one and ends reachability.
TEST_F(HTHomeScreenHostingTest, ReachabilityShiftsThePagesDownAndBack)
{
    auto root = rootView();
    const double dockY = root->dockView()->frame().origin.y;
    touchHomeTwice();
    ASSERT_TRUE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_TRUE(icons->isReachabilityModeActive());
    EXPECT_EQ(eventsRun("Icons Reachability"), 1u);
    EXPECT_TRUE(SHWorkspaceEventQueue::sharedInstance()->isLocked()) << "the shift holds later events";
    settle();
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    const double offset = root->reachabilityYOffset();
    EXPECT_GT(offset, 150);
    EXPECT_NEAR(root->scrollView()->transform().ty, offset, 0.01);
    EXPECT_EQ(root->dockView()->frame().origin.y, dockY) << "the dock stays";
    EXPECT_TRUE(HTSearchGesture::sharedInstance()->disabledReasons().count(kHostingReachabilityReason));
    EXPECT_TRUE(root->scrollView()->isScrollEnabled());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTRootFolderView"), 1);
    HTRenderScreenToTestImage("home-reachability", PWScreen::mainScreen()->scale());

    HTClickHomeButton();
    // A single press is known once no second one follows.
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(eventsRun("Icons Reachability"), 2u);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByHome"), 1);
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_FALSE(icons->isReachabilityModeActive());
    settle();
    EXPECT_EQ(root->scrollView()->transform().ty, 0);
    EXPECT_FALSE(HTSearchGesture::sharedInstance()->disabledReasons().count(kHostingReachabilityReason));
    EXPECT_EQ(root->currentPageIndex(), 0) << "the press that ended reachability moved no page";
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
}

// Two touches once a tapped application opens leave the home screen where it is: the home screen
// neither queues a shift nor counts itself shifted.
TEST_F(HTHomeScreenHostingTest, ReachabilityOverAnOpeningApplicationLeavesThePages)
{
    auto notes = icons->homescreenIconViewMap()->mappedIconViewForIcon(
        icons->model()->applicationIconForBundleIdentifier("com.varnel.notes"));
    ASSERT_NE(notes, nullptr);
    const FNPoint inWindow = notes->convertPointToView(notes->iconImageCenter(), nullptr);
    fingers_.tapAtPoint({notes->window()->frame().minX() + inWindow.x, notes->window()->frame().minY() + inWindow.y});
    runUntilIdle();
    touchHomeTwice();
    runTransitions();
    EXPECT_FALSE(icons->isReachabilityModeActive());
    EXPECT_EQ(eventsRun("Icons Reachability"), 0u);
    EXPECT_EQ(rootView()->scrollView()->transform().ty, 0);
}

// While the icons jiggle the home screen takes no reachability: nothing is queued or shifted.
TEST_F(HTHomeScreenHostingTest, EditingTakesNoReachability)
{
    icons->setIsEditing(true);
    settle();
    touchHomeTwice();
    settle();
    EXPECT_FALSE(icons->isReachabilityModeActive());
    EXPECT_EQ(eventsRun("Icons Reachability"), 0u);
    EXPECT_EQ(rootView()->scrollView()->transform().ty, 0);
}

// A drag down the pages pulls search from the top: half the header shown fades the page dots out
// and moves the icons down by half the header; released past half it snaps to shown, and a
// dismissal queues "Dismiss Lumen" and hides it again.
TEST_F(HTHomeScreenHostingTest, PullDownRevealsSearch)
{
    auto root = rootView();
    auto gesture = HTSearchGesture::sharedInstance();
    const double pagesY = root->scrollView()->frame().origin.y;
    const int finger = pullDown(28);
    const double p = gesture->progress();
    ASSERT_GT(p, 0.2) << "the drag moved the pull-down";
    ASSERT_LT(p, 0.8);
    EXPECT_TRUE(gesture->isActivated());
    EXPECT_TRUE(icons->isShowingSearch());
    EXPECT_NEAR(root->searchGestureProgress(), p, 1e-6);
    EXPECT_NEAR(root->pageControl()->alpha(), std::max(0.0, 1 - 2 * p), 1e-6);
    EXPECT_NEAR(root->scrollView()->frame().origin.y, pagesY + p * kLMUISearchHeaderHeight, 1e-6);
    EXPECT_EQ(root->searchViewController()->presentsFromEdge(), 1u);
    EXPECT_FALSE(root->searchPulldownView()->isHidden());
    HTRenderScreenToTestImage("home-search-pull-down", PWScreen::mainScreen()->scale());
    fingers_.liftTouch(finger);
    settle();
    const float end = gesture->progress();
    EXPECT_TRUE(end == 0 || end == 1) << end;
    if (end == 0) {
        ASSERT_TRUE(icons->presentLumenFromEdgeFromBreadcrumbAnimated(1, false, true));
    }
    settle();
    EXPECT_EQ(gesture->progress(), 1);
    EXPECT_TRUE(HTSearchViewController::isVisible());
    EXPECT_NEAR(root->scrollView()->frame().origin.y, pagesY + kLMUISearchHeaderHeight, 1e-6);
    EXPECT_FALSE(icons->presentLumenFromEdgeFromBreadcrumbAnimated(1, false, true)) << "already shown";
    HTRenderScreenToTestImage("home-search-pulled", PWScreen::mainScreen()->scale());

    EXPECT_TRUE(icons->dismissLumenIfNecessary());
    settle();
    EXPECT_EQ(eventsRun("Dismiss Lumen"), 1u);
    EXPECT_EQ(gesture->progress(), 0);
    EXPECT_FALSE(icons->isShowingSearch());
    EXPECT_FALSE(gesture->isActivated());
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_NEAR(root->scrollView()->frame().origin.y, pagesY, 1e-6);
    EXPECT_EQ(root->pageControl()->alpha(), 1);
}

// Held with exactly half the header pulled down, the page dots are gone (1 − 2 × 0.5) and the
// icons stand half the header lower; the icon under the finger moved with them.
TEST_F(HTHomeScreenHostingTest, PullDownHeldAtHalfTheHeader)
{
    auto root = rootView();
    auto gesture = HTSearchGesture::sharedInstance();
    auto notes = icons->homescreenIconViewMap()->mappedIconViewForIcon(
        icons->model()->applicationIconForBundleIdentifier("com.varnel.notes"));
    ASSERT_NE(notes, nullptr);
    const double pagesY = root->scrollView()->frame().origin.y;
    const double notesY = notes->convertPointToView(notes->iconImageCenter(), nullptr).y;
    const int finger = pullDown(28);
    // Once the pan has begun the pages follow the finger point for point: make up the rest.
    const double missing = (0.5 - gesture->progress()) * kLMUISearchHeaderHeight;
    fingers_.moveTouchToPoint(finger, {187, 250 + 28 + missing});
    advance(0.02);
    runUntilIdle();
    ASSERT_NEAR(gesture->progress(), 0.5, 1e-6);
    EXPECT_NEAR(root->searchGestureProgress(), 0.5, 1e-6);
    EXPECT_NEAR(root->pageControl()->alpha(), 0, 1e-6);
    EXPECT_NEAR(root->scrollView()->frame().origin.y, pagesY + kLMUISearchHeaderHeight / 2, 1e-6);
    EXPECT_NEAR(notes->convertPointToView(notes->iconImageCenter(), nullptr).y, notesY + kLMUISearchHeaderHeight / 2, 1e-6);
    EXPECT_FALSE(root->searchPulldownView()->isHidden());
    HTRenderScreenToTestImage("home-search-pull-down-half", PWScreen::mainScreen()->scale());
    fingers_.liftTouch(finger);
    settle();
}

// With nothing shown a dismissal answers no, still queues its event, and dismisses nothing.
TEST_F(HTHomeScreenHostingTest, DismissingNothingAnswersNo)
{
    auto root = rootView();
    EXPECT_FALSE(icons->dismissLumenAnimated(true));
    settle();
    EXPECT_EQ(eventsRun("Dismiss Lumen"), 1u);
    EXPECT_EQ(root->currentPageIndex(), 0);
    EXPECT_FALSE(HTSearchViewController::isVisible());
}

// From any edge but the top, search is the page left of the first; presenting it twice answers no
// the second time, and a dismissal brings the first page back.
TEST_F(HTHomeScreenHostingTest, SideEdgeShowsTheSearchPage)
{
    auto root = rootView();
    ASSERT_TRUE(icons->presentLumenFromEdgeFromBreadcrumbAnimated(2, false, true));
    settle();
    EXPECT_EQ(root->currentPageIndex(), -1);
    EXPECT_TRUE(HTSearchViewController::isVisible());
    EXPECT_FALSE(icons->presentLumenFromEdgeFromBreadcrumbAnimated(8, false, true));
    EXPECT_TRUE(icons->dismissLumenAnimated(false));
    settle();
    EXPECT_EQ(root->currentPageIndex(), 0);
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(root->dockView()->isHidden());
}

// Search pulled down holds the keyboard; the control centre pulled up over it puts search away
// through one "Dismiss Lumen" event and the search field gives up the keyboard.
TEST_F(HTHomeScreenHostingTest, ControlCentreOverSearchDismissesIt)
{
    auto gesture = HTSearchGesture::sharedInstance();
    fingers_.liftTouch(pullDown(kLMUISearchHeaderHeight * 1.5));
    settle();
    ASSERT_EQ(gesture->progress(), 1);
    ASSERT_TRUE(icons->isShowingSearch());
    auto field = LMUISearchViewController::sharedInstance()->searchHeader()->searchField();
    ASSERT_TRUE(field->isFirstResponder());
    log_.clear();
    const int finger = fingers_.touchDownAtPoint({187, 665});
    runUntilIdle();
    for (double y : {640.0, 600.0, 520.0, 420.0, 320.0}) {
        advance(1.0 / 60);
        fingers_.moveTouchToPoint(finger, {187, y});
        runUntilIdle();
    }
    fingers_.liftTouch(finger);
    settle();
    EXPECT_TRUE(HTControlCenterController::sharedInstance()->isPresented());
    EXPECT_EQ(eventsRun("Dismiss Lumen"), 1u);
    EXPECT_FALSE(icons->isShowingSearch());
    EXPECT_EQ(gesture->progress(), 0);
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(field->isFirstResponder());
    HTRenderScreenToTestImage("home-search-under-control-centre", PWScreen::mainScreen()->scale());
}

// Shifted for reachability, the band the pages uncover takes a tap that ends reachability (counted
// as a dismissal by touch) and shifts them back; the band's recognizers go with the shift.
TEST_F(HTHomeScreenHostingTest, TapInTheUncoveredBandEndsReachability)
{
    auto root = rootView();
    ASSERT_NE(root->tapToCancelReachabilityGestureRecognizer(), nullptr);
    EXPECT_FALSE(attaches(root, root->tapToCancelReachabilityGestureRecognizer())) << "nothing to tap before the shift";
    touchHomeTwice();
    settle();
    ASSERT_TRUE(icons->isReachabilityModeActive());
    EXPECT_TRUE(attaches(root, root->tapToCancelReachabilityGestureRecognizer()));
    EXPECT_TRUE(attaches(root, root->swipeToRevealNotificationCenterGestureRecognizer()));
    EXPECT_TRUE(attaches(root, root->swipeToCancelReachabilityGestureRecognizer()));
    const double band = root->reachabilityYOffset();
    fingers_.tapAtPoint({187, band / 2});
    runUntilIdle();
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_FALSE(icons->isReachabilityModeActive());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch"), 1);
    settle();
    EXPECT_EQ(root->scrollView()->transform().ty, 0);
    EXPECT_FALSE(attaches(root, root->tapToCancelReachabilityGestureRecognizer()));
    EXPECT_EQ(eventsRun("Icons Reachability"), 2u);
    EXPECT_TRUE(HTWorkspaceForegroundApplications().empty()) << "the tap launched nothing";
}

// A swipe down in the uncovered band brings the notification centre and ends reachability; a
// swipe down on the shifted pages themselves does neither.
TEST_F(HTHomeScreenHostingTest, SwipeDownInTheBandShowsTheNotificationCentre)
{
    auto root = rootView();
    touchHomeTwice();
    settle();
    ASSERT_TRUE(icons->isReachabilityModeActive());
    const double band = root->reachabilityYOffset();
    swipe({187, band + 200}, {187, band + 300});
    settle();
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    EXPECT_FALSE(centre && centre->isVisible());
    EXPECT_TRUE(icons->isReachabilityModeActive());
    swipe({187, band / 2 - 50}, {187, band / 2 + 50});
    settle();
    centre = HTNotificationCenterController::sharedInstanceIfExists();
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->isVisible());
    EXPECT_FALSE(icons->isReachabilityModeActive());
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
}

// With a folder open, reachability slides its panel and title down together (the pages behind
// stay), once however often asked; a tap in the uncovered band ends it without closing the folder.
TEST_F(HTHomeScreenHostingTest, ReachabilityShiftsTheOpenFolder)
{
    auto folder = openGamesByFinger();
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(icons->hasOpenFolder());
    const FNRect panel = folder->scalingView()->frame();
    const FNRect title = folder->titleTextField()->frame();
    touchHomeTwice();
    settle();
    ASSERT_TRUE(icons->isReachabilityModeActive());
    const double offset = folder->reachabilityYOffset();
    EXPECT_GT(offset, 100);
    EXPECT_NEAR(folder->scalingView()->frame().minY(), panel.minY() + offset, 1e-6);
    EXPECT_NEAR(folder->titleTextField()->frame().minY(), title.minY() + offset, 1e-6);
    EXPECT_EQ(folder->scalingView()->frame().minX(), panel.minX());
    EXPECT_EQ(rootView()->scrollView()->transform().ty, 0) << "only the open folder shifts";
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTFloatyFolderView"), 1);
    EXPECT_TRUE(folder->scrollView()->isScrollEnabled()) << "the pages scroll again once the shift ends";
    folder->layoutIfNeeded();
    folder->setNeedsLayout();
    folder->layoutIfNeeded();
    EXPECT_NEAR(folder->scalingView()->frame().minY(), panel.minY() + offset, 1e-6) << "a layout pass keeps the shift";
    HTRenderScreenToTestImage("home-folder-reachability", PWScreen::mainScreen()->scale());

    bool completed = false;
    folder->handleReachabilityActivatedAnimatedCompletion(true, true, [&completed] { completed = true; });
    EXPECT_TRUE(completed) << "a second activation completes at once";
    EXPECT_NEAR(folder->scalingView()->frame().minY(), panel.minY() + offset, 1e-6);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTFloatyFolderView"), 1);

    fingers_.tapAtPoint({187, offset / 2});
    settle();
    EXPECT_FALSE(icons->isReachabilityModeActive());
    EXPECT_TRUE(icons->hasOpenFolder()) << "the band's tap is not the outside tap";
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch"), 1);
    EXPECT_NEAR(folder->scalingView()->frame().minY(), panel.minY(), 1e-6);
    EXPECT_NEAR(folder->titleTextField()->frame().minY(), title.minY(), 1e-6);
    // An ordinary outside tap, with nothing shifted, still closes the folder.
    fingers_.tapAtPoint({187, panel.maxY() + 60});
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
}

// An open folder's pages lie in a panel that clips them to the plate's corners, the dots in the
// band under the grid; a finger in that band goes to the pages, not to the plate or the outside tap.
TEST_F(HTHomeScreenHostingTest, TheFolderPanelClipsThePagesAndItsBandTakesTheFinger)
{
    auto folder = openGamesByFinger();
    ASSERT_NE(folder, nullptr);
    folder->layoutIfNeeded();
    const auto panel = folder->scrollClipView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->superview(), folder->scalingView());
    EXPECT_EQ(folder->scrollView()->superview(), panel);
    EXPECT_EQ(folder->backgroundView()->superview(), panel);
    EXPECT_TRUE(panel->clipsToBounds());
    EXPECT_EQ(panel->frame(), folder->scalingView()->bounds());
    EXPECT_DOUBLE_EQ(folder->scrollView()->frame().size.height, panel->bounds().size.height - 16);
    EXPECT_DOUBLE_EQ(folder->pageControl()->frame().midY(), folder->scrollView()->frame().maxY() + 8) << "centred in the band";

    const FNRect band = panel->convertRectToView(
        FNRect::make(0, folder->scrollView()->frame().maxY(), panel->bounds().size.width, 16), nullptr);
    const auto window = folder->window();
    const std::shared_ptr<PWView> hit = window->hitTestWithEvent({band.midX(), band.midY()}, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == folder->scrollView() || hit->isDescendantOfView(folder->scrollView().get()));
    HTRenderScreenToTestImage("home-folder-panel", PWScreen::mainScreen()->scale());
    fingers_.tapAtPoint({window->frame().minX() + band.midX(), window->frame().minY() + band.midY()});
    settle();
    EXPECT_TRUE(icons->hasOpenFolder()) << "the band is inside the folder";
}

// A right-to-left phone.
class HTRightToLeftHostingTest : public HTHomeScreenHostingTest {
protected:
    void SetUp() override
    {
        PWApplication::setUserInterfaceLayoutDirection(1);
        HTHomeScreenHostingTest::SetUp();
    }
    ~HTRightToLeftHostingTest() override { PWApplication::setUserInterfaceLayoutDirection(0); }
};

// Right to left, the search page lies right of the first page and search presents from edge 2.
TEST_F(HTRightToLeftHostingTest, SearchPageLiesRightOfTheFirstPage)
{
    auto root = rootView();
    const double firstPage = root->scrollView()->contentOffset().x;
    ASSERT_TRUE(icons->presentLumenFromEdgeFromBreadcrumbAnimated(8, false, true));
    settle();
    EXPECT_EQ(root->currentPageIndex(), -1);
    EXPECT_EQ(root->searchViewController()->presentsFromEdge(), 2u);
    EXPECT_GT(root->scrollView()->contentOffset().x, firstPage);
    EXPECT_GT(root->searchPageView()->frame().origin.x, firstPage);
    HTRenderScreenToTestImage("home-search-page-right-to-left", PWScreen::mainScreen()->scale());
    EXPECT_TRUE(icons->dismissLumenIfNecessary());
    settle();
    EXPECT_EQ(root->currentPageIndex(), 0);
}

} // namespace
