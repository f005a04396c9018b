#include "monkey/HTShellMonkey.h"

#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "lockscreen/HTLockScreenManager.h"
#include "testsupport/TSChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

std::string environment(const char* name, const std::string& fallback = {})
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string shortName(const std::string& device)
{
    return device == "demo-tablet" ? "Tablet" : device == "demo-phone" ? "Phone" : "Device";
}

// A demo device booted, unlocked and at rest, then played by the monkey from a seed; a broken
// invariant fails the test with the seed and every event played.
class HTShellMonkeyTestBase : public HTShellTestCase {
protected:
    explicit HTShellMonkeyTestBase(const std::string& device) : HTShellTestCase(device), device_(device) {}

    void playMonkey(std::uint64_t seed, int events)
    {
        boot();
        runTransitions();
        if (HTLockScreenManager::sharedInstance()->isUILocked()) {
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
            runTransitions();
        }
        HTShellMonkey::Options options;
        options.device = device_;
        options.seed = seed;
        options.events = events;
        options.trace = !environment("HEARTH_MONKEY_TRACE").empty();
        leaveOut(environment("HEARTH_MONKEY_WITHOUT"));
        options.without = without_;
        HTShellMonkey monkey(options, clock_.clock(), log_, hearth());
        monkey.play();
        if (monkey.failures().empty())
            return;
        // What the screen showed when the invariant broke, for a person to look at.
        const std::string picture = "monkey-" + device_ + "-seed-" + std::to_string(seed);
        HTRenderScreenToTestImage(picture, 1);
        ADD_FAILURE() << monkey.failures().front() << "\nscreen: " << HTTestImagePath(picture) << "\n" << monkey.transcript();
    }

    // Kinds of event, separated by commas, the monkey does not play.
    void leaveOut(const std::string& kinds)
    {
        std::istringstream list(kinds);
        for (std::string kind; std::getline(list, kind, ',');)
            without_.insert(kind);
    }

    const std::string device_;
    std::set<std::string> without_;
};

// The fixed set CI plays: seeds 1 to 20, 300 events each, on each demo device, every kind of
// event. A kind whose fault waits for a mend may be left out here (`leaveOut`, by name, separated
// by commas) until it is mended.

class HTShellMonkeyTest : public HTShellMonkeyTestBase,
                          public testing::WithParamInterface<std::tuple<const char*, std::uint64_t>> {
protected:
    HTShellMonkeyTest() : HTShellMonkeyTestBase(std::get<0>(GetParam())) {}
};

// Under the address sanitizer each event costs several times as much: the sanitized run plays the
// start of each seed, for the memory faults, and the plain run the whole of it.
constexpr int kCIEvents = kTSAddressSanitizer ? 60 : 300;

TEST_P(HTShellMonkeyTest, PlaysThreeHundredEvents)
{
    playMonkey(std::get<1>(GetParam()), kCIEvents);
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTShellMonkeyTest,
                         testing::Combine(testing::Values("demo-phone", "demo-tablet"), testing::Range<std::uint64_t>(1, 21)),
                         [](const auto& info) {
                             return shortName(std::get<0>(info.param)) + "Seed" + std::to_string(std::get<1>(info.param));
                         });

// Every seed that once found a fault, played as it was when it found it. The seeds replay this
// program's dice: a change to what the monkey plays re-rolls them, and each is then found again.
struct HTMonkeyRegression {
    const char* name;
    const char* device;
    std::uint64_t seed;
    int events;
    // The kinds of event left out to reach it past faults known then.
    const char* without;
    // Why it is not played yet, while its fault is not mended; nothing once it is.
    const char* waitsFor = nullptr;
};

void PrintTo(const HTMonkeyRegression& regression, std::ostream* out)
{
    *out << regression.name << " (" << regression.device << ", seed " << regression.seed << ")";
}

