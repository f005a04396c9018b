#include "support/HTShellTestCase.h"

#include "animations/HTUIBlockAnimationController.h"
#include "animations/HTUIMainScreenAnimationController.h"
#include "animations/HTUIStaticAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "homescreen/HTIconController.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "support/HTTestBannerSource.h"
#include "layout/HTLayoutRole.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <optional>

using Reasons = std::vector<std::string>;

// A main-screen transition that animates (or not) until the test ends it.
class HTTestZoomAnimationController : public HTUIMainScreenAnimationController {
public:
    HTTestZoomAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request, bool animates)
        : HTUIMainScreenAnimationController(std::move(request)), animates_(animates)
    {
    }
    void finish() { _noteAnimationDidFinish(); }

protected:
    bool _willAnimate() override { return animates_; }
    void _startAnimation() override { _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.4)); }

private:
    const bool animates_;
};

namespace {

class HTMainScreenObserver : public HTUIAnimationControllerObserver {
public:
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&) override { ++finishes; }
    int finishes = 0;
};

class HTUIMainScreenAnimationControllerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    }
    void TearDown() override
    {
        SHWorkspaceLogger::sharedInstance()->_setLevel(-1);
    }

    std::shared_ptr<HTWorkspaceApplication> entity(const std::string& identifier, HTLayoutRole role) const
    {
        auto made = HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));
        made->setLayoutRole(role);
        return made;
    }
    // A request bringing the entities up on the main display.
    std::shared_ptr<HTWorkspaceTransitionRequest> request(const std::vector<std::pair<std::shared_ptr<HTWorkspaceApplication>, HTLayoutRole>>& entities)
    {
        auto made = HTMainWorkspace::sharedInstance()->createRequestWithOptions(0);
        made->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            for (const auto& [app, role] : entities)
                context.setEntityForLayoutRole(app, role);
        });
        return made;
    }
    std::shared_ptr<HTWorkspaceTransitionRequest> notesRequest(int fromSetting = 0)
    {
        auto notes = entity("com.varnel.notes", HTLayoutRolePrimary);
        if (fromSetting)
            notes->setFlagForActivationSetting(GWSettingFlagYes, fromSetting);
        return request({{notes, HTLayoutRolePrimary}});
    }
};

} // namespace

// A workspace transaction runs a controller as its child: the transaction completes only once
// the animation has ended and the controller has cleaned up.
TEST_F(HTUIMainScreenAnimationControllerTest, WorkspaceTransactionRunsControllerAsChild)
{
    auto request = notesRequest();
    auto transaction = std::make_shared<HTWorkspaceTransaction>(request);
    auto controller = std::make_shared<HTTestZoomAnimationController>(request, true);
    auto observer = std::make_shared<HTMainScreenObserver>();
    controller->addObserver(observer);
    transaction->addChildTransaction(controller);
    transaction->begin();
    ASSERT_EQ(controller->_animationState(), HTUIAnimationStateRunning);
    EXPECT_EQ(controller->containerView()->superview().get(), static_cast<PWView*>(HTUIController::sharedInstance()->window().get()));
    EXPECT_FALSE(controller->containerView()->isHidden());
    runUntilIdle();
    EXPECT_FALSE(transaction->isComplete());
    controller->finish();
    runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_EQ(observer->finishes, 1);
    EXPECT_EQ(controller->containerView()->superview(), nullptr);
}

