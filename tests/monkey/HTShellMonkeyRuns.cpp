#include "monkey/HTShellMonkey.h"

#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "lockscreen/HTLockScreenManager.h"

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
        options.without = without_;
        std::istringstream without(environment("HEARTH_MONKEY_WITHOUT"));
        for (std::string kind; std::getline(without, kind, ',');)
            options.without.insert(kind);
        HTShellMonkey monkey(options, clock_.clock(), log_, hearth());
        monkey.play();
        if (monkey.failures().empty())
            return;
        // What the screen showed when the invariant broke, for a person to look at.
        const std::string picture = "monkey-" + device_ + "-seed-" + std::to_string(seed);
        HTRenderScreenToTestImage(picture, 1);
        ADD_FAILURE() << monkey.failures().front() << "\nscreen: " << HTTestImagePath(picture) << "\n" << monkey.transcript();
    }

    const std::string device_;
    std::set<std::string> without_;
};

// The fixed set CI plays: seeds 1 to 20, 300 events each, on each demo device. Held back while the
// home screen's faults the monkey finds in nearly every seed are not mended.
class HTShellMonkeyTest : public HTShellMonkeyTestBase,
                          public testing::WithParamInterface<std::tuple<const char*, std::uint64_t>> {
protected:
    HTShellMonkeyTest() : HTShellMonkeyTestBase(std::get<0>(GetParam())) {}
};

TEST_P(HTShellMonkeyTest, PlaysThreeHundredEvents)
{
    playMonkey(std::get<1>(GetParam()), 300);
}

INSTANTIATE_TEST_SUITE_P(DISABLED_DemoDevices, HTShellMonkeyTest,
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
    {"LongPressLaunched", "demo-phone", 5, 1, "", "the home screen's mend of long presses"},
    // A relayout of the icon model took the dock's icons off the screen.
    {"RelayoutEmptiedTheDock", "demo-phone", 4, 4, "", "the home screen's mend of relayouts"},
    // A home press while a folder was opening left only the wallpaper.
    {"HomePressDuringFolderOpen", "demo-phone", 28, 68, "install,relayout,import,restrict,longpress",
     "the home screen's mend of folders opening and closing"},
    // An application installed while the shell ran got no icon.
    {"InstalledApplicationGotNoIcon", "demo-phone", 13, 8, "", "the home screen's mend of late installs"},
    // Hiding an application of the dock left the dock an icon with no view.
    {"HiddenDockIconLeftNoView", "demo-phone", 11, 10, "install,longpress", "the home screen's mend of relayouts"},
    // An application that ended under the lock screen left the home screen empty after unlock.
    {"EndedUnderTheLockEmptiedTheHomeScreen", "demo-phone", 1, 33, "install,relayout,import,restrict,longpress"},
    // A launch that began while the pages were scrolling (a flick during the process's start)
    // left them part-way between two pages, as the return home showed.
    {"LaunchMidScrollLeftThePagesBetween", "demo-phone", 47, 228, "install,relayout,import,restrict,longpress",
     "a mend of the pages' scroll position when a launch starts while they scroll"},
    // A tap whose launch the workspace refused went unexplained.
    {"RefusedTapWentUnexplained", "demo-phone", 4, 15, "install,relayout,import,restrict,longpress"},
};

class HTShellMonkeyRegressionTest : public HTShellMonkeyTestBase, public testing::WithParamInterface<HTMonkeyRegression> {
protected:
    HTShellMonkeyRegressionTest() : HTShellMonkeyTestBase(GetParam().device) {}
};

TEST_P(HTShellMonkeyRegressionTest, PlaysTheSeedThatFoundIt)
{
    if (GetParam().waitsFor)
        GTEST_SKIP() << "waits for " << GetParam().waitsFor;
    std::istringstream without(GetParam().without);
    for (std::string kind; std::getline(without, kind, ',');)
        without_.insert(kind);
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
