#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockState.h"
#include "support/HTTestPlugins.h"

#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUINotifications.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "keelson/KLSProximitySimulation.h"
#include "postwall/POSound.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr const char* kPagesTestIdleReason = "HTLockScreenViewControllerDidBeginScrolling";

// Stands in for the lock's owner to hear which unlocks the lock screen starts.
class HTPagesTestUnlockRecorder : public HTLockScreenViewControllerDelegate {
public:
    void startUIUnlockFromSourceWithOptions(int source, const FNValue&) override { sources.push_back(source); }
    std::vector<int> sources;
};

// The demo phone locked from the lock button, with or without a passcode.
class HTLockScreenPagesTest : public HTShellTestCase {
protected:
    void lockPhone(bool withPasscode)
    {
        if (withPasscode)
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        manager()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(view() && view()->window());
    }

    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> controller() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTLockScreenView> view() { return controller()->lockScreenView(); }
    static double wallpaperAlpha() { return HTWallpaperController::sharedInstance()->lockscreenOnlyWallpaperAlpha(); }
    static bool idleTimerHeld()
    {
        return HTBacklightController::sharedInstance()->idleTimerDisabledReasons().count(kPagesTestIdleReason) > 0;
    }
};

// The locked phone with a passcode, its notification list fed by the bulletin server.
class HTLockScreenPagesListTest : public HTLockScreenListTestCase {};

// The same, once without and once with a passcode.
class HTLockScreenPagesByPasscodeTest : public HTLockScreenPagesTest, public testing::WithParamInterface<bool> {};

} // namespace

// Arriving on the passcode page posts the passcode-page notification; without a passcode lock it
// starts the unlock from the slide's source (8), with one it starts nothing; back on the lock
// page the exit notification follows.
TEST_P(HTLockScreenPagesByPasscodeTest, PasscodePageStartsTheSlideUnlockOnlyWithoutPasscode)
{
    const bool withPasscode = GetParam();
    {
        lockPhone(withPasscode);
        auto recorder = std::make_shared<HTPagesTestUnlockRecorder>();
        controller()->setDelegate(recorder);
        std::vector<std::string> posted;
        auto center = FNNotificationCenter::defaultCenter();
        auto enter = center->addObserverForName(HTLockScreenEnterPasscodeUINotification, nullptr, nullptr,
                                                [&](const std::shared_ptr<FNNotification>&) { posted.push_back("enter"); });
        auto exit = center->addObserverForName(HTLockScreenExitPasscodeUINotification, nullptr, nullptr,
                                               [&](const std::shared_ptr<FNNotification>&) { posted.push_back("exit"); });
        view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
        EXPECT_EQ(recorder->sources, withPasscode ? std::vector<int>{} : std::vector<int>{8});
        EXPECT_TRUE(controller()->isPasscodeLockVisible());
        view()->scrollToPageAnimated(HTLockScreenPageLock, false);
        EXPECT_FALSE(controller()->isPasscodeLockVisible());
        EXPECT_EQ(posted, (std::vector<std::string>{"enter", "exit"}));
        controller()->setDelegate(manager());
    }
}

// The lock-screen wallpaper fades to 1 - p(1 - a) (a = 0.5) as the finger slides, unless the
// passcode page will ask for a passcode.
TEST_P(HTLockScreenPagesByPasscodeTest, WallpaperFadesWithTheSlide)
{
    struct Case {
        bool passcode;
        double percentage;
        double alpha;
    };
    const bool passcode = GetParam();
    {
        lockPhone(passcode);
        for (const Case& c : std::vector<Case>{{false, 0, 1}, {false, 0.4, 0.8}, {false, 1, 0.5}, {false, 0.2, 0.9},
                                               {true, 0.4, 1}, {true, 1, 1}}) {
            if (c.passcode != passcode)
                continue;
            SCOPED_TRACE(c.percentage);
            controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(c.percentage, true);
            EXPECT_DOUBLE_EQ(wallpaperAlpha(), c.alpha);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PasscodeOrNot, HTLockScreenPagesByPasscodeTest, testing::Bool(), TSParamName());

// A drag ending with a target of 0.999 starts no wallpaper transition and the wallpaper keeps
// following the page; one ending at 1 starts it, and from then on the slide no longer moves the
// wallpaper (it fades once per slide).
TEST_F(HTLockScreenPagesTest, OnlyADragSettlingOnThePasscodeSideFadesTheWallpaperOnce)
{
    lockPhone(false);
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.6, true);
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), 0.7);
    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.6, 0.5,
                                                                                                              0.999);
    runUntilIdle();
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.8, false);
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), 0.6);

    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.8, 0.5, 1);
    advance(1);
    runUntilIdle();
    const double faded = wallpaperAlpha();
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.9, false);
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), faded);
    EXPECT_NE(wallpaperAlpha(), 0.55);
    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.9, 0.5, 1);
    EXPECT_TRUE(view()->_scrollViewInteractionDisabledRequesters().empty()) << "a second end of the same slide";
}

