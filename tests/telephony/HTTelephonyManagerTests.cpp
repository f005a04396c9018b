#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "audio/AQSystemController.h"
#include "bluetooth/BTLinkManager.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/IQCallController.h"
#include "callcontrol/TWCallCenter.h"
#include "device/HTEventRoutingHelpers.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "core/HTDefaults.h"
#include "foundation/FNUserDefaults.h"
#include "core/HTUserAgent.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "toolkit/PWLabel.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNNumber.h"
#include "foundation/FNProcessState.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "hearthuiservices/HTUIUserAgent.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "toolkit/PWLabel.h"
#include "lockscreen/HTLockScreenManager.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "toolkit/PWStatusBar.h"
#include "telephony/HTConferenceManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "deviceproperties/DQQuestionUpdates.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYServerConnection.h"
#include "telephony/TYTelephonyCenter.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <string>
#include <vector>

namespace {

// Every posted active-call state value, and the other call notifications counted.
struct CallPosts {
    std::vector<bool> activeStates;
    int callCountChanges = 0;
    int incomingPending = 0;
    int lockScreenUpdates = 0;
    int vistelChanges = 0;
    int vistelLockScreenUpdates = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;

    CallPosts()
    {
        auto center = FNNotificationCenter::defaultCenter();
        observations.push_back(center->addObserverForName(HTActiveCallStateChangedNotification, nullptr, nullptr,
                                                          [this](const std::shared_ptr<FNNotification>& note) {
                                                              auto value = std::dynamic_pointer_cast<FNNumber>(note->object());
                                                              activeStates.push_back(value && value->boolValue());
                                                          }));
        count(HTCallCountChangedNotification, callCountChanges);
        count(HTIncomingCallPendingNotification, incomingPending);
        count(HTLockScreenTelephoneCallUINeedsUpdateNotification, lockScreenUpdates);
        count(HTVistelStateChangedNotification, vistelChanges);
        count(HTLockScreenVistelCallUINeedsUpdateNotification, vistelLockScreenUpdates);
    }
    void count(const char* name, int& counter)
    {
        observations.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [&counter](const auto&) { ++counter; }));
    }
};

} // namespace

class HTTelephonyManagerTest : public HTUnlockedShellTestCase {
protected:
    std::shared_ptr<HTTelephonyManager> telephony() { return HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false); }
    std::shared_ptr<TWCallCenter> calls() { return TWCallCenter::sharedInstance(); }
    std::shared_ptr<TYTelephonyService> service() { return TYTelephonyService::sharedInstance(); }
    int CTMModeSets() { return static_cast<int>(service()->callsNamed("SetCTMMode").size()); }
};

// The deferred start-up items make the manager; it listens for emergency callback mode on a
// device with telephony, delivered at once also while suspended.
TEST_F(HTTelephonyManagerTest, MadeByTheDeferredItemsWithRowsByCapability)
{
    ASSERT_TRUE(telephony());
    EXPECT_TRUE(telephony()->hasCellularTelephony());
    EXPECT_TRUE(telephony()->containsCellularRadio());
    auto center = TYTelephonyCenterGetDefault();
    EXPECT_TRUE(center->isBoundToRunLoop());
    EXPECT_TRUE(center->isObserving(kTYEmergencyCallBackModeStatusNotification));
    EXPECT_EQ(center->behaviorForName(kTYEmergencyCallBackModeStatusNotification), TYSuspensionBehavior::deliverImmediately);
}

// A device without telephony subscribes no emergency callback notification; the start-up
// notification comes on the next turn, never inside the creation.
TEST(HTTelephonyManagerCreation, NothingBeforeTheDeferredItemsAndStartNotificationAfterInit)
{
    EXPECT_FALSE(HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false));
    EXPECT_FALSE(HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false));
    DQSetAnswerForTesting("CellularTelephonyCapability", false);
    int started = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTTelephonyManagerDidStartNotification, nullptr, nullptr, [&](const auto&) { ++started; });
    auto manager = HTTelephonyManager::sharedTelephonyManager();
    EXPECT_EQ(started, 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(TYTelephonyCenterGetDefault()->isObserving(kTYEmergencyCallBackModeStatusNotification));
}

