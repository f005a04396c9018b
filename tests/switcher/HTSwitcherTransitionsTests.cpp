#include "switcher/HTSwitcherShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNHoldRegistry.h"
#include "groundwork/GWAnimationSettings.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherActivateNoninteractivelyTransaction.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTUIDismissSwitcherAnimationController.h"
#include "switcher/HTUIPresentSwitcherAnimationController.h"
#include "workspace/HTActivateSwitcherToAppsWorkspaceTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr const char* kTransitionsNotes = "com.varnel.notes";
constexpr const char* kTransitionsMaps = "com.varnel.Maps";
constexpr const char* kPresentationLock = "HTOrientationLockForSwitcherPresentation";

std::shared_ptr<HTMainWorkspaceTransitionRequest> mainRequest()
{
    return HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
}

} // namespace

// The switcher's transitions on the booted phone with its deck, stepped a frame at a time.
class HTSwitcherTransitionsTest : public HTSwitcherShellTestCase {
protected:
    // Frames of the virtual clock until the condition holds (at most two seconds of them).
    bool stepUntil(const std::function<bool()>& condition, double frame = 1.0 / 60)
    {
        for (double elapsed = 0; elapsed < 2 && !condition(); elapsed += frame) {
            advance(frame);
            runUntilIdle();
        }
        return condition();
    }
    static bool presentationLockHeld() { return FNHoldRegistry::isHeld("orientation lock override", kPresentationLock); }
};

// The non-interactive activation holds the orientation from its begin until it is about to
// complete, clears away the surfaces over the screen, and settles the applications with exactly
// one to-apps child once the presentation has ended.
TEST_F(HTSwitcherTransitionsTest, NoninteractiveActivationRunsInOrder)
{
    launch(kTransitionsNotes);
    HTControlCenterController::sharedInstance()->presentAnimated(false);
    runUntilIdle();
    HTSearchViewPresentationManager search{HTSearchViewController::sharedInstance()};
    search.updateStateWithProgressFromBreadcrumbAnimated(1, false, false);
    ASSERT_TRUE(HTSearchViewController::isVisible());
    ASSERT_TRUE(switcher()->activateSwitcherNoninteractively());
    runUntilIdle();
    std::shared_ptr<HTSwitcherActivateNoninteractivelyTransaction> activation;
    ASSERT_TRUE(stepUntil([&] {
        activation = findInCurrentTransaction<HTSwitcherActivateNoninteractivelyTransaction>();
        return activation && deck() && deck()->isTransitioning();
    })) << "the deck presents within the activation";
    EXPECT_EQ(workspace->currentTransaction()->transitionRequest()->eventLabel(),
              std::optional<std::string>("ActivateSwitcherNoninteractive"));
    EXPECT_TRUE(activation->isWaitingForMilestone("animationFinished"));
    EXPECT_TRUE(presentationLockHeld());
    EXPECT_EQ(findInCurrentTransaction<HTActivateSwitcherToAppsWorkspaceTransaction>(), nullptr);
    ASSERT_TRUE(activation->animationController());
    EXPECT_FALSE(activation->animationController()->isInteractive());

    // Once the deck has come, the to-apps child has run: the layout has the switcher in front.
    ASSERT_TRUE(stepUntil([&] { return !deck()->isTransitioning(); }));
    EXPECT_FALSE(activation->isWaitingForMilestone("animationFinished"));
    runTransitions();
    EXPECT_TRUE(activation->isComplete());
    EXPECT_FALSE(presentationLockHeld());
    EXPECT_TRUE(switcher()->isVisible());
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(HTControlCenterController::sharedInstance()->isVisible());
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
}