// The holds of a main-screen transition, by whether it animates: the notification window is
// busy either way; the wallpaper is required and colour sampling suspended only when it
// animates; motion effects are suspended from the start; cleanup ends them all for its reason
// and leaves other reasons alone, and takes the fake home-screen status bar out of its window.
TEST_F(HTUIMainScreenAnimationControllerTest, HoldsFollowTheTransition)
{
    for (const bool animates : {true, false}) {
        auto bulletins = HTBulletinWindowController::sharedInstance();
        auto wallpaper = HTWallpaperController::sharedInstance();
        wallpaper->beginRequiringWithReason("Other");
        HTIconController::sharedInstance()->setHighlightedIconIdentifier("com.varnel.notes");
        auto ui = HTUIController::sharedInstance();
        ui->configureFakeHearthStatusBarWithDefaultStyleRequestForStyle(HTDefaultStatusBarStyle());
        auto controller = std::make_shared<HTTestZoomAnimationController>(notesRequest(), animates);
        controller->begin();
        const Reasons own{"HTTestZoomAnimationController"};
        EXPECT_EQ(bulletins->busyReasons(), own);
        EXPECT_EQ(wallpaper->requiringReasons(), animates ? (Reasons{"Other", own[0]}) : Reasons{"Other"});
        EXPECT_EQ(wallpaper->isColorSamplingSuspended(), animates);
        EXPECT_EQ(PWView::_motionEffectSuspensionReasons(), Reasons{HTMainScreenTransactionAnimationMotionEffectsReason});
        EXPECT_EQ(HTIsSignificantAnimationInProgress(), animates);
        controller->finish();
        EXPECT_FALSE(bulletins->isBusy());
        EXPECT_EQ(wallpaper->requiringReasons(), Reasons{"Other"});
        EXPECT_FALSE(wallpaper->isColorSamplingSuspended());
        EXPECT_FALSE(PWView::_motionEffectsAreSuspended());
        EXPECT_FALSE(HTIconController::sharedInstance()->highlightedIconIdentifier());
        EXPECT_FALSE(HTIsSignificantAnimationInProgress());
        EXPECT_FALSE(ui->_fakeHearthStatusBar()->superview());
        wallpaper->endRequiringWithReason("Other");
    }
    EXPECT_GT(PWView::_motionEffectRecenterCountForTesting(), 0u);
}

// The banner goes at the start, forced and animated: reason 1 after a launch from the banner, 3
// otherwise; with no banner showing nothing is dismissed.
TEST_F(HTUIMainScreenAnimationControllerTest, BannerDismissedAtTheStart)
{
    auto bannerless = std::make_shared<HTTestZoomAnimationController>(notesRequest(), true);
    bannerless->begin();
    EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner());
    EXPECT_FALSE(HTBannerController::sharedInstance()->isTransitioningBanner());
    bannerless->finish();
    for (const auto& [setting, viewReason] : {std::pair<int, int>{HTActivationSettingFromBanner, 1}, std::pair<int, int>{0, 2}}) {
        auto source = HTTestShowBanner();
        auto controller = std::make_shared<HTTestZoomAnimationController>(notesRequest(setting), true);
        controller->begin();
        advance(HTBannerController::kBannerAnimationDuration);
        EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner());
        // The banner's view hears 1 for an explicit dismissal, 2 for a transition's.
        EXPECT_EQ(source->events_.back(), "banner dismissed " + std::to_string(viewReason));
        controller->finish();
    }
}

// The activating app of two is the one in the primary role.
TEST_F(HTUIMainScreenAnimationControllerTest, ActivatingAppIsThePrimaryOne)
{
    auto side = entity("com.varnel.notes", HTLayoutRoleSide);
    auto primary = entity("com.varnel.Maps", HTLayoutRolePrimary);
    auto controller = std::make_shared<HTTestZoomAnimationController>(
        request({{side, HTLayoutRoleSide}, {primary, HTLayoutRolePrimary}}), true);
    ASSERT_EQ(controller->activatingApps().size(), 2u);
    EXPECT_EQ(controller->activatingApp(), primary);
}

// A block animation commits its settings (duration 0 when none were given) after the block
// returned, then ends as its completion says, even when that completion came before the return.
TEST_F(HTUIMainScreenAnimationControllerTest, BlockControllerCommitsThenEnds)
{
    struct Case {
        bool completeInsideBlock;
        bool finished;
    };
    for (const Case& test : {Case{false, true}, Case{false, false}, Case{true, true}}) {
        std::function<void(bool)> pending;
        auto controller = std::make_shared<HTUIBlockAnimationController>(
            notesRequest(), nullptr, [&](const auto&, const auto& settings, std::function<void(bool)> completion) {
                EXPECT_DOUBLE_EQ(settings->duration(), 0.0);
                if (test.completeInsideBlock)
                    completion(test.finished);
                else
                    pending = std::move(completion);
            });
        std::optional<bool> committed;
        controller->setCommitBlock([&](bool flag, const auto&) { committed = flag; });
        controller->begin();
        EXPECT_EQ(committed, std::optional<bool>(true));
        if (pending)
            pending(test.finished);
        EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
        EXPECT_TRUE(log_.contains(test.finished ? "Animation succeeded." : "Animation failed."));
    }
    EXPECT_THROW(HTUIBlockAnimationController(notesRequest(), nullptr, nullptr), FNInternalInconsistencyException);
}

