#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTDemoDevice.h"
#include "statusbar/HTStatusBarOverridesClient.h"
#include "switcher/HTMainSwitcherViewController.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/AQSystemController.h"
#include "audio/SoundServices.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/IQCallController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "incallservice/TWInCallScreenView.h"
#include "incallservice/TWInCallService.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "ports/MPClient.h"
#include "services/HTMachServices.h"
#include "services/HTRemoteAlertServer.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneLayerManager.h"
#include "support/HTTestLockScreen.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCallScreenConsumerPage = 0x0C;
constexpr int kCallScreenLockUsage = 0x30;

// The demo phone at rest, with the in-call service's process running beside the shell as the
// peer it is; calls come and go through the simulated call centre.
class HTCallScreenTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        service_ = TWInCallService::start();
        ASSERT_TRUE(service_);
        runUntilIdle();
    }

    static std::shared_ptr<TWCallCenter> calls() { return TWCallCenter::sharedInstance(); }
    static std::shared_ptr<HTRemoteAlertAdapter> callScreenInFront()
    {
        auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        return remote && remote->matchesInCallUIService() ? remote : nullptr;
    }
    std::shared_ptr<TWInCallScreenView> screen() const
    {
        auto screens = service_->screens();
        return screens.empty() ? nullptr : screens.back();
    }
    // A finger on the middle of a view, as the user taps what the screen shows.
    void tap(const std::shared_ptr<PWView>& view)
    {
        ASSERT_TRUE(view && view->window() && !view->isHidden());
        const FNRect bounds = view->bounds();
        PWTouchInjector().tapAtPoint(view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr));
        runTransitions();
    }
    static bool locked() { return HTLockScreenManager::sharedInstance()->isUILocked(); }
    void pressLockButton()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(kCallScreenConsumerPage, kCallScreenLockUsage, "main");
        runUntilIdle();
        advance(0.1);
        input.injectButtonUp(kCallScreenConsumerPage, kCallScreenLockUsage, "main");
        runUntilIdle();
    }
    // A press, and the screen's fade out if it locks.
    void lockButtonClick()
    {
        pressLockButton();
        advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
        runTransitions();
    }
    // A finger sliding across the lock screen, left to right, as the user unlocks.
    void slideToUnlock()
    {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        const double y = screen.size.height / 2;
        PWTouchInjector finger;
        const int touch = finger.touchDownAtPoint({20, y});
        for (int step = 1; step <= 12; ++step) {
            advance(0.016);
            finger.moveTouchToPoint(touch, {20 + (screen.size.width - 30) * step / 12, y});
        }
        finger.liftTouch(touch);
        // The page settles on the clock.
        advance(1.0);
        runTransitions();
    }

    std::shared_ptr<TWInCallService> service_;
};

} // namespace

// A call comes in: the in-call service's screen comes up with the caller's name and the answer
// buttons; a finger answers, the duration runs, a finger ends the call and the screen goes with
// its alert.
TEST_F(HTCallScreenTest, IncomingCallIsAnsweredAndEndedByAFinger)
{
    auto call = calls()->receiveCall("555-0123");
    calls()->setCallDisplayName(call, "Ada Lovelace");
    runTransitions();
    auto shown = callScreenInFront();
    ASSERT_TRUE(shown);
    EXPECT_EQ(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert(), shown);
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->nameLabel()->text(), "Ada Lovelace");
    EXPECT_EQ(screen()->stateLabel()->text(), "incoming call");
    EXPECT_FALSE(screen()->acceptButton()->isHidden());
    EXPECT_FALSE(screen()->declineButton()->isHidden());
    EXPECT_TRUE(screen()->endButton()->isHidden());
    ASSERT_TRUE(HTRenderScreenToTestImage("call-screen-incoming", 2));

    tap(screen()->acceptButton());
    EXPECT_EQ(call->status(), TWCallStatusActive);
    EXPECT_EQ(screen()->stateLabel()->text(), "0:00");
    EXPECT_FALSE(screen()->endButton()->isHidden());
    EXPECT_TRUE(screen()->acceptButton()->isHidden());
    advance(65.2);
    runUntilIdle();
    EXPECT_EQ(screen()->stateLabel()->text(), "1:05");
    EXPECT_EQ(callScreenInFront(), shown);
    ASSERT_TRUE(HTRenderScreenToTestImage("call-screen-active", 2));

    tap(screen()->endButton());
    EXPECT_EQ(calls()->currentCallCount(), 0u);
    EXPECT_FALSE(callScreenInFront());
    EXPECT_FALSE(HTWorkspaceActiveAlert());
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    EXPECT_EQ(HTRemoteAlertServer::sharedInstance()->controllerCountForTesting(), 0u);
}

