#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "foundation/FNHoldRegistry.h"
#include "gestures/HTChevronView.h"
#include "toolkit/PWColor.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTSideSwitcherScrollingItemViewController.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSideSwitcherViewController.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTSideAppSlideGestureWorkspaceTransaction.h"

#include "layout/HTPullSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// The demo tablet with the notes application in front and maps beside it; a finger pulls down
// from the top of the maps application to swap it for the side switcher.
class HTSideSwitcherPullTest : public HTSplitScreenTestCase {
protected:
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kNotes, kMaps);
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
        // The pull at which maps has shrunk to a page: the side's height less a gap and a page.
        auto side = layout()->sideLayoutElementController()->containerView();
        finalHeight = side->bounds().size.height - HTSideSwitcherViewController::kDistanceBetweenItems - switcher()->_itemSize().height;
        ASSERT_GT(finalHeight, 0);
    }
    static std::shared_ptr<HTSideSwitcherViewController> switcher() { return HTSideSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTMainDisplaySceneLayoutViewController> layout()
    {
        return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    }
    static std::shared_ptr<HTMainDisplaySceneLayoutGestureManager> gestures() { return layout()->layoutGestureManager(); }
    double sideCentreX() const
    {
        auto side = layout()->sideLayoutElementController()->containerView();
        const FNRect frame = side->convertRectToView(side->bounds(), nullptr);
        return frame.origin.x + frame.size.width / 2;
    }
    // A finger from the top of the side application down through each distance, a frame apart.
    int holdPull(const std::vector<double>& distances)
    {
        x = sideCentreX();
        const int finger = panel.touchDownAtPoint({x, 1});
        runUntilIdle();
        for (double distance : distances) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {x, 1 + distance});
            runUntilIdle();
        }
        return finger;
    }
    // Resting half a second first makes a slow release.
    void lift(int finger, bool rest)
    {
        for (int frame = 0; rest && frame < 30; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
    }
    static std::vector<double> steps(double to, double from = 0, int count = 20) { return HTPullSteps(to, from, count); }
    // Who shows maps's scene live now.
    static std::optional<std::string> mapsHost()
    {
        auto scene = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kMaps)->mainScene();
        return scene && scene->contextHostManager() ? scene->contextHostManager()->hostingRequester() : std::nullopt;
    }
    static std::string layoutMapsRequester()
    {
        auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->sideLayoutElementController());
        return container && container->appView() ? container->appView()->contextHostingRequester() : std::string();
    }
    PWTouchInjector panel;
    double finalHeight = 0;
    double x = 0;
};

} // namespace

// Released slowly, a pull must get a tenth of the way; a quick flick back up keeps the switcher
// only from three quarters on. A kept switcher lists maps first; a lost one gives maps back.
TEST_F(HTSideSwitcherPullTest, ReleaseDecidesBetweenTheSwitcherAndTheApplication)
{
    const double h = finalHeight;
    struct Case {
        const char* what;
        std::vector<double> distances;
        bool rest;
        bool kept;
    };
    auto upTo = [&](double from, double to) {
        auto d = steps(from);
        auto back = steps(to, from, 3);
        d.insert(d.end(), back.begin(), back.end());
        return d;
    };
    const std::vector<Case> cases = {
        {"0.05 slowly", steps(0.05 * h, 0, 5), true, false},
        {"0.2 slowly", steps(0.2 * h), true, true},
        {"quickly up to 0.8", upTo(1.0 * h, 0.8 * h), false, true},
        {"quickly up to 0.5", upTo(0.7 * h, 0.5 * h), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int finger = holdPull(c.distances);
        ASSERT_TRUE(gestures()->currentSideSwitcherRevealTransaction());
        EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateRunning);
        lift(finger, c.rest);
        settle();
        EXPECT_EQ(identifierIn(HTLayoutRoleSide), c.kept ? kHTSideSwitcherIdentifier : kMaps);
        EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
        EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateIdle);
        EXPECT_FALSE(gestures()->anyLayoutGestureActive());
        EXPECT_FALSE(gestures()->currentSideSwitcherRevealTransaction());
        if (c.kept) {
            ASSERT_FALSE(switcher()->displayItems().empty());
            EXPECT_FLOAT_EQ(switcher()->transitionProgress(), 1);
            // Maps is kept aside under the switcher; put the switcher away, then bring maps back.
            workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
                request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
                });
            });
            settle();
            show(kNotes, kMaps);
            ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
        } else {
            EXPECT_FALSE(layout()->sideLayoutElementController()->containerView()->isHidden());
            // Given back, maps shows live in its own element again.
            EXPECT_EQ(mapsHost(), layoutMapsRequester());
        }
    }
}

