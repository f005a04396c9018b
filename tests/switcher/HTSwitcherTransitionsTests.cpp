#include "workspace/HTUnlockedShellTestCase.h"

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
#include "support/HTSwitcherCardRowViewController.h"
#include "switcher/HTUIDismissSwitcherAnimationController.h"
#include "switcher/HTUIPresentSwitcherAnimationController.h"
#include "workspace/HTActivateSwitcherToAppsWorkspaceTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

constexpr const char* kTransitionsNotes = "com.varnel.notes";
constexpr const char* kPresentationLock = "HTOrientationLockForSwitcherPresentation";

// A card row whose presentation and dismissal wait until the test lets them end, and whose cards
// may show their application live.
class HTHeldCardRowViewController : public HTSwitcherCardRowViewController {
public:
    static inline Completion heldPresentation;
    static inline Completion heldDismissal;
    static inline bool liveCards = false;

    void animatePresentationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>&,
                                                               Completion completion) override
    {
        heldPresentation = std::move(completion);
    }
    void animateDismissalToDisplayItemForTransitionRequestWithCompletion(const std::shared_ptr<HTDisplayItem>&,
                                                                         const std::shared_ptr<HTWorkspaceTransitionRequest>&,
                                                                         Completion completion) override
    {
        heldDismissal = std::move(completion);
    }
    void setDisplayItems(const Items& items) override
    {
        HTSwitcherCardRowViewController::setDisplayItems(items);
        if (!liveCards)
            return;
        for (const auto& page : pageViews())
            page->setView(std::make_shared<LiveContent>());
    }

private:
    class LiveContent : public PWView, public HTAppSwitcherPageContentView {
    public:
        void invalidate() override {}
        void setCornerRadius(double) override {}
        double cornerRadius() const override { return 0; }
        bool showsLiveContent() const override { return true; }
    };
};

void release(HTMainAppSwitcherContentViewControlling::Completion& held)
{
    auto completion = std::exchange(held, nullptr);
    ASSERT_TRUE(completion);
    completion();
}

std::shared_ptr<HTMainWorkspaceTransitionRequest> mainRequest()
{
    return HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
}

} // namespace

// The switcher's transitions on the booted phone, with a card row that ends when told.
class HTSwitcherTransitionsTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTHeldCardRowViewController::heldPresentation = nullptr;
        HTHeldCardRowViewController::heldDismissal = nullptr;
        HTHeldCardRowViewController::liveCards = false;
        HTMainSwitcherViewController::registerContentViewControllerClassForTesting(
            HTMainSwitcherViewController::sharedInstance()->_contentViewControllerClass(),
            [] { return std::make_shared<HTHeldCardRowViewController>(); });
    }
    static std::shared_ptr<HTMainSwitcherViewController> switcher() { return HTMainSwitcherViewController::sharedInstance(); }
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
    advance(1.0);
    runUntilIdle();
    auto activation = findInCurrentTransaction<HTSwitcherActivateNoninteractivelyTransaction>();
    ASSERT_TRUE(activation);
    EXPECT_EQ(workspace->currentTransaction()->transitionRequest()->eventLabel(),
              std::optional<std::string>("ActivateSwitcherNoninteractive"));
    EXPECT_TRUE(activation->isWaitingForMilestone("animationFinished"));
    EXPECT_TRUE(presentationLockHeld());
    EXPECT_EQ(findInCurrentTransaction<HTActivateSwitcherToAppsWorkspaceTransaction>(), nullptr);
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(HTControlCenterController::sharedInstance()->isVisible());
    ASSERT_TRUE(activation->animationController());
    EXPECT_FALSE(activation->animationController()->isInteractive());

    release(HTHeldCardRowViewController::heldPresentation);
    // The to-apps child has run: the layout has the switcher in front, the activation is done.
    EXPECT_FALSE(activation->isWaitingForMilestone("animationFinished"));
    runTransitions();
    EXPECT_TRUE(activation->isComplete());
    EXPECT_FALSE(presentationLockHeld());
    EXPECT_TRUE(switcher()->isVisible());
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
// it over 0.35 s once it is activated; a card that shows the application live needs none.
TEST_F(HTSwitcherTransitionsTest, DismissalCrossfadesOnlyIntoASnapshotCard)
{
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live card" : "snapshot card");
        HTHeldCardRowViewController::liveCards = live;
        launch(kTransitionsNotes);
        ASSERT_TRUE(switcher()->activateSwitcherNoninteractively());
        runUntilIdle();
        release(HTHeldCardRowViewController::heldPresentation);
        runTransitions();
        ASSERT_TRUE(switcher()->isVisible());

        auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kTransitionsNotes);
        auto card = switcher()->pageForDisplayItem(item);
        ASSERT_TRUE(card);
        std::dynamic_pointer_cast<HTSwitcherCardRowViewController>(switcher()->_contentViewController())->selectDisplayItem(item);
        runUntilIdle();
        auto dismissal = findInCurrentTransaction<HTUIDismissSwitcherAnimationController>();
        ASSERT_TRUE(dismissal);
        EXPECT_EQ(dismissal->_appViewLayoutWrapper() != nullptr, !live);
        EXPECT_EQ(card->overlay() != nullptr, !live);
        if (!live) {
            EXPECT_DOUBLE_EQ(card->overlayAlpha(), 0);
        }
        release(HTHeldCardRowViewController::heldDismissal);
        runUntilIdle();
        EXPECT_TRUE(dismissal->_finishedSwitcherAnimation());
        if (!live) {
            // The crossfade waits for the application to be activated, then takes 0.35 s.
            for (int step = 0; step < 20 && app(kTransitionsNotes)->activationState() != HTActivationStateActivated; ++step) {
                advance(0.05);
                runUntilIdle();
            }
            ASSERT_EQ(app(kTransitionsNotes)->activationState(), HTActivationStateActivated);
            EXPECT_FALSE(dismissal->_finishedCrossfadingToHostView());
            advance(0.2);
            runUntilIdle();
            EXPECT_FALSE(dismissal->_finishedCrossfadingToHostView());
            advance(0.2);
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
