#include "alerts/HTAlert.h"
#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/HTSecureWindow.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "managedconfig/MNProfileConnection.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWDynamicValueAnimation.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HTControlCenterRecordingObserver : public HTControlCenterObserver {
public:
    void controlCenterWillPresent() override { calls.push_back("willPresent"); }
    void controlCenterDidDismiss() override { calls.push_back("didDismiss"); }
    void controlCenterWillBeginTransition() override { calls.push_back("willBegin"); }
    void controlCenterDidFinishTransition() override { calls.push_back("didFinish"); }
    void controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration) override
    {
        calls.push_back(std::string(open ? "willFinishOpen " : "willFinishClosed ") + std::to_string(duration).substr(0, 3));
    }
    std::vector<std::string> calls;
};

// An alert that keeps the control centre away, or lets it through.
class HTControlCenterTestAlert : public HTAlert {
public:
    explicit HTControlCenterTestAlert(bool suppresses) : suppresses_(suppresses) {}
    bool suppressesControlCenter() const override { return suppresses_; }

private:
    bool suppresses_;
};

class HTControlCenterControllerTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<HTControlCenterController> controls() { return HTControlCenterController::sharedInstance(); }
    static bool revealHeld()
    {
        const auto& reasons = HTBacklightController::sharedInstance()->idleTimerDisabledReasons();
        return reasons.contains("Control Center Reveal") &&
               HTBulletinWindowController::sharedInstance()->_isBusyForReason("Control Center Reveal");
    }
    std::string gestureLog() const
    {
        return device_.exists("/Library/Logs/Hearth/HTSystemGestureLog.log")
                   ? device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log")
                   : std::string();
    }
    void openPanel()
    {
        controls()->presentAnimated(true);
        advance(0.4);
        runUntilIdle();
    }
};

} // namespace

// The launch makes the controller; an animated presentation takes 0.4 s, in a window at the lock
// screen's level + 7, holding the idle timer and the notification window for its reason, and comes
// to rest open; the observers and notifications hear it in order.
TEST_F(HTControlCenterControllerTest, PresentsOverFourTenthsOfASecond)
{
    ASSERT_TRUE(HTControlCenterController::sharedInstanceIfExists());
    auto observer = std::make_shared<HTControlCenterRecordingObserver>();
    controls()->addObserver(observer);
    std::vector<std::string> posted;
    auto center = FNNotificationCenter::defaultCenter();
    auto willPresent = center->addObserverForName(HTControlCenterControllerWillPresentNotification, nullptr, nullptr,
                                                  [&](const auto&) { posted.push_back("willPresent"); });
    auto didDismiss = center->addObserverForName(HTControlCenterControllerDidDismissNotification, nullptr, nullptr,
                                                 [&](const auto&) { posted.push_back("didDismiss"); });

    controls()->presentAnimated(true);
    EXPECT_TRUE(controls()->isPresented());
    EXPECT_TRUE(controls()->isTransitioning());
    EXPECT_TRUE(controls()->isVisible());
    ASSERT_TRUE(controls()->_controlCenterWindow());
    EXPECT_EQ(controls()->_controlCenterWindow()->windowLevel(), PWHearthLockScreenWindowLevel + 7);
    EXPECT_TRUE(revealHeld());
    EXPECT_TRUE(KLSServerSimulation::sharedInstance()->display()->isAutoBrightnessEnabled());
    const auto elements = SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(0);
    const auto element = std::find_if(elements.begin(), elements.end(), [](const auto& candidate) {
        return candidate->identifier() == SHSDisplayLayoutElementControlCenterIdentifier;
    });
    ASSERT_NE(element, elements.end());
    EXPECT_EQ((*element)->layoutRole(), 4);
    EXPECT_TRUE((*element)->fillsDisplayBounds());
    advance(0.39);
    runUntilIdle();
    EXPECT_TRUE(controls()->isTransitioning());
    advance(0.02);
    runUntilIdle();
    EXPECT_FALSE(controls()->isTransitioning());
    EXPECT_TRUE(controls()->isFullyRevealed());
    EXPECT_FALSE(revealHeld());
    EXPECT_DOUBLE_EQ(controls()->viewController()->revealPercentage(), 1.0);

    controls()->dismissAnimated(true);
    advance(0.41);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());
    EXPECT_FALSE(controls()->_controlCenterWindow());
    for (const auto& active : SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(0))
        EXPECT_NE(active->identifier(), SHSDisplayLayoutElementControlCenterIdentifier);
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"willPresent", "willBegin", "didFinish", "willBegin",
                                                         "willFinishClosed 0.4", "didFinish", "didDismiss"}));
    EXPECT_EQ(posted, (std::vector<std::string>{"willPresent", "didDismiss"}));
}

