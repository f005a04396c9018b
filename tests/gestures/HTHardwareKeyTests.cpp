#include "gestures/HTButtonsTestCase.h"

#include "aggregation/AGClient.h"
#include "device/HTEventRoutingHelpers.h"
#include "graphicsevents/GRServices.h"
#include "hidevents/HSEvent.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "assistant/HTAssistantController.h"
#include "audio/AQSystemController.h"
#include "keelson/KLSDisplaySimulation.h"
#include "medialink/MQMediaLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::ranges::find(lines, line) != lines.end();
}

// The reliability usage counters, by key.
std::map<std::string, std::int64_t> hookupCounts()
{
    std::map<std::string, std::int64_t> counts;
    for (const auto& [key, value] : AGClientScalars())
        if (key.starts_with("com.varnel.reliability.hookup."))
            counts.emplace(key, value);
    return counts;
}

// Keys as the event-routing service hands them to the shell: the swallow gate, the dispatch table
// and its usage counters, keyboards coming and going.
class HTHardwareKeyTest : public HTButtonsTestCase {
protected:
    void key(int page, int usage, bool down, int source, const std::string& display = "")
    {
        input().injectKeyEvent(page, usage, down, source, display);
        runUntilIdle();
    }
    void screenOff()
    {
        HTSetBacklightFactorImmediately(0, 1);
        runUntilIdle();
    }
};

// A letter typed on a dark screen wakes it and is swallowed with its up; the keys that wake
// without swallowing still act; the device's own buttons never touch the gate.
TEST_F(HTHardwareKeyTest, SwallowGateTable)
{
    struct Case {
        int usage;
        int source;
        bool swallowed;
    };
    const Case cases[] = {
        {0x04, 1, true},  // a letter from a keyboard
        {0x04, 3, true},  // the same from the other keyboard source
        {0xE9, 1, false}, // volume up wakes and passes
        {0xCD, 1, false}, // play/pause wakes and passes
        {0xE9, 0, false}, // the device's own volume button never counts
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.usage);
        screenOff();
        log_.clear();
        const int page = test.usage == 0x04 ? 0x07 : 0x0C;
        key(page, test.usage, true, test.source);
        key(page, test.usage, false, test.source);
        const auto lines = log_.lines();
        EXPECT_EQ(contains(lines, "Started swallowing events"), test.swallowed);
        EXPECT_EQ(contains(lines, "Stopped swallowing events"), test.swallowed);
        // Only keys that were not swallowed reach the dispatcher.
        const bool dispatched = std::ranges::any_of(lines, [](const std::string& line) { return line.starts_with("usagePage:"); });
        EXPECT_EQ(dispatched, !test.swallowed);
    }
}

// Holding one key and pressing a second swallows both; the up that brings the count to 0 ends it.
TEST_F(HTHardwareKeyTest, SwallowingEndsWithTheLastKeyUp)
{
    screenOff();
    log_.clear();
    key(0x07, 0x04, true, 1);
    key(0x07, 0x05, true, 1);
    key(0x07, 0x04, false, 1);
    EXPECT_FALSE(contains(log_.lines(), "Stopped swallowing events"));
    key(0x07, 0x05, false, 1);
    EXPECT_TRUE(contains(log_.lines(), "Stopped swallowing events"));
    log_.clear();
    key(0x07, 0x04, true, 1);
    key(0x07, 0x04, false, 1);
    EXPECT_FALSE(contains(log_.lines(), "Started swallowing events"));
}

// A keyboard removed while a key is held resets the gate, so the next key is delivered.
TEST_F(HTHardwareKeyTest, RemovingTheKeyboardClearsTheSwallowState)
{
    GRSimulateHardwareKeyboardAttached(true);
    screenOff();
    key(0x07, 0x04, true, 1);
    GRSimulateHardwareKeyboardAttached(false);
    runUntilIdle();
    HTSetBacklightFactorImmediately(1, 1);
    runUntilIdle();
    log_.clear();
    key(0x07, 0x05, true, 1);
    EXPECT_TRUE(std::ranges::any_of(log_.lines(), [](const std::string& line) { return line.starts_with("usagePage: 0x7 usage: 0x5"); }));
}

