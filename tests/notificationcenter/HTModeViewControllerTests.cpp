#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTModeControlManager.h"
#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "settings/HTNotificationCenterSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWSegmentedControl.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page that writes down its appearance callbacks ("will-appear", "did-disappear", ...) and
// the host calls it hears.
class ModePagerColumn : public HTNCColumnViewController, public HTNotificationCenterWidgetHost {
public:
    std::vector<std::string> calls;
    bool keepsViewOnDismissal = false;

    void viewWillAppear(bool animated) override { calls.push_back(animated ? "will-appear animated" : "will-appear"); }
    void viewDidAppear(bool) override { calls.push_back("did-appear"); }
    void viewWillDisappear(bool animated) override { calls.push_back(animated ? "will-disappear animated" : "will-disappear"); }
    void viewDidDisappear(bool) override { calls.push_back("did-disappear"); }
    void hostWillPresent() override { calls.push_back("host-will-present"); }
    void hostDidPresent() override { calls.push_back("host-did-present"); }
    void hostDidDismiss() override { calls.push_back("host-did-dismiss"); }
    bool canRemoveViewOnDismissal(const HTModeViewController&) const override { return !keepsViewOnDismissal; }
};

// Takes every bulletin action and writes it down.
class ModePagerActionHandler : public FNObject, public HTBulletinActionHandler {
public:
    std::vector<std::string> actions;
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>&) override
    {
        actions.push_back((action ? action->identifier() : std::string("none")) + " " + bulletin->bulletinID());
        return true;
    }
};

class HTModeViewControllerTest : public HTShellTestCase {
protected:
    explicit HTModeViewControllerTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void TearDown() override
    {
        FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
        HTFSetLogEnabledForTesting(false);
        if (window_)
            window_->setHidden(true);
        HTShellTestCase::TearDown();
    }

    // Boots, then shows a pager with a Today page and the notifications page (in that logical
    // order) in a window of its own in front of the shell, as the centre's sheet would.
    void showPager(bool presented = true)
    {
        boot();
        today_ = HTNCColumnViewController::make<ModePagerColumn>();
        today_->setTitle("Today");
        notifications_ = HTNCColumnViewController::make<HTNotificationsViewController>();
        notifications_->setTitle("Notifications");
        pager_ = HTModeViewController::make();
        pager_->setViewControllers({today_, notifications_});
        window_ = std::make_shared<PWWindow>();
        window_->setWindowLevel(PWWindowLevelAlert + 10);
        window_->setFrame(PWScreen::mainScreen()->bounds());
        window_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.3, 0.45, 1));
        window_->setRootViewController(pager_);
        window_->setHidden(false);
        if (presented) {
            pager_->hostWillPresent();
            pager_->hostDidPresent();
        }
        settle();
    }
    void settle()
    {
        runUntilIdle();
        window_->layoutIfNeeded();
        runUntilIdle();
    }
    std::shared_ptr<PWSegmentedControl> overlay() const { return pager_->modeControl()->controlForUse(HTModeControlManager::Overlay); }
    // The middle of a segment, on the screen.
    FNPoint segmentCentre(std::size_t index) const
    {
        const FNRect rect = overlay()->_rectForSegmentAtIndex(index);
        return overlay()->convertPointToView({rect.midX(), rect.midY()}, nullptr);
    }
    // A quick stroke across the pages, from right to left (towards the page on the right) or back.
    void swipe(bool towardsRight)
    {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        const double y = screen.midY();
        const double from = towardsRight ? screen.width() * 0.8 : screen.width() * 0.2;
        const double to = towardsRight ? screen.width() * 0.2 : screen.width() * 0.8;
        panel_.perform({{0, PWTouchInjector::Action::Down, {from, y}},
                        {0.03, PWTouchInjector::Action::Move, {(from + to) / 2, y}},
                        {0.06, PWTouchInjector::Action::Move, {to, y}},
                        {0.08, PWTouchInjector::Action::Up, {to, y}}});
    }
    static std::shared_ptr<POBulletin> bulletin(const std::string& identifier, const std::string& title, const std::string& message)
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID(identifier);
        made->setSectionID("com.varnel.Messages");
        made->setTitle(title);
        made->setMessage(message);
        made->setDate(FNDate::now().timeIntervalSinceReferenceDate - 120);
        made->setDefaultAction(POAction::actionWithIdentifierTitle("open-" + identifier, std::nullopt));
        return made;
    }
    void publishTwoMessages()
    {
        for (const auto& each : {bulletin("msg-1", "Ada", "Are we still on for lunch?"), bulletin("msg-2", "Rowan", "The table is booked")})
            EXPECT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(each, 0x1 | 0x2 | 0x8, false));
        settle();
    }

    std::shared_ptr<ModePagerColumn> today_;
    std::shared_ptr<HTNotificationsViewController> notifications_;
    std::shared_ptr<HTModeViewController> pager_;
    std::shared_ptr<PWWindow> window_;
    PWTouchInjector panel_;
};