// A declined call takes its screen away at once; the next call brings a new one.
TEST_F(HTCallScreenTest, DeclinedCallTakesTheScreenAwayAndTheNextBringsItBack)
{
    calls()->receiveCall("555-0100");
    runTransitions();
    ASSERT_TRUE(callScreenInFront());
    tap(screen()->declineButton());
    EXPECT_EQ(calls()->currentCallCount(), 0u);
    EXPECT_FALSE(callScreenInFront());

    auto dialled = calls()->dialCall("555-0199");
    runTransitions();
    ASSERT_TRUE(callScreenInFront());
    EXPECT_EQ(screen()->stateLabel()->text(), "calling…");
    calls()->setCallStatus(dialled, TWCallStatusActive);
    runTransitions();
    EXPECT_EQ(screen()->stateLabel()->text(), "0:00");
    calls()->setCallStatus(dialled, TWCallStatusDisconnected);
    runTransitions();
    EXPECT_FALSE(callScreenInFront());
}

// A call that comes in and is hung up at once over the switcher: the call screen's activation
// waits behind the switcher while the service ends the screen it asked for. Leaving the switcher
// and pressing home again shows no call screen, and none is kept to bring back.
TEST_F(HTCallScreenTest, CallHungUpOverTheSwitcherLeavesNoCallScreen)
{
    HTDoublePressHomeButton();
    advance(0.4);
    runUntilIdle();
    ASSERT_TRUE(HTMainSwitcherViewController::sharedInstance()->isVisible());
    auto call = calls()->receiveCall("555-0111");
    runUntilIdle();
    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runUntilIdle();
    ASSERT_EQ(calls()->currentCallCount(), 0u);

    // Two presses leave the switcher and bring it up again; one more takes it away.
    advance(0.1);
    HTDoublePressHomeButton();
    advance(0.8);
    runUntilIdle();
    HTClickHomeButton();
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_FALSE(HTMainSwitcherViewController::sharedInstance()->isVisible());
    EXPECT_FALSE(callScreenInFront()) << "the call screen is in front with no call";
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    ASSERT_TRUE(HTRenderScreenToTestImage("call-hung-up-over-the-switcher", 1));
}

// During a call on the speaker the lock button goes through the call screen, which keeps the
// call and has the phone locked over it; the slide that unlocks brings the call screen back in
// front of the unlocked phone.
TEST_F(HTCallScreenTest, UnlockSlideReturnsToTheCall)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    AQSystemController::sharedInstance()->setAttributeForKey("Speaker", AQController_ActiveAudioRouteAttribute);
    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runTransitions();
    auto shown = callScreenInFront();
    ASSERT_TRUE(shown);

    lockButtonClick();
    ASSERT_TRUE(locked());
    EXPECT_EQ(call->status(), TWCallStatusActive);
    EXPECT_EQ(shown->remoteViewController()->customReasons(),
              std::vector<std::string>{HTUIRemoteAlertActivationReasonActivatingForUILock});
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress());
    auto lockScreen = HTTestLockScreen();
    EXPECT_TRUE(lockScreen->nextUnlockShouldReturnToCall());

    // A press wakes the screen; the finger slides the lock away.
    lockButtonClick();
    slideToUnlock();
    EXPECT_FALSE(locked());
    EXPECT_EQ(callScreenInFront(), shown);
    EXPECT_EQ(call->status(), TWCallStatusActive);
    ASSERT_TRUE(HTRenderScreenToTestImage("call-screen-after-unlock", 2));
}