// Two service errors half a second apart replace the connection once, a second after the second
// error, and a held fast-dormancy suspension is held again afterwards; the home screen's idle-mode
// text goes with the old connection.
TEST_F(HTTelephonyManagerTest, ErrorsRestartOnceKeepingTheDormancyHold)
{
    const auto idleText = [] {
        auto root = std::dynamic_pointer_cast<HTRootFolderController>(HTIconController::sharedInstance()->_rootFolderController());
        const auto& label = root ? root->rootFolderView()->idleTextView() : nullptr;
        return label ? label->text() : std::nullopt;
    };
    HTUserAgent::sharedUserAgent()->setIdleText("Emergency calls only");
    runUntilIdle();
    ASSERT_EQ(idleText(), std::optional<std::string>("Emergency calls only"));
    int restarts = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTTelephonyDaemonRestartNotification, nullptr, nullptr, [&](const auto&) { ++restarts; });
    telephony()->setFastDormancySuspended(true);
    runUntilIdle();
    ASSERT_EQ(service()->heldDormancyAssertions(), 1);
    const int connections = service()->connectionsCreated();
    service()->failNext("SetCTMMode", {1, 5});
    service()->failNext("SetCTMMode", {1, 6});
    telephony()->configureForTTY(false);
    advance(0.5);
    telephony()->configureForTTY(false);
    advance(0.9);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(service()->connectionsCreated(), connections);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(idleText(), std::nullopt);
    EXPECT_GT(service()->connectionsCreated(), connections);
    EXPECT_EQ(service()->heldDormancyAssertions(), 1);
    EXPECT_EQ(service()->callsNamed("DormancySuspendAssertionCreate").size(), 2u);
    advance(5);
    EXPECT_EQ(restarts, 1);
}

// The idle-mode text a peer sets shows on the home screen, stays when the pages are rebuilt, and
// goes when the telephony service restarts.
TEST_F(HTTelephonyManagerTest, IdleModeTextShowsUntilTheServiceRestarts)
{
    ASSERT_TRUE(telephony());
    auto rootView = [] {
        auto root = std::dynamic_pointer_cast<HTRootFolderController>(HTIconController::sharedInstance()->_rootFolderController());
        return root ? root->rootFolderView() : nullptr;
    };
    HTUIGetUserAgent()->setIdleText(std::string("No service"));
    runUntilIdle();
    ASSERT_TRUE(rootView() && rootView()->idleTextView());
    EXPECT_EQ(rootView()->idleTextView()->text(), "No service");
    HTIconController::sharedInstance()->noteIconStateChangedExternally();
    runUntilIdle();
    ASSERT_TRUE(rootView() && rootView()->idleTextView());
    EXPECT_EQ(rootView()->idleTextView()->text(), "No service");

    FNNotificationCenter::defaultCenter()->postNotificationName(TWCallCenterRestartNotification);
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(rootView()->idleTextView());
    EXPECT_FALSE(HTIconController::sharedInstance()->idleModeText());
}