// A second request while presenting takes nothing twice; a presentation at rest open completes
// at once; a dismissal while not presented completes at once.
TEST_F(HTControlCenterControllerTest, RepeatedRequestsTakeNothingTwice)
{
    controls()->presentAnimated(true);
    controls()->presentAnimated(true);
    EXPECT_EQ(controls()->childViewControllers().size(), 1u);
    advance(0.4);
    runUntilIdle();
    bool completed = false;
    controls()->presentAnimatedCompletion(true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(controls()->childViewControllers().size(), 1u);
    controls()->dismissAnimated(false);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());

    completed = false;
    controls()->dismissAnimatedCompletion(true, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

// A relock dismisses at once unless a reason holds the panel; releasing the last reason does not
// dismiss by itself, the next relock does.
TEST_F(HTControlCenterControllerTest, LockDismissesUnlessAReasonHolds)
{
    openPanel();
    controls()->preventDismissalOnLockForReason(true, "music");
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenUIRelockedNotification);
    runUntilIdle();
    EXPECT_TRUE(controls()->isPresented());
    controls()->preventDismissalOnLockForReason(false, "music");
    runUntilIdle();
    EXPECT_TRUE(controls()->isPresented());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenUIRelockedNotification);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());
}

// The home press is taken while anything of the panel shows, and only then.
TEST_F(HTControlCenterControllerTest, HomePressIsTakenOnlyWhileVisible)
{
    EXPECT_FALSE(controls()->handleMenuButtonTap());
    openPanel();
    EXPECT_TRUE(controls()->handleMenuButtonTap());
    advance(0.4);
    runUntilIdle();
    EXPECT_FALSE(controls()->isVisible());
}

// Refusals are logged in order of the checks; the panel opens when nothing refuses.
TEST_F(HTControlCenterControllerTest, AvailabilityRefusalsAreLogged)
{
    HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(FNValue::array({"controlCenter"}));
    HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
    EXPECT_TRUE(controls()->allowShowTransition());

    auto suppressing = std::make_shared<HTControlCenterTestAlert>(true);
    auto lettingThrough = std::make_shared<HTControlCenterTestAlert>(false);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* line;
    };
    const Case cases[] = {
        {"notification centre",
         [] {
             HTNotificationCenterController::sharedInstance()->presentAnimated(false);
             FNRunLoopTesting::runUntilIdleForTesting();
         },
         [] {
             HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
             FNRunLoopTesting::advanceTimeForTesting(1);
         },
         "Not allowing transition because the NC is already showing."},
        {"suppressing alert",
         [this, suppressing] {
             HTWorkspaceActivateAlert(suppressing);
             runTransitions();
         },
         [this, suppressing] {
             HTWorkspaceDeactivateAlert(suppressing);
             runTransitions();
         },
         "Not allowing transition because the top alert suppresses CC."},
        // The keyboard service says so; a keyboard merely shown does not.
        {"typing", [this] { hearth()->setTypingActive(true); }, [this] { hearth()->setTypingActive(false); },
         "Not allowing transition because kbd says typing is active."},
    };
    // An alert that lets the panel through refuses nothing.
    HTWorkspaceActivateAlert(lettingThrough);
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), lettingThrough);
    EXPECT_TRUE(controls()->allowShowTransition());
    HTWorkspaceDeactivateAlert(lettingThrough);
    runTransitions();
    EXPECT_TRUE(controls()->allowShowTransition());
    for (const Case& c : cases) {
        c.arrange();
        const std::size_t before = gestureLog().size();
        EXPECT_FALSE(controls()->allowShowTransition()) << c.name;
        const std::string written = gestureLog().substr(before);
        EXPECT_NE(written.find(std::string("controlCenterSystemGesture ") + c.line), std::string::npos)
            << c.name << ": " << written;
        c.undo();
        EXPECT_TRUE(controls()->allowShowTransition()) << c.name;
    }
    // A keyboard up (a search field being edited) is no typing: the panel still opens over it.
    PWKeyboardOrderInAutomaticSkippingAnimation();
    runUntilIdle();
    EXPECT_TRUE(controls()->allowShowTransition());
    PWKeyboardOrderOutAutomaticSkippingAnimation();
}

