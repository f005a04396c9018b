/*
 * Exercises the speech service and its session from outside, on a temporary device copied from the
 * demo phone and under a virtual clock. Time moves when a test calls listen, which advances the
 * clock and then runs the run loop until idle, so recognition and speaking end at points the test
 * chooses. The delegate writes each callback into one list of events, and tests compare the whole
 * list to check order as well as content. Session calls that can fail answer an optional error, so
 * EXPECT_FALSE around one means it succeeded.
 */
#include "speech/VRRecognitionSession.h"

#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A device with the demo phone's speech service, driven through a session whose delegate notes
// what it is told.
class VRRecognitionSessionTest : public ::testing::Test {
protected:
    struct Delegate : VRRecognitionSessionDelegate {
        bool beginAtOnce = true;
        std::vector<std::string> events;
        std::vector<std::string> urls;
        bool recognitionSessionWillBeginAction(VRRecognitionSession& session) override
        {
            // Asking the session from inside the callback tells the two kinds of action apart: the
            // coming action is already known when the delegate is asked.
            events.push_back(session.isRecognizing() ? "will-recognize" : "will-act");
            return beginAtOnce;
        }
        void recognitionSessionDidBeginAction(VRRecognitionSession&) override { events.push_back("began"); }
        void recognitionSessionDidCompleteActionWithError(VRRecognitionSession&, const std::optional<FNError>& error) override
        {
            // The code goes into the text, so a cancelled action would read "failed -4002".
            events.push_back(error ? "failed " + std::to_string(error->code) : "completed");
        }
        std::optional<FNError> recognitionSessionOpenURL(VRRecognitionSession&, const std::string& url) override
        {
            urls.push_back(url);
            return std::nullopt;
        }
        void recognitionSessionDidFinishSpeakingFeedbackStringWithError(VRRecognitionSession&,
                                                                        const std::optional<FNError>&) override
        {
            events.push_back("spoke");
        }
    };

    VRRecognitionSessionTest() : device_(TSDemoDevicePath()) {}
    // The body runs before the members are destroyed, so the process state is reset while the
    // device and the virtual clock still exist.
    ~VRRecognitionSessionTest() override { FNProcessState::resetForTesting(); }
    void SetUp() override
    {
        session = std::make_shared<VRRecognitionSession>();
        // The session keeps its delegate weakly; the fixture's own pointer is what keeps the
        // delegate alive through the test.
        session->setDelegate(delegate);
    }
    static void listen(double seconds)
    {
        FNRunLoopTesting::advanceTimeForTesting(seconds);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static std::string hostPath(const std::string& devicePath) { return *FNDevice::hostPath(devicePath); }

    // Members are built in this order and destroyed in reverse: the clock comes first and goes
    // last, so the device and the session live wholly in virtual time.
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<VRRecognitionSession> session;
};

} // namespace

// Languages come from the service's script and the user's choice; the choice is announced, and
// the model's resources follow it. A device without the service has none of it.
TEST_F(VRRecognitionSessionTest, LanguagesAndResources)
{
    ASSERT_TRUE(VRRecognitionSessionAvailable());
    EXPECT_EQ(VRPreferencesCopyAvailableLanguageIdentifiers(), (std::vector<std::string>{"en-US", "en-GB"}));
    EXPECT_EQ(VRPreferencesCopySpokenLanguageIdentifier(), "en-US");
    int announced = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        kVRPreferencesSpokenLanguageChangedNotification, nullptr, nullptr,
        [&announced](const std::shared_ptr<FNNotification>&) { ++announced; });
    // This language is not among the available ones, yet it is kept and answered as the choice.
    // The observer has counted by the next line without the run loop running, so the announcement
    // is made within the call.
    VRPreferencesSetSpokenLanguageIdentifier("fr-FR");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(VRPreferencesCopySpokenLanguageIdentifier(), "fr-FR");
    EXPECT_FALSE(VRRecognitionModelCopyResourceURL("Chatterbox", "strings"));
    VRPreferencesSetSpokenLanguageIdentifier("en-GB");
    EXPECT_EQ(VRRecognitionModelCopyResourceURL("Chatterbox", "strings"),
              std::string(kVRFrameworkDirectory) + "/en-GB.lproj/Chatterbox.strings");

    // Ten bytes leave a script that is there but cannot be parsed, which must give no languages.
    // This comes before the directory is removed, since that takes the script with it.
    std::filesystem::resize_file(hostPath(std::string(kVRFrameworkDirectory) + "/Script.plist"), 10);
    EXPECT_FALSE(VRPreferencesCopyAvailableLanguageIdentifiers());
    std::filesystem::remove_all(hostPath(kVRFrameworkDirectory));
    EXPECT_FALSE(VRRecognitionSessionAvailable());
    EXPECT_FALSE(VRCacheUpdateListenerAvailable());
}

