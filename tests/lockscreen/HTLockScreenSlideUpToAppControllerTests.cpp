#include "callcontrol/IQCallChat.h"
#include "callcontrol/TWCallCenter.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "telephony/HTConferenceManager.h"
#include "support/HTTestApplicationProvider.h"
#include "support/HTRequestingProcess.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "applications/HTDeactivationSettings.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "assistant/HTAssistantController.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenSlideUpToAppController.h"
#include "lockscreen/HTLockScreenSlideUpToAppWorkspaceTransaction.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "incallservice/TWInCallService.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHProcessManager.h"
#include "toolkit/PWScreen.h"
#include "stagehand/SHScene.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTBestAppSuggestion.h"
#include "stagehand/SHSceneManager.h"
#include "telephony/HTInCallAlertManager.h"
#include "homescreen/icons/HTSaturatedIconView.h"
#include "toolkit/PWAction.h"
#include "toolkit/_PWLegibilityView.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTouchInjector.h"
#include "useractivity/UYBestAppSuggestionManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo phone booted and locked; a finger drags a corner grabber up.
class HTSlideUpToAppTest : public HTShellTestCase {
protected:
    explicit HTSlideUpToAppTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        if (lockByButton)
            bootLocked();
        else
            boot();
        runUntilIdle();
        ASSERT_TRUE(lockScreen());
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static std::shared_ptr<HTLockScreenView> view() { return lockScreen()->lockScreenView(); }
    static std::shared_ptr<HTLockScreenSlideUpToAppController> camera() { return lockScreen()->cameraSlideUpController(); }
    static std::shared_ptr<HTLockScreenSlideUpToAppController> bottomLeft() { return lockScreen()->bottomLeftSlideUpController(); }
    static double height() { return view()->bounds().size.height; }
    static std::string frontIdentifier()
    {
        auto state = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
        auto element = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
        return element ? element->identifier() : "";
    }
    // Where a finger takes the grabber, in the screen's space.
    static FNPoint grabberPoint(const std::shared_ptr<HTSlideUpAppGrabberView>& grabber)
    {
        view()->layoutIfNeeded();
        const FNRect frame = grabber->convertRectToView(grabber->bounds(), nullptr);
        return {frame.midX(), frame.midY()};
    }
    // The translation on screen, kept for every step seen.
    void sample() { translations.push_back(view()->foregroundTranslationY()); }
    // A finger on the grabber, moved up by the step each sixtieth of a second until it reaches
    // the height, then (held) still for a fifth of a second or lifted at once.
    int dragUp(const std::shared_ptr<HTSlideUpAppGrabberView>& grabber, double step, double toY, bool hold,
               const std::function<void(double y)>& onMove = nullptr)
    {
        const FNPoint start = grabberPoint(grabber);
        const int finger = injector.touchDownAtPoint(start);
        for (double y = start.y - step; y >= toY; y -= step) {
            advance(1.0 / 60);
            injector.moveTouchToPoint(finger, {start.x, y});
            runUntilIdle();
            sample();
            if (onMove)
                onMove(y);
        }
        if (hold) {
            advance(0.2);
            injector.moveTouchToPoint(finger, {start.x, toY});
            advance(0.2);
        }
        return finger;
    }
    void lift(int finger)
    {
        injector.liftTouch(finger);
        for (int frame = 0; frame < 4 * 60; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
            if (view())
                sample();
        }
        runTransitions();
    }
    void expectTranslationsWithinTheScreen()
    {
        ASSERT_FALSE(translations.empty());
        EXPECT_LE(*std::max_element(translations.begin(), translations.end()), 0.0);
        EXPECT_GE(*std::min_element(translations.begin(), translations.end()), -screenHeight);
    }
    // The simulated user-activity service offers the application carried over from another
    // device (nothing for none), as the bottom-left grabber shows it.
    static void offerBottomLeftApplication(const char* bundleIdentifier)
    {
        std::shared_ptr<UYBestAppSuggestion> suggestion;
        if (bundleIdentifier) {
            UYBestAppSuggestion::Fields fields;
            fields.uniqueIdentifier = std::string("handoff-") + bundleIdentifier;
            fields.bundleIdentifier = bundleIdentifier;
            fields.originatingDeviceName = "Office";
            suggestion = std::make_shared<UYBestAppSuggestion>(fields);
        }
        UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(suggestion);
    }
    // An activity of another device offered with its kind: a notification read there, a web page
    // (type 10) or a call (type 12).
    enum class Carried { Notification, WebPage, Call, Plain };
    void offerCarriedOver(const std::string& identifier, const std::string& bundleIdentifier, Carried kind)
    {
        UYBestAppSuggestion::Fields fields;
        fields.uniqueIdentifier = identifier;
        fields.bundleIdentifier = bundleIdentifier;
        fields.originatingDeviceName = "Office";
        if (kind == Carried::Notification)
            fields.options[UYUserActivityIsNotificationOptionKey] = true;
        fields.type = kind == Carried::WebPage ? 10 : kind == Carried::Call ? 12 : 0;
        UYUserActivitySimulation::sharedInstance()->setUserInfoForActivity(identifier, FNValue::dictionary({{"from", "Office"}}));
        UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
        runUntilIdle();
    }
    // The section's application lists a message "thread-3" that shares a place: its own action
    // opens the place in Maps.
    std::shared_ptr<HTTestApplicationProvider> postSharedPlace(const std::string& section)
    {
        auto provider = HTTestApplicationProvider::registered(*hearth(), {section});
        auto request = provider->request("thread-3", "Ava", "Meet at the corner");
        auto open = POAction::action();
        open->setLaunchURL("maps://pin/corner");
        request->setDefaultAction(open);
        provider->post(request, false);
        return provider;
    }
    // Suggestions are looked for once the user has woken the phone (here by opening its cover).
    void wakeForSuggestions()
    {
        auto backlight = HTBacklightController::sharedInstance();
        backlight->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
        runUntilIdle();
        backlight->turnOnScreenFullyWithBacklightSource(kHTBacklightChangeSourceSmartCover);
        runUntilIdle();
        ASSERT_TRUE(backlight->screenIsOn());
    }
    // A fast flick of the bottom-left grabber.
    void flickBottomLeft()
    {
        ASSERT_TRUE(view()->bottomLeftGrabberView());
        lift(dragUp(view()->bottomLeftGrabberView(), 15, height() - 150, false));
    }
    // The addresses an application's scene was asked to open.
    static std::vector<std::string> openedURLs(const std::string& bundleIdentifier)
    {
        std::vector<std::string> urls;
        auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
        auto scene = application ? SHSceneManager::sharedInstance()->sceneWithIdentifier(application->mainSceneID()) : nullptr;
        if (scene)
            for (const auto& action : scene->receivedActions())
                if (auto open = std::dynamic_pointer_cast<PWOpenURLAction>(action))
                    urls.push_back(open->url());
        return urls;
    }

