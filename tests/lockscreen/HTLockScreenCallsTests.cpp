#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "audio/AQSystemController.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "incallservice/TWInCallService.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "telephony/HTConferenceManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCallsTestConsumerPage = 0x0C;
constexpr int kCallsTestLockUsage = 0x30;

// The demo phone with a passcode, at rest on its home screen, the in-call service running beside
// the shell; calls come and go through the simulated call centre.
class HTLockScreenCallsTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist",
                   fingerprintUnlock_ ? HTLockStateWithPasscode("1234", {{"FingerprintUnlock", true}})
                                      : HTLockStateWithPasscode("1234"));
        HTUnlockedShellTestCase::SetUp();
        // A device with a passcode boots locked: the passcode opens it.
        auto manager = HTLockScreenManager::sharedInstance();
        if (manager->isUILocked())
            manager->attemptUnlockWithPasscode("1234");
        runTransitions();
        ASSERT_FALSE(manager->isUILocked());
        HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
        service_ = TWInCallService::start();
        ASSERT_TRUE(service_);
        runUntilIdle();
        changes_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTLockScreenHidingPasscodeViewDuringCallChangedNotification, nullptr, nullptr, [this](const auto&) { ++posted_; });
    }
    void lockButtonClick()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(kCallsTestConsumerPage, kCallsTestLockUsage, "main");
        runUntilIdle();
        advance(0.1);
        input.injectButtonUp(kCallsTestConsumerPage, kCallsTestLockUsage, "main");
        runUntilIdle();
        advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
        runTransitions();
    }
    static std::shared_ptr<TWCallCenter> calls() { return TWCallCenter::sharedInstance(); }
    // A call on the speaker (at the ear the lock button would end it) goes on while the lock
    // button locks the phone, and the passcode lock with it. Null when the phone did not lock
    // over the call.
    std::shared_ptr<TWCall> lockOverASpeakerCall()
    {
        AQSystemController::sharedInstance()->setAttributeForKey("Speaker", AQController_ActiveAudioRouteAttribute);
        auto call = calls()->dialCall("555-0100");
        calls()->setCallStatus(call, TWCallStatusActive);
        runTransitions();
        lockButtonClick();
        runTransitions();
        if (!HTLockScreenManager::sharedInstance()->isUILocked() || call->status() != TWCallStatusActive)
            return nullptr;
        return call;
    }
    static bool callScreenInFront()
    {
        auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        return remote && remote->matchesInCallUIService();
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static bool passcodeViewShown()
    {
        auto view = lockScreen()->lockScreenView();
        return view && view->passcodeView();
    }

    bool fingerprintUnlock_ = false;
    std::shared_ptr<TWInCallService> service_;
    std::shared_ptr<FNNotificationObservation> changes_;
    int posted_ = 0;
};

// The same with fingerprint unlocking on and a finger enrolled.
class HTLockScreenCallsFingerprintTest : public HTLockScreenCallsTest {
protected:
    HTLockScreenCallsFingerprintTest() { fingerprintUnlock_ = true; }
};

} // namespace

// No camera while a call goes on: locked over one, the lock screen has no camera corner, and the
// call's end gives it back.
TEST_F(HTLockScreenCallsTest, TheCameraGrabberWaitsForTheCallToEnd)
{
    auto call = lockOverASpeakerCall();
    ASSERT_TRUE(call);
    auto view = lockScreen()->lockScreenView();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->cameraGrabberView() && view->cameraGrabberView()->superview());
    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(view->cameraGrabberView());
    EXPECT_TRUE(view->cameraGrabberView()->superview());
}

// Locked over a call the next unlock returns to, with nothing listed, the passcode view is
// withheld; asking for it (as the reveal from a notification does) gives it back, giving up the
// request withholds it again, the call's end gives it back for good. Each change is posted once,
// and working the answer out again unchanged posts nothing.
TEST_F(HTLockScreenCallsTest, ACallWithholdsThePasscodeView)
{
    auto call = lockOverASpeakerCall();
    ASSERT_TRUE(call);
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    ASSERT_TRUE(lockScreen()->nextUnlockShouldReturnToCall());
    EXPECT_TRUE(lockScreen()->isHidingPasscodeViewDuringCall());
    EXPECT_FALSE(passcodeViewShown());
    EXPECT_EQ(posted_, 1);
    EXPECT_TRUE(lockScreen()->requiresPasscodeInputForUIUnlockFromSourceWithOptions(8, FNValue()))
        << "withheld, the passcode is not waived: the slide goes back to the call, the phone still locked";

    lockScreen()->setForcesPasscodeViewDuringCall(true);
    EXPECT_FALSE(lockScreen()->isHidingPasscodeViewDuringCall());
    EXPECT_TRUE(passcodeViewShown());
    EXPECT_EQ(posted_, 2);
    lockScreen()->setForcesPasscodeViewDuringCall(false);
    EXPECT_TRUE(lockScreen()->isHidingPasscodeViewDuringCall());
    EXPECT_EQ(posted_, 3);
    lockScreen()->_evaluateLockUIForActiveCalls();
    EXPECT_EQ(posted_, 3);

    lockScreen()->noteNextUnlockShouldReturnToCallIfPossible(false);
    EXPECT_FALSE(lockScreen()->isHidingPasscodeViewDuringCall());
    EXPECT_EQ(posted_, 4);
    lockScreen()->noteNextUnlockShouldReturnToCallIfPossible(true);
    EXPECT_EQ(posted_, 5);

    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    EXPECT_FALSE(lockScreen()->isHidingPasscodeViewDuringCall());
    EXPECT_TRUE(passcodeViewShown());
    EXPECT_EQ(posted_, 6);
}