// Scripted call sequences: the active-call states posted and the call questions after each.
TEST_F(HTTelephonyManagerTest, CallSequences)
{
    enum Step { Dial, DialConnected, Ring, Connect, Answer, Repeat, End, EndFirst };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> posted;
        bool inCall;
        bool incoming;
        int incomingPending;
    };
    const std::vector<Case> cases{
        {"lone ringing call", {Ring}, {}, false, true, 1},
        {"first dial posts at sending", {Dial}, {true}, true, false, 0},
        {"a repeated sending changes nothing", {Dial, Repeat}, {true}, true, false, 0},
        {"dialled and connected in one turn", {DialConnected}, {true}, true, false, 0},
        {"a second dial posts nothing", {Dial, Connect, Dial}, {true}, true, false, 0},
        {"answering the only call", {Ring, Answer}, {true}, true, false, 1},
        {"answering beside another call", {Dial, Connect, Ring, Answer}, {true}, true, false, 1},
        {"ending the last call", {Dial, Connect, End}, {true, false}, false, false, 0},
        {"ending one of two", {Dial, Connect, Ring, Answer, EndFirst}, {true}, true, false, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        calls()->disconnectAllCalls();
        runUntilIdle();
        CallPosts posts;
        std::vector<std::shared_ptr<TWCall>> made;
        for (Step step : test.steps) {
            switch (step) {
            case Dial:
                made.push_back(calls()->dialCall("555-01" + std::to_string(made.size())));
                break;
            case DialConnected:
                made.push_back(calls()->dialCall("555-01" + std::to_string(made.size())));
                calls()->setCallStatus(made.back(), TWCallStatusActive);
                break;
            case Ring:
                made.push_back(calls()->receiveCall("555-02" + std::to_string(made.size())));
                break;
            case Connect:
                calls()->setCallStatus(made.back(), TWCallStatusActive);
                break;
            case Answer:
                calls()->answerCall(made.back());
                break;
            case Repeat:
                calls()->repostCallStatus(made.back());
                break;
            case End:
                calls()->disconnectCall(made.back());
                break;
            case EndFirst:
                calls()->disconnectCall(made.front());
                break;
            }
            runUntilIdle();
        }
        EXPECT_EQ(posts.activeStates, test.posted);
        EXPECT_EQ(telephony()->inCall(), test.inCall);
        EXPECT_EQ(telephony()->incomingCallExists(), test.incoming);
        EXPECT_EQ(posts.incomingPending, test.incomingPending);
        if (test.incoming) {
            EXPECT_EQ(telephony()->displayedCall(), made.back());
        }
    }
}

// Ending the last call resets the TTY mode and, when the call interrupted a lock, locks again.
TEST_F(HTTelephonyManagerTest, EndingTheLastCallResetsTTYAndRelocks)
{
    auto call = calls()->receiveCall("555-0100");
    runUntilIdle();
    HTWorkspaceSetLockInterrupted(true);
    calls()->answerCall(call);
    runUntilIdle();
    const int sets = CTMModeSets();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    calls()->disconnectCall(call);
    runTransitions();
    EXPECT_EQ(CTMModeSets(), sets + 1);
    EXPECT_FALSE(HTWorkspaceIsLockInterrupted());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// A sending call is no duration yet; swapping needs a held call; a control failure rebuilds.
TEST_F(HTTelephonyManagerTest, DurationSwapAndControlFailure)
{
    CallPosts posts;
    auto first = calls()->dialCall("555-0100");
    runUntilIdle();
    EXPECT_EQ(telephony()->inCallDuration(), -1.0);
    calls()->setCallStatus(first, TWCallStatusActive);
    runUntilIdle();
    advance(3);
    EXPECT_NEAR(telephony()->inCallDuration(), 3.0, 0.01);
    telephony()->swapCalls();
    EXPECT_TRUE(calls()->callsNamed("resumeCall").empty());
    auto second = calls()->receiveCall("555-0199");
    runUntilIdle();
    calls()->answerCall(second);
    runUntilIdle();
    EXPECT_TRUE(telephony()->heldCallExists());
    EXPECT_TRUE(telephony()->multipleCallsExist());
    telephony()->swapCalls();
    runUntilIdle();
    EXPECT_EQ(telephony()->activeCall(), first);
    EXPECT_EQ(telephony()->heldCall(), second);
    const int countChanges = posts.callCountChanges;
    calls()->simulateControlFailure();
    runUntilIdle();
    EXPECT_EQ(posts.callCountChanges, countChanges + 1);
    EXPECT_EQ(posts.activeStates.back(), true);
}

// The receiver route counts unless a Bluetooth device is connected (a low-energy output still
// does); with no route known the audio system is asked for the category's route.
TEST_F(HTTelephonyManagerTest, CallWouldUseReceiver)
{
    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runUntilIdle();
    auto audio = AQSystemController::sharedInstance();
    audio->setRouteForCategory("Receiver", "PhoneCall");
    EXPECT_TRUE(telephony()->callWouldUseReceiver(true));
    EXPECT_FALSE(audio->callsNamed("routeForCategory").empty());
    BTLinkManager::sharedInstance()->connectDeviceWithServices(std::make_shared<BTDevice>("00:11", "Headset"), 0);
    EXPECT_FALSE(telephony()->callWouldUseReceiver(true));
    EXPECT_TRUE(telephony()->callWouldUseReceiver(false));
    TWAudioSystemController::sharedAudioSystemController()->setPickableRoutes({"Speaker", "BluetoothLEOutput"},
                                                                              "BluetoothLEOutput");
    runUntilIdle();
    EXPECT_TRUE(telephony()->callWouldUseReceiver(true));
    EXPECT_TRUE(telephony()->inCallUsingSpeakerOrReceiver());
    audio->setAttributeForKey(FNValue(), AQController_ActiveAudioRouteAttribute);
    EXPECT_TRUE(telephony()->shouldHangUpOnLock());
    audio->setAttributeForKey("Speaker", AQController_ActiveAudioRouteAttribute);
    EXPECT_FALSE(telephony()->shouldHangUpOnLock());
}

// Emergency callback mode makes new alert items pend; leaving it lets them come. A payload
// without the mode is logged and changes nothing.
TEST_F(HTTelephonyManagerTest, EmergencyCallbackModePendsAlertItems)
{
    auto center = TYTelephonyCenterGetDefault();
    center->postNotification(kTYEmergencyCallBackModeStatusNotification, FNValue::Dictionary{{"other", FNValue(true)}});
    runUntilIdle();
    EXPECT_EQ(telephony()->emergencyCallbackModeState(), HTTelephonyTriStateNotSet);
    center->postNotification(kTYEmergencyCallBackModeStatusNotification,
                             FNValue::Dictionary{{kTYEmergencyCallBackMode, FNValue(true)}});
    runUntilIdle();
    EXPECT_TRUE(telephony()->isInEmergencyCallbackMode());
    EXPECT_TRUE(HTAlertItemsController::sharedInstance()->forceAlertsToPend());
    center->postNotification(kTYEmergencyCallBackModeStatusNotification,
                             FNValue::Dictionary{{kTYEmergencyCallBackMode, FNValue(false)}});
    runUntilIdle();
    EXPECT_FALSE(telephony()->isInEmergencyCallbackMode());
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->forceAlertsToPend());
}