// A static controller never animates and waits until interrupted, showing the app's picture;
// it is then cancelled and cleaned up.
TEST_F(HTUIMainScreenAnimationControllerTest, StaticControllerHoldsUntilInterrupted)
{
    auto controller = std::make_shared<HTUIStaticAnimationController>(notesRequest());
    controller->begin();
    advance(30);
    EXPECT_TRUE(controller->waitingToStart());
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
    ASSERT_TRUE(controller->staticAppView());
    EXPECT_EQ(controller->staticAppView()->superview(), controller->containerView());
    EXPECT_TRUE(controller->interruptWithReason("relaunch done"));
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_FALSE(controller->staticAppView());
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->isBusy());
    EXPECT_THROW(HTUIStaticAnimationController(request({})), FNInternalInconsistencyException);
}

namespace {

// A workspace controller that commits when started and steps its transition block.
class HTTestWorkspaceAnimationController : public HTUIWorkspaceAnimationController {
public:
    using HTUIWorkspaceAnimationController::HTUIWorkspaceAnimationController;

protected:
    void _startAnimation() override { _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.3)); }
};

struct TransitionCall {
    double from;
    double to;
    bool interactive;
    bool operator==(const TransitionCall&) const = default;
};

} // namespace

// The transition block draws 0 to 1 once at the commit, unless stepped; stepped, it follows each
// fraction and the finish, interactively.
TEST_F(HTUIMainScreenAnimationControllerTest, TransitionBlockFollowsCommitOrSteps)
{
    for (const bool stepped : {false, true}) {
        auto controller = std::make_shared<HTTestWorkspaceAnimationController>(notesRequest());
        EXPECT_EQ(controller->workspaceTransitionRequest()->activatingApps().size(), 1u);
        std::vector<TransitionCall> calls;
        controller->setTransitionAnimation(
            [&](double from, double to, const auto&, bool interactive) { calls.push_back({from, to, interactive}); });
        if (stepped)
            controller->enableSteppingWithAnimationSettings(GWAnimationSettings::settingsWithDuration(0.4));
        controller->begin();
        if (!stepped) {
            EXPECT_EQ(calls, (std::vector<TransitionCall>{{0, 1, false}}));
            controller->interrupt();
            continue;
        }
        EXPECT_TRUE(calls.empty());
        controller->setStepPercentage(0.5f);
        controller->finishSteppingForwardToEnd();
        EXPECT_EQ(calls, (std::vector<TransitionCall>{{0.5, 0.5, true}, {0.5, 1, true}}));
        advance(0.21);
        EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    }
}

// With the app's main scene there, the static controller hosts its live view at once, hidden and
// on top, and again at each activating state; its cleanup ends the hosting.
TEST_F(HTUIMainScreenAnimationControllerTest, StaticControllerHostsTheLiveView)
{
    auto app = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    auto scene = SHSceneManager::sharedInstance()->createSceneWithIdentifier(app->mainSceneID(),
                                                                             std::make_shared<SHSceneSettings>());
    auto controller = std::make_shared<HTUIStaticAnimationController>(notesRequest());
    controller->begin();
    auto first = controller->hostView();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(controller->containerView()->subviews().back(), first);
    EXPECT_TRUE(scene->contextHostManager()->isHostingForRequester("HTUIStaticAnimationController"));
    app->setActivationStateForTesting(HTActivationStateActivating);
    EXPECT_NE(controller->hostView(), first);
    EXPECT_EQ(first->superview(), nullptr);
    controller->interrupt();
    EXPECT_FALSE(scene->contextHostManager()->isHostingForRequester("HTUIStaticAnimationController"));
    EXPECT_FALSE(controller->hostView());
}