    // Locked by the lock button (the screen goes off), or left locked by the boot (screen on).
    bool lockByButton = true;
    PWTouchInjector injector;
    std::vector<double> translations;
    double screenHeight = 0;
};

// The same phone with the passcode "1234".
class HTSlideUpToAppPasscodeTest : public HTSlideUpToAppTest {
protected:
    explicit HTSlideUpToAppPasscodeTest(const std::string& device = "demo-phone") : HTSlideUpToAppTest(device) {}
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        lockByButton = false;
        HTSlideUpToAppTest::SetUp();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    }
    static std::shared_ptr<HTUIPasscodeLockViewWithKeypad> keypad()
    {
        const auto& wrapper = bottomLeft()->passcodeView();
        return wrapper ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(wrapper->passcodeView()) : nullptr;
    }
    void typeDigits(const std::string& digits)
    {
        auto pad = keypad();
        ASSERT_TRUE(pad);
        HTTapKeypadDigits(pad, digits);
    }
    // Notes, which may not run over a passcode-locked device, offered at the bottom left as the
    // lock screen offers a suggestion (the suggestion sources do not exist yet).
    void offerNotes()
    {
        auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
        ASSERT_TRUE(notes);
        bottomLeft()->setTargetAppWithAppSuggestion(notes, nullptr);
        lockScreen()->_attachSlideUpController(bottomLeft(), view());
        runUntilIdle();
        ASSERT_TRUE(view()->bottomLeftGrabberView());
        ASSERT_TRUE(bottomLeft()->passcodeView());
    }
    // Slid up fast onto its passcode view.
    void revealNotesPasscode()
    {
        offerNotes();
        lift(dragUp(view()->bottomLeftGrabberView(), 12, height() - 140, false));
        ASSERT_TRUE(bottomLeft()->isShowingPasscodeView());
    }
};

// The demo tablet, locked by the lock button.
class HTSlideUpToAppTabletTest : public HTSlideUpToAppTest {
protected:
    HTSlideUpToAppTabletTest() : HTSlideUpToAppTest("demo-tablet") {}
};

// The demo tablet with the passcode "1234".
class HTSlideUpToAppTabletPasscodeTest : public HTSlideUpToAppPasscodeTest {
protected:
    HTSlideUpToAppTabletPasscodeTest() : HTSlideUpToAppPasscodeTest("demo-tablet") {}
    void turn(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runTransitions();
        ASSERT_EQ(hearth()->activeInterfaceOrientation(), orientation);
    }
};

} // namespace

// A flick of 450 points a second or more opens the camera even when released near the bottom; a
// slow drag to the top falls back. The foreground never moves down nor beyond the screen's
// height, and after passing half height the camera is launched under the lock screen once.
TEST_F(HTSlideUpToAppTest, CameraGrabberDrags)
{
    ASSERT_TRUE(camera());
    ASSERT_TRUE(view()->cameraGrabberView());
    screenHeight = height();
    {
        SCOPED_TRACE("slow drag to the top");
        std::shared_ptr<HTLockScreenSlideUpToAppWorkspaceTransaction> slide;
        const int finger = dragUp(view()->cameraGrabberView(), 3, 40, true, [&slide](double) {
            if (!slide)
                slide = camera()->slideUpTransaction();
        });
        ASSERT_TRUE(slide);
        // Past half the height the camera was started under the lock screen, once.
        auto cameraApp = HTApplicationController::sharedInstance()->cameraApplication();
        EXPECT_TRUE(camera()->isDisablingOcclusionsForTargetApp());
        EXPECT_TRUE(cameraApp->isRunning());
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        lift(finger);
        EXPECT_EQ(view()->foregroundTranslationY(), 0);
        EXPECT_FALSE(camera()->isCurrentlySliding());
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
        EXPECT_FALSE(camera()->isDisablingOcclusionsForTargetApp());
        expectTranslationsWithinTheScreen();
    }
    translations.clear();
    {
        SCOPED_TRACE("flick near the bottom");
        lift(dragUp(view()->cameraGrabberView(), 15, height() - 150, false));
        EXPECT_EQ(frontIdentifier(), "com.varnel.camera");
        expectTranslationsWithinTheScreen();
    }
}