// An emergency call may be placed with no call, not beside an ordinary one, and beside an
// emergency call.
TEST_F(HTTelephonyManagerTest, EmergencyCallSupported)
{
    EXPECT_TRUE(telephony()->emergencyCallSupported());
    calls()->setCallStatus(calls()->dialCall("555-0100"), TWCallStatusActive);
    runUntilIdle();
    EXPECT_FALSE(telephony()->emergencyCallSupported());
    service()->setEmergencyCallActive(true);
    EXPECT_TRUE(telephony()->emergencyCallSupported());
}

// The settings application switching TTY on is heard: the status bar shows the TTY item and the
// service's TTY mode follows the headset (on with a microphone, off without); switched off again,
// the item goes and the mode is off whatever the headset.
TEST_F(HTTelephonyManagerTest, TTYSwitchFromSettingsSetsItemAndMode)
{
    auto audio = AQSystemController::sharedInstance();
    audio->setHeadphoneJackConnectedWithInput(true, true);
    runUntilIdle();
    EXPECT_NE(service()->CTMMode(), 1) << "TTY is off";
    auto settings = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    auto switchTTY = [&](bool on) {
        settings->setObjectForKey(FNValue(on), "tty-enabled");
        ASSERT_TRUE(settings->synchronize());
        HTDefaults::localDefaults()->synchronizeDefaults();
        runUntilIdle();
    };
    switchTTY(true);
    EXPECT_TRUE(telephony()->isTTYEnabled());
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[13], 1);
    EXPECT_EQ(service()->CTMMode(), 1);
    audio->setHeadphoneJackConnectedWithInput(true, false);
    runUntilIdle();
    EXPECT_EQ(service()->CTMMode(), 0);
    audio->setHeadphoneJackConnectedWithInput(true, true);
    runUntilIdle();
    EXPECT_EQ(service()->CTMMode(), 1);
    switchTTY(false);
    EXPECT_FALSE(telephony()->isTTYEnabled());
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[13], 0);
    EXPECT_EQ(service()->CTMMode(), 0);
}