// From the home screen a slide settling on the passcode side turns the wallpaper itself from the
// lock (the home screen shows through), holding the slide still meanwhile; with a plug-in that
// unlocks to an opaque application only the lock-screen wallpaper fades.
TEST_F(HTLockScreenPagesTest, TheWallpaperFadeLooksAtThePluginsApplication)
{
    lockPhone(false);
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("UnlockTarget");
    ASSERT_FALSE(HTWorkspaceFrontmostApplication());
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.8, true);
    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.8, 0.5, 1);
    EXPECT_EQ(view()->_scrollViewInteractionDisabledRequesters().count("WallpaperTransition"), 1u);
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(view()->_scrollViewInteractionDisabledRequesters().empty());

    plugins.answer("UnlockTarget.lockbundle", "bundleIDForUnlock", "com.varnel.notes");
    controller()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("UnlockTarget", FNValue(), nullptr);
    runUntilIdle();
    ASSERT_TRUE(controller()->activeLockScreenPluginController());
    controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.8, true);
    controller()->lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(0.8, 0.5, 1);
    EXPECT_TRUE(view()->_scrollViewInteractionDisabledRequesters().empty());
    advance(1);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(wallpaperAlpha(), 0);
}

// Locked over the phone application with the call plug-in showing, the slide leaves the wallpaper
// alone; another plug-in over the same application does not.
TEST_F(HTLockScreenPagesTest, TheCallPluginOverThePhoneKeepsTheWallpaper)
{
    boot();
    runTransitions();
    auto phone = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.phone");
    ASSERT_TRUE(phone && phone->behavesLikePhone());
    ASSERT_TRUE(HTWorkspaceActivateApplication(phone));
    runTransitions();
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), phone);
    HTTestPlugins plugins;
    for (const char* name : {"UnlockTarget", "InCallLockScreen"}) {
        SCOPED_TRACE(name);
        plugins.installLockScreenPlugin(name);
        controller()->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, FNValue(), nullptr);
        runUntilIdle();
        const bool call = std::string(name) == "InCallLockScreen";
        ASSERT_EQ(controller()->pluginController()->isPhonePluginVisible(), call);
        controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0.4, true);
        EXPECT_DOUBLE_EQ(wallpaperAlpha(), call ? 1 : 0.8);
        controller()->lockScreenViewDidScrollWithNewScrollPercentageTracking(0, true);
        controller()->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, FNValue(), nullptr);
        runUntilIdle();
    }
}

// A finger sliding slowly past a fifth of the width holds the idle timer off; ending the scroll
// back on the lock page gives it back. A page change the shell makes holds nothing.
TEST_F(HTLockScreenPagesTest, ASlidePastTheThresholdHoldsTheIdleTimer)
{
    lockPhone(true);
    const double width = PWScreen::mainScreen()->bounds().size.width;
    const double y = PWScreen::mainScreen()->bounds().size.height / 2;
    PWTouchInjector injector;
    const int finger = injector.touchDownAtPoint({20, y});
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {20 + 0.15 * width * step / 10, y});
    }
    EXPECT_FALSE(idleTimerHeld()) << "short of the threshold";
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {20 + 0.15 * width + 0.1 * width * step / 10, y});
    }
    EXPECT_TRUE(idleTimerHeld());
    // Back to the start and let go: the page falls back to the lock page.
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector.moveTouchToPoint(finger, {20 + 0.25 * width * (10 - step) / 10, y});
    }
    advance(0.2);
    injector.liftTouch(finger);
    runTransitions();
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_FALSE(idleTimerHeld());

    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    EXPECT_FALSE(idleTimerHeld());
    EXPECT_TRUE(manager()->isUILocked());
}

// The slide text shakes, with the try-again notification, only on the lock page.
TEST_F(HTLockScreenPagesTest, ShakeOnlyOnTheLockPage)
{
    lockPhone(true);
    int tries = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTBiometricEventTimestampNotificationTryAgain, nullptr, nullptr, [&](const auto&) { ++tries; });
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    controller()->shakeSlideToUnlockTextWithCustomText("Try Again");
    EXPECT_EQ(tries, 0);
    EXPECT_FALSE(view()->isShakingSlideToUnlockText());
    view()->scrollToPageAnimated(HTLockScreenPageLock, false);
    controller()->shakeSlideToUnlockTextWithCustomText("Try Again");
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(view()->isShakingSlideToUnlockText());
    EXPECT_FALSE(controller()->shouldShowSlideToUnlockTextImmediately());
}