// A shell ended a frame after the camera grabber was let go, its slide back down still under way,
// is let go whole: nothing of the slide keeps its lock screen, grabber controller or application.
TEST_F(HTSlideUpToAppTest, AShellEndedAsTheGrabberSlidesBackIsLetGo)
{
    ASSERT_TRUE(view()->cameraGrabberView());
    const double startY = grabberPoint(view()->cameraGrabberView()).y;
    injector.liftTouch(dragUp(view()->cameraGrabberView(), 3, startY - 60, false));
    advance(1.0 / 60);
    ASSERT_LT(view()->foregroundTranslationY(), 0) << "the slide back ended within a frame";
    // Made before the call: the shared pointers of a list built in it would last through it.
    const std::vector<Kept> kept = {{"lock screen", lockScreen()},
                                    {"lock screen view", view()},
                                    {"hint manager", lockScreen()->hintManager()},
                                    {"camera slide controller", camera()},
                                    {"slide's transaction", camera()->slideUpTransaction()},
                                    {"application", hearth()}};
    expectFreedWithTheShell(kept);
}

// A finger resting on the camera grabber hints at the camera: the lock screen's foreground goes
// up by the camera's hint displacement (30 points) while it rests, and falls back once it lifts;
// the phone stays locked.
TEST_F(HTSlideUpToAppTest, AFingerRestingOnTheCameraGrabberHintsThirtyPointsUp)
{
    ASSERT_TRUE(view()->cameraGrabberView());
    const int finger = injector.touchDownAtPoint(grabberPoint(view()->cameraGrabberView()));
    for (int frame = 0; frame < 60; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    EXPECT_NEAR(view()->foregroundTranslationY(), -30, 0.5);
    lift(finger);
    EXPECT_DOUBLE_EQ(view()->foregroundTranslationY(), 0);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A change of target during a slide waits for the slide's end, then the changes apply in order.
TEST_F(HTSlideUpToAppTest, TargetChangesWaitForTheSlidesEnd)
{
    auto controller = camera();
    auto cameraApp = controller->targetApp();
    auto registry = HTApplicationController::sharedInstance();
    const int finger = dragUp(view()->cameraGrabberView(), 3, height() - 120, true);
    ASSERT_TRUE(controller->isCurrentlySliding());
    controller->setTargetAppWithAppSuggestion(registry->applicationWithBundleIdentifier("com.varnel.clockapp"), nullptr);
    controller->setTargetAppWithAppSuggestion(registry->applicationWithBundleIdentifier("com.varnel.calculator"), nullptr);
    EXPECT_EQ(controller->targetApp(), cameraApp);
    lift(finger);
    EXPECT_FALSE(controller->isCurrentlySliding());
    ASSERT_TRUE(controller->targetApp());
    EXPECT_EQ(controller->targetApp()->bundleIdentifier(), "com.varnel.calculator");
}

// Passcode locked, the camera still opens without a passcode view, and the lock screen goes also
// when the camera's launch under it is slow to end (still under way as the slide ends).
TEST_F(HTSlideUpToAppPasscodeTest, CameraOpensWithoutAPasscodeView)
{
    for (const double launchDelay : {1.46, 0.0}) {
        SCOPED_TRACE(launchDelay);
        SHProcessManager::sharedInstance()->setLaunchDelay(launchDelay);
        ASSERT_TRUE(lockScreen());
        EXPECT_FALSE(camera()->passcodeView());
        lift(dragUp(view()->cameraGrabberView(), 12, height() - 84, false));
        advance(launchDelay + 1);
        runTransitions();
        EXPECT_EQ(frontIdentifier(), "com.varnel.camera");
        EXPECT_NE(HTWorkspaceActiveAlert(), lockScreen());
        EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
        // Back to the lock screen for the next round.
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
    }
}

// Another target reveals its passcode view under the sliding lock screen (the picture half-way) and
// stops on it with the unlock action pending; a cancel slides back at 3000 points a second and
// leaves no unlock action.
TEST_F(HTSlideUpToAppPasscodeTest, OtherTargetsShowAPasscodeViewThatCancels)
{
    offerNotes();
    bool pictured = false;
    const int finger = dragUp(view()->bottomLeftGrabberView(), 4, height() / 2 - 10, true, [&pictured](double y) {
        if (!pictured && y <= height() / 2) {
            pictured = true;
            EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-slide-up-half-way", 1));
        }
    });
    // Released slowly the slide falls back; flicked, it stops on the passcode view.
    lift(finger);
    EXPECT_FALSE(bottomLeft()->isShowingPasscodeView());
    lift(dragUp(view()->bottomLeftGrabberView(), 12, height() - 140, false));
    ASSERT_TRUE(bottomLeft()->isShowingPasscodeView());
    EXPECT_EQ(view()->foregroundTranslationY(), -height());
    ASSERT_TRUE(lockScreen()->customLockScreenActionContext());
    ASSERT_TRUE(HTRenderScreenToTestImage("lock-screen-slide-up-passcode", 1));

    // A finger on the keypad's Cancel.
    keypad()->layoutIfNeeded();
    const auto& cancel = keypad()->cancelButton();
    ASSERT_FALSE(cancel->isHidden());
    EXPECT_TRUE(keypad()->emergencyCallButton()->isHidden()) << "the dialer is the lock page's own";
    const FNRect cancelFrame = cancel->convertRectToView(cancel->bounds(), nullptr);
    injector.liftTouch(injector.touchDownAtPoint({cancelFrame.midX(), cancelFrame.midY()}));
    for (int frame = 0; frame < 3 * 60; ++frame)
        advance(1.0 / 60);
    runUntilIdle();
    EXPECT_FALSE(bottomLeft()->isShowingPasscodeView());
    EXPECT_EQ(view()->foregroundTranslationY(), 0);
    EXPECT_EQ(lockScreen()->customLockScreenActionContext(), nullptr);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// The lock button darkens the passcode-locked phone: a finger slid up the dark panel from the
// bottom edge, under the camera's grabber or mid-screen, reaches no view. Nothing launches behind
// the lock, and the lock screen stays, dark.
class HTSlideUpToAppDarkPanelTest : public HTSlideUpToAppPasscodeTest {
protected:
    void SetUp() override
    {
        allowAutoLock();
        HTSlideUpToAppPasscodeTest::SetUp();
    }
};

TEST_F(HTSlideUpToAppDarkPanelTest, AFingerSlidUpTheDarkPanelLaunchesNothing)
{
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    const double width = PWScreen::mainScreen()->bounds().width();
    for (const double x : {grabberPoint(view()->cameraGrabberView()).x, width / 2}) {
        SCOPED_TRACE(x);
        const int finger = injector.touchDownAtPoint({x, height() - 2});
        for (double y = height() - 14; y >= height() / 4; y -= 12) {
            advance(1.0 / 60);
            injector.moveTouchToPoint(finger, {x, y});
            runUntilIdle();
        }
        lift(finger);
        advance(2);
        runTransitions();
        EXPECT_FALSE(HTApplicationController::sharedInstance()->cameraApplication()->isRunning());
        EXPECT_EQ(frontIdentifier(), "");
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
        EXPECT_EQ(view()->foregroundTranslationY(), 0);
        EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    }
}

// The device blocked by wrong passcodes while the corner's passcode view is only made ready (not
// in sight) leaves no dismissal pending: once the block ends, the next slide shows that view.
TEST_F(HTSlideUpToAppPasscodeTest, ABlockWhileThePasscodeViewIsAwayLeavesTheNextSlideShowingIt)
{
    offerNotes();
    auto lock = HTDeviceLockController::sharedController();
    for (int attempt = 0; attempt < 20 && !lock->isBlocked(); ++attempt)
        EXPECT_FALSE(lock->attemptDeviceUnlockWithPasswordAppRequested("4321", false));
    runUntilIdle();
    ASSERT_TRUE(lock->isBlocked());
    EXPECT_EQ(view()->foregroundTranslationY(), 0);
    for (int minute = 0; minute < 60 * 24 && lock->isBlocked(); ++minute)
        advance(60);
    runUntilIdle();
    ASSERT_FALSE(lock->isBlocked());
    ASSERT_TRUE(bottomLeft()->passcodeView());
    // The day of waiting let the screen go dark; the home button lights it for the finger.
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    HTClickHomeButton();
    runTransitions();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());

    lift(dragUp(view()->bottomLeftGrabberView(), 12, height() - 140, false));
    EXPECT_TRUE(bottomLeft()->isShowingPasscodeView());
    EXPECT_EQ(view()->foregroundTranslationY(), -height());
    EXPECT_TRUE(lockScreen()->customLockScreenActionContext());
}

// On the revealed keypad two submissions within 0.2 s make one attempt; a wrong passcode resets
// the keypad, the right one opens the target.
TEST_F(HTSlideUpToAppPasscodeTest, RevealedKeypadOpensTheTarget)
{
    revealNotesPasscode();
    auto lock = HTDeviceLockController::sharedController();
    const int failedBefore = lock->failedUnlockAttempts();
    typeDigits("4321");
    bottomLeft()->passcodeLockViewPasscodeEntered(keypad());
    advance(HTPasscodeEntrySubmissions::kSubmissionDelay);
    runUntilIdle();
    EXPECT_EQ(lock->failedUnlockAttempts(), failedBefore + 1);
    EXPECT_EQ(keypad()->passcode(), "");
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(bottomLeft()->isShowingPasscodeView());

    typeDigits("1234");
    advance(HTPasscodeEntrySubmissions::kSubmissionDelay);
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(lock->isPasscodeLocked());
    EXPECT_EQ(frontIdentifier(), "com.varnel.notes");
}

// The application carried over from another device gets the grabber there, and, allowed over the
// locked device, opens without a passcode view; a carryover of nothing takes it away.
TEST_F(HTSlideUpToAppPasscodeTest, CarriedOverBottomLeftApplicationOpensWhileLocked)
{
    wakeForSuggestions();
    EXPECT_FALSE(view()->bottomLeftGrabberView());
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    ASSERT_TRUE(view()->bottomLeftGrabberView());
    ASSERT_TRUE(bottomLeft()->targetApp());
    EXPECT_EQ(bottomLeft()->targetApp()->bundleIdentifier(), "com.varnel.clockapp");
    EXPECT_FALSE(bottomLeft()->passcodeView());
    offerBottomLeftApplication(nullptr);
    runUntilIdle();
    EXPECT_FALSE(view()->bottomLeftGrabberView());
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    lift(dragUp(view()->bottomLeftGrabberView(), 15, height() - 150, false));
    EXPECT_EQ(frontIdentifier(), "com.varnel.clockapp");
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
}

// Opened without the passcode, the carried-over application takes the lock screen away once it
// is up, without animating the lock screen out.
TEST_F(HTSlideUpToAppPasscodeTest, CarriedOverApplicationTakesTheLockScreenAwayOnceUp)
{
    wakeForSuggestions();
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    ASSERT_TRUE(view()->bottomLeftGrabberView());
    auto locked = lockScreen();
    int deactivations = 0;
    bool afterTheLaunch = false, unanimated = false;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDisplayDidDeactivateNotification, locked, nullptr, [&](const auto&) {
            ++deactivations;
            afterTheLaunch = locked->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch);
            unanimated = locked->boolForDeactivationSetting(HTDeactivationSettingAlertDisableAnimating);
        });
    lift(dragUp(view()->bottomLeftGrabberView(), 15, height() - 150, false));
    EXPECT_EQ(frontIdentifier(), "com.varnel.clockapp");
    ASSERT_EQ(deactivations, 1);
    EXPECT_TRUE(afterTheLaunch);
    EXPECT_TRUE(unanimated);
    EXPECT_FALSE(locked->boolForDeactivationSetting(HTDeactivationSettingAlertDisableAnimating))
        << "the settings go with the lock screen";
}

