#include "support/HTDemoDevice.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTReducedMotionDosidoAnimator.h"
#include "animations/HTSlideOverDosidoAnimator.h"
#include "animations/HTTransitionHolds.h"
#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "core/HTSecureWindow.h"
#include "foundation/FNUserDefaults.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWAccessibility.h"

#include "animations/HTPartWay.h"
#include "animations/HTZOrderAnimatableView.h"
#include "applications/HTActivationSettings.h"
#include "core/HTUIController.h"
#include "homescreen/HTIconController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWSystemNavigationAction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceEntity.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "support/HTTestImages.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"


#include <gtest/gtest.h>

namespace {

// The demo phone with Notes in front; a second application is brought up over it.
class HTUIAnimationDosidoTransitionControllerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
        ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    }
    std::shared_ptr<HTUIAnimationDosidoTransitionController> startSwap(const std::string& bundleIdentifier)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)),
                                               HTLayoutRolePrimary);
            });
        });
        runUntilIdle();
        return findInCurrentTransaction<HTUIAnimationDosidoTransitionController>();
    }
    static bool statusBarHiddenBySwap()
    {
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason() == "HTUIAnimationDosidoTransitionController" && assertion->statusBarHidden())
                return true;
        return false;
    }
};

} // namespace

// One application replacing another slides over it to the left in the swap's own window; the
// status bar stays hidden until the arriving application is live, and the swap then ends.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, SwapSlidesTheArrivingApplicationOver)
{
    auto swap = startSwap(kPuzzler);
    ASSERT_TRUE(swap);
    ASSERT_TRUE(std::dynamic_pointer_cast<HTSlideOverDosidoAnimator>(swap->dosidoAnimator()));
    EXPECT_EQ(swap->dosidoAnimator()->direction(), HTDosidoDirectionLeft);
    EXPECT_EQ(swap->containerView()->window(), std::static_pointer_cast<PWWindow>(HTUIAnimationDosidoTransitionController::transitionWindow()));
    EXPECT_EQ(HTUIAnimationDosidoTransitionController::transitionWindow()->debugName(), "DosiDoTransitionWindow");
    EXPECT_TRUE(statusBarHiddenBySwap());
    runTransitions();
    EXPECT_TRUE(swap->dosidoDidComplete());
    EXPECT_TRUE(swap->finishedActivating());
    EXPECT_TRUE(swap->isComplete());
    EXPECT_FALSE(swap->isFailed());
    EXPECT_FALSE(swap->dosidoAnimator());
    EXPECT_FALSE(statusBarHiddenBySwap());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
}

// Under reduced motion the two applications cross-fade instead.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, ReducedMotionCrossFades)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto swap = startSwap(kPuzzler);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTReducedMotionDosidoAnimator>(swap->dosidoAnimator()));
    runTransitions();
    EXPECT_TRUE(swap->isComplete());
    EXPECT_FALSE(swap->isFailed());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
}

// The slide-over part-way, on the switcher's swap spring (mass 4, stiffness 1000, damping 500: the
// overdamped motion x(t) with r = -62.5 ± sqrt(62.5^2 - 250), settled at T = 0.698139 s, when its
// speed falls to 0.5 per second and x(T) = 0.245934; the share moved (1 - x(t)) / (1 - x(T)) is
// 0.225781, 0.515008 and 0.838215 at 0.1, 0.25 and 0.5 s): the arriving picture slides in from the
// right edge while its veil lifts from 0.2, and the leaving one shrinks to 95 % and goes dark (or
// fades, when the arriving one is translucent).
TEST_F(HTUIAnimationDosidoTransitionControllerTest, SlideOverPartWay)
{
    auto swap = startSwap(kPuzzler);
    ASSERT_TRUE(swap);
    auto animator = std::dynamic_pointer_cast<HTSlideOverDosidoAnimator>(swap->dosidoAnimator());
    ASSERT_TRUE(animator);
    const double width = animator->fromContainerView()->frame().size.width;
    ASSERT_GT(width, 0);
    const auto content = animator->_transformedContentView();
    const HTPartWayRow rows[] = {{0.0, 0.0}, {0.1, 0.225781}, {0.25, 0.515008}, {0.5, 0.838215}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        const double p = row.moved;
        EXPECT_NEAR(animator->toContainerView()->presentationFrame().origin.x, width * (1 - p), 1e-3);
        EXPECT_NEAR(animator->toDimmingView()->presentationAlpha(), 0.2 * (1 - p), 1e-5);
        EXPECT_NEAR(content->presentationTransform().a, 1 - 0.05 * p, 1e-6);
        if (animator->isTransparent()) {
            EXPECT_NEAR(animator->fromContainerView()->presentationAlpha(), 1 - p, 1e-5);
        } else {
            EXPECT_NEAR(animator->fromDimmingView()->presentationAlpha(), p, 1e-5);
        }
    });
    EXPECT_FALSE(swap->dosidoDidComplete());
    runTransitions();
    EXPECT_TRUE(swap->isComplete());
}