// Past the final size the pull is damped: 1.5 of it gives 2 − 1 / 1.275; the spring after the
// release never shows more than 1.5. The pictures: the maps page shrinking into the list, then
// the list at rest.
TEST_F(HTSideSwitcherPullTest, OverPullIsDampedAndTheSpringBounded)
{
    const int half = holdPull(steps(0.5 * finalHeight));
    EXPECT_NEAR(switcher()->transitionProgress(), 0.5, 0.01);
    // Half-way, maps shows live in its shrinking page, not as the page's faint background.
    auto page = switcher()->pageViewForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kMaps));
    ASSERT_TRUE(page && page->appView());
    EXPECT_EQ(mapsHost(), page->appView()->contextHostingRequester());
    HTRenderScreenToTestImage("side-switcher-pull-halfway", 0.25);
    std::vector<double> more = steps(1.5 * finalHeight, 0.5 * finalHeight, 10);
    for (double distance : more) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(half, {x, 1 + distance});
        runUntilIdle();
    }
    EXPECT_NEAR(switcher()->transitionProgress(), 2 - 1 / 1.275, 0.01);
    panel.liftTouch(half);
    runUntilIdle();
    double highest = 0;
    for (int frame = 0; frame < 240 && gestures()->currentSideSwitcherRevealTransaction(); ++frame) {
        if (HTSideSwitcherIsTransitioning(switcher()->transitionState()))
            highest = std::max<double>(highest, switcher()->transitionProgress());
        advance(1.0 / 60);
        runUntilIdle();
    }
    EXPECT_LE(highest, 1.5);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    HTRenderScreenToTestImage("side-switcher-pulled", 0.25);
}

// A pull whose finger has gone when the busy workspace gets to it is refused: nothing changes and
// the next pull may start.
TEST_F(HTSideSwitcherPullTest, APullEndedBeforeTheWorkspaceRanItIsRefused)
{
    auto queue = workspace->eventQueue();
    auto lock = queue->acquireLockForReason("HTSideSwitcherPullTest");
    const int finger = holdPull(steps(0.3 * finalHeight));
    EXPECT_FALSE(gestures()->currentSideSwitcherRevealTransaction());
    lift(finger, true);
    lock->relinquish();
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(gestures()->anyLayoutGestureActive());
    lift(holdPull(steps(0.3 * finalHeight)), true);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
}

// While a pull runs the switcher and its list are running, rotation is held and maps (inside the
// switcher now) resigns active; the small grabber shows over the page only early on. Lifted,
// both finish, then rest idle with nothing held.
TEST_F(HTSideSwitcherPullTest, TheTransitionHoldsRotationAndTheApplicationWhileItRuns)
{
    const int finger = holdPull(steps(0.1 * finalHeight, 0, 5));
    ASSERT_TRUE(gestures()->currentSideSwitcherRevealTransaction());
    auto list = switcher()->itemViewController();
    ASSERT_TRUE(list);
    EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateRunning);
    EXPECT_EQ(list->transitionState(), HTSideSwitcherTransitionStateRunning);
    EXPECT_TRUE(FNHoldRegistry::isHeld("orientation lock override", "HTSideSwitcherRequester"));
    EXPECT_TRUE(switcher()->resignActiveAssertion()->isAcquired());
    // The application's page is still nearly the whole element, maps's live picture over no icon.
    auto page = list->visiblePageViewForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kMaps));
    ASSERT_TRUE(page);
    EXPECT_DOUBLE_EQ(page->bounds().size.width, list->_itemSizeForProgress(list->transitionProgress()).width);
    EXPECT_GT(page->bounds().size.width, switcher()->_itemSize().width * 1.3);
    EXPECT_FLOAT_EQ(list->displayItemContentTransitionProgress(), 0);
    // Maps shrinks as its own app view in the page, in the mode the pull asked for.
    auto live = switcher()->pageViewForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kMaps))->appView();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->application()->bundleIdentifier(), kMaps);
    EXPECT_EQ(switcher()->displayModeForTransitioningDisplayItem(), live->displayMode());
    // The layout keeps its own view of maps, hidden, asking to host at a higher priority: the
    // page is what shows, so the page hosts maps live.
    EXPECT_EQ(live->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    EXPECT_EQ(mapsHost(), live->contextHostingRequester());
    EXPECT_NE(layoutMapsRequester(), live->contextHostingRequester());
    if (list->sideSwitcherGrabberStyle() != 2) {
        EXPECT_FALSE(list->grabberView()->isHidden());
        EXPECT_TRUE(list->isSideSwitcherGrabberPressed());
        // The flat chevron, drawn in its pressed colour and blending.
        const int style = list->sideSwitcherGrabberStyle();
        EXPECT_EQ(list->grabberView()->state(), HTChevronView::None);
        double white = -1, pressedWhite = -2, alpha = 0;
        ASSERT_TRUE(list->grabberView()->color()->getWhiteAlpha(&white, &alpha));
        ASSERT_TRUE(HTSideSwitcherViewController::grabberColorForGrabberStatePressed(style, true)->getWhiteAlpha(&pressedWhite, &alpha));
        EXPECT_DOUBLE_EQ(white, pressedWhite);
        EXPECT_EQ(list->grabberView()->backdropOverlayBlendMode(),
                  HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(style, true));
    }
    for (double distance : steps(0.4 * finalHeight, 0.1 * finalHeight, 5)) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {x, 1 + distance});
        runUntilIdle();
    }
    EXPECT_TRUE(list->grabberView()->isHidden());
    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateFinishing);
    EXPECT_EQ(list->transitionState(), HTSideSwitcherTransitionStateFinishing);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateIdle);
    EXPECT_FALSE(FNHoldRegistry::isHeld("orientation lock override", "HTSideSwitcherRequester"));
    // Maps stays resigned while the switcher shows it; the list rests with its pages dimmed under their icons.
    EXPECT_TRUE(switcher()->resignActiveAssertion()->isAcquired());
    EXPECT_FLOAT_EQ(list->displayItemContentTransitionProgress(), 1);
    EXPECT_TRUE(list->grabberView()->isHidden());
}