// Opened over the passcode lock, the carried-over application ends under an incoming call's
// screen and the phone goes back to its lock screen: the scene its process left behind activates
// nothing, so the application is left not running, and opened again once the passcode is in it
// leads the switcher's recents.
TEST_F(HTSlideUpToAppPasscodeTest, AnApplicationEndingUnderACallIsLeftNotRunning)
{
    auto inCall = TWInCallService::start();
    ASSERT_TRUE(inCall);
    wakeForSuggestions();
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    flickBottomLeft();
    ASSERT_EQ(frontIdentifier(), "com.varnel.clockapp");
    auto clock = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.clockapp");
    auto calls = TWCallCenter::sharedInstance();
    auto call = calls->receiveCall("+1 555 0142");
    runTransitions();
    ASSERT_EQ(clock->activationState(), HTActivationStateDeactivatedEventsOnly) << "the call's screen covers it";
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.varnel.clockapp");
    ASSERT_EQ(processes.size(), 1u);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0);
    runTransitions();
    EXPECT_EQ(clock->activationState(), HTActivationStateNotRunning);
    calls->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    unlockWithPasscodeOnKeypad("1234");
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    for (const char* opened : {"com.varnel.notes", "com.varnel.clockapp"}) {
        requester.openApplication(opened);
        runTransitions();
        ASSERT_EQ(frontIdentifier(), opened);
        const auto recents = HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems();
        ASSERT_FALSE(recents.empty());
        EXPECT_EQ(recents.front()->displayIdentifier(), opened);
    }
}