// The reduced-motion cross-fade part-way, on its spring (mass 8, stiffness 1560, damping 600; the
// share moved (1 - x(t)) / (1 - x(T)) = 0.253903, 0.577845 and 0.896516 at 0.1, 0.25 and 0.5 s, x(t)
// the overdamped motion with r = -37.5 ± sqrt(37.5^2 - 195), settled at T = 0.638971 s where
// x(T) = 0.185393), both pictures in place.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, ReducedMotionCrossFadePartWay)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto swap = startSwap(kPuzzler);
    ASSERT_TRUE(swap);
    auto animator = swap->dosidoAnimator();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTReducedMotionDosidoAnimator>(animator));
    const HTPartWayRow rows[] = {{0.0, 0.0}, {0.1, 0.253903}, {0.25, 0.577845}, {0.5, 0.896516}};
    HTCheckAtEachTime(rows, [&](double seconds) { advance(seconds); }, [&](const auto& row) {
        EXPECT_NEAR(animator->fromView()->presentationAlpha(), 1 - row.moved, 1e-5);
        EXPECT_NEAR(animator->toView()->presentationAlpha(), row.moved, 1e-5);
        EXPECT_DOUBLE_EQ(animator->toView()->presentationFrame().origin.x, 0);
    });
    runTransitions();
    EXPECT_TRUE(swap->isComplete());
}

// When the swap performs, its outgoing picture takes the place of the outgoing live view: the
// view of the primary element the layout transitions from is hidden.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, PerformHidesTheOutgoingLiveView)
{
    launch(kMaps);
    auto swap = startSwap(kNotes);
    ASSERT_TRUE(swap);
    runUntilIdle();
    ASSERT_TRUE(swap->dosidoAnimator());
    auto leaving = HTTransitioningFromPrimaryElementView();
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->isHidden());
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
}

// Launched from the search page, the application slides in over a still picture of the home screen
// as the screen showed it (the banners left out), and search is put away without animation.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, FromSearchTheHomeScreenLeavesAsAPictureOfTheScreen)
{
    HTWorkspaceActivateHearthWithOptions(true, false, false, {});
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(icons->presentLumenFromEdgeFromBreadcrumbAnimated(1, false, false));
    runUntilIdle();
    ASSERT_TRUE(icons->isShowingSearch());
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            auto maps = HTWorkspaceApplication::entityForApplication(app(kMaps));
            maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchView);
            context.setActivatingApplication(maps);
        });
    });
    runUntilIdle();
    auto swap = findInCurrentTransaction<HTUIAnimationDosidoTransitionController>();
    ASSERT_TRUE(swap);
    runUntilIdle();
    ASSERT_TRUE(swap->dosidoAnimator());
    const auto picture = swap->dosidoAnimator()->fromView();
    ASSERT_TRUE(picture);
    const auto drawn = picture->layer()->contents();
    ASSERT_TRUE(drawn) << "a picture of the screen, not a plain view";
    EXPECT_EQ(picture->bounds().size, PWScreen::mainScreen()->_referenceBounds().size);
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("dosido-from-search-over-home-picture", 0.5));
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(icons->isShowingSearch()) << "search went with the home screen";
}

// Back to search through the breadcrumb of an application opened from search: the home screen
// comes in hosted live with a status bar drawn onto it, the whole leaving layout sliding away to
// the right; the hosting ends with the swap.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, ReturnToSearchHostsTheHomeScreenWithABar)
{
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setSource(HTMainWorkspaceTransitionSourceLumen);
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            auto maps = HTWorkspaceApplication::entityForApplication(app(kMaps));
            // A result's link, opened from the search page.
            maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchView);
            maps->setObjectForActivationSetting(FNValue(std::string("maps:?q=harbour")), HTActivationSettingUrl);
            context.setActivatingApplication(maps);
        });
    });
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
    auto wayBack = HTMainDisplaySceneManager::sharedInstance()->currentBreadcrumbNavigationAction();
    ASSERT_TRUE(wayBack);
    // Maps's bar takes its way back.
    ASSERT_TRUE(wayBack->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(true, false)));
    runUntilIdle();
    auto swap = findInCurrentTransaction<HTUIAnimationDosidoTransitionController>();
    ASSERT_TRUE(swap);
    runUntilIdle();
    ASSERT_TRUE(swap->dosidoAnimator());
    EXPECT_EQ(swap->dosidoAnimator()->direction(), HTDosidoDirectionRight);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTSceneLayoutAnimationWrapperView>(swap->fromView()));
    const auto incoming = swap->toView();
    ASSERT_TRUE(incoming);
    EXPECT_EQ(incoming->bounds().size, PWScreen::mainScreen()->_referenceBounds().size);
    const auto picture = HTRenderViewToTestImage(incoming, "dosido-return-to-search-incoming", 1);
    ASSERT_TRUE(picture);
    // The drawn bar's battery, and the home screen (with search up) below it.
    EXPECT_LT(HTDarkestLightnessInRect(*picture, FNRect::make(340, 3, 32, 14)), 0.5);
    double shown = 0;
    for (int y = 40; y < 600; y += 20)
        for (int x = 10; x < 370; x += 20)
            shown += picture->pixelAt(x, y).alpha;
    EXPECT_GT(shown, 1.0) << "the home screen shows";
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("dosido-return-to-search-mid-way", 0.5));
    runTransitions();
    EXPECT_TRUE(swap->isComplete());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(HTUIController::sharedInstance()->window()->isHidden());
}