// A video call ending on the lock screen while a telephone call goes on posts the video state but
// no lock-screen update; alone it posts both. An audio-only chat changes nothing.
TEST_F(HTTelephonyManagerTest, VideoCallEndingWhileLocked)
{
    calls()->setCallStatus(calls()->dialCall("555-0100"), TWCallStatusActive);
    runUntilIdle();
    auto video = IQCallChat::receiveInvitation("friend@example.com", true);
    video->setState(3);
    runUntilIdle();
    EXPECT_TRUE(HTConferenceManager::sharedInstance()->inVistel());
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    CallPosts posts;
    video->endChat();
    runUntilIdle();
    EXPECT_EQ(posts.vistelChanges, 1);
    EXPECT_EQ(posts.vistelLockScreenUpdates, 0);
    calls()->disconnectAllCalls();
    runUntilIdle();
    auto second = IQCallChat::receiveInvitation("friend@example.com", true);
    second->setState(3);
    runUntilIdle();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    second->endChat();
    runUntilIdle();
    EXPECT_EQ(posts.vistelLockScreenUpdates, 1);
    const int changes = posts.vistelChanges;
    IQCallChat::receiveInvitation("friend@example.com", false)->setState(3);
    runUntilIdle();
    EXPECT_EQ(posts.vistelChanges, changes);
}

// The video-call capability follows the device property while the shell runs; the service's
// availability is asked for the shell's own listener, which the manager registers and lets go.
TEST_F(HTTelephonyManagerTest, VideoCallCapabilityAndAvailabilityFollowTheirServices)
{
    auto conference = HTConferenceManager::sharedInstance();
    DQSetAnswerForTesting("vistel-capability", FNValue(false));
    DQNoteAnswerChanged("vistel-capability");
    runUntilIdle();
    EXPECT_FALSE(conference->hasVistelCapability());
    DQSetAnswerForTesting("vistel-capability", FNValue(true));
    EXPECT_FALSE(conference->hasVistelCapability());
    DQNoteAnswerChanged("vistel-capability");
    runUntilIdle();
    EXPECT_TRUE(conference->hasVistelCapability());

    auto availability = VXCServiceAvailabilityCenter::sharedInstance();
    EXPECT_TRUE(availability->hasListenerIDForService("com.varnel.hearth", 0));
    EXPECT_FALSE(conference->vistelIsAvailable());
    availability->setAvailabilityForService(1, 0);
    EXPECT_TRUE(conference->vistelIsAvailable());
    availability->setAvailabilityForService(2, 0);
    EXPECT_FALSE(conference->vistelIsAvailable());
    availability->setAvailabilityForService(1, 1);
    EXPECT_FALSE(conference->vistelIsAvailable());
}

// The manager keeps the chat library's call controller: a delegate told on the main queue, the
// controller set up at launch and again after each change of the device's video capability.
TEST_F(HTTelephonyManagerTest, CallControllerIsSetUpAgainAfterACapabilityChange)
{
    auto conference = HTConferenceManager::sharedInstance();
    auto controller = IQCallController::sharedInstance();
    const auto delegates = controller->delegates();
    ASSERT_EQ(delegates.size(), 1u);
    EXPECT_EQ(delegates.front().first.get(), static_cast<IQCallControllerDelegate*>(conference.get()));
    EXPECT_TRUE(delegates.front().second->isMain());
    const int setups = controller->setupCount();
    EXPECT_GE(setups, 1);
    FNNotificationCenter::defaultCenter()->postNotificationName(VistelDeviceCapabilityChangedNotification);
    runUntilIdle();
    EXPECT_EQ(controller->setupCount(), setups + 1);
}

// The video call counts as an active call in the posted state.
TEST_F(HTTelephonyManagerTest, VideoCallIsAnActiveCall)
{
    CallPosts posts;
    auto invitation = IQCallChat::receiveInvitation("friend@example.com", true);
    runUntilIdle();
    auto active = IQCallChat::receiveInvitation("other@example.com", true);
    active->setState(2);
    runUntilIdle();
    EXPECT_EQ(HTConferenceManager::sharedInstance()->currentVistelCall(), active);
    ASSERT_FALSE(posts.activeStates.empty());
    EXPECT_TRUE(posts.activeStates.back());
}