// Settings in front and Clock behind it as the tablet locks; Clock, carried over, is flicked up
// from the corner, and as it zooms in an application in the background crashes, which takes the
// lock screen away at once. Settings, uncovered on its way to the background, is never activated
// again: Clock, in front, leads the switcher's recents.
TEST_F(HTSlideUpToAppTabletTest, AnApplicationUncoveredOnItsWayOutAsTheCornersOneComesInStaysOut)
{
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    for (const char* opened : {"com.varnel.Messages", "com.varnel.clockapp", "com.varnel.Preferences"}) {
        requester.openApplication(opened);
        runTransitions();
        ASSERT_EQ(frontIdentifier(), opened);
    }
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto applications = HTApplicationController::sharedInstance();
    auto settings = applications->applicationWithBundleIdentifier("com.varnel.Preferences");
    auto clock = applications->applicationWithBundleIdentifier("com.varnel.clockapp");
    ASSERT_EQ(settings->activationState(), HTActivationStateDeactivatedEventsOnly);
    wakeForSuggestions();
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    std::vector<std::string> settingsStates;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationActivationStateDidChange, settings, nullptr,
        [&](const auto&) { settingsStates.push_back(settings->_activationStateToString()); });
    injector.liftTouch(dragUp(view()->bottomLeftGrabberView(), 15, height() - 150, false));
    for (int frame = 0; frame < 60 && clock->activationState() != HTActivationStateActivated; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    ASSERT_EQ(clock->activationState(), HTActivationStateActivated);
    ASSERT_TRUE(HTMainWorkspace::sharedInstance()->currentTransaction()) << "Clock still zooms in";
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto messages = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.varnel.Messages");
    ASSERT_EQ(messages.size(), 1u);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(messages.front(), 0);
    runUntilIdle();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(settings->activationState(), HTActivationStateDeactivatedEventsOnly);
    runTransitions();
    ASSERT_EQ(frontIdentifier(), "com.varnel.clockapp");
    EXPECT_EQ(settings->activationState(), HTActivationStateDeactivated);
    EXPECT_EQ(settingsStates, std::vector<std::string>({"DEACTIVATING", "DEACTIVATED"}));
    const auto recents = HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems();
    ASSERT_FALSE(recents.empty());
    EXPECT_EQ(recents.front()->displayIdentifier(), "com.varnel.clockapp");
}

namespace {

// A notification read on another device: the bulletin that matches it is found and opened by its
// own action (here a shared place, opened in Maps), or, without one, its application opens.
struct HTCarriedNotificationRow {
    const char* name;
    const char* identifier;
    const char* front;
    bool placeOpened;
};

} // namespace

TEST_F(HTSlideUpToAppTest, ANotificationCarriedOverOpensThroughItsOwnAction)
{
    const HTCarriedNotificationRow rows[] = {
        {"its bulletin", "thread-3", "com.varnel.Maps", true},
        {"no such bulletin", "thread-9", "com.varnel.clockapp", false},
    };
    auto provider = postSharedPlace("com.varnel.clockapp");
    wakeForSuggestions();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto placesOpened = [] {
            const auto urls = openedURLs("com.varnel.Maps");
            return std::count(urls.begin(), urls.end(), "maps://pin/corner");
        };
        const auto before = placesOpened();
        offerCarriedOver(row.identifier, "com.varnel.clockapp", Carried::Notification);
        flickBottomLeft();
        runTransitions();
        EXPECT_EQ(frontIdentifier(), row.front);
        EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_EQ(placesOpened(), before + (row.placeOpened ? 1 : 0));
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(lockScreen());
        wakeForSuggestions();
    }
}

// Behind the passcode the notification is looked for only once the passcode is taken; the user
// interface then unlocks into the notification's own action.
TEST_F(HTSlideUpToAppPasscodeTest, ANotificationCarriedOverBehindThePasscodeOpensAfterIt)
{
    auto provider = postSharedPlace("com.varnel.Messages");
    wakeForSuggestions();
    offerCarriedOver("thread-3", "com.varnel.Messages", Carried::Notification);
    flickBottomLeft();
    ASSERT_TRUE(bottomLeft()->isShowingPasscodeView());
    EXPECT_TRUE(openedURLs("com.varnel.Maps").empty());
    typeDigits("1234");
    advance(HTPasscodeEntrySubmissions::kSubmissionDelay);
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(frontIdentifier(), "com.varnel.Maps");
    EXPECT_EQ(openedURLs("com.varnel.Maps"), std::vector<std::string>{"maps://pin/corner"});
}

