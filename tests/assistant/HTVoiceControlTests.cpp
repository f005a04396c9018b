#include "assistant/HTAssistantController.h"
#include "assistant/HTVoiceControlAlert.h"
#include "assistant/HTVoiceControlAlertDisplay.h"
#include "assistant/HTVoiceControlController.h"

#include "applications/HTApplication.h"
#include "core/HTDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockState.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include "audio/AQSystemController.h"
#include "audio/SoundServices.h"
#include "bluetooth/BTLinkManager.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUINotifications.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "speech/VRRecognitionSession.h"
#include "toolkit/PWLabel.h"

#include <algorithm>

namespace {

// Voice control on a booted phone whose assistant is off, started as a user starts it: holding
// the home button or the wired headset's button, or a hands-free device's voice button. The
// demo device's speech service hears what the test says into the simulated microphone.
class HTVoiceControlTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
        ASSERT_TRUE(plugin);
        plugin->script().supportedAndEnabled = false;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTUIPluginActivationSettingsDidChangeNotification, plugin);
        ASSERT_TRUE(HTVoiceControlAlert::shouldEnterVoiceControl());
    }
    static std::shared_ptr<HTVoiceControlAlert> shownAlert()
    {
        return std::dynamic_pointer_cast<HTVoiceControlAlert>(HTWorkspaceActiveAlert());
    }
    static std::shared_ptr<HTVoiceControlAlertDisplay> display()
    {
        auto alert = shownAlert();
        return alert ? alert->voiceControlDisplay() : nullptr;
    }
    static std::string title() { return display()->titleLabel()->text().value_or(""); }
    void settle(double seconds = 0.5)
    {
        for (double passed = 0; passed < seconds; passed += 0.05) {
            advance(0.05);
            runUntilIdle();
        }
    }
    // Holds the home button past its hold time, then lets go.
    void holdHomeButton()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, 0x40, "main");
        runUntilIdle();
        advance(2.0);
        runUntilIdle();
        input.injectButtonUp(0x0C, 0x40, "main");
        runTransitions();
        settle();
    }
    void headset(bool down)
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        if (down)
            input.injectButtonDown(0x0B, 0x21, "main");
        else
            input.injectButtonUp(0x0B, 0x21, "main");
        runUntilIdle();
    }
    // The voice-control earcons played so far, in order.
    static std::vector<SystemSoundID> earcons()
    {
        std::vector<SystemSoundID> played;
        for (const auto& call : SoundServicesPlayedSounds()) {
            const auto sound = SystemSoundID(call.arguments.at(0).integerValue());
            if (call.name == "play" && sound >= 1110 && sound <= 1116)
                played.push_back(sound);
        }
        return played;
    }
    void finishSound(SystemSoundID sound)
    {
        SoundServicesFinishSystemSound(sound);
        runUntilIdle();
    }
    // Headphones going in or out of the jack: the audio system's route and the jack's key event.
    void plugHeadphones(bool in, bool withMicrophone)
    {
        AQSystemController::sharedInstance()->setHeadphoneJackConnectedWithInput(in, withMicrophone);
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        if (in)
            input.injectButtonDown(0xFF07, 0x01, "main");
        else
            input.injectButtonUp(0xFF07, 0x01, "main");
        runUntilIdle();
    }
};

// The same phone with a passcode and fingerprint unlocking, locked by its lock button.
class HTVoiceControlLockedTest : public HTVoiceControlTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234", {{"FingerprintUnlock", true}}));
        HTVoiceControlTest::SetUp();
        runTransitions();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
            1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        HTUIBiometricEventMonitor::sharedInstance()->enrollIdentity();
    }
};

} // namespace