// The usage counters of the dispatch table, per key and source.
TEST_F(HTHardwareKeyTest, ReliabilityCounters)
{
    struct Case {
        int page;
        int usage;
        bool down;
        int source;
        const char* counter; // nullptr: counts nothing
    };
    const Case cases[] = {
        {0x0C, 0x30, true, 0, "sleepButton"},
        {0x0C, 0x30, true, 1, nullptr},
        {0x0C, 0x40, true, 0, "homeButton"},
        {0x0C, 0x40, false, 0, nullptr},
        {0x0C, 0xE9, true, 0, "volumeUpButton"},
        {0x0C, 0xE9, true, 4, "headphoneVolumeUp"},
        {0x0C, 0xEA, true, 0, "volumeDownButton"},
        {0x0C, 0xEA, true, 4, "headphoneVolumeDown"},
        {0x0B, 0x21, true, 0, "headphonePause"},
        {0x0B, 0x2E, false, 0, "ringerLockButton"},
        {0xFF09, 0x01, true, 0, "smartCoverClosed"},
        {0xFF09, 0x01, false, 0, "smartCoverOpen"},
        {0xFF07, 0x01, true, 0, "headphoneConnect"},
        {0x0C, 0x221, true, 0, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.usage);
        auto before = hookupCounts();
        key(test.page, test.usage, test.down, test.source);
        const auto after = hookupCounts();
        std::map<std::string, std::int64_t> counted;
        for (const auto& [name, value] : after)
            if (value != before[name])
                counted[name] = value - before[name];
        if (test.counter)
            EXPECT_EQ(counted, (std::map<std::string, std::int64_t>{{std::string("com.varnel.reliability.hookup.") + test.counter, 1}}));
        else
            EXPECT_EQ(counted, (std::map<std::string, std::int64_t>{}));
        if (test.page == 0x0C && test.usage == 0x40)
            key(0x0C, 0x40, !test.down, test.source);
    }
}

// Keys of the table are consumed; unknown ones and the up of a down-only key go on to the toolkit.
TEST_F(HTHardwareKeyTest, DispatchAnswers)
{
    auto hearth = this->hearth();
    struct Case {
        int page;
        int usage;
        bool down;
        bool consumed;
    };
    const Case cases[] = {
        {0x0C, 0xB0, true, true}, {0x0C, 0xB0, false, false}, {0x0C, 0x40, true, true}, {0x0C, 0x40, false, true},
        {0x0C, 0x1234, true, false}, {0x07, 0x04, true, false}, {0x0C, 0xE9, false, true}, {0xFF09, 0x03, true, true},
        {0x0C, 0x1B1, true, true},   {0x0C, 0x1B1, false, false}, {0x0C, 0x221, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.usage);
        auto event = HSEvent::keyboardEvent(test.page, test.usage, test.down, 1);
        KLSHIDEventSetSource(event, 0);
        EXPECT_EQ(hearth->__handleHIDEvent(event), test.consumed);
    }
    EXPECT_TRUE(contains(log_.lines(), "Ignoring unknown smart cover state"));
}

