#include "assistant/HTAssistantController.h"
#include "assistant/HTVoiceControlController.h"

#include "core/HTPolicyAggregator.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include "audio/AQSystemController.h"
#include "callcontrol/TWCallCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "speech/VRRecognitionSession.h"

#include <algorithm>

namespace {

// The wired headset's button and the home hold on a booted phone whose assistant is on (its
// scripted plug-in chooses a 0.5 s hold for the headset).
class HTVoiceControlRoutingTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        ASSERT_TRUE(plugin());
        plugin()->script().activationInterval = 0.5;
    }
    static std::shared_ptr<HTUIScriptedPluginController> plugin()
    {
        return std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    }
    static void headset(bool down)
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        if (down)
            input.injectButtonDown(0x0B, 0x21, "main");
        else
            input.injectButtonUp(0x0B, 0x21, "main");
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static int count(const std::vector<int>& events, int event) { return int(std::ranges::count(events, event)); }
    static int headsetActivations()
    {
        return int(std::ranges::count_if(plugin()->handledEvents(), [](const HTUIScriptedPluginController::HandledEvent& handled) {
            return handled.event == 2 && handled.eventSource == 2;
        }));
    }
};

} // namespace

// Assistant on: a hold for the interval the assistant chose activates it with event 2 from source
// 2 (prepared for that interval first); a release before that cancels event 2 and activates
// nothing.
TEST_F(HTVoiceControlRoutingTest, AssistantTakesTheHeadsetHold)
{
    auto router = HTVoiceControlController::sharedInstance();
    headset(true);
    EXPECT_EQ(count(plugin()->preparedEvents(), 2), 1);
    EXPECT_TRUE(router->delayedAssistantActivationPending());
    advance(0.3);
    headset(false);
    EXPECT_EQ(count(plugin()->cancelledEvents(), 2), 1);
    EXPECT_FALSE(router->delayedAssistantActivationPending());
    advance(1);
    runUntilIdle();
    EXPECT_EQ(headsetActivations(), 0);

    advance(1);
    headset(true);
    advance(0.51);
    runUntilIdle();
    EXPECT_EQ(headsetActivations(), 1);
    EXPECT_TRUE(HTAssistantController::isAssistantVisible());
    headset(false);
    EXPECT_EQ(count(plugin()->cancelledEvents(), 2), 1);
}

// A second click within the multi-click window cancels the scheduled action, and a call that
// comes in during the hold keeps the assistant away.
TEST_F(HTVoiceControlRoutingTest, SecondClickOrCallStopsTheHold)
{
    headset(true);
    advance(0.1);
    headset(false);
    advance(0.1);
    headset(true);
    EXPECT_EQ(count(plugin()->preparedEvents(), 2), 1);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(headsetActivations(), 0);
    headset(false);

    advance(1);
    runUntilIdle();
    headset(true);
    EXPECT_EQ(count(plugin()->preparedEvents(), 2), 2);
    TWCallCenter::sharedInstance()->receiveCall("555-0100");
    runUntilIdle();
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(headsetActivations(), 0);
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
}

// Voice control's entry checks: the first failing one is logged. The assistant being on refuses
// it; with the assistant off it may start, unless the spoken language is not one the speech
// service has, which refuses it however the other checks went. The cache listener follows.
TEST_F(HTVoiceControlRoutingTest, VoiceEntryLogsTheFirstFailingCheck)
{
    FNLogCapture log;
    EXPECT_FALSE(HTVoiceControlAlert::shouldEnterVoiceControl());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().rfind("Not entering VC because: ", 0), 0u) << log.lines().back();
    EXPECT_FALSE(VRCacheUpdateListener::sharedListener()->isListening());

    plugin()->script().supportedAndEnabled = false;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTUIPluginActivationSettingsDidChangeNotification, plugin());
    EXPECT_TRUE(VRCacheUpdateListener::sharedListener()->isListening());
    EXPECT_EQ(log.lines().back(), "Registering voice control alert");
    EXPECT_TRUE(HTVoiceControlAlert::shouldEnterVoiceControl());

    VRPreferencesSetSpokenLanguageIdentifier("fr-FR");
    EXPECT_FALSE(HTVoiceControlAlert::shouldEnterVoiceControl());
    EXPECT_EQ(log.lines().back(), "Language fr-FR is not valid for VoiceControl");
    AQSystemController::sharedInstance()->setAttributeForKey(false, AQSystemController_SystemHasAudioInputDeviceAttribute);
    EXPECT_FALSE(HTVoiceControlAlert::shouldEnterVoiceControl());
    const auto& lines = log.lines();
    EXPECT_EQ(lines[lines.size() - 2], "Not entering VC because we don't have an audio input device");
    EXPECT_EQ(lines.back(), "Language fr-FR is not valid for VoiceControl");
    VRPreferencesSetSpokenLanguageIdentifier("en-GB");
    AQSystemController::sharedInstance()->setAttributeForKey(FNValue(), AQSystemController_SystemHasAudioInputDeviceAttribute);
    EXPECT_TRUE(HTVoiceControlAlert::shouldEnterVoiceControl());
}

// Applications that disabled voice control: one that runs refuses it; an empty identifier changes
// nothing; one that is not running is dropped by the next question.
TEST_F(HTVoiceControlRoutingTest, DisabledApplicationsArePruned)
{
    HTVoiceDisabledBundles::setAppDisabledVoiceControl(true, "");
    EXPECT_FALSE(HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
    HTVoiceDisabledBundles::setAppDisabledVoiceControl(true, "com.varnel.not-installed");
    EXPECT_FALSE(HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
    // Pruned: enabling it again finds nothing to remove and the answer stays no.
    HTVoiceDisabledBundles::setAppDisabledVoiceControl(false, "com.varnel.not-installed");
    EXPECT_FALSE(HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
    auto policy = HTSceneManagerCoordinator::mainDisplaySceneManager()->policyAggregator();
    std::string explanation;
    EXPECT_FALSE(policy->allowsCapabilityExplanation(HTPolicyCapabilityVoiceControl, &explanation));
    EXPECT_FALSE(explanation.empty());
}
