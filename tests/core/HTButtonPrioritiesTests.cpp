/*
 * Checks who takes the volume and lock buttons, and how the shell reports the application that is
 * recording. The tests change one input at a time (front application, button registrations, lock
 * state, audio attributes or backlight), let the run loop go idle, then read the result.
 * Precedence is read twice, from the shell and from the simulated server, so a value that is
 * worked out but not passed on fails too. Audio state lives in a shared controller, which the
 * fixture clears after each test.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "audio/AQSystemController.h"
#include "hearthservices/HTSNowRecording.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPrecedenceNotes = "com.varnel.notes";
constexpr const char* kPrecedenceTrails = "com.example.trailmap";
constexpr const char* kPrecedenceMusic = "com.varnel.Music";

// The demo phone, which manages the button precedence, unlocked with nothing playing.
class HTButtonPrioritiesTest : public HTUnlockedShellTestCase {
protected:
    void TearDown() override
    {
        // An empty value stands for no attribute. The locked test ends with a playing value still
        // set, so it is cleared here and not in the test.
        audio()->setAttributeForKey(FNValue(), AQSystemController_AudioIsPlayingSomewhereAttribute);
        audio()->setAttributeForKey(FNValue(), AQSystemController_IsSomeoneRecordingAttribute);
    }
    static std::shared_ptr<AQSystemController> audio() { return AQSystemController::sharedAQSystemController(); }
    static int serverPrecedence()
    {
        return KLSServerSimulation::sharedInstance()->switches()->volumeAndPowerButtonPrecedence();
    }
    // The count covers the recorded calls so far, so compare it before and after a step, not with
    // a fixed number.
    static std::size_t precedenceCalls()
    {
        return KLSServerSimulation::sharedInstance()
            ->callsNamedForTesting("KLSHIDServicesSetVolumeAndPowerButtonPrecedence")
            .size();
    }
    // Runs the loop before returning, so callers can check the precedence at once.
    void registerForBothButtons(const std::shared_ptr<HTApplication>& application)
    {
        hearth()->setAppRegisteredForLockButtonEventsIsActive(application, true);
        hearth()->setAppRegisteredForVolumeEventsIsActive(application, true);
        runUntilIdle();
    }
    void setScreenOn(bool on)
    {
        HTBacklightController::sharedInstance()->setBacklightFactorSource(on ? 1 : 0, 0);
        runUntilIdle();
    }
};

} // namespace

// Unlocked: the front application registered first for both buttons takes them (0); the same
// application in the background does not (1).
TEST_F(HTButtonPrioritiesTest, UnlockedFollowsTheFrontApplicationsRegistrations)
{
    EXPECT_EQ(hearth()->volumeAndLockButtonPrecedence(), 1u);
    launch(kPrecedenceNotes);
    registerForBothButtons(app(kPrecedenceNotes));
    EXPECT_EQ(hearth()->volumeAndLockButtonPrecedence(), 0u);
    EXPECT_EQ(serverPrecedence(), 0);

    // Both registrations stay in place, so the return from 0 to 1 comes from leaving the front
    // alone.
    HTWorkspaceActivateHearth();
    runTransitions();
    EXPECT_EQ(hearth()->volumeAndLockButtonPrecedence(), 1u);
    EXPECT_EQ(serverPrecedence(), 1);
}

// Locked: with audio playing the screen decides (off 2, on 1); with nothing playing the shell
// takes the buttons (2). A notification that changes nothing calls the server no more.
TEST_F(HTButtonPrioritiesTest, LockedFollowsAudioAndTheScreen)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    struct Case {
        bool playing;
        bool screenOn;
        unsigned expected;
    };
    // Neighbouring rows differ in one input: turning the screen on takes 2 to 1, stopping the
    // audio takes it back to 2, and turning the screen off then changes nothing.
    for (const Case& c : {Case{true, false, 2}, Case{true, true, 1}, Case{false, true, 2}, Case{false, false, 2}}) {
        SCOPED_TRACE(FNFormat("playing %d, screen on %d", c.playing, c.screenOn));
        audio()->setAttributeForKey(FNValue(c.playing), AQSystemController_AudioIsPlayingSomewhereAttribute);
        // This also runs the loop for the audio change made just above.
        setScreenOn(c.screenOn);
        EXPECT_EQ(hearth()->volumeAndLockButtonPrecedence(), c.expected);
        EXPECT_EQ(serverPrecedence(), int(c.expected));
    }
    // Taken once shell and server agree on 2, so a further call could only come from the two
    // updates below.
    const std::size_t calls = precedenceCalls();
    hearth()->_updateVolumeAndPowerButtonPrioritiesForNotification();
    hearth()->_updateVolumeAndPowerButtonPrioritiesForNotification();
    runUntilIdle();
    EXPECT_EQ(precedenceCalls(), calls);
}

// A recorder is published and marked; a system application gets no override and publishes 0, as
// does an application that cannot record in the background (whose bar the home screen cancels).
TEST_F(HTButtonPrioritiesTest, RecordingApplications)
{
    launch(kPrecedenceMusic);
    launch(kPrecedenceTrails);
    HTWorkspaceActivateHearth();
    runTransitions();
    struct Case {
        const char* bundleIdentifier;
        bool published;
        unsigned cancelledOverHome;
    };
    for (const Case& c : {Case{kPrecedenceMusic, false, 0}, Case{kPrecedenceTrails, true, 4}}) {
        SCOPED_TRACE(c.bundleIdentifier);
        auto application = app(c.bundleIdentifier);
        // 0 is also what is read when no recorder is published, so a pid of 0 would prove nothing
        // below.
        ASSERT_NE(application->pid(), 0);
        audio()->setAttributeForKey(FNValue(application->pid()), AQSystemController_IsSomeoneRecordingAttribute);
        runUntilIdle();
        EXPECT_EQ(hearth()->nowRecordingApp(), application);
        EXPECT_EQ(HTSGetNowRecordingPid(), c.published ? application->pid() : 0);
        EXPECT_EQ(HTWorkspaceStatusBarStyleOverridesToCancelWithoutAlerts(), c.cancelledOverHome);
        // The first argument is read only for "acquire" calls, so other calls may carry none.
        for (const auto& call : HTSStatusBarStyleOverridesAssertion::serverCalls())
            EXPECT_FALSE(call.name == "acquire" && call.arguments.front() == FNValue(4)) << call.name;
        // Ends the recording inside the loop, so the next case starts with no recorder.
        audio()->setAttributeForKey(FNValue(), AQSystemController_IsSomeoneRecordingAttribute);
        runUntilIdle();
        EXPECT_EQ(hearth()->nowRecordingApp(), nullptr);
        EXPECT_EQ(HTSGetNowRecordingPid(), 0);
    }
}
