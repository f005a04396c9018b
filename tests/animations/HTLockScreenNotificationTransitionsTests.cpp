#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"

#include "animations/HTUIAnimationFadeLockScreenWithNotificationsToHearth.h"
#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"
#include "animations/HTUIAnimationZoomDownLockScreenToHome.h"
#include "applications/HTApplicationController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen-notifications/HTUILockScreenNotificationAnimationHandler.h"
#include "lockscreen/HTLockScreenView.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <memory>
#include <string>

namespace {

// The demo phone locked with a message listed on its lock screen, unlocked into an application or
// opened by its smart cover: the list animates the lock screen away itself.
class HTLockScreenNotificationTransitionsTest : public HTLockScreenListTestCase {
protected:
    void lockWithAMessage()
    {
        lock();
        // Kept by the unlock, so the list still shows it when the transition is chosen.
        auto message = bulletin("1");
        message->setAllowsAutomaticRemovalFromLockScreen(false);
        publish(message);
        layOut();
        ASSERT_TRUE(HTTestLockScreen(manager())->hasNotifications());
    }
    static std::shared_ptr<HTUIAnimationController> runningAnimation()
    {
        auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
        return transaction ? transaction->animationController() : nullptr;
    }
    // Runs the clock in small steps until a controller of the kind animates; nullptr when none.
    template <typename T> std::shared_ptr<T> waitForRunning()
    {
        for (int tick = 0; tick < 200; ++tick) {
            if (auto found = std::dynamic_pointer_cast<T>(runningAnimation()); found && found->animating())
                return found;
            step(0.005);
        }
        return nullptr;
    }
    void step(double seconds)
    {
        advance(seconds);
        runUntilIdle();
    }
    static void setSmartCoverClosed(bool closed)
    {
        KLSServerSimulation::sharedInstance()->input()->injectSmartCoverChange(closed);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
};

// The zoom waits for the list's own animation: the lock screen is not faded by the zoom, the
// picture starts moving only after the handler's delay, and the transition ends only once the
// list's animation (the clock's return included) has ended, well after the zoom itself.
TEST_F(HTLockScreenNotificationTransitionsTest, UnlockIntoAnApplicationLetsTheListAnimateFirst)
{
    lockWithAMessage();
    auto lockView = HTTestLockScreen(manager())->view();
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    runUntilIdle();
    auto zoom = waitForRunning<HTUIAnimationLockScreenToAppZoomIn>();
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(zoom->notificationAnimationHandler());
    EXPECT_FALSE(zoom->finishedNotificationAnimations());
    auto picture = zoom->viewToAnimate();
    step(HTUILockScreenNotificationAnimationHandler::kAdditionalAnimationsDelay / 2);
    EXPECT_NEAR(picture->presentationTransform().a, 5, 0.01);
    EXPECT_NEAR(picture->presentationAlpha(), 0, 0.01);
    step(0.3);
    EXPECT_LT(picture->presentationTransform().a, 4.9);
    EXPECT_GT(picture->presentationAlpha(), 0.1);
    // The list's animation, not the zoom, takes the lock screen's root view away: part-way faded
    // by the list's spring, which starts only after its own delay.
    EXPECT_GT(lockView->presentationAlpha(), 0.5);
    EXPECT_LT(lockView->presentationAlpha(), 1);
    HTRenderScreenToTestImage("lock-to-app-zoom-with-notifications-part-way", 0.5);
    // Zoomed after 0.125 + 0.5 s; the clock comes back only after 0.79 + 0.25 s.
    step(0.5);
    EXPECT_TRUE(zoom->finishedZooming());
    EXPECT_FALSE(zoom->isComplete());
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_TRUE(zoom->finishedNotificationAnimations());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), notes);
    HTRenderScreenToTestImage("lock-to-app-zoom-with-notifications-end", 0.5);
}

// Opened by the cover while its list shows a message, the lock screen does not zoom down: the list
// animates it away while the home screen's icons come back, then the home screen is left showing.
TEST_F(HTLockScreenNotificationTransitionsTest, AnAutomaticUnlockWithAListFadesToHome)
{
    lockWithAMessage();
    setSmartCoverClosed(true);
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    setSmartCoverClosed(false);
    auto fade = waitForRunning<HTUIAnimationFadeLockScreenWithNotificationsToHearth>();
    ASSERT_TRUE(fade);
    EXPECT_FALSE(std::dynamic_pointer_cast<HTUIAnimationZoomDownLockScreenToHome>(runningAnimation()));
    ASSERT_TRUE(fade->notificationAnimationHandler());
    EXPECT_EQ(fade->notificationAnimationHandler()->lockScreenViewController(), HTTestLockScreen(manager()));
    step(0.3);
    HTRenderScreenToTestImage("lock-with-notifications-to-home-part-way", 0.5);
    runTransitions();
    EXPECT_TRUE(fade->isComplete());
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

} // namespace