// Pulled down, the switcher lists maps first; a tap on another page is delivered 25 ms after the
// finger lifts, the page squished to 0.9 until then, and that application comes out of its page
// as the new side application, its view shown live again.
TEST_F(HTSideSwitcherPullTest, PullDownThenTapANewSideApplication)
{
    lift(holdPull(steps(finalHeight)), true);
    settle();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    const auto& items = switcher()->displayItems();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.front()->displayIdentifier(), kMaps);
    const auto chosen = items[1];
    auto page = switcher()->pageViewForDisplayItem(chosen);
    ASSERT_TRUE(page && page->superview());
    const FNRect frame = page->convertRectToView(page->bounds(), nullptr);
    const FNPoint centre{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};

    auto queue = workspace->eventQueue();
    const int finger = panel.touchDownAtPoint(centre);
    runUntilIdle();
    advance(0.05);
    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_TRUE(page->isActivating());
    EXPECT_EQ(page->transform(), FNAffineTransform::scale(0.9, 0.9));
    EXPECT_TRUE(switcher()->isScrollEnabled());
    auto lock = queue->acquireLockForReason("HTSideSwitcherPullTest");
    advance(HTSideSwitcherPageView::kTapDeliveryDelay);
    runUntilIdle();
    EXPECT_FALSE(page->isActivating());
    EXPECT_EQ(page->transform(), FNAffineTransform::identity());
    EXPECT_FALSE(switcher()->isScrollEnabled());
    ASSERT_FALSE(queue->pendingEvents().empty());
    EXPECT_EQ(queue->pendingEvents().back()->name(), "ActivateSideApplication = " + chosen->displayIdentifier());
    lock->relinquish();
    runUntilIdle();
    auto current = workspace->currentTransaction();
    ASSERT_NE(current, nullptr);
    auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(current->transitionRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->source(), HTMainWorkspaceTransitionSourceSideAppSwitcher);
    advance(0.1);
    runUntilIdle();
    HTRenderScreenToTestImage("side-switcher-tap-growing", 0.25);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), chosen->displayIdentifier());
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateIdle);
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->sideLayoutElementController());
    ASSERT_TRUE(container);
    ASSERT_TRUE(container->appView());
    EXPECT_FALSE(container->appView()->isHidden());
    EXPECT_EQ(container->displayMode(), HTAppViewDisplayModeAutomatic);
    HTRenderScreenToTestImage("side-switcher-new-side-app", 0.25);
}

// A finger on the dimmed notes application behind the floating maps puts maps away through a
// request of its own; a swipe there may start only well clear of maps.
TEST_F(HTSideSwitcherPullTest, TheDimmedPrimaryTakesATapAndFarSwipes)
{
    auto primary = layout()->primaryLayoutElementController();
    auto side = layout()->sideLayoutElementController();
    ASSERT_TRUE(primary && side);
    EXPECT_GT(primary->containerView()->dimmingLevel(), 0);
    const FNRect sideFrame = layout()->referenceFrameForIdentifierInLayoutState(kMaps, layout()->layoutState());
    struct Case {
        const char* what;
        std::shared_ptr<HTLayoutElementViewController> controller;
        double offset;
        bool allowed;
    };
    for (const Case& c : {Case{"150 off", primary, 150, true}, Case{"50 off", primary, 50, false}, Case{"in the side", side, 150, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout()->shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
                      {sideFrame.origin.x - c.offset, sideFrame.origin.y + 300}, *c.controller),
                  c.allowed);
    }

    auto queue = workspace->eventQueue();
    auto lock = queue->acquireLockForReason("HTSideSwitcherPullTest");
    const int finger = panel.touchDownAtPoint({sideFrame.origin.x / 2, 600});
    runUntilIdle();
    advance(0.05);
    panel.liftTouch(finger);
    runUntilIdle();
    ASSERT_FALSE(queue->pendingEvents().empty());
    EXPECT_EQ(queue->pendingEvents().back()->name(), "DismissSideAppForDimmingViewTap");
    lock->relinquish();
    runUntilIdle();
    // It runs as a system gesture's request that needs no finger to follow.
    auto current = workspace->currentTransaction();
    ASSERT_NE(current, nullptr);
    auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(current->transitionRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->eventLabel(), std::optional<std::string>("DismissSideAppForDimmingViewTap"));
    EXPECT_EQ(request->source(), HTMainWorkspaceTransitionSourceNonInteractiveSystemGesture);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
}