// Starting the shell during a call brings the in-call interface back obscured; with no call
// nothing comes.
TEST(HTInCallAlertRestore, BootMidCallRestoresTheInCallAlertObscured)
{
    for (const bool callUp : {true, false}) {
        SCOPED_TRACE(callUp ? "call up" : "no call");
        FNProcessState::resetForTesting();
        struct Boot : HTShellTestCase {
            void TestBody() override {}
            void start() { boot(); runTransitions(); }
        } shell;
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(HTInCallServiceName,
                                                                          TWInCallRemoteAlertViewControllerClassName);
        if (callUp)
            TWCallCenter::sharedInstance()->restoreCall(std::make_shared<TWCall>("555-0100", TWCallServiceTelephony, TWCallStatusActive));
        shell.start();
        auto inCall = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
        EXPECT_EQ(inCall != nullptr, callUp);
        if (inCall) {
            EXPECT_TRUE(inCall->isBeingPresentedObscured());
        }
    }
}

// Replacing the in-call alert takes the old one out of the switcher before the new one joins.
TEST_F(HTTelephonyManagerTest, InCallAlertIsListedInTheSwitcherWhileCurrent)
{
    std::vector<std::string> changes;
    auto center = FNNotificationCenter::defaultCenter();
    auto added = center->addObserverForName(HTAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, nullptr, nullptr,
                                            [&](const auto&) { changes.push_back("added"); });
    auto removed = center->addObserverForName(HTAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification, nullptr, nullptr,
                                              [&](const auto&) { changes.push_back("removed"); });
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(HTInCallServiceName,
                                                                      TWInCallRemoteAlertViewControllerClassName);
    HTWorkspaceActivateInCallRemoteAlert(FNValue());
    runTransitions();
    auto manager = HTInCallAlertManager::sharedInstance();
    auto first = manager->currentActiveInCallAlert();
    ASSERT_TRUE(first);
    changes.clear();
    manager->setCurrentActiveInCallAlert(nullptr);
    manager->setCurrentActiveInCallAlert(first);
    EXPECT_EQ(changes, (std::vector<std::string>{"removed", "added"}));
}

namespace {

// How the call screen comes back from the lock screen: with the current in-call alert or without
// one (a new one asked of the view service), unlocking the interface or leaving it locked.
struct HTReturnToCallRow {
    const char* name;
    bool keepCurrent;
    bool unlock;
};

} // namespace

// During a call the locked phone returns to its call screen: it is in front afterwards, and the
// interface is unlocked only when asked (else the call screen shows over the lock screen).
TEST_F(HTTelephonyManagerTest, CallScreenComesBackFromTheLockScreen)
{
    const HTReturnToCallRow rows[] = {
        {"current, unlocking", true, true},
        {"current, staying locked", true, false},
        {"none, unlocking", false, true},
    };
    auto views = HTSUIRemoteViewService::sharedInstance();
    views->offerViewControllerClass(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    auto lock = HTLockScreenManager::sharedInstance();
    auto manager = HTInCallAlertManager::sharedInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HTWorkspaceActivateInCallRemoteAlert(FNValue());
        runTransitions();
        auto first = manager->currentActiveInCallAlert();
        ASSERT_TRUE(first);
        // Without one, the call screen has gone altogether before the lock.
        if (!row.keepCurrent) {
            std::dynamic_pointer_cast<HTRemoteAlertAdapter>(first)->dismissAlert();
            runTransitions();
            manager->setCurrentActiveInCallAlert(nullptr);
        }
        lock->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(lock->isUILocked());
        const auto asked = views->requests().size();
        manager->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(row.unlock, false);
        runTransitions();
        EXPECT_EQ(views->requests().size(), asked + (row.keepCurrent ? 0 : 1));
        auto shown = manager->currentActiveInCallAlert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown == first, row.keepCurrent);
        EXPECT_EQ(HTWorkspaceActiveAlert(), shown);
        EXPECT_EQ(lock->isUILocked(), !row.unlock);
        // Back to an unlocked phone without a call screen for the next row.
        std::dynamic_pointer_cast<HTRemoteAlertAdapter>(shown)->dismissAlert();
        runTransitions();
        if (lock->isUILocked()) {
            lock->unlockUIFromSourceWithOptions(0, FNValue());
            runTransitions();
        }
        manager->setCurrentActiveInCallAlert(nullptr);
    }
}