// A video chat goes on beside a call on the speaker, and the phone is locked over the call
// screen; the caller hangs up under the lock. The slide unlocks to the home screen: the call
// screen shows no video chat, so there is no call left on it to go back to.
TEST_F(HTCallScreenTest, UnlockSlideAfterTheCallEndedUnderTheLockStaysHomeBesideAVideoChat)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    AQSystemController::sharedInstance()->setAttributeForKey("Speaker", AQController_ActiveAudioRouteAttribute);
    IQCallChat::receiveInvitation("ada@example.com", true)->setState(3);
    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runTransitions();
    ASSERT_TRUE(callScreenInFront());
    lockButtonClick();
    ASSERT_TRUE(locked());
    ASSERT_TRUE(HTTestLockScreen()->nextUnlockShouldReturnToCall());

    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    lockButtonClick();
    slideToUnlock();
    EXPECT_FALSE(locked());
    EXPECT_TRUE(HTConferenceManager::sharedInstance()->activeVistelCallExists());
    EXPECT_FALSE(callScreenInFront());
    EXPECT_FALSE(HTWorkspaceActiveAlert());
}

// Away from the call's screen, in an application, the application's own bar shows the call's
// band; a finger on the band brings the call's screen back, and no tap reaches the application.
TEST_F(HTCallScreenTest, TheCallBandOverAnApplicationReturnsToTheCall)
{
    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runTransitions();
    auto shown = callScreenInFront();
    ASSERT_TRUE(shown);
    // The call screen is put away with the call running; the telephony daemon holds the call's band.
    shown->dismissAlert();
    runTransitions();
    ASSERT_FALSE(callScreenInFront());
    auto telephony = HTStatusBarOverridesClient::connect("com.varnel.telephonyd");
    ASSERT_TRUE(telephony->activate({HTStatusBarOverridesClient::record("call", service_->process()->pid(), 1)}));
    runUntilIdle();
    ASSERT_TRUE(HTWorkspaceActivateApplication(
        HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes)));
    runTransitions();
    ASSERT_FALSE(callScreenInFront());
    auto notes = HTWorkspaceFrontmostApplication();
    ASSERT_TRUE(notes && notes->bundleIdentifier() == kNotes);
    auto scene = notes->mainScene();
    auto bar = scene->layerManager()->layerWithContextID(scene->clientSettings()->statusBarContextIdentifier());
    ASSERT_TRUE(bar && bar->contents());
    EXPECT_EQ(bar->frame().size.height, PWStatusBar::kDoubleHeight);
    ASSERT_TRUE(HTRenderScreenToTestImage("call-band-over-an-application", 2));

    PWTouchInjector().tapAtPoint({150, 20});
    runTransitions();
    EXPECT_TRUE(callScreenInFront());
    EXPECT_EQ(call->status(), TWCallStatusActive);
    EXPECT_EQ(scene->clientScrollsToTop(), 0u);
}

// A call that rings on the locked phone shows its screen over the lock screen; declined, the lock
// screen is back and the phone stays locked.
TEST_F(HTCallScreenTest, CallOnTheLockedPhoneShowsOverTheLockScreen)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(locked());
    calls()->receiveCall("555-0142");
    runTransitions();
    ASSERT_TRUE(callScreenInFront());
    EXPECT_TRUE(locked());
    ASSERT_TRUE(HTRenderScreenToTestImage("call-screen-over-lock-screen", 2));
    tap(screen()->declineButton());
    EXPECT_FALSE(callScreenInFront());
    EXPECT_TRUE(locked());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTLockScreenViewController>(HTWorkspaceActiveAlert()));
}

// With the call at the ear the lock button hangs up through the call screen: the screen fades out
// once the call has ended and the phone locks dark, the call screen gone with its call.
TEST_F(HTCallScreenTest, LockButtonAtTheEarEndsTheCallThenLocks)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    HTDefaults::localDefaults()->soundDefaults()->setPlayLockSound(true);
    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runTransitions();
    auto shown = callScreenInFront();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->shouldLockUIAfterEndingCall());

    lockButtonClick();
    EXPECT_EQ(call->status(), TWCallStatusDisconnected);
    EXPECT_EQ(calls()->currentCallCount(), 0u);
    EXPECT_EQ(shown->remoteViewController()->customReasons(),
              std::vector<std::string>{HTUIRemoteAlertActivationReasonActivatingForUILock});
    advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
    runTransitions();
    ASSERT_TRUE(locked());
    EXPECT_TRUE(HTTestLockScreen()->isInScreenOffMode());
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress());
    EXPECT_FALSE(callScreenInFront());
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTLockScreenViewController>(HTWorkspaceActiveAlert()));
    int lockSounds = 0;
    for (const auto& played : SoundServicesPlayedSounds())
        lockSounds += played.arguments.front() == FNValue(1100);
    EXPECT_EQ(lockSounds, 1);

    // The next press wakes the lock screen; no call comes back.
    lockButtonClick();
    EXPECT_TRUE(locked());
    EXPECT_FALSE(callScreenInFront());
}

