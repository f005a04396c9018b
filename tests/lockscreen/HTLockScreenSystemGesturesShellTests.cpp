#include "workspace/HTUnlockedShellTestCase.h"

#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "support/HTHomeButtonPresses.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kLockScreenRefusesTheCentre =
    "notificationCenterSystemGesture Not allowing gesture because we are locked and the lock screen view "
    "controller doesn't permit it.";
constexpr const char* kLockScreenRefusesTheControls =
    "controlCenterSystemGesture Not allowing show gesture because we are UI-locked and the lock screen view "
    "controller doesn't permit it.";

// The demo phone with both centres' gesture logs on. A finger from the top edge pulls the
// notification centre down and one from the bottom edge, left of the camera's grabber, pushes the
// control centre up, as a person opens them.
class HTLockScreenSystemGesturesShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
        HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(
            FNValue::array({"notificationCenter", "controlCenter"}));
        HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
        runTransitions();
    }
    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    static std::shared_ptr<HTControlCenterController> controls() { return HTControlCenterController::sharedInstance(); }
    std::string gestureLog() const
    {
        return device_.exists("/Library/Logs/Hearth/HTSystemGestureLog.log") ? device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log")
                                                                             : std::string();
    }
    // The lock button locks the phone, and the home button lights its lock screen.
    void lockAndWake()
    {
        HTPressLockButton();
        runTransitions();
        HTClickHomeButton();
        advance(1);
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_EQ(HTWorkspaceActiveAlert(), HTLockScreenManager::sharedInstance()->lockScreenViewController());
    }
    // A finger from one edge to 300 points in, lifted there; what the gesture log gained.
    std::string pullFrom(double edgeY, double towards)
    {
        const std::size_t before = gestureLog().size();
        const double x = PWScreen::mainScreen()->bounds().size.width / 4;
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint({x, edgeY});
        runUntilIdle();
        for (int step = 1; step <= 10; ++step) {
            advance(1.0 / 60);
            fingers.moveTouchToPoint(finger, {x, edgeY + towards * 30 * step});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        for (int frame = 0; frame < 120; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        return gestureLog().substr(before);
    }
    std::string pullFromTheTop() { return pullFrom(2, 1); }
    std::string pushFromTheBottom() { return pullFrom(PWScreen::mainScreen()->bounds().size.height - 2, -1); }
};

} // namespace

// On the lit lock screen the lock screen keeps both edges' system gestures for itself, and its
// own hint gestures bring each centre out under the finger.
TEST_F(HTLockScreenSystemGesturesShellTest, TheLockScreenInFrontBringsBothCentresOutItself)
{
    lockAndWake();
    const std::string top = pullFromTheTop();
    EXPECT_NE(top.find(kLockScreenRefusesTheCentre), std::string::npos) << top;
    EXPECT_TRUE(centre()->isVisible());
    centre()->dismissAnimated(false);
    advance(1);
    runUntilIdle();
    ASSERT_FALSE(centre()->isVisible());

    const std::string bottom = pushFromTheBottom();
    EXPECT_NE(bottom.find(kLockScreenRefusesTheControls), std::string::npos) << bottom;
    EXPECT_TRUE(controls()->isPresented());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// Unlocked, the same fingers open both centres through their own edge gestures: nothing asks the
// lock screen.
TEST_F(HTLockScreenSystemGesturesShellTest, UnlockedTheEdgeGesturesAreTheCentresOwn)
{
    const std::string top = pullFromTheTop();
    EXPECT_EQ(top.find("lock screen view controller"), std::string::npos) << top;
    EXPECT_TRUE(centre()->isVisible());
    centre()->dismissAnimated(false);
    advance(1);
    runUntilIdle();

    const std::string bottom = pushFromTheBottom();
    EXPECT_EQ(bottom.find("lock screen view controller"), std::string::npos) << bottom;
    EXPECT_TRUE(controls()->isPresented());
}
