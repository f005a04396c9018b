#include "workspace/HTUnlockedShellTestCase.h"
#include "bulletins/HTBulletinBannerController.h"

#include "alerts/HTAlert.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "foundation/FNRunLoopTesting.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "managedconfig/MNProfileConnection.h"
#include "managedconfig/MNRestrictionManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestLockState.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kRefusalPuzzler = "com.example.puzzler";

// A full-screen alert that keeps the notification centre away, as alerts do unless they say otherwise.
class HTNotificationRefusalAlert : public HTAlert {};

// The unlocked demo phone whose game holds the entitlement that keeps the notification centre
// away, with the gesture log's notification-centre category on. Each pull is a finger from the
// top edge, as a user opens the centre.
class HTNotificationGestureRefusalShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/Applications/Puzzler.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.hearth.disallowNotificationCenter", true}}));
        HTUnlockedShellTestCase::SetUp();
        HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(FNValue::array({"notificationCenter"}));
        HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
        runTransitions();
        advance(HTBannerController::kReplaceInterval);
    }
    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    std::string gestureLog() const
    {
        return device_.exists("/Library/Logs/Hearth/HTSystemGestureLog.log") ? device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log")
                                                                             : std::string();
    }
    // A finger pulls down from the top edge and lets go; the refusal sentences the pull wrote, in
    // order. A pull nobody refuses opens the centre, which is put away again unless asked to stay.
    std::vector<std::string> refusalsOfAPull(bool putAway = true)
    {
        const std::size_t before = gestureLog().size();
        const double x = PWScreen::mainScreen()->bounds().size.width / 2;
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint({x, 2});
        runUntilIdle();
        for (double y = 30; y <= 330; y += 60) {
            advance(1.0 / 60);
            fingers.moveTouchToPoint(finger, {x, y});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        for (int frame = 0; frame < 120 && centre()->isTransitioning(); ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        if (putAway && centre()->isVisible()) {
            centre()->dismissAnimated(false);
            advance(1);
            runUntilIdle();
        }
        std::vector<std::string> lines;
        const std::string written = gestureLog().substr(before);
        const std::string marker = "notificationCenterSystemGesture Not allowing ";
        for (std::size_t at = written.find(marker); at != std::string::npos; at = written.find(marker, at + 1)) {
            const std::size_t start = at + marker.size() - std::string("Not allowing ").size();
            lines.push_back(written.substr(start, written.find('\n', start) - start));
        }
        return lines;
    }
    // The pull of the one case: it wrote exactly that sentence (at least once) and nothing else,
    // and the centre stayed away.
    void expectOnlyRefusal(const std::string& sentence)
    {
        const auto lines = refusalsOfAPull();
        ASSERT_FALSE(lines.empty()) << sentence;
        for (const auto& line : lines)
            EXPECT_EQ(line, sentence);
        EXPECT_FALSE(centre()->isVisible()) << sentence;
    }
    // The lock button locks the phone, and the home button lights its lock screen.
    void lockByButtonAndWake()
    {
        HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
        runUntilIdle();
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, 0x30, "main");
        runUntilIdle();
        advance(0.1);
        input.injectButtonUp(0x0C, 0x30, "main");
        runUntilIdle();
        advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
        runTransitions();
        HTClickHomeButton();
        advance(0.5);
        runTransitions();
    }
    void postBanner()
    {
        // A banner target that just gave way to a launch waits before it shows the next banner.
        advance(HTBannerController::kReplaceInterval);
        runUntilIdle();
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("refusal-banner");
        bulletin->setSectionID("com.varnel.Mailer");
        bulletin->setTitle("Ada Marsh");
        bulletin->setMessage("The figures are in.");
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedBanners, true);
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration);
        runUntilIdle();
    }
    void waitForBannerToGo()
    {
        for (int second = 0; second < 10 && HTBannerController::sharedInstance()->isShowingBanner(); ++second) {
            advance(1);
            runUntilIdle();
        }
        advance(HTBannerController::kReplaceInterval);
        runUntilIdle();
    }
};

} // namespace