// A call ringing on the unlocked phone: the lock button locks and declines it.
TEST_F(HTCallScreenTest, LockButtonDeclinesARingingCall)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    auto call = calls()->receiveCall("555-0142");
    runTransitions();
    ASSERT_TRUE(callScreenInFront());
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->shouldLockUIAfterEndingCall());

    lockButtonClick();
    EXPECT_TRUE(locked());
    EXPECT_EQ(call->status(), TWCallStatusDisconnected);
    EXPECT_EQ(calls()->callsNamed("disconnectCall").size(), 1u);
    EXPECT_FALSE(callScreenInFront());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTLockScreenViewController>(HTWorkspaceActiveAlert()));
}

// A video call alone has no call screen up: the lock button brings the in-call interface up for
// the lock, which ends the video call, asks the phone to lock and goes away.
TEST_F(HTCallScreenTest, LockButtonEndsAVideoCallThroughTheInCallInterface)
{
    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    auto chat = IQCallChat::receiveInvitation("ada@example.com", true);
    chat->setState(3);
    runTransitions();
    ASSERT_TRUE(HTConferenceManager::sharedInstance()->activeVistelCallExists());
    ASSERT_FALSE(callScreenInFront());
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->shouldLockUIAfterEndingCall());
    const auto asked = HTSUIRemoteViewService::sharedInstance()->requests().size();

    lockButtonClick();
    EXPECT_EQ(HTSUIRemoteViewService::sharedInstance()->requests().size(), asked + 1);
    advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
    runTransitions();
    EXPECT_FALSE(HTConferenceManager::sharedInstance()->inVistel());
    EXPECT_TRUE(locked());
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress());
    EXPECT_FALSE(callScreenInFront());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTLockScreenViewController>(HTWorkspaceActiveAlert()));
}

// On the phone at boot the conference manager is the call controller's set-up delegate, told on
// the main queue. During a call on the speaker a video call comes in through the chat service and
// is answered; the lock button locks the phone over both. The video call ending then changes the
// video state but leaves the lock screen's call interface alone, since the telephone call goes on;
// once that call is over, a video call ending on the locked phone asks the lock screen to update.
TEST_F(HTCallScreenTest, VideoCallEndingOnTheLockedPhoneUpdatesTheLockScreenOnlyWithoutACall)
{
    auto controller = IQCallController::sharedInstance();
    auto conference = HTConferenceManager::sharedInstance();
    EXPECT_TRUE(controller->isSetUp());
    const auto delegates = controller->delegates();
    ASSERT_EQ(delegates.size(), 1u);
    EXPECT_EQ(delegates.front().first.get(), static_cast<IQCallControllerDelegate*>(conference.get()));
    EXPECT_TRUE(delegates.front().second->isMain());

    int videoChanges = 0;
    int lockScreenUpdates = 0;
    auto center = FNNotificationCenter::defaultCenter();
    auto changes = center->addObserverForName(HTVistelStateChangedNotification, conference, nullptr,
                                              [&videoChanges](const auto&) { ++videoChanges; });
    auto updates = center->addObserverForName(HTLockScreenVistelCallUINeedsUpdateNotification, conference, nullptr,
                                              [&lockScreenUpdates](const auto&) { ++lockScreenUpdates; });

    HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
    AQSystemController::sharedInstance()->setAttributeForKey("Speaker", AQController_ActiveAudioRouteAttribute);
    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runTransitions();
    ASSERT_TRUE(callScreenInFront());

    auto video = controller->receiveInvitation("ada@example.com", true);
    runTransitions();
    EXPECT_TRUE(conference->vistelInvitationExists());
    controller->connectChat(video);
    runTransitions();
    EXPECT_EQ(conference->activeVistelCall(), video);
    EXPECT_EQ(videoChanges, 2);

    lockButtonClick();
    ASSERT_TRUE(locked());
    ASSERT_EQ(call->status(), TWCallStatusActive);
    ASSERT_TRUE(conference->inVistel());
    controller->setChatState(video, 5);
    runTransitions();
    EXPECT_FALSE(conference->inVistel());
    EXPECT_EQ(videoChanges, 3);
    EXPECT_EQ(lockScreenUpdates, 0) << "the telephone call goes on";
    EXPECT_TRUE(locked());

    calls()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    auto second = controller->receiveInvitation("ada@example.com", true);
    controller->connectChat(second);
    runTransitions();
    ASSERT_TRUE(locked());
    controller->setChatState(second, 5);
    runTransitions();
    EXPECT_EQ(lockScreenUpdates, 1);
    EXPECT_EQ(videoChanges, 6);

    // An audio-only chat is no video call: nothing is posted for it.
    auto audio = controller->startChat("bob@example.com", false);
    controller->connectChat(audio);
    audio->endChat();
    runTransitions();
    EXPECT_EQ(videoChanges, 6);
    EXPECT_EQ(lockScreenUpdates, 1);
}