// The consumer home key of a car display only goes to the car screen, on its up; from a keyboard
// it is the home button.
TEST_F(HTHardwareKeyTest, ConsumerHomeKeyFromACarDisplay)
{
    key(0x0C, 0x223, true, 1, "car");
    EXPECT_TRUE(contains(log_.lines(), "Autocast home button DOWN"));
    EXPECT_FALSE(hearth()->isMenuButtonDown());
    key(0x0C, 0x223, false, 1, "car");
    EXPECT_TRUE(contains(log_.lines(), "Autocast home button UP"));
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.pushes"), 0);

    key(0x0C, 0x223, true, 1);
    EXPECT_TRUE(hearth()->isMenuButtonDown());
    key(0x0C, 0x223, false, 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.pushes"), 1);
}

// Each media key sends its command to what plays now, on its down only.
TEST_F(HTHardwareKeyTest, MediaKeysSendTheirCommands)
{
    struct Case {
        int usage;
        const char* call;
    };
    const Case cases[] = {
        {0xB0, "sendCommand(0"},      {0xB1, "sendCommand(1"},      {0xB9, "sendCommand(6"},
        {0xBC, "sendCommand(7"},      {0xBE, "setPlaybackSpeed(0)"}, {0xCA, "setPlaybackSpeed(1)"},
        {0xCB, "setPlaybackSpeed(2)"}, {0xCD, "sendCommand(2"},      {0x25B, "sendCommand(21"},
        {0x25C, "sendCommand(22"},    {0x262, "sendCommand(23"},
    };
    auto media = MQMediaLinkSimulation::sharedInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.usage);
        const auto before = media->calls().size();
        key(0x0C, test.usage, true, 0);
        key(0x0C, test.usage, false, 0);
        const auto calls = media->calls();
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_TRUE(calls.back().description().starts_with(test.call)) << calls.back().description();
    }
}

// The mute key flips the full mute on each down; its up does nothing.
TEST_F(HTHardwareKeyTest, MuteKeyTogglesMute)
{
    auto audio = AQSystemController::sharedAQSystemController();
    const bool before = audio->attributeForKey(AQSystemController_FullMuteAttribute).boolValue();
    key(0x0C, 0xE2, true, 0);
    EXPECT_NE(audio->attributeForKey(AQSystemController_FullMuteAttribute).boolValue(), before);
    key(0x0C, 0xE2, false, 0);
    EXPECT_NE(audio->attributeForKey(AQSystemController_FullMuteAttribute).boolValue(), before);
    key(0x0C, 0xE2, true, 0);
    EXPECT_EQ(audio->attributeForKey(AQSystemController_FullMuteAttribute).boolValue(), before);
}

// The brightness keys of both pages step the display while held; a keyboard removed with one held
// stops the repeat, since its up never comes.
TEST_F(HTHardwareKeyTest, BrightnessKeysStepAndStopWithTheKeyboard)
{
    auto display = KLSServerSimulation::sharedInstance()->display();
    struct Case {
        int page;
        int usage;
        bool brighter;
    };
    for (const Case test : {Case{0x0C, 0x6F, true}, Case{0x0C, 0x70, false}, Case{0xFF01, 0x20, true}, Case{0xFF01, 0x21, false}}) {
        SCOPED_TRACE(test.usage);
        display->setBrightness(0.5f, 1);
        key(test.page, test.usage, true, 0);
        key(test.page, test.usage, false, 0);
        EXPECT_EQ(display->brightness() > 0.5f, test.brighter);
        EXPECT_NE(display->brightness(), 0.5f);
    }

    GRSimulateHardwareKeyboardAttached(true);
    runUntilIdle();
    display->setBrightness(0.5f, 1);
    key(0x0C, 0x6F, true, 1);
    const float held = display->brightness();
    EXPECT_GT(held, 0.5f);
    GRSimulateHardwareKeyboardAttached(false);
    runUntilIdle();
    advance(2);
    EXPECT_EQ(display->brightness(), held);
}

// The voice-command key counts only from a car display or an accessory: an accessory's press
// brings up the demo phone's assistant, whose plug-in then takes the presses that follow.
TEST_F(HTHardwareKeyTest, VoiceCommandKeySources)
{
    key(0x0C, 0xCF, true, 0);
    EXPECT_TRUE(contains(log_.lines(), "Unknown Vesper Button: DOWN ignored (source = 0)"));
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
    key(0x0C, 0xCF, true, 4);
    EXPECT_TRUE(contains(log_.lines(), "Accessory Vesper Button: DOWN"));
    EXPECT_FALSE(contains(log_.lines(), "Not handling voice command button (11) because the assistantController didn't want it"));
    EXPECT_TRUE(HTAssistantController::isAssistantVisible() || HTAssistantController::isAssistantRunningHidden());
    key(0x0C, 0xCF, false, 4);
    EXPECT_TRUE(contains(log_.lines(), "Accessory Vesper Button: UP"));
}

} // namespace
