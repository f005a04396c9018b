#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTLockToAppStatusBarAnimator.h"
#include "animations/HTUIAnimationFadeAlertToAlert.h"
#include "animations/HTUIAnimationFadeAlertToHearth.h"
#include "animations/HTUIAnimationFadeAlertToLockscreen.h"
#include "animations/HTUIAnimationFadeLockscreenToAlert.h"
#include "animations/HTUIAnimationForAlertAnimationProvider.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWMutableSettings.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"

#include <functional>

namespace {

// An alert that animates itself, keeping the completion for the test.
class HTSelfAnimatingAlert : public HTTransitionTestAlert, public HTWorkspaceAlertAnimationProviding {
public:
    void setVisibleAnimatedCompletion(bool visible, bool animated, std::function<void(bool)> completion) override
    {
        askedVisible = visible;
        askedAnimated = animated;
        held = std::move(completion);
    }
    std::optional<bool> askedVisible;
    bool askedAnimated = false;
    std::function<void(bool)> held;
};

class HTAlertFadeTransitionsTest : public HTAlertTransitionTestCase {
protected:
    void TearDown() override { SHWorkspaceLogger::sharedInstance()->_setLevel(-1); }
    std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runUntilIdle();
        auto controller = HTTestLockScreen();
        EXPECT_TRUE(controller && controller->display());
        return controller;
    }
};

} // namespace

// The provider's report follows the alert's finished flag, on the main queue; it commits 0.5 s.
TEST_F(HTAlertFadeTransitionsTest, ProviderFinishesOrFailsByTheAlertsFlag)
{
    SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished);
        ASSERT_FALSE(log_.contains("Animation failed."));
        auto alert = std::make_shared<HTSelfAnimatingAlert>();
        auto controller = run(std::make_shared<HTUIAnimationForAlertAnimationProvider>(alertRequest(alert, nullptr), alert, true));
        EXPECT_EQ(alert->askedVisible, true);
        EXPECT_TRUE(alert->askedAnimated);
        EXPECT_EQ(lastRecord().committedDuration, 0.5);
        alert->held(finished);
        EXPECT_TRUE(lastRecord().events.empty()); // not before the main queue runs
        runUntilIdle();
        EXPECT_TRUE(controller->isComplete());
        EXPECT_EQ(lastRecord().events.front(), "didFinish");
        EXPECT_EQ(log_.contains("-[HTUIAnimationForAlertAnimationProvider __noteAnimationDidTerminateWithSuccess:] Animation failed."),
                  !finished);
    }
}

// An alert that does not animate itself is refused.
TEST_F(HTAlertFadeTransitionsTest, ProviderRefusesOtherAlerts)
{
    auto alert = makeAlert();
    try {
        HTUIAnimationForAlertAnimationProvider controller(alertRequest(alert, nullptr), alert, true);
        FAIL();
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_EQ(std::string(exception.what()),
                  "Invalid parameter not satisfying: [alert conformsToProtocol:@protocol(HTWorkspaceAlertAnimationProviding)]");
    }
}

// Alert to home: the alert's root view fades out over 0.25 s, then the home screen's icons come
// back; it commits 0.75 s.
TEST_F(HTAlertFadeTransitionsTest, AlertToHomeFadesThenRestoresTheHomeScreen)
{
    auto alert = makeAlert();
    auto controller = run(std::make_shared<HTUIAnimationFadeAlertToHearth>(alertRequest(nullptr, alert)));
    EXPECT_EQ(lastRecord().committedDuration, 0.75);
    EXPECT_EQ(lastRecord().committedDelay, 0);
    EXPECT_FALSE(controller->statusBarAnimator());
    step(0.125);
    EXPECT_NEAR(alert->view()->presentationAlpha(), 0.5, 0.15);
    EXPECT_TRUE(lastRecord().events.empty());
    runTransitions();
    step(1);
    // Cleaned up, the view is ready to show again.
    EXPECT_EQ(alert->view()->alpha(), 1);
    EXPECT_EQ(lastRecord().events.front(), "didFinish");
    EXPECT_TRUE(controller->isComplete());
}