// Each refusal is the first check that fails, with its sentence: the control centre and a banner
// before the application in front, the application before the alert over it, the alert on its own.
TEST_F(HTNotificationGestureRefusalShellTest, APullIsRefusedByTheFirstCheckThatFails)
{
    EXPECT_TRUE(refusalsOfAPull().empty()) << "nothing refuses on the home screen";

    launch(kRefusalPuzzler);
    ASSERT_TRUE(HTWorkspaceFrontmostApplication());
    expectOnlyRefusal("Not allowing gesture because top application suppresses NC.");

    postBanner();
    ASSERT_TRUE(HTBannerController::sharedInstance()->isShowingBanner());
    expectOnlyRefusal("Not allowing gesture because banner is showing.");
    waitForBannerToGo();
    ASSERT_FALSE(HTBannerController::sharedInstance()->isShowingBanner());

    HTControlCenterController::sharedInstance()->presentAnimated(false);
    runUntilIdle();
    ASSERT_TRUE(HTControlCenterController::sharedInstance()->isVisible());
    expectOnlyRefusal("Not allowing gesture because CC is showing.");
    HTControlCenterController::sharedInstance()->dismissAnimated(false);
    advance(1);
    runUntilIdle();

    auto alert = std::make_shared<HTNotificationRefusalAlert>();
    HTWorkspaceActivateAlert(alert);
    runTransitions();
    expectOnlyRefusal("Not allowing gesture because top application suppresses NC.");
    HTWorkspaceDeactivateAlert(alert);
    runTransitions();

    launch("com.varnel.Maps");
    EXPECT_TRUE(refusalsOfAPull().empty()) << "Maps lets the centre through";
    HTWorkspaceActivateAlert(alert);
    runTransitions();
    expectOnlyRefusal("Not allowing gesture because top alert suppresses NC.");
    HTWorkspaceDeactivateAlert(alert);
    runTransitions();
    EXPECT_TRUE(refusalsOfAPull().empty());
}

// While the assistant shows over the game, its plug-in refuses before the game's entitlement.
TEST_F(HTNotificationGestureRefusalShellTest, TheAssistantRefusesBeforeTheApplication)
{
    launch(kRefusalPuzzler);
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(0x0C, 0x40, "main");
    runUntilIdle();
    advance(2.0);
    runUntilIdle();
    for (int frame = 0; frame < 120; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    input.injectButtonUp(0x0C, 0x40, "main");
    runUntilIdle();
    ASSERT_TRUE(HTAssistantController::isAssistantVisible());
    expectOnlyRefusal("Not allowing gesture because blocking UI plugin (assistant?) is showing.");
}

// On the lock screen, with a profile that lets neither of the centre's pages show while locked,
// the pull is refused for that before anything else is asked.
TEST_F(HTNotificationGestureRefusalShellTest, WhileLockedAnUnavailableCentreRefusesFirst)
{
    auto profile = MNProfileConnection::sharedConnection();
    profile->setEffectiveValueForSetting(false, MNFeatureLockScreenTodayViewAllowed);
    profile->setEffectiveValueForSetting(false, MNFeatureLockScreenNotificationsViewAllowed);
    lockByButtonAndWake();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    expectOnlyRefusal("Not allowing gesture because NC is not available while locked.");

    profile->setEffectiveValueForSetting(FNValue(), MNFeatureLockScreenTodayViewAllowed);
    profile->setEffectiveValueForSetting(FNValue(), MNFeatureLockScreenNotificationsViewAllowed);
    runUntilIdle();
    // Both pages may show while locked again: the lock screen in front keeps the system gesture
    // for itself, and its hint arbiter brings the centre down under the finger.
    const auto lines = refusalsOfAPull(false);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_EQ(line, "Not allowing gesture because we are locked and the lock screen view controller doesn't permit it.");
    EXPECT_TRUE(centre()->isVisible());
}

// With the centre pulled down and resting, a second pull from the top edge is refused because
// it already shows, and the centre stays.
TEST_F(HTNotificationGestureRefusalShellTest, APullWhileTheCentreShowsIsRefused)
{
    ASSERT_TRUE(refusalsOfAPull(false).empty());
    ASSERT_TRUE(centre()->isVisible());
    ASSERT_FALSE(centre()->isTransitioning());
    const auto lines = refusalsOfAPull(false);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_EQ(line, "Not allowing gesture because NC is already showing (and the grabber isn't visible).");
    EXPECT_TRUE(centre()->isVisible());
}

namespace {

// The same phone with a passcode.
class HTNotificationGestureBlockedShellTest : public HTNotificationGestureRefusalShellTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        HTNotificationGestureRefusalShellTest::SetUp();
    }
};

} // namespace

// Locked by its button and woken on the lock screen, the phone keeps the centre away while
// locked; six wrong passcodes block it, and then the shell's policy refuses the pull before
// anything else is asked.
TEST_F(HTNotificationGestureBlockedShellTest, ABlockedDeviceRefusesThePullByPolicy)
{
    lockByButtonAndWake();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(lockScreen->isUILocked());
    // Not once unlocked by its passcode since boot, the phone keeps the centre from its lock screen.
    expectOnlyRefusal("Not allowing gesture because NC is not available while locked.");

    lockScreen->lockScreenViewController()->setPasscodeLockVisibleAnimated(true, false);
    runUntilIdle();
    for (int attempt = 0; attempt < 6; ++attempt)
        lockScreen->attemptUnlockWithPasscode("0000");
    advance(1);
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isBlocked());
    expectOnlyRefusal("Not allowing transition because: Device is blocked");
}