// A video chat answered beside a call on the speaker, the phone locked over both and the caller
// hanging up under the lock: the video chat still withholds the passcode, but the call screen
// shows no video chat. The slide asks for the passcode rather than going back to a call screen
// with no call, and the passcode opens the phone on its home screen, the video chat still going.
TEST_F(HTLockScreenCallsTest, TheSlideBesideAVideoChatAloneAsksForThePasscode)
{
    IQCallChat::receiveInvitation("ada@example.com", true)->setState(3);
    auto call = lockOverASpeakerCall();
    ASSERT_TRUE(call);
    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_EQ(calls()->currentCallCount(), 0u);
    ASSERT_TRUE(lockScreen()->isHidingPasscodeViewDuringCall());

    unlockWithPasscodeOnKeypad("1234");
    EXPECT_FALSE(callScreenInFront());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_TRUE(HTConferenceManager::sharedInstance()->activeVistelCallExists());
}

// Locked over a call on the speaker with the passcode withheld, an enrolled finger on the sensor
// goes back to the call: the call screen comes to the front of the unlocked phone, the call going on.
TEST_F(HTLockScreenCallsFingerprintTest, AFingerReturnsToTheCallWhileThePasscodeIsWithheld)
{
    HTUIBiometricEventMonitor::sharedInstance()->enrollIdentity();
    auto call = lockOverASpeakerCall();
    ASSERT_TRUE(call);
    ASSERT_TRUE(lockScreen()->isHidingPasscodeViewDuringCall());
    // A press wakes the screen; the finger rests on the sensor.
    lockButtonClick();
    HTUIBiometricEventMonitor::sharedInstance()->injectMatchingFinger();
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->matchesInCallUIService());
    EXPECT_EQ(call->status(), TWCallStatusActive);
}

// Music in front ends behind the passcode lock while a call goes on. The layout keeps it for the
// unlock to bring back, but the finger unlocks onto the call screen, which brings back no layout:
// Music goes as its exit would, so nothing stands in front without a scene, and the call's end
// shows the home screen.
TEST_F(HTLockScreenCallsFingerprintTest, AnApplicationEndedBehindTheLockIsLetGoByTheUnlockOntoTheCall)
{
    constexpr const char* kMusic = "com.varnel.Music";
    HTUIBiometricEventMonitor::sharedInstance()->enrollIdentity();
    launch(kMusic);
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kMusic));
    auto call = lockOverASpeakerCall();
    ASSERT_TRUE(call);
    ASSERT_TRUE(process(kMusic));
    SHProcessManager::sharedInstance()->simulateExitOfProcess(process(kMusic), 0);
    runTransitions();
    ASSERT_FALSE(app(kMusic)->isRunning());

    lockButtonClick();
    HTUIBiometricEventMonitor::sharedInstance()->injectMatchingFinger();
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->matchesInCallUIService());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    EXPECT_FALSE(app(kMusic)->isRunning()) << "nothing relaunches it";

    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Mailer in front crashes behind the passcode lock while a call goes on and relaunches there, its
// new scene in the background. The finger unlocks onto the call screen: Mailer, still the layout's,
// shows again under it with its scene in the foreground, as the scene it replaced would have.
TEST_F(HTLockScreenCallsFingerprintTest, AnApplicationRelaunchedBehindTheLockShowsAgainUnderTheCall)
{
    constexpr const char* kMailer = "com.varnel.Mailer";
    HTUIBiometricEventMonitor::sharedInstance()->enrollIdentity();
    launch(kMailer);
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kMailer));
    auto call = lockOverASpeakerCall();
    ASSERT_TRUE(call);
    auto crashed = process(kMailer);
    ASSERT_TRUE(crashed);
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(crashed);
    runTransitions();
    ASSERT_TRUE(app(kMailer)->isRunning()) << "it relaunches after its crash";
    ASSERT_NE(process(kMailer), crashed);
    ASSERT_TRUE(app(kMailer)->mainScene());
    ASSERT_TRUE(app(kMailer)->mainScene()->settings()->isBackgrounded());

    lockButtonClick();
    HTUIBiometricEventMonitor::sharedInstance()->injectMatchingFinger();
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(callScreenInFront());
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kMailer));
    auto scene = app(kMailer)->mainScene();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    EXPECT_FALSE(scene->settings()->isUnderLock());
}
