#include "workspace/HTUnlockedShellTestCase.h"

#include "core/HTUIController.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "device/HTMediaController.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNNumberFormatter.h"
#include "homescreen/root/HTHomeScreenViewController.h"
#include "medialink/MQMediaLink.h"
#include "stagehand/SHSystemService.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWApplication.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kServicesNotes = "com.varnel.notes";
constexpr const char* kServicesMaps = "com.varnel.Maps";

using HTShellServicesTest = HTUnlockedShellTestCase;

bool iconRotationFrozen()
{
    const auto& reasons = HTUIController::sharedInstance()->homeScreenViewController()->iconRotationPreventionReasons();
    return reasons && reasons->count("HTDisableActiveInterfaceOrientationChangeAssertion") != 0;
}

} // namespace

// An assertion held twice is held once: one removal frees the orientation and the icons' rotation.
TEST_F(HTShellServicesTest, OrientationAssertionAddedTwiceIsReleasedByOneRemoval)
{
    auto assertion = std::make_shared<HTDisableActiveInterfaceOrientationChangeAssertion>("test");
    hearth()->addDisableActiveInterfaceOrientationChangeAssertion(assertion);
    hearth()->addDisableActiveInterfaceOrientationChangeAssertion(assertion);
    EXPECT_TRUE(hearth()->hasDisableActiveInterfaceOrientationChangeAssertions());
    EXPECT_TRUE(iconRotationFrozen());
    hearth()->removeDisableActiveInterfaceOrientationChangeAssertion(assertion.get());
    EXPECT_FALSE(hearth()->hasDisableActiveInterfaceOrientationChangeAssertions());
    EXPECT_FALSE(iconRotationFrozen());
}

// While a paused application is the now-playing one, only the front-most application may take
// its place; a background process is ignored.
TEST_F(HTShellServicesTest, NowPlayingRequestsOverAPausedApplication)
{
    launch(kServicesNotes);
    const auto notes = app(kServicesNotes)->pid();
    const auto maps = app(kServicesMaps)->pid();
    ASSERT_NE(notes, 0);
    hearth()->setNowPlayingInfoForProcessWithPID(FNValue::dictionary({{"title", "Paused"}}), 4242);
    ASSERT_FALSE(HTMediaController::sharedInstance()->isPlaying());
    struct Case {
        std::int32_t pid;
        std::int32_t expected;
    };
    for (const Case& c : {Case{maps == 0 ? 4343 : maps, 4242}, Case{notes, notes}}) {
        hearth()->setNowPlayingInfoForProcessWithPID(FNValue::dictionary({{"title", "Other"}}), c.pid);
        EXPECT_EQ(hearth()->nowPlayingProcessPID(), c.expected) << c.pid;
    }
    EXPECT_FALSE(hearth()->isNowPlayingAppPlaying());
}

// The plain percent sign reads left to right; a locale's own sign right to left.
TEST_F(HTShellServicesTest, PercentStringsAreEmbeddedByTheirSign)
{
    struct Case {
        const char* locale;
        const char* opening;
        bool plainSign;
    };
    for (const Case& c : {Case{"en_US", "\u202A", true}, Case{"ar_EG", "\u202B", false}, Case{"fa_IR", "\u202B", false}}) {
        hearth()->percentFormatter()->setLocale(FNLocale::localeWithLocaleIdentifier(c.locale));
        const std::string text = hearth()->formattedPercentStringForNumber(0.5);
        EXPECT_EQ(text.rfind(c.opening, 0), 0u) << c.locale << ": " << text;
        EXPECT_EQ(text.substr(text.size() - 3), "\u202C") << c.locale;
        EXPECT_EQ(text.find('%') != std::string::npos, c.plainSign) << c.locale;
    }
}

// Tearing down ignores the user, ends the applications and relaunches the shell 4 s later.
TEST_F(HTShellServicesTest, TearDownRelaunchesAfterFourSeconds)
{
    launch(kServicesNotes);
    hearth()->tearDown();
    EXPECT_TRUE(PWApplication::sharedApplication()->isIgnoringInteractionEvents());
    auto relaunches = [] {
        int count = 0;
        for (const auto& request : SHSystemService::sharedInstance()->requestsForTesting())
            count += request.kind == SHSystemService::Request::ExitAndRelaunch;
        return count;
    };
    advance(3.9);
    runUntilIdle();
    EXPECT_EQ(relaunches(), 0);
    EXPECT_LT(app(kServicesNotes)->pid(), 1);
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(relaunches(), 1);
}

// Launching by identifier: an unknown one answers no; a known one activates, suspended when asked.
TEST_F(HTShellServicesTest, LaunchByIdentifier)
{
    EXPECT_FALSE(hearth()->launchApplicationWithIdentifierSuspended("com.example.none", false));
    EXPECT_TRUE(hearth()->launchApplicationWithIdentifierSuspended(kServicesNotes, false));
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kServicesNotes));
}

// Voice recognition inputs: one missing file posts nothing and answers no.
TEST_F(HTShellServicesTest, VoiceRecognitionPathsMustAllExist)
{
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTTestingConfigureNextVoiceRecognitionAudioInputPathsNotification", nullptr, nullptr,
        [&](const auto&) { ++posted; });
    device_.write("/tmp/voice.wav", "RIFF");
    EXPECT_FALSE(hearth()->setNextVoiceRecognitionAudioInputPaths({"/tmp/voice.wav", "/tmp/missing.wav"}));
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(hearth()->setNextVoiceRecognitionAudioInputPaths({"/tmp/voice.wav"}));
    EXPECT_EQ(posted, 1);
}

// The shell's status bar counts as hidden exactly while a settings assertion keeps it at alpha 0.
TEST_F(HTShellServicesTest, StatusBarHiddenFollowsTheSettingsAssertions)
{
    auto shown = std::make_shared<HTAppStatusBarSettingsAssertion>(false, 4, "shown");
    EXPECT_FALSE(hearth()->isHearthStatusBarHidden());
    auto hidden = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 6, "hidden");
    EXPECT_TRUE(hearth()->isHearthStatusBarHidden());
    hidden->invalidate();
    EXPECT_FALSE(hearth()->isHearthStatusBarHidden());
    shown->invalidate();
}