class HTModeViewControllerTabletTest : public HTModeViewControllerTest {
protected:
    HTModeViewControllerTabletTest() : HTModeViewControllerTest("demo-tablet") {}
};

} // namespace

// A tap on a segment switches pages at once: the scroll view is at the page with nothing
// animating, and both pages' appearance has run to its end.
TEST_F(HTModeViewControllerTest, SegmentTapSwitchesAtOnce)
{
    showPager();
    EXPECT_EQ(pager_->selectedViewController(), today_);
    EXPECT_EQ(overlay()->numberOfSegments(), 2u);
    EXPECT_EQ(overlay()->titleForSegmentAtIndex(1), "Notifications");
    today_->calls.clear();

    panel_.tapAtPoint(segmentCentre(1));
    EXPECT_EQ(pager_->selectedViewController(), notifications_);
    const double width = pager_->contentView()->bounds().width();
    EXPECT_EQ(pager_->contentView()->contentOffset(), (FNPoint{width, 0}));
    EXPECT_TRUE(pager_->contentView()->animationKeys().empty());
    EXPECT_EQ(pager_->deselectedViewController(), nullptr);
    EXPECT_EQ(today_->calls, (std::vector<std::string>{"will-disappear", "did-disappear"}));
    EXPECT_EQ(notifications_->_appearanceState(), PWAppearanceState::Appeared);
    EXPECT_EQ(pager_->modeControl()->selectedSegmentIndex(), 1);
    for (const auto& control : pager_->modeControl()->views())
        EXPECT_EQ(control->selectedSegmentIndex(), 1);
}

// A swipe moves to the neighbouring page with a spring: the model is there at once while what
// shows travels; the left page ends its disappearance only when the spring has come to rest.
// A swipe past the last page leaves the selection where it is.
TEST_F(HTModeViewControllerTest, SwipesSpringToTheNeighbour)
{
    showPager();
    today_->calls.clear();
    swipe(true);
    const double width = pager_->contentView()->bounds().width();
    EXPECT_EQ(pager_->selectedViewController(), notifications_);
    EXPECT_EQ(pager_->contentView()->contentOffset(), (FNPoint{width, 0}));
    EXPECT_EQ(pager_->deselectedViewController(), today_);
    EXPECT_EQ(today_->calls, (std::vector<std::string>{"will-disappear animated"}));
    advance(0.1);
    runUntilIdle();
    const double shown = pager_->contentView()->presentationBounds().origin.x;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, width);
    EXPECT_EQ(pager_->modeControl()->selectedSegmentIndex(), 1);

    advance(5);
    runUntilIdle();
    EXPECT_EQ(pager_->contentView()->presentationBounds().origin.x, width);
    EXPECT_EQ(pager_->deselectedViewController(), nullptr);
    EXPECT_EQ(today_->calls, (std::vector<std::string>{"will-disappear animated", "did-disappear"}));
    EXPECT_EQ(notifications_->_appearanceState(), PWAppearanceState::Appeared);

    swipe(true);
    advance(5);
    runUntilIdle();
    EXPECT_EQ(pager_->selectedViewController(), notifications_);
    EXPECT_EQ(pager_->contentView()->contentOffset(), (FNPoint{width, 0}));

    swipe(false);
    advance(5);
    runUntilIdle();
    EXPECT_EQ(pager_->selectedViewController(), today_);
    EXPECT_EQ(pager_->contentView()->contentOffset(), (FNPoint{0, 0}));
}

// A mode change to an index outside the pages (no segment selected) is logged and ignored.
TEST_F(HTModeViewControllerTest, ModeChangeOutsideThePagesIsLogged)
{
    showPager();
    HTFSetLogEnabledForTesting(true);
    auto& log = log_;
    log.clear();
    overlay()->setSelectedSegmentIndex(PWSegmentedControl::kNoSegment);
    pager_->handleModeChange(overlay());
    EXPECT_TRUE(log.contains("Attempt to select index (-1) outside of range of child view controllers (2)"));
    EXPECT_EQ(pager_->selectedViewController(), today_);

    pager_->setViewControllers({});
    log.clear();
    pager_->handleModeChange(pager_->rightSwipeGestureRecognizer());
    EXPECT_TRUE(log.contains("Attempt to select index (-1) outside of range of child view controllers (0)"));
    EXPECT_THROW(pager_->addViewController(std::make_shared<PWViewController>()), FNInternalInconsistencyException);
}