// The lock screen fading home turns the status bar to the home screen's look; a lock screen
// whose page is transparent leaves at once and commits 0.5 s.
TEST_F(HTAlertFadeTransitionsTest, LockScreenToHomeRunsTheStatusBarAnimator)
{
    auto lock = lockScreen();
    ASSERT_FALSE(lock->lockScreenView()->isCurrentPageTransparent());
    auto controller = run(std::make_shared<HTUIAnimationFadeAlertToHearth>(alertRequest(nullptr, lock)));
    EXPECT_TRUE(controller->statusBarAnimator());
    EXPECT_EQ(lastRecord().committedDuration, 0.75);
    EXPECT_EQ(lock->view()->alpha(), 0);
    EXPECT_GT(lock->view()->presentationAlpha(), 0.9);
    step(0.125);
    HTRenderScreenToTestImage("mid-fade-lock-to-home", 1);
}

// The fades between alerts and the lock screen: what each commits and when it ends.
TEST_F(HTAlertFadeTransitionsTest, FadesCommitTheirTimes)
{
    auto lock = lockScreen();
    struct Row {
        const char* name;
        std::function<std::shared_ptr<HTUIAnimationController>()> make;
        double duration, delay;
    };
    auto plugin = makeAlert();
    plugin->plugin = true;
    auto timedEntity = [](const std::shared_ptr<HTAlert>& alert, std::optional<double> duration, std::optional<double> delay) {
        auto entity = HTWorkspaceAlert::entityForAlert(alert);
        auto settings = std::make_shared<GWMutableSettings>();
        if (duration)
            settings->setObjectForSetting(FNValue(*duration), 15);
        if (delay)
            settings->setObjectForSetting(FNValue(*delay), 9);
        entity->applyDeactivationSettings(settings);
        return entity;
    };
    const Row rows[] = {
        {"alert to alert", [&] { return std::make_shared<HTUIAnimationFadeAlertToAlert>(alertRequest(makeAlert(), makeAlert())); }, 0.3, 0},
        {"alert to lock screen, defaults",
         [&] { return std::make_shared<HTUIAnimationFadeAlertToLockscreen>(alertRequest(lock, nullptr, timedEntity(makeAlert(), {}, {}))); }, 0.3, 0.75},
        {"alert to lock screen, settings",
         [&] { return std::make_shared<HTUIAnimationFadeAlertToLockscreen>(alertRequest(lock, nullptr, timedEntity(makeAlert(), 0.6, 0.1))); }, 0.6, 0.1},
        {"lock screen to plug-in alert", [&] { return std::make_shared<HTUIAnimationFadeLockscreenToAlert>(alertRequest(plugin, lock)); }, 0.3, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto controller = run(row.make());
        EXPECT_EQ(lastRecord().committedDuration, row.duration);
        EXPECT_EQ(lastRecord().committedDelay, row.delay);
        step(row.duration + row.delay - 0.02);
        EXPECT_FALSE(controller->isComplete());
        step(0.04);
        EXPECT_TRUE(controller->isComplete());
        EXPECT_FALSE(statusBarHiddenFor(controller->className()));
        lock->display()->setAlpha(1);
    }
}

// Lock screen to a plug-in alert still running its own activation: the fade ends first, the
// transition only when the alert says its animation has ended; an opaque alert's fade takes
// the lock screen out, and the clean-up gives it its alpha back.
TEST_F(HTAlertFadeTransitionsTest, LockScreenToPluginAlertWaitsForItsOwnAnimation)
{
    auto lock = lockScreen();
    auto plugin = makeAlert();
    plugin->plugin = true;
    plugin->animatingActivation = true;
    auto controller = run(std::make_shared<HTUIAnimationFadeLockscreenToAlert>(alertRequest(plugin, lock)));
    EXPECT_TRUE(statusBarHiddenFor("HTUIAnimationFadeLockscreenToAlert"));
    EXPECT_TRUE(fakeBarShown());
    step(0.15);
    EXPECT_NEAR(plugin->display()->presentationAlpha(), 0.5, 0.15);
    EXPECT_NEAR(lock->display()->presentationAlpha(), 0.5, 0.15);
    step(1);
    EXPECT_TRUE(controller->finishedPrimaryFadeAnimation());
    EXPECT_FALSE(controller->isComplete());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAlertAnimationInEndedNotification, makeAlert());
    runUntilIdle();
    EXPECT_FALSE(controller->isComplete()); // another alert's animation
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAlertAnimationInEndedNotification, plugin);
    runUntilIdle();
    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(lock->display()->alpha(), 1);
    EXPECT_FALSE(statusBarHiddenFor("HTUIAnimationFadeLockscreenToAlert"));
    EXPECT_FALSE(fakeBar()->superview());
}

