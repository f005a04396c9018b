#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60;

// The demo phone locked without a passcode: a slide across its lock screen, and while the unlock
// still runs, a pull from the top edge.
class HTNotificationCenterPullDuringUnlockShellTest : public HTShellTestCase, public testing::WithParamInterface<double> {
protected:
    HTNotificationCenterPullDuringUnlockShellTest() : HTShellTestCase("demo-phone") {}

    void stroke(FNPoint start, FNPoint offset, int steps, double hold = 0)
    {
        const int finger = panel_.touchDownAtPoint(start);
        runUntilIdle();
        for (int move = 1; move <= steps; ++move) {
            advance(kFrame);
            panel_.moveTouchToPoint(finger, {start.x + offset.x * move / steps, start.y + offset.y * move / steps});
            runUntilIdle();
        }
        advance(hold);
        runUntilIdle();
        panel_.liftTouch(finger);
        runUntilIdle();
    }

    // The camera's icon, first on the home screen's first row: the launch ends with the camera in front.
    void expectTheCameraLaunchEnds()
    {
        panel_.tapAtPoint({311, 50});
        advance(1);
        runTransitions();
        auto front = HTWorkspaceCurrentApplication();
        ASSERT_TRUE(front);
        EXPECT_EQ(front->bundleIdentifier(), "com.varnel.camera");
        EXPECT_EQ(HTMainWorkspace::sharedInstance()->currentTransaction(), nullptr);
    }

    PWTouchInjector panel_;
};

} // namespace

// The unlock takes the lock screen away under the pull, which cancels the centre's presentation.
// Whatever the pull does after, the centre is either on the screen or gone, and the next launch
// from the home screen ends.
TEST_P(HTNotificationCenterPullDuringUnlockShellTest, TheCentreIsShownOrGoneAndTheNextLaunchEnds)
{
    bootLocked();
    runTransitions();
    stroke({20, 292}, {253, 0}, 23, 0.2);
    advance(GetParam());
    runUntilIdle();
    stroke({82, 2}, {0, 181}, 7);
    advance(2);
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());

    auto centre = HTNotificationCenterController::sharedInstance();
    if (centre->isVisible()) {
        EXPECT_NE(centre->viewController()->presentingViewController(), nullptr) << "the centre counts as shown with no sheet in its window";
        HTClickHomeButton();
    }
    advance(1);
    runTransitions();
    EXPECT_FALSE(centre->isVisible());

    expectTheCameraLaunchEnds();
}

INSTANTIATE_TEST_SUITE_P(Delays, HTNotificationCenterPullDuringUnlockShellTest, testing::Values(0.0, 0.1, 0.2, 0.34, 0.5),
                         [](const testing::TestParamInfo<double>& info) { return "After" + std::to_string(int(info.param * 1000)) + "ms"; });

namespace {

// The demo phone with a passcode, unlocked once and locked again by its lock button, woken to
// its lock screen: home pressed, and a moment later a long pull from the top edge, so that the
// press, taken once no second press can follow, puts the centre away under the finger.
class HTNotificationCenterPullAfterHomePressShellTest : public HTNotificationCenterPullDuringUnlockShellTest {
protected:
    void bootLockedWithPasscode()
    {
        bootPasscodeLocked("1234");
        HTClickHomeButton();
        advance(2);
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
};

} // namespace

// The finger's end leaves the dismissal to finish: the centre is gone, not counted as shown with
// no sheet in its window, and the launch after the unlock (which waits first for overlays to go)
// ends.
TEST_P(HTNotificationCenterPullAfterHomePressShellTest, TheCentreGoesAndTheNextLaunchEnds)
{
    bootLockedWithPasscode();
    HTClickHomeButton();
    advance(GetParam());
    runUntilIdle();
    stroke({219, 2}, {0, 522}, 20);
    advance(2);
    runTransitions();

    auto centre = HTNotificationCenterController::sharedInstance();
    if (centre->isVisible()) {
        EXPECT_NE(centre->viewController()->presentingViewController(), nullptr) << "the centre counts as shown with no sheet in its window";
    }
    HTClickHomeButton();
    advance(1);
    runTransitions();
    EXPECT_FALSE(centre->isVisible());

    ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    expectTheCameraLaunchEnds();
}

INSTANTIATE_TEST_SUITE_P(Delays, HTNotificationCenterPullAfterHomePressShellTest, testing::Values(0.0, 0.05, 0.1, 0.3),
                         [](const testing::TestParamInfo<double>& info) { return "After" + std::to_string(int(info.param * 1000)) + "ms"; });