namespace {

// A call handed over from another device: with the call screen still current or without one (a
// new one asked of the view service), and an identifier that is a UUID or is not.
struct HTCallHandOverRow {
    const char* name;
    bool keepCurrent;
    const char* identifier;
    std::vector<std::string> told;
};

} // namespace

// The handed-over call brings the call screen to the front, and its service hears the activity it
// continues (upper-case, as a UUID's text); an identifier that is no UUID is logged, not passed on.
TEST_F(HTTelephonyManagerTest, CallHandedOverBringsTheCallScreenWithItsActivity)
{
    const std::string uuid = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
    const HTCallHandOverRow rows[] = {
        {"current", true, "1b4e28ba-2fa1-11d2-883f-0016d3cca427", {uuid}},
        {"none", false, "1b4e28ba-2fa1-11d2-883f-0016d3cca427", {uuid}},
        {"current, no UUID", true, "call-42", {}},
        {"none, no UUID", false, "call-42", {}},
    };
    auto views = HTSUIRemoteViewService::sharedInstance();
    views->offerViewControllerClass(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    auto manager = HTInCallAlertManager::sharedInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log_.clear();
        HTWorkspaceActivateInCallRemoteAlert(FNValue());
        runTransitions();
        auto first = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(manager->currentActiveInCallAlert());
        ASSERT_TRUE(first);
        // The call screen leaves the front either way; without a current one it is gone for good.
        first->dismissAlert();
        runTransitions();
        if (!row.keepCurrent)
            manager->setCurrentActiveInCallAlert(nullptr);
        ASSERT_EQ(HTWorkspaceActiveAlert(), nullptr);
        const auto asked = views->requests().size();

        manager->reactivateAlertForActivityContinuationWithActivityIdentifier(row.identifier);
        runTransitions();
        EXPECT_EQ(views->requests().size(), asked + (row.keepCurrent ? 0 : 1));
        auto shown = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(manager->currentActiveInCallAlert());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown == first, row.keepCurrent);
        EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(shown));
        EXPECT_EQ(shown->remoteViewController()->continuedActivities(), row.told);
        EXPECT_EQ(log_.contains("the identifier is no UUID"), row.told.empty());

        shown->dismissAlert();
        runTransitions();
        manager->setCurrentActiveInCallAlert(nullptr);
    }
}

// The proximity sensor follows the call's audio: with no call it stays off, on the receiver it
// comes on (and counts as on during a call), on the speaker only a route change turns it on, and
// ending the call turns it off again.
TEST_F(HTTelephonyManagerTest, ProximityFollowsTheCallsAudio)
{
    HTSetProximitySensorEnabled(true);
    HTSetHIDDeviceInterfaceOrientation(1);
    runUntilIdle();
    auto audio = AQSystemController::sharedInstance();
    audio->setRouteForCategory("Receiver", "PhoneCall");
    EXPECT_FALSE(HTShouldEnableProximityForInCallState(false, false, false));

    auto call = calls()->dialCall("555-0100");
    calls()->setCallStatus(call, TWCallStatusActive);
    runUntilIdle();
    HTUpdateRejectedInputSettingsForInCallState(false, false, false);
    EXPECT_TRUE(HTShouldEnableProximityForInCallState(false, false, false));
    EXPECT_TRUE(HTWasProximityActiveDuringCall());

    TWAudioSystemController::sharedAudioSystemController()->setPickableRoutes({"Receiver", "Speaker"}, "Speaker");
    runUntilIdle();
    EXPECT_FALSE(HTShouldEnableProximityForInCallState(false, false, false));
    EXPECT_TRUE(HTShouldEnableProximityForInCallState(false, false, true));

    calls()->disconnectCall(call);
    runUntilIdle();
    HTUpdateRejectedInputSettingsForInCallState(false, false, true);
    EXPECT_FALSE(HTShouldEnableProximityForInCallState(false, false, true));
    EXPECT_FALSE(HTWasProximityActiveDuringCall());
}