// Right to left, the pages run the other way on screen while the logical order stays: the first
// segment is the last mode, and a stroke towards the right page goes back to Today.
TEST_F(HTModeViewControllerTest, RightToLeftReversesThePages)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    showPager();
    EXPECT_EQ(pager_->viewControllers(), (std::vector<std::shared_ptr<PWViewController>>{today_, notifications_}));
    ASSERT_EQ(pager_->_pages().size(), 2u);
    EXPECT_EQ(pager_->_pages().front(), notifications_);
    EXPECT_EQ(overlay()->titleForSegmentAtIndex(0), "Notifications");
    EXPECT_LT(segmentCentre(0).x, segmentCentre(1).x);
    EXPECT_EQ(pager_->selectedViewController(), notifications_);
    EXPECT_EQ(notifications_->view()->frame().minX(), 0);

    swipe(true);
    advance(5);
    runUntilIdle();
    EXPECT_EQ(pager_->selectedViewController(), today_);
    HTRenderViewToTestImage(window_, "mode-pager-phone-right-to-left", 2);
}

// A single page hides the header, fills the view from its top, and swipes do nothing.
TEST_F(HTModeViewControllerTest, OnePageHidesTheHeaderAndSwipes)
{
    showPager();
    pager_->setViewControllers({notifications_});
    settle();
    EXPECT_TRUE(pager_->headerView()->isHidden());
    EXPECT_FALSE(pager_->leftSwipeGestureRecognizer()->isEnabled());
    EXPECT_FALSE(pager_->rightSwipeGestureRecognizer()->isEnabled());
    EXPECT_EQ(pager_->contentView()->frame(), pager_->view()->bounds());
    EXPECT_EQ(notifications_->view()->frame(), (FNRect{{0, 0}, pager_->view()->bounds().size}));
    swipe(true);
    swipe(false);
    EXPECT_EQ(pager_->selectedViewController(), notifications_);
    EXPECT_EQ(today_->parentViewController(), nullptr);
}

// Replacing the pages keeps the selected one when it stays; otherwise the page at its old index
// (or the last) is selected.
TEST_F(HTModeViewControllerTest, ReplacingPagesKeepsOrMovesTheSelection)
{
    showPager();
    auto widgets = HTNCColumnViewController::make<ModePagerColumn>();
    widgets->setTitle("Widgets");
    pager_->setSelectedViewController(notifications_);
    pager_->setViewControllers({widgets, today_, notifications_});
    EXPECT_EQ(pager_->selectedViewController(), notifications_);
    settle();
    EXPECT_EQ(overlay()->selectedSegmentIndex(), 2);
    pager_->setViewControllers({widgets, today_});
    EXPECT_EQ(pager_->selectedViewController(), today_);
    pager_->setViewControllers({widgets});
    EXPECT_EQ(pager_->selectedViewController(), widgets);
}

// Before the centre has been presented only the selected page's view is in the pager; once it is,
// every page's view is, each at its index times the width; after dismissal the pages that agree
// give theirs up.
TEST_F(HTModeViewControllerTest, PresentationLoadsEveryPage)
{
    showPager(false);
    const auto& content = pager_->contentView();
    EXPECT_EQ(today_->view()->superview(), content);
    EXPECT_FALSE(notifications_->isViewLoaded() && notifications_->view()->superview() == content);

    pager_->hostWillPresent();
    pager_->hostDidPresent();
    EXPECT_EQ(notifications_->view()->superview(), content);
    EXPECT_EQ(notifications_->view()->frame().minX(), content->bounds().width());
    EXPECT_TRUE(notifications_->scrollsToTop() == false && today_->scrollsToTop());
    EXPECT_EQ(today_->calls.back(), "host-did-present");

    pager_->hostWillDismiss();
    pager_->hostDidDismiss();
    EXPECT_EQ(notifications_->view()->superview(), nullptr);
    EXPECT_EQ(today_->view()->superview(), content);

    // A page that keeps its view stays in the pager.
    today_->keepsViewOnDismissal = true;
    pager_->hostDidPresent();
    pager_->setSelectedViewController(notifications_);
    pager_->hostDidDismiss();
    EXPECT_EQ(today_->view()->superview(), content);
}