// With no application in front the margin in force is the controller's own, clamped at 0.
TEST_F(HTControlCenterControllerTest, AmbiguousMarginIsClamped)
{
    controls()->setAmbiguousActivationMarginForApp(-5, nullptr);
    EXPECT_FLOAT_EQ(controls()->_ambiguousActivationMargin(), 0);
    controls()->setAmbiguousActivationMarginForApp(40, nullptr);
    EXPECT_FLOAT_EQ(controls()->_ambiguousActivationMargin(), 40);
}

namespace {

class HTControlCenterLockedTest : public HTShellTestCase {
protected:
    HTControlCenterLockedTest() : HTShellTestCase("demo-tablet") {}
};

} // namespace

// On the lock screen of a device never unlocked with its passcode since boot the panel is not
// available; the capability check, which asks the same availability, refuses first and is the
// line logged.
TEST_F(HTControlCenterLockedTest, NotAvailableWhileLockedBeforeTheFirstPasscodeUnlock)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(FNValue::array({"controlCenter"}));
    HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
    auto controls = HTControlCenterController::sharedInstance();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(controls->isAvailableWhileLocked());
    EXPECT_FALSE(controls->allowShowTransition());
    const std::string log = device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log");
    EXPECT_NE(log.find("controlCenterSystemGesture Not allowing transition because: Not available while locked"),
              std::string::npos)
        << log;

    // With the control centre always enabled the capability lets it through; the lock check
    // refuses it with its own line.
    HTDefaults::localDefaults()->controlCenterDefaults()->setShouldAlwaysBeEnabled(true);
    EXPECT_FALSE(controls->allowShowTransition());
    const std::string written = device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log").substr(log.size());
    EXPECT_NE(written.find("controlCenterSystemGesture Not allowing transition because CC is not available while locked."),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("because:"), std::string::npos) << written;
}

namespace {

constexpr const char* kControlCenterUnwelcomeGame = "com.example.puzzler";

// The unlocked demo phone whose game says in its entitlements that it keeps the control centre
// away, with the gesture log's control-centre category on.
class HTControlCenterUnlockedTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/Applications/Puzzler.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.hearth.disallowControlCenter", true}}));
        HTUnlockedShellTestCase::SetUp();
        HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
        HTDefaults::localDefaults()->gestureDefaults()->setSystemGestureLoggingOptions(FNValue::array({"controlCenter"}));
        HTSystemGestureLogger::sharedInstance()->reloadFromDefaults();
        runTransitions();
        advance(HTBannerController::kReplaceInterval);
    }
    static std::shared_ptr<HTControlCenterController> controls() { return HTControlCenterController::sharedInstance(); }
    std::string gestureLog() const
    {
        return device_.exists("/Library/Logs/Hearth/HTSystemGestureLog.log")
                   ? device_.read("/Library/Logs/Hearth/HTSystemGestureLog.log")
                   : std::string();
    }
    // The home button wakes the dark lock screen, and the panel opens over it and comes to rest.
    void wakeAndOpenPanel()
    {
        HTClickHomeButton();
        // The press counts as one once no second one can follow.
        advance(0.5);
        runTransitions();
        controls()->presentAnimated(true);
        advance(0.4);
        runUntilIdle();
        ASSERT_TRUE(controls()->isPresented());
    }
    // The refusal lines an availability check writes, each without its prefix.
    std::vector<std::string> refusalsOfOneCheck(bool expected)
    {
        const std::size_t before = gestureLog().size();
        EXPECT_EQ(controls()->allowShowTransition(), expected);
        std::vector<std::string> lines;
        const std::string written = gestureLog().substr(before);
        const std::string marker = "controlCenterSystemGesture ";
        for (std::size_t at = written.find(marker); at != std::string::npos; at = written.find(marker, at + 1)) {
            const std::size_t start = at + marker.size();
            lines.push_back(written.substr(start, written.find('\n', start) - start));
        }
        return lines;
    }
    // A mail bulletin as a banner, pulled down by a finger until it is modal.
    void pullDownABanner()
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("pulled");
        bulletin->setSectionID("com.varnel.Mailer");
        bulletin->setTitle("Ada Marsh");
        bulletin->setMessage("The figures are in.");
        auto reply = POAction::actionWithIdentifierTitle("Reply", "Reply");
        reply->setActivationMode(POActionActivationModeBackground);
        reply->setBlock([](const std::shared_ptr<FNObject>&) { return true; });
        bulletin->setSupplementaryActions({reply});
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedBanners, true);
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration);
        const double x = PWScreen::mainScreen()->bounds().size.width / 2;
        std::vector<PWTouchInjector::Step> steps{{0, PWTouchInjector::Action::Down, {x, 30}}};
        for (int i = 1; i <= 10; ++i)
            steps.push_back({0.03 * i, PWTouchInjector::Action::Move, {x, 30 + 15.0 * i}});
        steps.push_back({0.31, PWTouchInjector::Action::Up, {x, 180}});
        PWTouchInjector().perform(steps);
        advance(_PWDynamicValueAnimation::kMaximumDuration);
        runUntilIdle();
    }
};

} // namespace