// A web page read on another device opens at its address in the application that offered it.
TEST_F(HTSlideUpToAppTest, AWebPageCarriedOverOpensAtItsAddress)
{
    wakeForSuggestions();
    UYUserActivitySimulation::sharedInstance()->setWebpageURLForActivity("page-12", "headlines://story/12");
    offerCarriedOver("page-12", "com.example.newsreader", Carried::WebPage);
    flickBottomLeft();
    runTransitions();
    EXPECT_EQ(frontIdentifier(), "com.example.newsreader");
    EXPECT_EQ(openedURLs("com.example.newsreader"), std::vector<std::string>{"headlines://story/12"});
    const auto launched = UYUserActivitySimulation::sharedInstance()->callsNamed("launched");
    ASSERT_FALSE(launched.empty());
    EXPECT_EQ(launched.back().arguments.front(), FNValue("page-12"));
}

namespace {

void restrictApplications(FNValue identifiers)
{
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(std::move(identifiers), MNSettingRestrictedAppBundleIDs);
}

} // namespace

// A slide up the corner to an application a profile has restricted since it was offered opens
// nothing and leaves the lock screen at rest with its corner, which opens the application once
// the restriction goes. The lock screen once stood slid away over nothing, its corner waiting for
// it to go. A launch that fails only once taken on has unlocked the phone first: the home screen
// is left, and the failure is heard all the same.
TEST_F(HTSlideUpToAppTest, ACornerLaunchThatIsRefusedLeavesTheLockScreenAtRest)
{
    // The last rows' notification is one Notes lists: its own action opens a place in Maps. Maps
    // failing to launch refuses the place only once it was taken on; the profile restricting Maps
    // refuses it at once.
    const struct {
        const char* name;
        Carried kind;
        bool sharedPlace;
        const char* restricted;
        const char* failing;
        const char* front;
        const char* refusal;
    } rows[] = {
        {"the application", Carried::Plain, false, "com.varnel.notes", nullptr, "com.varnel.notes", "restrictions forbid it"},
        {"a web page", Carried::WebPage, false, "com.varnel.notes", nullptr, "com.varnel.notes", "restrictions forbid it"},
        {"a notification", Carried::Notification, false, "com.varnel.notes", nullptr, "com.varnel.notes", "restrictions forbid it"},
        {"a notification's own action whose launch fails", Carried::Notification, true, nullptr, "com.varnel.Maps",
         "com.varnel.Maps", "Nothing opened for the launch action"},
        {"a notification's own action", Carried::Notification, true, "com.varnel.Maps", nullptr, "com.varnel.Maps",
         "Nothing opened for the launch action"},
    };
    auto processes = SHProcessManager::sharedInstance();
    int offers = 0;
    std::shared_ptr<HTTestApplicationProvider> provider;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wakeForSuggestions();
        std::string identifier = "refused-" + std::to_string(++offers);
        if (row.sharedPlace) {
            provider = postSharedPlace("com.varnel.notes");
            identifier = "thread-3";
        }
        UYUserActivitySimulation::sharedInstance()->setWebpageURLForActivity(identifier, "notes://page/" + identifier);
        offerCarriedOver(identifier, "com.varnel.notes", row.kind);
        ASSERT_TRUE(bottomLeft()->targetApp());
        if (row.restricted)
            restrictApplications(FNValue::array({row.restricted}));
        if (row.failing)
            processes->setLaunchBehaviorForBundleIdentifier(row.failing, SHSimulatedLaunchBehavior::FailLaunch);
        runUntilIdle();
        log_.clear();
        flickBottomLeft();
        runTransitions();
        EXPECT_TRUE(log_.contains(row.refusal));
        if (row.failing) {
            // Taken on, the place unlocked the phone before Maps failed: the home screen is left,
            // the corner waits for nothing, and the lock screen comes back at rest.
            EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
            EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
            EXPECT_FALSE(bottomLeft()->isWaitingToDeactivateForActivityLaunch());
            HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
            runTransitions();
            wakeForSuggestions();
            offerCarriedOver(identifier, "com.varnel.notes", row.kind);
        }
        ASSERT_TRUE(lockScreen());
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_FALSE(bottomLeft()->isWaitingToDeactivateForActivityLaunch());
        EXPECT_TRUE(bottomLeft()->wantsToShowStatusBar());
        EXPECT_EQ(view()->foregroundTranslationY(), 0);
        EXPECT_FALSE(bottomLeft()->appDefaultImageView() && bottomLeft()->appDefaultImageView()->superview());
        EXPECT_TRUE(view()->bottomLeftGrabberView());
        // The next unlock animates as any unlock does.
        EXPECT_FALSE(lockScreen()->boolForDeactivationSetting(HTDeactivationSettingAlertDisableAnimating));
        EXPECT_FALSE(lockScreen()->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch));
        if (offers == 1) {
            EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-after-a-refused-corner-launch", 1));
        }
        restrictApplications(FNValue());
        if (row.failing)
            processes->setLaunchBehaviorForBundleIdentifier(row.failing, SHSimulatedLaunchBehavior::Normal);
        runUntilIdle();
        flickBottomLeft();
        runTransitions();
        EXPECT_EQ(frontIdentifier(), row.front);
        EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(lockScreen());
    }
}