// A recognition the delegate defers begins when asked again; it listens for the script's time at
// the script's level, then what the microphone heard is matched: a command shows its result and
// leads to its URL, which ends the session; its feedback is spoken.
TEST_F(VRRecognitionSessionTest, CommandOpensItsURL)
{
    delegate->beginAtOnce = false;
    EXPECT_TRUE(session->isRecognizing());
    // Deferring is no error: the call succeeds, but nothing is listening yet and the level stays
    // 0.
    EXPECT_FALSE(session->beginNextAction());
    EXPECT_TRUE(session->hasDeferredAction());
    EXPECT_EQ(session->inputLevelDB(), 0.0f);
    // The delegate would still answer no, but a deferred action begins without asking it again;
    // that is why the events below hold "will-recognize" once.
    EXPECT_FALSE(session->beginNextAction());
    EXPECT_TRUE(session->isActivelyRecognizing());
    EXPECT_EQ(session->inputLevelDB(), -28.0f);
    EXPECT_EQ(session->beginNextAction()->code, kVRErrorBusy);
    // Said after listening began and still heard, because the phrase is matched when the listening
    // time ends. The trailing space does not prevent the match.
    VRSpeechSimulation::say("Open Clock ");
    listen(1.5);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will-recognize", "began", "completed"}));
    EXPECT_EQ(session->displayResultString(), "Open Clock");
    EXPECT_EQ(session->displayStatusString(), "Opening Clock");
    EXPECT_TRUE(session->nextActionWillTerminateSession());
    EXPECT_FALSE(session->nextActionWillRecognize());
    EXPECT_FALSE(session->beginSpeakingFeedbackString());
    listen(0.8);
    EXPECT_EQ(VRSpeechSimulation::spokenStrings(), std::vector<std::string>{"Opening Clock"});

    delegate->beginAtOnce = true;
    // Drops what the recognition and the speaking noted, so the next comparison covers the URL
    // action alone.
    delegate->events.clear();
    // Opening the URL needs no listen call: the action begins and completes inside
    // beginNextAction.
    EXPECT_FALSE(session->beginNextAction());
    EXPECT_EQ(delegate->urls, std::vector<std::string>{"clock-worldclock:"});
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will-act", "began", "completed"}));
    EXPECT_TRUE(session->isFinished());
    EXPECT_FALSE(session->isValid());
    EXPECT_EQ(session->beginNextAction()->code, kVRErrorFinished);
}

// Nothing matched finishes the session still valid, and a reset listens again; test audio files
// stand for the microphone, one per recognition; a cancelled session hears nothing more.
TEST_F(VRRecognitionSessionTest, NoMatchResetAndTestInput)
{
    // Nothing was said, so the recognition ends without a result to show or feedback to speak.
    EXPECT_FALSE(session->beginNextAction());
    listen(1.5);
    EXPECT_TRUE(session->isFinished());
    EXPECT_TRUE(session->isValid());
    EXPECT_FALSE(session->displayResultString());
    EXPECT_EQ(session->beginSpeakingFeedbackString()->code, kVRErrorNothingToSpeak);

    FNFileManager::defaultManager()->createDirectoryAtPath("/tmp", true);
    FNDataWriteToFile(FNData{'h', 'e', 'l', 'p'}, "/tmp/help.txt");
    // Without the reset the finished session would refuse the next action with kVRErrorFinished.
    EXPECT_FALSE(session->reset());
    session->setNextRecognitionAudioInputPath("/tmp/help.txt");
    // Both inputs are ready, and the result below is that of "help": the file takes the place of
    // the microphone for this recognition.
    VRSpeechSimulation::say("what time is it");
    EXPECT_FALSE(session->beginNextAction());
    listen(1.5);
    EXPECT_EQ(session->displayResultString(), "Say a command");
    EXPECT_TRUE(session->nextActionWillRecognize());
    EXPECT_FALSE(session->beginNextAction());
    session->cancelMaintainingKeepAlive(true);
    // Cleared after the cancel, so the check concerns later events only. Two seconds is longer
    // than the 1.5 a recognition is given above, so one still running would have shown itself.
    delegate->events.clear();
    listen(2);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(session->isValid());
    EXPECT_EQ(session->keywordCount(), 5);
    // Indexes start at 0, so 4 is the last of the five keywords, which can still be read after the
    // cancel.
    EXPECT_EQ(session->keywordAtIndex(4), "What time is it");
}