// Each check that refuses writes its line and stops there, in the checks' order: the notification
// centre before a modal banner, an alert before the applications behind it (an alert that lets the
// panel through lets it through over an unwelcoming game too), an application that asks by its
// entitlement or one that a profile keeps the panel out of, then typing.
TEST_F(HTControlCenterUnlockedTest, RefusalsComeInTheChecksOrder)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(refusalsOfOneCheck(true), Lines{});

    pullDownABanner();
    ASSERT_TRUE(HTBannerController::sharedInstance()->isShowingModalBanner());
    EXPECT_EQ(refusalsOfOneCheck(false), Lines{"Not allowing transition because a modal banner is showing."});
    HTNotificationCenterController::sharedInstance()->presentAnimated(false);
    runUntilIdle();
    ASSERT_TRUE(HTNotificationCenterController::sharedInstance()->isVisible());
    ASSERT_TRUE(HTBannerController::sharedInstance()->isShowingModalBanner());
    EXPECT_EQ(refusalsOfOneCheck(false), Lines{"Not allowing transition because the NC is already showing."});
    HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
    advance(1);
    runUntilIdle();
    if (HTBannerController::sharedInstance()->isShowingModalBanner()) {
        HTBannerController::sharedInstance()->dismissBannerWithAnimationReason(false, 0);
        advance(1);
        runUntilIdle();
    }
    ASSERT_FALSE(HTBannerController::sharedInstance()->isShowingModalBanner());
    EXPECT_EQ(refusalsOfOneCheck(true), Lines{});

    launch(kControlCenterUnwelcomeGame);
    ASSERT_TRUE(HTWorkspaceFrontmostApplication());
    EXPECT_EQ(refusalsOfOneCheck(false), Lines{"Not allowing transition because the top app suppresses CC."});
    auto lettingThrough = std::make_shared<HTControlCenterTestAlert>(false);
    HTWorkspaceActivateAlert(lettingThrough);
    runTransitions();
    EXPECT_EQ(refusalsOfOneCheck(true), Lines{});
    auto suppressing = std::make_shared<HTControlCenterTestAlert>(true);
    HTWorkspaceActivateAlert(suppressing);
    runTransitions();
    EXPECT_EQ(refusalsOfOneCheck(false), Lines{"Not allowing transition because the top alert suppresses CC."});
    HTWorkspaceDeactivateAlert(suppressing);
    HTWorkspaceDeactivateAlert(lettingThrough);
    runTransitions();

    launch("com.varnel.Maps");
    EXPECT_EQ(refusalsOfOneCheck(true), Lines{});
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(false, MNFeatureControlCenterInAppsAllowed);
    runUntilIdle();
    EXPECT_EQ(refusalsOfOneCheck(false), Lines{"Not allowing transition because the top app suppresses CC."});
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(), MNFeatureControlCenterInAppsAllowed);
    runUntilIdle();

    hearth()->setTypingActive(true);
    EXPECT_EQ(refusalsOfOneCheck(false), Lines{"Not allowing transition because kbd says typing is active."});
    hearth()->setTypingActive(false);
    EXPECT_EQ(refusalsOfOneCheck(true), Lines{});
}