// A translucent plug-in alert turns its wallpaper tunnel on and leaves the lock screen's alpha.
TEST_F(HTAlertFadeTransitionsTest, TranslucentPluginAlertLeavesTheLockScreen)
{
    auto lock = lockScreen();
    auto plugin = makeAlert();
    plugin->plugin = true;
    plugin->translucent = true;
    plugin->display()->setAlpha(0.25);
    auto controller = run(std::make_shared<HTUIAnimationFadeLockscreenToAlert>(alertRequest(plugin, lock)));
    EXPECT_TRUE(plugin->isWallpaperTunnelActive());
    EXPECT_NEAR(plugin->display()->presentationAlpha(), 0.25, 0.01); // not made transparent first
    step(0.5);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(plugin->display()->alpha(), 1);
    EXPECT_EQ(lock->display()->alpha(), 1);
    EXPECT_TRUE(lock->display()->animationKeys().empty());
}

// Alert to lock screen with a zero duration from the leaving alert: no time for the fade or the
// time's cross-fade, and the background style goes without an animation.
TEST_F(HTAlertFadeTransitionsTest, AlertToLockScreenWithZeroDuration)
{
    auto lock = lockScreen();
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(true);
    auto leaving = makeAlert();
    leaving->translucent = true;
    leaving->setWallpaperTunnelActive(true);
    leaving->setBackgroundStyleWithAnimationFactory(2, nullptr);
    auto entity = HTWorkspaceAlert::entityForAlert(leaving);
    auto settings = std::make_shared<GWMutableSettings>();
    settings->setObjectForSetting(FNValue(0.0), 15);
    settings->setObjectForSetting(FNValue(0.0), 9);
    entity->applyDeactivationSettings(settings);
    auto controller = run(std::make_shared<HTUIAnimationFadeAlertToLockscreen>(alertRequest(lock, nullptr, entity)));
    EXPECT_EQ(lastRecord().committedDuration, 0);
    EXPECT_FALSE(leaving->wantsCustomBackgroundStyle());
    EXPECT_FALSE(leaving->isWallpaperTunnelActive());
    EXPECT_FALSE(HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled());
    EXPECT_EQ(fakeBar()->styleRequest()->style(), lock->statusBarStyleRequest()->style());
    runUntilIdle();
    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(leaving->display()->alpha(), 0);
    EXPECT_FALSE(lock->display()->isHidden());
}

// Alert to alert: the incoming alert fades in from transparent; a translucent one brings its
// wallpaper tunnel.
TEST_F(HTAlertFadeTransitionsTest, AlertToAlertFadesTheIncomingOneIn)
{
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        auto incoming = makeAlert();
        incoming->translucent = translucent;
        auto controller = run(std::make_shared<HTUIAnimationFadeAlertToAlert>(alertRequest(incoming, makeAlert())));
        EXPECT_EQ(controller->alertIsTransparent(), translucent);
        EXPECT_EQ(incoming->isWallpaperTunnelActive(), translucent);
        step(0.15);
        EXPECT_NEAR(incoming->display()->presentationAlpha(), 0.5, 0.15);
        step(0.2);
        EXPECT_TRUE(controller->isComplete());
    }
}

// Alerts of the wrong kind are refused with the checks' own texts.
TEST_F(HTAlertFadeTransitionsTest, WrongKindsAreRefused)
{
    auto lock = lockScreen();
    auto plain = makeAlert();
    const HTRefusalRow rows[] = {
        {[&] { HTUIAnimationFadeAlertToLockscreen made(alertRequest(plain, makeAlert())); },
         "[lockScreen isKindOfClass:[HTLockScreenViewController class]]"},
        {[&] { HTUIAnimationFadeLockscreenToAlert made(alertRequest(plain, plain)); },
         "[lockScreenViewController isKindOfClass:[HTLockScreenViewController class]]"},
        {[&] { HTUIAnimationFadeLockscreenToAlert made(alertRequest(plain, lock)); },
         "[toAlert isKindOfClass:[HTUIFullscreenAlertAdapter class]]"},
    };
    HTExpectRefusals(rows);
}