namespace {

// A call at the ear with its screen in front, and an in-call service that has hung: told the lock
// button wants the call ended, it never ends it nor asks for the lock.
class HTHungCallScreenTest : public HTCallScreenTest {
protected:
    void SetUp() override
    {
        HTCallScreenTest::SetUp();
        HTDefaults::localDefaults()->securityDefaults()->setDontLockEver(false);
        call_ = calls()->dialCall("555-0100");
        calls()->setCallStatus(call_, TWCallStatusActive);
        runTransitions();
        ASSERT_TRUE(callScreenInFront());
        service_->setHung(true);
    }
    // The lost-device daemon asks the shell to lock, as it does for a remote lock.
    void remoteLock()
    {
        auto findMy = HTStartEntitledDaemon("com.varnel.findmy")->auditToken();
        auto pending = MPClient(findMy).send(kHTMainServiceName, MPRequestBuilder(2000090).int32(0).int32(0).build());
        ASSERT_EQ(pending.sendResult, kMPSuccess);
        std::optional<MPReply> reply;
        for (int turn = 0; turn < 2000 && !reply && pending.replyPort; ++turn) {
            runUntilIdle();
            reply = pending.wait(turn ? 0.005 : 0);
        }
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
        runTransitions();
    }

    std::shared_ptr<TWCall> call_;
};

} // namespace

// A forced lock does not wait for the call screen the lock button is waiting for: another
// process's remote lock locks the phone at once.
TEST_F(HTHungCallScreenTest, ForcedLockDoesNotWaitForTheCallScreen)
{
    lockButtonClick();
    ASSERT_FALSE(locked());
    ASSERT_EQ(call_->status(), TWCallStatusActive);
    remoteLock();
    EXPECT_TRUE(locked());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTLockScreenViewController>(HTWorkspaceActiveAlert()));
}

// The lock button's wait for the call screen ends with the call, or after a bound when the call
// goes on; either way the press's lock follows, and the next press is a press again.
TEST_F(HTHungCallScreenTest, LockButtonWaitForTheCallScreenEnds)
{
    const struct {
        const char* name;
        bool otherSideHangsUp;
    } cases[] = {
        {"the other side hangs up", true},
        {"the call goes on", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherSideHangsUp) {
            lockButtonClick();
            EXPECT_FALSE(locked());
            calls()->setCallStatus(call_, TWCallStatusDisconnected);
            runTransitions();
        } else {
            call_ = calls()->dialCall("555-0101");
            calls()->setCallStatus(call_, TWCallStatusActive);
            runTransitions();
            pressLockButton();
            advance(HTInCallAlertManager::kEndingCallForLockButtonPressBound - 0.2);
            runTransitions();
            EXPECT_FALSE(locked());
            advance(0.3);
            runTransitions();
        }
        advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration() + 0.1);
        runTransitions();
        EXPECT_TRUE(locked());
        EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress());

        // Unlocked with no call left, the next press locks at once.
        calls()->setCallStatus(call_, TWCallStatusDisconnected);
        runTransitions();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(16, FNValue());
        runTransitions();
        ASSERT_FALSE(locked());
        lockButtonClick();
        EXPECT_TRUE(locked());
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(16, FNValue());
        runTransitions();
    }
}