// Present controllers report their commit as not interactive with 0.5 s; driving a
// non-interactive one is a programming error.
TEST_F(HTSwitcherTransitionsTest, PresentCommitsByInteraction)
{
    for (const bool interactive : {false, true}) {
        SCOPED_TRACE(interactive ? "interactive" : "not interactive");
        auto controller = std::make_shared<HTUIPresentSwitcherAnimationController>(mainRequest(), interactive);
        std::optional<bool> committed;
        double duration = -1;
        controller->setCommitBlock([&](bool flag, const std::shared_ptr<const GWAnimationSettings>& settings) {
            committed = flag;
            duration = settings ? settings->duration() : -1;
        });
        controller->begin();
        runUntilIdle();
        ASSERT_TRUE(committed.has_value());
        EXPECT_EQ(*committed, !interactive);
        EXPECT_DOUBLE_EQ(duration, 0.5);
        if (interactive) {
            EXPECT_FALSE(controller->isComplete());
            bool ran = false;
            controller->endTransitionWithSuccessCompletion(false, true, [&](bool finished) { ran = finished; });
            runUntilIdle();
            EXPECT_TRUE(ran);
        } else {
            EXPECT_THROW(controller->setTransitionParameters({}), std::exception);
        }
        EXPECT_TRUE(controller->isComplete());
    }
}

// Leaving the switcher for an application lays its live view over the card and crossfades into
// it over 0.35 s once the deck has gone and the application is activated; the card of the
// application the switcher came from shows it live and needs none.
TEST_F(HTSwitcherTransitionsTest, DismissalCrossfadesOnlyIntoASnapshotCard)
{
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live card" : "snapshot card");
        launch(kTransitionsNotes);
        if (!live)
            launch(kTransitionsMaps);
        doublePressHome();
        ASSERT_TRUE(switcher()->isVisible());
        ASSERT_TRUE(deck());

        auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kTransitionsNotes);
        auto card = switcher()->pageForDisplayItem(item);
        auto container = deck()->itemContainerForDisplayItem(item);
        ASSERT_TRUE(card && container && container->window());
        // A tap is known once no second follows: the dismissal starts then.
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint(screenPointOf(container, live ? 0.5 : 0.25, 0.5));
        runUntilIdle();
        advance(0.05);
        runUntilIdle();
        fingers.liftTouch(finger);
        runUntilIdle();
        std::shared_ptr<HTUIDismissSwitcherAnimationController> dismissal;
        ASSERT_TRUE(stepUntil([&] { return (dismissal = findInCurrentTransaction<HTUIDismissSwitcherAnimationController>()) != nullptr; }));
        EXPECT_EQ(dismissal->_appViewLayoutWrapper() != nullptr, !live);
        EXPECT_EQ(card->overlay() != nullptr, !live);
        if (!live) {
            EXPECT_DOUBLE_EQ(card->overlayAlpha(), 0);
            // The application's live view is hosted for the dismissal itself.
            const auto holds = FNHoldRegistry::holds();
            EXPECT_TRUE(std::ranges::any_of(holds, [](const FNHold& hold) {
                return hold.kind == "scene hosting requested" && hold.reason.starts_with("com.varnel.switcher.dismiss.host:");
            })) << FNHoldRegistry::describe(holds);
        }
        ASSERT_TRUE(stepUntil([&] {
            return dismissal->_finishedSwitcherAnimation() && app(kTransitionsNotes)->activationState() == HTActivationStateActivated;
        }, 0.05));
        if (!live) {
            // The crossfade began within the last step and takes 0.35 s.
            EXPECT_FALSE(dismissal->_finishedCrossfadingToHostView());
            advance(0.3);
            runUntilIdle();
            EXPECT_FALSE(dismissal->_finishedCrossfadingToHostView());
            advance(0.1);
            runUntilIdle();
        }
        EXPECT_TRUE(dismissal->_finishedCrossfadingToHostView());
        runTransitions();
        EXPECT_FALSE(switcher()->isVisible());
        EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kTransitionsNotes));
        EXPECT_EQ(card->overlay(), nullptr);
        EXPECT_FALSE(FNHoldRegistry::isHeld("orientation lock override", "com.varnel.switcher.dismiss.noRotation"));
        workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
            });
        });
        runTransitions();
    }
}