// Arriving on the passcode page silences the bulletin that sounds and takes the list off screen:
// a bulletin arriving there is missed and marks nothing read; back on the lock page the list is
// on screen again and the miss is forgotten; one missed at the unlock keeps them all unread.
TEST_F(HTLockScreenPagesListTest, PasscodePageSilencesAndHidesTheList)
{
    lock(true);
    auto view = HTTestLockScreen(manager())->lockScreenView();
    auto first = sounding("1", "ada@example.com");
    publish(first);
    ASSERT_TRUE(playing(first));

    view->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    runUntilIdle();
    EXPECT_FALSE(playing(first));
    int marked = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTMarkLockedBulletinsAsReadNotification, nullptr, nullptr, [&](const auto&) { ++marked; });
    publish(bulletin("2", "bob@example.com"));
    EXPECT_TRUE(list()->hasMissedUnreadNotifications());
    EXPECT_EQ(marked, 0);

    view->scrollToPageAnimated(HTLockScreenPageLock, false);
    runUntilIdle();
    EXPECT_FALSE(list()->hasMissedUnreadNotifications());
    publish(bulletin("3", "carol@example.com"));
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(list()->hasMissedUnreadNotifications());

    // Missed again behind the passcode page, they stay unread through the unlock.
    view->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    publish(bulletin("4", "dan@example.com"));
    auto keypad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeView());
    ASSERT_TRUE(keypad);
    HTTapKeypadDigits(keypad, "1234");
    advance(1);
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(marked, 1);
}

// The screen going dark on the passcode page (the lock button) brings the lock page back, unless
// something is at the proximity sensor; a keyboard key lighting the screen shows the passcode
// page at once, and an empty lock screen lit is told system-wide.
TEST_F(HTLockScreenPagesTest, DisplayEventsMoveThePages)
{
    allowAutoLock();
    lockPhone(true);
    auto backlight = HTBacklightController::sharedInstance();
    const auto emptyPresented = [] {
        int count = 0;
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            count += post.name == "com.varnel.hearth.emptylockscreenpresented";
        return count;
    };
    const auto pressLockButton = [this] {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, 0x30, "main");
        advance(0.1);
        input.injectButtonUp(0x0C, 0x30, "main");
        advance(1);
        runTransitions();
    };
    auto fingerprint = HTUIBiometricEventMonitor::sharedInstance();
    view()->scrollToPageAnimated(HTLockScreenPagePasscode, false);
    ASSERT_TRUE(backlight->screenIsOn());
    pressLockButton();
    ASSERT_FALSE(backlight->screenIsOn());
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_FALSE(fingerprint->isScreenOn());
    ASSERT_TRUE(view()->passcodeView());
    EXPECT_FALSE(view()->passcodeView()->isScreenOn()) << "the lock screen is in screen-off mode";

    // The smart cover lights the screen on the lock page.
    backlight->turnOnScreenFullyWithBacklightSource(4);
    runTransitions();
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(fingerprint->isScreenOn());
    EXPECT_EQ(view()->currentPage(), HTLockScreenPageLock);
    EXPECT_FALSE(view()->passcodeView()->isAppearingForSmartCoverUnlock());
    pressLockButton();
    ASSERT_FALSE(backlight->screenIsOn());

    const int before = emptyPresented();
    backlight->turnOnScreenFullyWithBacklightSource(3);
    runTransitions();
    EXPECT_TRUE(backlight->screenIsOn());
    EXPECT_TRUE(fingerprint->isScreenOn());
    EXPECT_EQ(view()->currentPage(), HTLockScreenPagePasscode);
    EXPECT_EQ(emptyPresented(), before + 1);

    // A face at the proximity sensor, as the sensor reports it.
    auto proximity = KLSServerSimulation::sharedInstance()->proximity();
    proximity->setDetectionMode(1);
    proximity->injectChange(true);
    runUntilIdle();
    ASSERT_TRUE(HTProximityDetected());
    pressLockButton();
    ASSERT_FALSE(backlight->screenIsOn());
    EXPECT_EQ(view()->currentPage(), HTLockScreenPagePasscode) << "held to the ear";
    proximity->injectChange(false);
    runUntilIdle();
}

// An edge gesture is refused where the finger, taken half a screen lower, lands on the camera
// grabber, and allowed elsewhere.
TEST_F(HTLockScreenPagesTest, SystemGesturesGiveWayToTheCameraGrabber)
{
    lockPhone(false);
    const auto& camera = view()->cameraGrabberView();
    ASSERT_TRUE(camera && camera->window());
    const FNRect bounds = camera->bounds();
    const FNPoint centre = camera->convertPointToView({bounds.midX(), bounds.midY()}, view().get());
    const double height = view()->frame().size.height;
    EXPECT_FALSE(controller()->allowSystemGestureAtLocation({centre.x, centre.y - height / 2}));
    EXPECT_TRUE(controller()->allowSystemGestureAtLocation({view()->frame().size.width / 2, 0}));
    EXPECT_TRUE(controller()->allowSystemGestureAtLocation({centre.x, 0})) << "above the grabber";
}