namespace {

// The demo phone with the demo car's accessory: the car plugged in, then the phone locked.
class HTSlideUpToAppInTheCarTest : public HTSlideUpToAppTest {
protected:
    void SetUp() override
    {
        // Written before the boot reads it, so the screens the fixture's finger touches stay.
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(HTDeviceDescriptionWithDemoCarAccessory(), "/device.plist",
                                                                         FNPropertyListFormat::Binary));
        boot();
        runTransitions();
        ASSERT_TRUE(HTPlugInCarDisplay());
        runTransitions();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(lockScreen());
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
};

} // namespace

// The car's home key pressed while the application slid up to from the corner is still on its
// way in sends the phone's display home, failing the launch, and the lock screen stays. The corner
// once kept waiting for the lock screen to go, and the lock screen's window took no touches: it
// could not be slid again. The lock screen comes back at rest and touchable, and the corner's next
// slide opens the application.
TEST_F(HTSlideUpToAppInTheCarTest, TheCarsHomeKeyCuttingACornerLaunchShortLeavesTheCornerAtRest)
{
    wakeForSuggestions();
    offerCarriedOver("handoff-clock", "com.varnel.clockapp", Carried::Plain);
    ASSERT_TRUE(view()->bottomLeftGrabberView());
    const int finger = dragUp(view()->bottomLeftGrabberView(), 15, height() - 150, false);
    injector.liftTouch(finger);
    for (int frame = 0; frame < 2 * 60 && !bottomLeft()->isWaitingToDeactivateForActivityLaunch(); ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    ASSERT_TRUE(bottomLeft()->isWaitingToDeactivateForActivityLaunch());
    ASSERT_TRUE(HTMainWorkspace::sharedInstance()->currentTransaction()) << "the launch is still under way";
    log_.clear();
    HTPressCarButton(0x223);
    runTransitions();
    advance(1);
    runTransitions();

    ASSERT_TRUE(lockScreen());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(log_.contains("The launch from the lock screen's corner did not happen"));
    EXPECT_FALSE(bottomLeft()->isWaitingToDeactivateForActivityLaunch());
    EXPECT_TRUE(bottomLeft()->wantsToShowStatusBar());
    EXPECT_EQ(view()->foregroundTranslationY(), 0);
    EXPECT_TRUE(view()->bottomLeftGrabberView());
    EXPECT_FALSE(lockScreen()->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch));
    EXPECT_FALSE(lockScreen()->boolForDeactivationSetting(HTDeactivationSettingAlertDisableAnimating));
    ASSERT_TRUE(view()->window());
    EXPECT_TRUE(view()->window()->isUserInteractionEnabled()) << "the lock screen takes touches again";

    flickBottomLeft();
    runTransitions();
    EXPECT_EQ(frontIdentifier(), "com.varnel.clockapp");
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A call carried over from another device brings the call screen up with the activity it
// continues, and the lock screen stands back without unlocking; the phone application is not
// opened.
TEST_F(HTSlideUpToAppTest, ACallCarriedOverBringsTheCallScreen)
{
    auto views = HTSUIRemoteViewService::sharedInstance();
    views->offerViewControllerClass(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    wakeForSuggestions();
    const std::string uuid = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
    offerCarriedOver(uuid, "com.varnel.phone", Carried::Call);
    ASSERT_TRUE(bottomLeft()->targetApp());
    EXPECT_FALSE(bottomLeft()->passcodeView());
    flickBottomLeft();
    runTransitions();
    auto shown = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    ASSERT_TRUE(shown);
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(shown));
    EXPECT_EQ(shown->remoteViewController()->continuedActivities(), std::vector<std::string>{uuid});
    EXPECT_NE(frontIdentifier(), "com.varnel.phone");
    // Once the call screen goes, the lock screen shows again.
    shown->dismissAlert();
    runTransitions();
    ASSERT_TRUE(lockScreen());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    EXPECT_EQ(view()->alpha(), 1);
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-after-carried-call", 1));
}

// The voice assistant offered at the corner slides its own view into sight, told how much shows,
// then takes over with the activity's information; the lock screen comes back to rest behind it
// and the phone stays locked.
TEST_F(HTSlideUpToAppTest, TheAssistantCarriedOverSlidesInAndTakesOver)
{
    auto assistant = HTAssistantController::sharedInstance();
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(assistant->pluginController());
    ASSERT_TRUE(plugin);
    wakeForSuggestions();
    offerCarriedOver("ask-1", HTVesperBundleIdentifier, Carried::Plain);
    ASSERT_TRUE(view()->bottomLeftGrabberView());
    EXPECT_FALSE(bottomLeft()->targetApp());
    bool pictured = false;
    const int finger = dragUp(view()->bottomLeftGrabberView(), 15, height() - 300, false, [&pictured](double y) {
        if (!pictured && y <= height() - 280) {
            pictured = true;
            EXPECT_TRUE(bottomLeft()->appDefaultImageView());
            EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-slide-up-assistant", 1));
        }
    });
    ASSERT_FALSE(plugin->reveals().empty());
    EXPECT_EQ(plugin->reveals().front(), 0);
    EXPECT_GT(plugin->reveals().back(), 0.2);
    lift(finger);
    runTransitions();
    ASSERT_FALSE(plugin->handledEvents().empty());
    EXPECT_EQ(plugin->handledEvents().back().event, 12);
    EXPECT_EQ(plugin->handledEvents().back().context, FNValue::dictionary({{"from", "Office"}}));
    EXPECT_EQ(plugin->reveals().back(), 1);
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(bottomLeft()->isWaitingToDeactivateForActivityLaunch());
    EXPECT_FALSE(bottomLeft()->appDefaultImageView());
    EXPECT_EQ(view()->foregroundTranslationY(), 0);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// In a video call the assistant refuses to come: the picture slid in goes and the lock screen
// comes back to rest, still locked.
TEST_F(HTSlideUpToAppTest, TheAssistantRefusingInAVideoCallLeavesTheLockScreenAtRest)
{
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugin);
    IQCallChat::receiveInvitation("friend@example.com", true)->setState(3);
    runUntilIdle();
    ASSERT_TRUE(HTConferenceManager::sharedInstance()->inVistel());
    wakeForSuggestions();
    offerCarriedOver("ask-2", HTVesperBundleIdentifier, Carried::Plain);
    ASSERT_TRUE(view()->bottomLeftGrabberView());
    flickBottomLeft();
    runTransitions();
    ASSERT_FALSE(plugin->handledEvents().empty()) << "the assistant was asked";
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    EXPECT_FALSE(bottomLeft()->appDefaultImageView());
    EXPECT_EQ(view()->foregroundTranslationY(), 0);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A tablet turned while the slid-up passcode view shows keeps it filling the turned screen, the
// foreground slid by the turned screen's height; turned back, by the upright one's.
TEST_F(HTSlideUpToAppTabletPasscodeTest, TurningTheTabletKeepsThePasscodeViewFillingTheScreen)
{
    revealNotesPasscode();
    const FNSize reference = PWScreen::mainScreen()->_referenceBounds().size;
    EXPECT_EQ(view()->foregroundTranslationY(), -reference.height);

    turn(3);
    EXPECT_TRUE(bottomLeft()->isShowingPasscodeView());
    EXPECT_EQ(view()->foregroundTranslationY(), -reference.width);
    EXPECT_FALSE(bottomLeft()->clippingView()->isHidden());
    EXPECT_EQ(bottomLeft()->clippingView()->frame(), view()->bounds());
    EXPECT_EQ(bottomLeft()->passcodeView()->frame().size, view()->bounds().size);
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-slide-up-passcode-tablet-turned", 1));

    turn(1);
    EXPECT_EQ(view()->foregroundTranslationY(), -reference.height);
    EXPECT_EQ(bottomLeft()->clippingView()->frame(), view()->bounds());
}

// Turned at rest, the tablet's reveal area comes back once the turn is over, still empty.
TEST_F(HTSlideUpToAppTabletPasscodeTest, TurningAtRestShowsTheRevealAreaAgainAfterwards)
{
    offerNotes();
    turn(4);
    EXPECT_FALSE(bottomLeft()->clippingView()->isHidden());
    EXPECT_EQ(view()->foregroundTranslationY(), 0);
    EXPECT_EQ(bottomLeft()->clippingView()->frame().size.height, 0);
}

// With no picture of its own the suggested application's grabber shows the application's icon in
// the application style, and the camera's its glyph; each takes its fingers alone.
TEST_F(HTSlideUpToAppTest, TheSuggestedApplicationsGrabberShowsItsIcon)
{
    wakeForSuggestions();
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    auto grabber = view()->bottomLeftGrabberView();
    ASSERT_TRUE(grabber);
    ASSERT_TRUE(grabber->saturatedIconView());
    EXPECT_TRUE(grabber->saturatedIconView()->image());
    EXPECT_GT(grabber->bounds().size.width, 0);
    EXPECT_TRUE(grabber->isExclusiveTouch());
    auto camera = view()->cameraGrabberView();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->grabberImage());
    EXPECT_GT(camera->bounds().size.width, 0);
    EXPECT_FALSE(camera->saturatedIconView());
    EXPECT_TRUE(camera->isExclusiveTouch());
    // At full graphics quality each grabber draws through vibrant settings taken from the
    // wallpaper under it, over an effect view of its own.
    auto wallpaper = HTWallpaperController::sharedInstance();
    auto settings = view()->legibilitySettings();
    if (camera->_shouldUseVibrancy() && settings && settings->contentColor()) {
        for (const auto& corner : {camera, grabber}) {
            ASSERT_TRUE(corner->vibrantSettings());
            auto effect = std::dynamic_pointer_cast<HTWallpaperEffectView>(corner->backgroundView());
            ASSERT_TRUE(effect);
            EXPECT_EQ(effect->wallpaperStyle(), 10);
            const FNRect inWindow = corner->superview()->convertRectToView(corner->frame(), nullptr);
            EXPECT_TRUE(corner->vibrantSettings()->referenceColor()->isEqual(
                wallpaper->averageColorInRectForVariant(inWindow, 0).get()));
        }
        EXPECT_NE(camera->backgroundView(), grabber->backgroundView());
    }
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-corner-grabbers", 1));
}

// The same phone at the lowest graphics quality.
class HTSlideUpToAppPlainGraphicsTest : public HTSlideUpToAppTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Preferences/com.varnel.hearthuiservices.plist", FNValue::dictionary({{"GraphicsQuality", 10}}));
        HTSlideUpToAppTest::SetUp();
    }
};

// Without vibrancy the corner grabbers draw their glyphs over legibility shadows of the camera
// grabber's strength, a grabber attached later too.
TEST_F(HTSlideUpToAppPlainGraphicsTest, CornerGrabbersDrawOverLegibilityShadows)
{
    auto camera = view()->cameraGrabberView();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->legibilityView());
    EXPECT_EQ(camera->legibilityView()->image(), camera->grabberImage());
    EXPECT_FALSE(camera->tintView());
    wakeForSuggestions();
    offerBottomLeftApplication("com.varnel.clockapp");
    runUntilIdle();
    auto bottomLeft = view()->bottomLeftGrabberView();
    ASSERT_TRUE(bottomLeft);
    ASSERT_TRUE(bottomLeft->legibilityView());
    EXPECT_DOUBLE_EQ(bottomLeft->legibilityView()->strength(), camera->legibilityView()->strength());
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-screen-corner-grabbers-plain", 1));
}
