#include "support/HTDemoDevice.h"
#include "support/HTRequestingProcess.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "layout/HTAppView.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSideAppState.h"
#include "layout/HTSideSwitcherViewController.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWVisualEffectView.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <strings.h>

namespace {

constexpr double kSideSwitcherTestWidth = 1024;
constexpr double kSideSwitcherTestHeight = 1366;

// The demo tablet with the notes application in front and no side application remembered, so
// that a pull from the side edge brings the side switcher; fingers go through the touch panel.
class HTSideSwitcherTest : public HTSplitScreenTestCase {
protected:
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kNotes, "");
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), "");
        ASSERT_FALSE(HTSceneManagerCoordinator::mainDisplaySceneManager()->sideAppState()->sideAppIdentifier());
    }
    static std::shared_ptr<HTSideSwitcherViewController> switcher() { return HTSideSwitcherViewController::sharedInstance(); }
    // A finger from the right edge halfway across the screen, resting, lifted.
    void pullFromSideEdge()
    {
        const double y = kSideSwitcherTestHeight / 2;
        const int finger = panel.touchDownAtPoint({kSideSwitcherTestWidth - 1, y});
        runUntilIdle();
        for (int step = 1; step <= 20; ++step) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {kSideSwitcherTestWidth - 1 - 20.0 * step, y});
            runUntilIdle();
        }
        for (int frame = 0; frame < 30; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
        settle();
    }
    // Where the page of the application is on screen; empty when it has none.
    std::optional<FNPoint> pageCentre(const std::string& bundleIdentifier)
    {
        auto page = switcher()->pageViewForDisplayItem(
            HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, bundleIdentifier));
        if (!page || !page->superview())
            return std::nullopt;
        const FNRect frame = page->convertRectToView(page->bounds(), nullptr);
        return FNPoint{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }
    // The side switcher pulled out and the first application of its list, where its list rests.
    void pullAndFindFirstPage(std::string& chosen, FNPoint& centre)
    {
        pullFromSideEdge();
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
        ASSERT_FALSE(switcher()->displayItems().empty());
        chosen = switcher()->displayItems().front()->displayIdentifier();
        const auto found = pageCentre(chosen);
        ASSERT_TRUE(found);
        centre = *found;
    }
    // The choice reaches the switcher a moment after the finger lifts.
    void tap(FNPoint point)
    {
        const int finger = panel.touchDownAtPoint(point);
        runUntilIdle();
        advance(0.05);
        panel.liftTouch(finger);
        runUntilIdle();
        advance(HTSideSwitcherPageView::kTapDeliveryDelay);
        runUntilIdle();
    }
    PWTouchInjector panel;
};

} // namespace