// Home held with the assistant off: voice control comes (the speaker route with the sensor
// uncovered, the phone expected at the face) and listens after earcon 1110; while idle the level
// is -120 dB. A scripted command is shown with earcon 1111 and spoken; 1.0 s after the feedback
// its URL opens the application and voice control goes.
TEST_F(HTVoiceControlTest, ScriptedCommandOpensAnApplication)
{
    holdHomeButton();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(display());
    EXPECT_TRUE(HTVoiceControlController::isVoiceControlVisible());
    // The speaker route was picked for the first turn: the alert now keeps its identifier.
    EXPECT_EQ(display()->configuredRoute()[AQController_RouteDescriptionKey_AQAudioRouteName].stringValue(), "Speaker");
    EXPECT_EQ(alert->objectForKey(kHTVoiceControlAudioRouteUIDKey).stringValue(), "Built-In Speaker");
    EXPECT_TRUE(alert->objectForKey(kHTVoiceControlAudioRouteTypeKey).isNull());
    EXPECT_TRUE(alert->expectsFaceContact());
    EXPECT_EQ(alert->autoDimTime(), -1.0);
    EXPECT_TRUE(display()->_wasTriggeredByMenu());
    EXPECT_EQ(title(), "Voice Control");
    EXPECT_EQ(earcons(), std::vector<SystemSoundID>{1110});
    EXPECT_EQ(display()->flamesView()->level(), -120.0f);
    EXPECT_FALSE(display()->session()->isActivelyRecognizing());

    VRSpeechSimulation::say("open clock");
    finishSound(1110);
    EXPECT_TRUE(display()->session()->isActivelyRecognizing());
    settle(0.2);
    EXPECT_EQ(display()->flamesView()->level(), -28.0f);
    // Five keywords, three at a time: 0-2 shown, then 3 4 0, then 1-3.
    auto& suggestions = *display()->suggestionsView();
    EXPECT_EQ(suggestions.shownSuggestions(), (std::vector<std::string>{"Call", "Vistel", "Open"}));
    ASSERT_TRUE(HTRenderScreenToTestImage("voice-control-display", 1));
    EXPECT_EQ(display()->nextSuggestionsForSuggestionsView(suggestions, 3),
              (std::vector<std::string>{"Play", "What time is it", "Call"}));
    EXPECT_EQ(display()->nextSuggestionsForSuggestionsView(suggestions, 3),
              (std::vector<std::string>{"Vistel", "Open", "Play"}));

    settle(1.4);
    EXPECT_EQ(title(), "Open Clock");
    EXPECT_EQ(display()->statusLabel()->text(), "Opening Clock");
    EXPECT_EQ(earcons(), (std::vector<SystemSoundID>{1110, 1111}));
    finishSound(1111);
    EXPECT_EQ(VRSpeechSimulation::spokenStrings(), std::vector<std::string>{"Opening Clock"});
    settle(0.8);
    EXPECT_EQ(shownAlert(), alert);
    settle(1.0);
    runTransitions();
    settle();
    EXPECT_FALSE(shownAlert());
    auto top = HTWorkspaceTopApplication();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->bundleIdentifier(), "com.varnel.clockapp");
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());
}

// Nothing matched: earcon 1116 and the "NO_MATCH_FOUND" text spoken, then the conversation
// starts over with 1110. A home press cancels with 1112 and voice control goes 0.27 s after it.
TEST_F(HTVoiceControlTest, NoMatchThenHomePressCancels)
{
    holdHomeButton();
    ASSERT_TRUE(display());
    VRSpeechSimulation::say("sing a song");
    finishSound(1110);
    settle(1.6);
    EXPECT_EQ(earcons(), (std::vector<SystemSoundID>{1110, 1116}));
    finishSound(1116);
    EXPECT_EQ(VRSpeechSimulation::spokenStrings(), std::vector<std::string>{"Sorry, I didn't catch that"});
    settle(0.9);
    EXPECT_EQ(earcons(), (std::vector<SystemSoundID>{1110, 1116, 1110}));
    EXPECT_EQ(title(), "Voice Control");

    finishSound(1110);
    EXPECT_TRUE(display()->session()->isActivelyRecognizing());

    HTClickHomeButton();
    for (int step = 0; step < 20 && earcons().back() != kHTVoiceControlCancelSound; ++step)
        settle(0.05);
    EXPECT_EQ(earcons().back(), kHTVoiceControlCancelSound);
    EXPECT_FALSE(display()->session()->isActivelyRecognizing());
    finishSound(1112);
    advance(0.26);
    runUntilIdle();
    EXPECT_TRUE(shownAlert());
    settle(0.5);
    runTransitions();
    EXPECT_FALSE(shownAlert());
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());
}

// Started from the home button without a headset, voice control expects the phone at the face,
// so the proximity sensor is watched: covering it asks for the receiver, uncovering it for the
// speaker, and each change has the next turn pick its route again.
TEST_F(HTVoiceControlTest, ProximitySwitchesReceiverAndSpeaker)
{
    holdHomeButton();
    auto alert = shownAlert();
    ASSERT_TRUE(alert && display());
    auto proximity = KLSServerSimulation::sharedInstance()->proximity();
    EXPECT_NE(proximity->detectionMode(), 0);
    proximity->injectChange(true);
    settle(0.2);
    EXPECT_EQ(alert->objectForKey(kHTVoiceControlAudioRouteTypeKey).stringValue(), "Receiver");
    // The next turn picks the receiver.
    VRSpeechSimulation::say("sing a song");
    finishSound(1110);
    settle(1.6);
    EXPECT_EQ(display()->configuredRoute()[AQController_RouteDescriptionKey_AQAudioRouteName].stringValue(), "Receiver");
    proximity->injectChange(false);
    settle(0.2);
    EXPECT_EQ(alert->objectForKey(kHTVoiceControlAudioRouteTypeKey).stringValue(), "Speaker");
}