const HTMonkeyRegression kRegressions[] = {
    // A long press on an icon launched its application.
    {"LongPressLaunched", "demo-phone", 5, 1, ""},
    // A relayout of the icon model took the dock's icons off the screen.
    {"RelayoutEmptiedTheDock", "demo-phone", 4, 4, ""},
    // A home press while a folder was opening left only the wallpaper.
    {"HomePressDuringFolderOpen", "demo-phone", 28, 68, "install,relayout,import,restrict,longpress"},
    // An application installed while the shell ran got no icon.
    {"InstalledApplicationGotNoIcon", "demo-phone", 13, 8, ""},
    // Hiding an application of the dock left the dock an icon with no view.
    {"HiddenDockIconLeftNoView", "demo-phone", 11, 10, "install,longpress"},
    // An application that ended under the lock screen left the home screen empty after unlock.
    {"EndedUnderTheLockEmptiedTheHomeScreen", "demo-phone", 1, 33, "install,relayout,import,restrict,longpress"},
    // A launch that began while the pages were scrolling (a flick during the process's start)
    // left them part-way between two pages, as the return home showed.
    {"LaunchMidScrollLeftThePagesBetween", "demo-phone", 47, 228, "install,relayout,import,restrict,longpress"},
    // A drag across the pages while editing, cut short by a long press that grabbed an icon, left
    // the pages part-way between two.
    {"GrabMidScrollLeftThePagesBetween", "demo-phone", 9, 32, ""},
    // A long press held while a launch was under way launched its own application on lift.
    {"LongPressDuringALaunchLaunched", "demo-phone", 17, 55, ""},
    // An application installed while the shell ran got its icon in the model but no view on its page.
    {"InstalledIconHasNoView", "demo-phone", 1, 36, ""},
    // A swap between applications never ended: the workspace kept it as its current transaction.
    {"SwapNeverEnded", "demo-tablet", 24, 233, "longpress,drag,restrict,install"},
    // A scroll of the pages cut short kept the wallpaper's colour sampling suspended for good.
    {"CutScrollKeptSamplingSuspended", "demo-tablet", 5, 79, ""},
    // A tap whose launch the workspace refused went unexplained.
    {"RefusedTapWentUnexplained", "demo-phone", 4, 15, "install,relayout,import,restrict,longpress"},
    // A tap whose touch was cancelled, as a slow launch from before brought its application in
    // front under the finger, went unexplained.
    {"CancelledTapWentUnexplained", "demo-phone", 15, 95, "drag,install,longpress,restrict"},
    // A long press whose long press could do nothing (the workspace busy) launched on lift.
    {"HeldThroughABusyWorkspaceLaunched", "demo-phone", 1, 37, "install"},
    // Long presses while editing left an icon of the first page with no view.
    {"EditingLeftAnIconWithNoView", "demo-tablet", 16, 38, "drag,install"},
    // The tablet turned after its pages were flicked to the next one, across a lock and an
    // unlock, kept the first page current with the pages scrolled away from it.
    {"TurnAfterAFlickLeftThePagesOffTheirPage", "demo-tablet", 17, 48, "install"},
    // A folder opened as a return home ended was judged settled before its crossfade spring had.
    {"FolderSpringJudgedBeforeItSettled", "demo-tablet", 10, 219, "drag,install,longpress,restrict"},
    // An application removed while in front left its picture on the screen, black, and its style
    // on the wallpaper: its process ended after the registry had let it go.
    {"RemovedInFrontLeftTheScreenBlack", "demo-phone", 20, 205, "drag,longpress"},
    // Editing ended by a lock while the pages rested on the empty page it adds at the end: that
    // page went, and the pages stayed where it had been, past the last page kept.
    {"EditingEndedPastTheLastPage", "demo-tablet", 17, 46, ""},
    // An application installed while another was in front, the tablet turned meanwhile, had no
    // view on its page once the home screen came back.
    {"InstalledInFrontHadNoViewOnReturn", "demo-tablet", 13, 100, ""},
};

class HTShellMonkeyRegressionTest : public HTShellMonkeyTestBase, public testing::WithParamInterface<HTMonkeyRegression> {
protected:
    HTShellMonkeyRegressionTest() : HTShellMonkeyTestBase(GetParam().device) {}
};

TEST_P(HTShellMonkeyRegressionTest, PlaysTheSeedThatFoundIt)
{
    // HEARTH_MONKEY_WAITING=1 plays the waiting ones too, to see which a change mended.
    if (GetParam().waitsFor && environment("HEARTH_MONKEY_WAITING").empty())
        GTEST_SKIP() << "waits for " << GetParam().waitsFor;
    leaveOut(GetParam().without);
    playMonkey(GetParam().seed, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Found, HTShellMonkeyRegressionTest, testing::ValuesIn(kRegressions),
                         [](const auto& info) { return std::string(info.param.name); });

// One run of a developer's choosing: HEARTH_MONKEY_SEED, HEARTH_MONKEY_EVENTS (300) and
// HEARTH_MONKEY_DEVICE (demo-phone); skipped without a seed (scripts/monkey sets them).
class HTShellMonkeyReplay : public HTShellMonkeyTestBase {
protected:
    HTShellMonkeyReplay() : HTShellMonkeyTestBase(environment("HEARTH_MONKEY_DEVICE", "demo-phone")) {}
};

TEST_F(HTShellMonkeyReplay, SeedFromTheEnvironment)
{
    const std::string seed = environment("HEARTH_MONKEY_SEED");
    if (seed.empty())
        GTEST_SKIP() << "HEARTH_MONKEY_SEED is not set";
    playMonkey(std::stoull(seed), std::stoi(environment("HEARTH_MONKEY_EVENTS", "300")));
}

} // namespace