// The list: every application that can stand beside the primary one and is shown on the home
// screen, by display name ignoring case, each once; never the primary one.
TEST_F(HTSideSwitcherTest, EdgePullShowsTheEligibleApplicationsByName)
{
    pullFromSideEdge();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    ASSERT_TRUE(switcher()->viewCurrentlyAppeared());
    const auto& items = switcher()->displayItems();
    ASSERT_FALSE(items.empty());
    auto applications = HTApplicationController::sharedInstance();
    std::set<std::string> seen;
    std::string previous;
    for (const auto& item : items) {
        SCOPED_TRACE(item->displayIdentifier());
        EXPECT_EQ(item->type(), HTDisplayItemTypeApp);
        EXPECT_NE(item->displayIdentifier(), kNotes);
        EXPECT_TRUE(seen.insert(item->displayIdentifier()).second);
        auto application = applications->applicationWithBundleIdentifier(item->displayIdentifier());
        ASSERT_NE(application, nullptr);
        EXPECT_TRUE(application->isMosaicCapable());
        EXPECT_LE(strcasecmp(previous.c_str(), application->displayName().c_str()), 0);
        previous = application->displayName();
    }
    // Those that cannot share the screen are left out.
    for (const auto& application : applications->allApplications()) {
        if (!application->isMosaicCapable()) {
            EXPECT_EQ(seen.count(application->bundleIdentifier()), 0u) << application->bundleIdentifier();
        }
    }
    EXPECT_TRUE(seen.count(kMaps));

    // Over an overlay layout the switcher stands on a dark blur; its pages are the final size.
    EXPECT_NE(std::dynamic_pointer_cast<PWVisualEffectView>(switcher()->sideSwitcherContainerView()->backgroundView()), nullptr);
    auto page = switcher()->pageViewForDisplayItem(items.front());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->showsIconOverlay());
    EXPECT_DOUBLE_EQ(page->bounds().size.width, switcher()->_itemSize().width);
    EXPECT_NEAR(switcher()->_itemSize().width, kSideSwitcherTestWidth * 5 / 24, 0.5);
    // Only an application's page has its icon over it.
    auto list = switcher()->itemViewController();
    auto home = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeHomeScreen, "com.varnel.homescreen");
    EXPECT_FALSE(switcher()->sideSwitcherScrollerViewForDisplayItem(*list, home)->showsIconOverlay());
    // An application's page holds its app view, white until its content is asked for; other pages are white.
    auto live = page->appView();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->application()->bundleIdentifier(), items.front()->displayIdentifier());
    EXPECT_EQ(live->displayMode(), HTAppViewDisplayModePlaceholder);
    EXPECT_TRUE(live->forcesStatusBarHidden());
    EXPECT_EQ(switcher()->appViewRequesterIdentifier(*live), "HTSideSwitcherRequester");
    EXPECT_EQ(switcher()->appViewRequesterPriority(*live), 1);
    EXPECT_EQ(switcher()->sideSwitcherScrollerViewForDisplayItem(*list, home)->appView(), nullptr);
    HTRenderScreenToTestImage("side-switcher-shown", 0.25);
}

// The page's app view comes from the layout, asked for the side role of the current layout on
// the side switcher's behalf; the layout's own views still ask for themselves.
TEST_F(HTSideSwitcherTest, PagesAskTheLayoutForTheirAppViews)
{
    pullFromSideEdge();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    ASSERT_NE(layout, nullptr);
    const auto& items = switcher()->displayItems();
    ASSERT_FALSE(items.empty());
    auto live = switcher()->pageViewForDisplayItem(items.front())->appView();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->contextHostingRequester().rfind("HTSideSwitcherRequester:", 0), 0u) << live->contextHostingRequester();
    EXPECT_EQ(live->contextHostingPriority(), 1);
    auto state = layout->layoutState();
    auto side = state->elementWithRole(HTLayoutRoleSide);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(live->referenceSize(), layout->referenceFrameForIdentifierInLayoutState(side->identifier(), state).size);
    // The same call with the layout as requester, and through the form that names none.
    auto application = live->application();
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "the layout named" : "no requester named");
        auto own = named ? layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
                               application, HTLayoutRoleSide, state, std::static_pointer_cast<HTAppViewHostRequester>(layout))
                         : layout->appViewForApplicationInLayoutRoleWithLayoutContext(application, HTLayoutRoleSide, state);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->contextHostingRequester().rfind("HTMainDisplaySceneLayoutViewController:", 0), 0u)
            << own->contextHostingRequester();
        EXPECT_EQ(own->contextHostingPriority(), 2);
        EXPECT_TRUE(own->forcesStatusBarHidden()) << "only the primary role shows the status bar";
        own->invalidate();
    }
}