// A wired headset with a microphone: the home hold picks the "Headphone" route, no face contact;
// pulling the headset out ends voice control. A 1.3 s hold of the headset's button starts voice
// control, which waits for the release (passed as a hold) before it listens.
TEST_F(HTVoiceControlTest, HeadsetRouteAndHold)
{
    auto audio = AQSystemController::sharedInstance();
    audio->setHeadphoneJackConnectedWithInput(true, true);
    runUntilIdle();
    holdHomeButton();
    auto alert = shownAlert();
    ASSERT_TRUE(alert && display());
    EXPECT_EQ(alert->objectForKey(kHTVoiceControlHeadsetConnectedKey), FNValue(true));
    EXPECT_FALSE(alert->expectsFaceContact());
    EXPECT_EQ(display()->configuredRoute()[AQController_RouteDescriptionKey_AQAudioRouteName].stringValue(), "Headphone");
    audio->setHeadphoneJackConnectedWithInput(false, false);
    runUntilIdle();
    settle();
    runTransitions();
    EXPECT_FALSE(shownAlert());

    audio->setHeadphoneJackConnectedWithInput(true, true);
    runUntilIdle();
    settle(1.0);
    headset(true);
    advance(1.2);
    runUntilIdle();
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());
    advance(0.11);
    runUntilIdle();
    runTransitions();
    ASSERT_TRUE(display());
    EXPECT_EQ(shownAlert()->objectForKey(kHTVoiceControlWaitingForButtonUpKey), FNValue(true));
    EXPECT_FALSE(display()->_wasTriggeredByMenu());
    finishSound(1110);
    EXPECT_TRUE(display()->isAwaitingButtonRelease());
    EXPECT_FALSE(display()->session()->isActivelyRecognizing());
    headset(false);
    EXPECT_FALSE(display()->isAwaitingButtonRelease());
    EXPECT_TRUE(display()->session()->isActivelyRecognizing());

    // A short press while voice control shows cancels it with earcon 1112.
    settle(2.0);
    headset(true);
    advance(0.3);
    headset(false);
    EXPECT_EQ(earcons().back(), kHTVoiceControlCancelSound);
    finishSound(1112);
    settle(0.6);
    runTransitions();
    EXPECT_FALSE(shownAlert());
}

// A hands-free device's voice request: refused while the defaults turn such requests off (the
// device is told endVoiceCommand: and nothing shows), else voice control comes for its route;
// the device ending it takes voice control away.
TEST_F(HTVoiceControlTest, BluetoothRequest)
{
    auto link = BTLinkManager::sharedInstance();
    auto headset = std::make_shared<BTDevice>("00:11:22:33:44:55", "Car Kit");
    link->pairDevice(headset);
    AQSystemController::sharedInstance()->setWirelessRoutes(
        {AQSystemController::routeDescription("HeadsetBT", AQController_PickableRouteType_Wireless, "00:11:22:33:44:55-tacl")});
    HTDefaults::localDefaults()->voiceControlDefaults()->setDisableVoiceControlForBluetoothRequests(true);
    FNLogCapture log;
    link->simulateVoiceCommandRequest(headset);
    runTransitions();
    EXPECT_FALSE(shownAlert());
    ASSERT_EQ(link->endedVoiceCommands().size(), 1u);
    EXPECT_EQ(link->endedVoiceCommands()[0], headset);
    EXPECT_TRUE(std::ranges::count(log.lines(), "Not starting VC because shouldNoEnter: YES disabledByPref: YES"));

    HTDefaults::localDefaults()->voiceControlDefaults()->setDisableVoiceControlForBluetoothRequests(false);
    link->simulateVoiceCommandRequest(headset);
    runTransitions();
    settle();
    ASSERT_TRUE(display());
    EXPECT_EQ(display()->configuredRoute()[AQController_RouteDescriptionKey_RouteUID].stringValue(), "00:11:22:33:44:55-tacl");
    EXPECT_TRUE(display()->session()->bluetoothInputAllowed());
    link->simulateVoiceCommandEnd(headset);
    settle();
    runTransitions();
    EXPECT_FALSE(shownAlert());
}