// The notifications page fed by the bulletin server: a row's rectangle is found there (and not
// while Today is selected); a row's action leaves with the bulletin's own default action.
TEST_F(HTModeViewControllerTest, BulletinRowsAreFoundOnTheNotificationsPage)
{
    showPager();
    auto handler = std::make_shared<ModePagerActionHandler>();
    pager_->setBulletinActionHandler(handler);
    publishTwoMessages();
    auto first = bulletin("msg-1", "Ada", "Are we still on for lunch?");
    EXPECT_EQ(pager_->rectForBulletin(first), FNRect{});
    panel_.tapAtPoint(segmentCentre(1));
    settle();
    const FNRect row = pager_->rectForBulletin(first);
    EXPECT_GT(row.height(), 0);
    EXPECT_GE(row.minY(), pager_->headerView()->frame().maxY());
    EXPECT_EQ(pager_->rectForBulletin(bulletin("msg-9", "Nobody", "")), FNRect{});

    EXPECT_TRUE(pager_->handleActionForBulletinWithCompletion(POAction::actionWithIdentifierTitle("other", std::nullopt), first, nullptr));
    EXPECT_EQ(handler->actions, (std::vector<std::string>{"open-msg-1 msg-1"}));
    pager_->setBulletinActionHandler(nullptr);
    EXPECT_FALSE(pager_->handleActionForBulletinWithCompletion(nullptr, first, nullptr));
}

// The phone's header is a portrait navigation bar high with a separator at its foot; the mode
// control is the base phone width less 8, 11 points above the foot. Tint changes in the centre's
// settings reach the control of their use.
TEST_F(HTModeViewControllerTest, PhoneHeaderGeometryAndTints)
{
    showPager();
    const double width = pager_->view()->bounds().width();
    EXPECT_EQ(pager_->headerView()->frame(), FNRect::make(0, 0, width, 44));
    EXPECT_EQ(overlay()->frame(), FNRect::make(std::round((width - 312) / 2 * 2) / 2, 4, 312, 29));
    ASSERT_NE(pager_->separator(), nullptr);
    EXPECT_EQ(pager_->separator()->frame().maxY(), 44);
    EXPECT_EQ(pager_->contentView()->frame().minY(), 44);
    HTRenderViewToTestImage(window_, "mode-pager-phone-today", 2);
    publishTwoMessages();
    panel_.tapAtPoint(segmentCentre(1));
    settle();
    // The page fades its rows in.
    advance(0.5);
    settle();
    HTRenderViewToTestImage(window_, "mode-pager-phone-notifications", 2);

    auto settings = HTNotificationCenterController::sharedInstance()->settings();
    const auto views = pager_->modeControl()->views();
    settings->setModeLabelTintLevel(0.5);
    settings->setModeLabelTintAlpha(1);
    EXPECT_TRUE(overlay()->tintColor()->isEqual(PWColor::colorWithWhiteAlpha(0.5, 1).get()));
    ASSERT_EQ(views.size(), 2u);
    settings->setModeButtonTintLevel(0.25);
    EXPECT_TRUE(views.front()->tintColor()->isEqual(PWColor::colorWithWhiteAlpha(0.25, settings->modeButtonTintAlpha()).get()));
    EXPECT_EQ(views.front()->layer()->compositingFilter(), kLYFilterColorDodgeBlendMode);
}

// On the tablet the header is 67 high with no separator, and the control spans the header less
// the delegate's insets, 22 points above the foot.
TEST_F(HTModeViewControllerTabletTest, TabletHeaderGeometry)
{
    class Insets : public FNObject, public HTModeViewControllerDelegate {
    public:
        FNEdgeInsets contentInsetsForModeViewController(const HTModeViewController&) override { return {0, 100, 0, 100}; }
    };
    showPager();
    auto insets = std::make_shared<Insets>();
    pager_->setModeViewControllerDelegate(insets);
    // A change of width lays the header out again, with the insets.
    const double width = pager_->view()->bounds().width() - 2;
    pager_->view()->setFrame(FNRect::make(0, 0, width, pager_->view()->bounds().height()));
    settle();
    EXPECT_EQ(pager_->headerView()->frame().height(), 67);
    EXPECT_EQ(pager_->separator(), nullptr);
    EXPECT_EQ(overlay()->frame(), FNRect::make(100, 16, width - 200, 29));
    EXPECT_EQ(today_->view()->frame().minX(), 100);
    EXPECT_EQ(today_->view()->frame().width(), width - 200);
    publishTwoMessages();
    panel_.tapAtPoint(segmentCentre(1));
    settle();
    advance(0.5);
    settle();
    HTRenderViewToTestImage(window_, "mode-pager-tablet-notifications", 2);
}

// Removing the selected last page selects the one before it; removing the only page leaves
// nothing selected (not the page that left).
TEST_F(HTModeViewControllerTest, RemovingTheSelectedPageSelectsWhatRemains)
{
    showPager();
    pager_->setSelectedViewController(notifications_);
    pager_->removeViewController(notifications_);
    EXPECT_EQ(pager_->selectedViewController(), today_);
    pager_->removeViewController(today_);
    EXPECT_TRUE(pager_->viewControllers().empty());
    EXPECT_EQ(pager_->selectedViewController(), nullptr);
}