namespace {

// The last time the lock screen's idle timer was set, in seconds.
double HTControlCenterLastLockIdleTimer()
{
    auto calls = KLSServerSimulation::sharedInstance()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer");
    return calls.empty() ? -2 : calls.back().arguments.at(0).doubleValue();
}

// The lock button clicked, and the screen's fade before the lock run to its end.
void HTControlCenterClickLockButton()
{
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(0x0C, 0x30, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    input.injectButtonUp(0x0C, 0x30, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
    FNRunLoopTesting::runUntilIdleForTesting();
}

} // namespace

// While presented the application in front resigns active for reason 2, and a second request
// takes neither the assertion, the idle-timer reason nor the view controller twice.
TEST_F(HTControlCenterUnlockedTest, PresentingResignsTheFrontApplication)
{
    launch("com.varnel.Maps");
    auto scene = app("com.varnel.Maps")->mainScene();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->settings()->deactivationReasonsContainReason(2));
    controls()->presentAnimated(true);
    runUntilIdle();
    EXPECT_TRUE(app("com.varnel.Maps")->mainScene()->settings()->deactivationReasonsContainReason(2));
    const auto reasons = HTBacklightController::sharedInstance()->idleTimerDisabledReasons();
    controls()->presentAnimated(true);
    runUntilIdle();
    EXPECT_EQ(HTBacklightController::sharedInstance()->idleTimerDisabledReasons(), reasons);
    EXPECT_EQ(controls()->childViewControllers().size(), 1u);
    advance(0.4);
    runUntilIdle();
    EXPECT_TRUE(controls()->isFullyRevealed());
    EXPECT_FALSE(HTBacklightController::sharedInstance()->idleTimerDisabledReasons().contains("Control Center Reveal"));
    controls()->dismissAnimated(true);
    advance(0.4);
    runUntilIdle();
    EXPECT_FALSE(app("com.varnel.Maps")->mainScene()->settings()->deactivationReasonsContainReason(2));
}

// On the lock screen the open panel keeps the screen on for 25 s and its dismissal gives the lock
// screen back its 6 s.
TEST_F(HTControlCenterUnlockedTest, OnTheLockScreenTheOpenPanelKeepsTheScreenOn)
{
    HTControlCenterClickLockButton();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_NO_FATAL_FAILURE(wakeAndOpenPanel());
    ASSERT_TRUE(controls()->isFullyRevealed());
    EXPECT_DOUBLE_EQ(HTControlCenterLastLockIdleTimer(), 25);
    controls()->dismissAnimated(true);
    advance(0.41);
    runUntilIdle();
    EXPECT_FALSE(controls()->isVisible());
    EXPECT_DOUBLE_EQ(HTControlCenterLastLockIdleTimer(), 6);
}

// The lock button puts the open panel away with the lock. Over the lock screen its press relocks
// and dismisses at once unless a reason holds the panel; releasing the last reason leaves it up, the
// next relock takes it away.
TEST_F(HTControlCenterUnlockedTest, TheLockButtonDismissesUnlessAReasonHolds)
{
    controls()->presentAnimated(true);
    advance(0.4);
    runUntilIdle();
    HTControlCenterClickLockButton();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());

    ASSERT_NO_FATAL_FAILURE(wakeAndOpenPanel());
    HTControlCenterClickLockButton();
    EXPECT_FALSE(controls()->isVisible()) << "a relock with no reason held";

    ASSERT_NO_FATAL_FAILURE(wakeAndOpenPanel());
    controls()->preventDismissalOnLockForReason(true, "now playing");
    HTControlCenterClickLockButton();
    EXPECT_TRUE(controls()->isPresented());
    controls()->preventDismissalOnLockForReason(false, "now playing");
    runUntilIdle();
    EXPECT_TRUE(controls()->isPresented());
    // The first click wakes the dark lock screen, the second relocks it.
    HTControlCenterClickLockButton();
    EXPECT_TRUE(controls()->isPresented());
    HTControlCenterClickLockButton();
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());
}