// A new alert cancels the one pending: its session loses its delegate and is cancelled. Three
// recorded audio files are heard last first, then the microphone again.
TEST_F(HTVoiceControlTest, NewAlertCancelsTheOldAndTestInputsRunLastFirst)
{
    auto first = HTVoiceControlAlert::alertFromMenuButton();
    auto firstSession = first->_session();
    auto second = HTVoiceControlAlert::alertFromMenuButton();
    EXPECT_EQ(HTVoiceControlAlert::pendingOrActiveAlert(), second);
    EXPECT_FALSE(firstSession->isValid());
    EXPECT_FALSE(firstSession->delegate());
    second->cancel();
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());

    FNFileManager::defaultManager()->createDirectoryAtPath("/tmp/voice", true);
    std::vector<FNValue> paths;
    for (const char* name : {"one", "two", "three"}) {
        const std::string path = std::string("/tmp/voice/") + name;
        const std::string words = std::string("phrase ") + name;
        FNDataWriteToFile(FNData(words.begin(), words.end()), path);
        paths.push_back(FNValue(path));
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTTestingConfigureNextVoiceRecognitionAudioInputPathsNotification,
                                                               nullptr, FNValue(paths));
    VRSpeechSimulation::say("from the microphone");
    auto session = std::make_shared<VRRecognitionSession>();
    std::vector<std::string> heard;
    for (int turn = 0; turn < 4; ++turn) {
        HTVoiceControlAlert::_setNextRecognitionAudioInputPathForSession(*session, turn == 0);
        session->reset();
        session->beginNextAction();
        settle(1.6);
    }
    for (const auto& call : session->calls())
        if (call.name == "heard")
            heard.push_back(call.arguments.at(0).stringValue());
    EXPECT_EQ(heard, (std::vector<std::string>{"phrase three", "phrase two", "phrase one", "from the microphone"}));
}

// Headphones pulled out while their button is held: the hold no longer starts voice control.
// Plugged in again, a full hold does.
TEST_F(HTVoiceControlTest, HeadphonesPluggedOutDuringTheHoldStartNothing)
{
    plugHeadphones(true, true);
    headset(true);
    advance(0.5);
    runUntilIdle();
    plugHeadphones(false, false);
    advance(1.0);
    runUntilIdle();
    runTransitions();
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());
    EXPECT_FALSE(shownAlert());
    headset(false);
    settle(1.0);

    plugHeadphones(true, true);
    headset(true);
    advance(1.31);
    runUntilIdle();
    runTransitions();
    EXPECT_TRUE(display());
    headset(false);
}

// An alert made but not shown goes with a home press: here headphones without a microphone,
// whose held button makes an alert that cannot show. One asked to show once it listens stays,
// and shows when its session begins listening (the display then plays the listening earcon for
// the turn that waited); once shown, nothing drops it that way.
TEST_F(HTVoiceControlTest, HomePressDropsAnAlertNotShownUnlessItWaitsToListen)
{
    plugHeadphones(true, false);
    headset(true);
    advance(1.31);
    runUntilIdle();
    runTransitions();
    ASSERT_TRUE(HTVoiceControlAlert::pendingOrActiveAlert());
    EXPECT_FALSE(shownAlert());
    HTClickHomeButton();
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());
    headset(false);
    plugHeadphones(false, false);
    settle(1.0);
    runTransitions();

    auto alert = HTVoiceControlAlert::alertFromMenuButton();
    alert->activateWhenReady();
    runTransitions();
    EXPECT_FALSE(shownAlert());
    HTClickHomeButton();
    settle(1.0);
    runTransitions();
    ASSERT_EQ(HTVoiceControlAlert::pendingOrActiveAlert(), alert);
    EXPECT_FALSE(shownAlert());

    auto session = alert->_session();
    EXPECT_FALSE(session->beginNextAction());
    EXPECT_TRUE(alert->isReadyToBeActivated());
    EXPECT_TRUE(session->hasDeferredAction());
    runUntilIdle();
    runTransitions();
    settle();
    ASSERT_EQ(shownAlert(), alert);
    ASSERT_TRUE(display());
    EXPECT_EQ(earcons(), std::vector<SystemSoundID>{1110});
    finishSound(1110);
    EXPECT_TRUE(display()->session()->isActivelyRecognizing());
    alert->cancelIfNotActivated();
    EXPECT_EQ(shownAlert(), alert);
    EXPECT_EQ(HTVoiceControlAlert::pendingOrActiveAlert(), alert);
}

// A matched finger while voice control shows over the lock screen unlocks nothing: the keys the
// finger opened are locked again at once, and the lock screen stays.
TEST_F(HTVoiceControlLockedTest, FingerWhileVoiceControlShowsKeepsThePasscodeLock)
{
    auto lock = HTDeviceLockController::sharedController();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(lock->isPasscodeLocked());
    holdHomeButton();
    ASSERT_TRUE(HTVoiceControlController::isVoiceControlVisible());
    HTUIBiometricEventMonitor::sharedInstance()->injectMatchingFinger();
    runUntilIdle();
    runTransitions();
    EXPECT_TRUE(lock->isPasscodeLocked());
    EXPECT_TRUE(lockScreen->isUILocked());
    EXPECT_TRUE(HTVoiceControlController::isVoiceControlVisible());
}