// An application's page shows the application's icon view, the switcher's icon view map's own,
// centred over the page while the page is on screen; the view goes back to the map when the page
// leaves the list.
TEST_F(HTSideSwitcherTest, PagesShowTheApplicationsIconView)
{
    pullFromSideEdge();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    const auto& items = switcher()->displayItems();
    ASSERT_FALSE(items.empty());
    auto page = switcher()->pageViewForDisplayItem(items.front());
    ASSERT_NE(page, nullptr);
    auto overlay = page->overlayView();
    ASSERT_NE(overlay, nullptr);
    auto iconView = overlay->iconView();
    ASSERT_NE(iconView, nullptr);
    ASSERT_NE(iconView->icon(), nullptr);
    EXPECT_EQ(iconView->icon(), overlay->icon());
    EXPECT_EQ(iconView->icon()->applicationBundleID(), std::optional<std::string>(items.front()->displayIdentifier()));
    auto map = switcher()->iconViewMapForSwitcherPageView(*page);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mappedIconViewForIcon(overlay->icon()), iconView);
    EXPECT_EQ(iconView->superview(), overlay);
    EXPECT_FALSE(switcher()->iconShouldAllowTap(*iconView));
    // The icon view sits in the middle of the page.
    const FNRect icon = iconView->convertRectToView(iconView->bounds(), page.get());
    EXPECT_NEAR(icon.origin.x + icon.size.width / 2, page->bounds().size.width / 2, 1);
    EXPECT_NEAR(icon.origin.y + icon.size.height / 2, page->bounds().size.height / 2, 1);
    // Leaving the screen gives the view back.
    auto kept = overlay->icon();
    page->respondToBecomingInvisibleIfNecessary();
    EXPECT_FALSE(page->showsIconOverlay());
    EXPECT_EQ(map->mappedIconViewForIcon(kept), nullptr);
    page->prepareToBecomeVisibleIfNecessary();
    EXPECT_TRUE(page->showsIconOverlay());
    HTRenderScreenToTestImage("side-switcher-page-icon-views", 0.5);
}

// Tapping a page makes its application the side application, through a request of the side
// switcher; the list stops scrolling while the choice is made.
TEST_F(HTSideSwitcherTest, TappingAPageMakesItTheSideApplication)
{
    std::string chosen;
    FNPoint centre;
    ASSERT_NO_FATAL_FAILURE(pullAndFindFirstPage(chosen, centre));
    auto live = switcher()->pageViewForDisplayItem(switcher()->displayItems().front())->appView();
    ASSERT_NE(live, nullptr);
    tap(centre);
    EXPECT_FALSE(switcher()->isScrollEnabled());
    // The choice runs as the side switcher's own request.
    auto current = workspace->currentTransaction();
    ASSERT_NE(current, nullptr);
    auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(current->transitionRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->eventLabel(), std::optional<std::string>("ActivateSideApplication = " + chosen));
    EXPECT_EQ(request->source(), HTMainWorkspaceTransitionSourceSideAppSwitcher);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), chosen);
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_TRUE(live->isInvalidated()) << "the pages' app views go with the switcher";
    HTRenderScreenToTestImage("side-switcher-chosen", 0.25);
}

// A choice refused when it comes to run (the primary application went away first) leaves the
// switcher free to take another: its list scrolls again.
TEST_F(HTSideSwitcherTest, ARefusedChoiceCanBeMadeAgain)
{
    std::string chosen;
    FNPoint centre;
    ASSERT_NO_FATAL_FAILURE(pullAndFindFirstPage(chosen, centre));

    auto queue = workspace->eventQueue();
    auto lock = queue->acquireLockForReason("HTSideSwitcherTest");
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        });
    });
    tap(centre);
    const auto pending = queue->pendingEvents();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.back()->name(), "ActivateSideApplication = " + chosen);
    EXPECT_FALSE(switcher()->isScrollEnabled());

    lock->relinquish();
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), "");
    EXPECT_NE(identifierIn(HTLayoutRoleSide), chosen);
    EXPECT_TRUE(switcher()->isScrollEnabled());
}