// Over a pinned layout the switcher has no background of its own: the home-screen wallpaper
// blurs towards style 14 at priority 8 as the pull goes, and the blur goes once the pull fails.
TEST_F(HTSideSwitcherPullTest, OverAPinnedLayoutTheWallpaperBlurs)
{
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->setApplicationContext(layout()->mainLayoutState()->transitionContextForSettingSideAppPinned(true));
    });
    settle();
    ASSERT_EQ(layout()->mainLayoutState()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    auto info = HTWallpaperController::sharedInstance()->wallpaperStyleInfoForVariant(1);
    ASSERT_TRUE(info);
    const int finger = holdPull(steps(0.5 * finalHeight));
    ASSERT_TRUE(gestures()->currentSideSwitcherRevealTransaction());
    const auto priority = info->priorityInfoForPriority(8);
    EXPECT_TRUE(priority.valid);
    EXPECT_EQ(priority.styleTransitionState.startStyle, 2);
    EXPECT_EQ(priority.styleTransitionState.endStyle, 14);
    EXPECT_NEAR(priority.styleTransitionState.transitionFraction, switcher()->transitionProgress(), 1e-4);
    EXPECT_FALSE(switcher()->sideSwitcherContainerView()->backgroundView());
    // Back up quickly: the pull fails and the blur goes at once.
    for (double distance : steps(0.1 * finalHeight, 0.5 * finalHeight, 3)) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {x, 1 + distance});
        runUntilIdle();
    }
    lift(finger, false);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(info->priorityInfoForPriority(8).valid);
}

// A swap of the primary application while the switcher shows beside a pinned layout folds the
// switcher back into maps first: its dismissal runs to the end (the switcher ends at progress 0,
// not shown) before the swap finishes.
TEST_F(HTSideSwitcherPullTest, ASwapBesideAPinnedSwitcherFoldsItBack)
{
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->setApplicationContext(layout()->mainLayoutState()->transitionContextForSettingSideAppPinned(true));
    });
    settle();
    ASSERT_EQ(layout()->mainLayoutState()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    lift(holdPull(steps(finalHeight)), true);
    settle();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    ASSERT_FLOAT_EQ(switcher()->transitionProgress(), 1);
    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kPuzzler)), HTLayoutRolePrimary);
        });
    });
    settle();
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kPuzzler);
    EXPECT_EQ(switcher()->transitionState(), HTSideSwitcherTransitionStateIdle);
    EXPECT_FLOAT_EQ(switcher()->transitionProgress(), 0);
    EXPECT_FALSE(workspace->currentTransaction());
    HTRenderScreenToTestImage("side-switcher-pinned-swap", 0.25);
}

// While the pulled-down switcher holds maps aside, asking for maps as the side application
// brings it back beside notes, in the side role.
TEST_F(HTSideSwitcherPullTest, AskingForTheHeldAsideApplicationBringsItBack)
{
    lift(holdPull(steps(finalHeight)), true);
    settle();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    ASSERT_EQ(identifierIn(HTLayoutRoleExternallyManagedSide), kMaps);
    show(kNotes, kMaps);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleExternallyManagedSide), "");
}

// A tap on maps's own page in the switcher gives maps back as the side application.
TEST_F(HTSideSwitcherPullTest, TappingTheHeldAsidePageBringsItBack)
{
    lift(holdPull(steps(finalHeight)), true);
    settle();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
    const auto& items = switcher()->displayItems();
    ASSERT_FALSE(items.empty());
    const auto chosen = items.front();
    ASSERT_EQ(chosen->displayIdentifier(), kMaps);
    auto page = switcher()->pageViewForDisplayItem(chosen);
    ASSERT_TRUE(page && page->superview());
    const FNRect frame = page->convertRectToView(page->bounds(), nullptr);
    const int finger = panel.touchDownAtPoint({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    runUntilIdle();
    advance(0.05);
    panel.liftTouch(finger);
    runUntilIdle();
    advance(HTSideSwitcherPageView::kTapDeliveryDelay);
    settle();
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
}