// A finger resting on a page presses it in on the spring; dragged off the page it springs back,
// dragged back on it gives again, and lifted after such a drag it springs back with no choice made.
TEST_F(HTSideSwitcherTest, ARestingFingerPressesThePageInWhileOnIt)
{
    std::string chosen;
    FNPoint centre;
    ASSERT_NO_FATAL_FAILURE(pullAndFindFirstPage(chosen, centre));
    auto page = switcher()->pageViewForDisplayItem(switcher()->displayItems().front());
    ASSERT_NE(page, nullptr);
    const auto scaleOnScreen = [&] { return page->layer()->presentationTransform().m11; };
    const auto squished = FNAffineTransform::scale(HTSideSwitcherPageView::kSquishScale, HTSideSwitcherPageView::kSquishScale);
    auto queue = workspace->eventQueue();
    const std::size_t pendingBefore = queue->pendingEvents().size();

    const int finger = panel.touchDownAtPoint(centre);
    runUntilIdle();
    EXPECT_EQ(page->pressDownGestureRecognizer()->state(), PWGestureRecognizerState::Began) << "marks the finger at once";
    advance(0.06);
    runUntilIdle();
    EXPECT_EQ(page->transform(), FNAffineTransform::identity()) << "not before the finger has rested";
    advance(HTSideSwitcherPageView::kPressFeedbackDuration);
    runUntilIdle();
    EXPECT_EQ(page->longPressGestureRecognizer()->state(), PWGestureRecognizerState::Began);
    EXPECT_EQ(page->transform(), squished);
    advance(0.05);
    runUntilIdle();
    EXPECT_LT(scaleOnScreen(), 1);
    EXPECT_GT(scaleOnScreen(), HTSideSwitcherPageView::kSquishScale) << "on its way, not there at once";
    advance(PWView::_defaultDampedSpringDuration());
    runUntilIdle();
    EXPECT_NEAR(scaleOnScreen(), HTSideSwitcherPageView::kSquishScale, 0.001);

    // Off the page to its left and back on it.
    const double width = page->bounds().size.width;
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {centre.x - width * step / 10.0, centre.y});
        runUntilIdle();
    }
    EXPECT_EQ(page->transform(), FNAffineTransform::identity()) << "off the page it springs back";
    advance(PWView::_defaultDampedSpringDuration());
    runUntilIdle();
    EXPECT_NEAR(scaleOnScreen(), 1, 0.001);
    for (int step = 9; step >= 0; --step) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {centre.x - width * step / 10.0, centre.y});
        runUntilIdle();
    }
    EXPECT_EQ(page->transform(), squished) << "back on it, it gives again";
    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(page->transform(), FNAffineTransform::identity());
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(page->isActivating());
    EXPECT_EQ(queue->pendingEvents().size(), pendingBefore) << "a press dragged about chooses nothing";
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
}

TEST(HTSideSwitcherGrabberTest, ColoursAndBlendModesFollowTheStyle)
{
    struct Case {
        int style;
        bool pressed;
        double white;
        int blend;
    };
    for (const Case& c : {Case{1, false, 0.52, 3}, Case{1, true, 0.7, 3}, Case{0, false, 0.4, 1}, Case{0, true, 0.8, 1},
                          Case{2, false, 0.4, 1}, Case{2, true, 0.8, 1}}) {
        SCOPED_TRACE(c.style * 10 + c.pressed);
        auto colour = HTSideSwitcherViewController::grabberColorForGrabberStatePressed(c.style, c.pressed);
        double white = -1, alpha = -1;
        ASSERT_TRUE(colour->getWhiteAlpha(&white, &alpha));
        EXPECT_DOUBLE_EQ(white, c.white);
        EXPECT_DOUBLE_EQ(alpha, 1);
        EXPECT_EQ(HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(c.style, c.pressed), c.blend);
    }
}

// Whole shell: another program asks for the notes application with the maps application at its
// side while the side switcher is out; the layout keeps no side for it then, and the maps
// application is not brought to the front without a place on the screen.
TEST_F(HTSideSwitcherTest, ASideApplicationAskedForWithoutAPlaceStaysBehind)
{
    pullFromSideEdge();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    auto result = HTRequestingProcess::daemon("com.example.launcher")
                      .openApplication(kNotes, FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, HTSOpenApplicationLayoutRolePrimary},
                                                                    {HTSOpenApplicationOptionKeyAdditionalApplications,
                                                                     FNValue::dictionary({{kMaps, FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, "SideNarrow"}})}})}}));
    settle();
    EXPECT_EQ(*result, std::optional<int>(0));
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_FALSE(HTWorkspaceForegroundApplications().contains(app(kMaps)));
    for (const auto& scene : HTSceneManagerCoordinator::mainDisplaySceneManager()->externalForegroundApplicationScenes()) {
        SCOPED_TRACE(scene->identifier());
        EXPECT_GT(scene->settings()->frame().size.width, 0);
        EXPECT_GT(scene->settings()->frame().size.height, 0);
    }
}
