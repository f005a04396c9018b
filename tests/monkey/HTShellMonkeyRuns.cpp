#include "monkey/HTShellMonkey.h"
#include "monkey/HTMonkeyDevice.h"
#include "monkey/HTMonkeyShrink.h"
#include "monkey/HTMonkeySupport.h"

#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockState.h"

#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "testsupport/TSChildProcess.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWApplication.h"
#include "stagehand/SHSceneManager.h"
#include "usermanagement/UZUserManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace {

// The passcode of the monkey's devices booted with one.
constexpr const char* kMonkeyPasscode = "1234";
// How many replays a failing run may spend shrinking its list, and how long one may take.
constexpr int kMonkeyShrinkTrials = 120;
constexpr double kMonkeyReplaySeconds = 600;
// What a replay writes when an invariant breaks, before the invariant's name.
constexpr const char* kMonkeyFailedLine = "monkey failed [";

std::string environment(const char* name, const std::string& fallback = {})
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string shortName(const std::string& device)
{
    return device == "demo-tablet" ? "Tablet" : device == "demo-phone" ? "Phone" : "Device";
}

// A replay of the list in a process of its own (this program, one test), so that a replay that
// crashes or hangs ends only itself: the invariant it broke, or nothing when every one held.
struct HTMonkeyReplayResult {
    std::optional<std::string> invariant;
    std::string output;
};

HTMonkeyReplayResult replayInAProcess(const std::string& device, std::uint64_t seed, const std::string& passcode, bool lockedSIM,
                                      bool shared, int dice, const std::vector<HTShellMonkey::Event>& events)
{
    const auto list = std::filesystem::temp_directory_path() / ("hearth-monkey-" + std::to_string(::getpid()) + ".list");
    std::ofstream(list) << HTShellMonkey::encode(events);
    TSChildProcess::Options options;
    options.binary = std::filesystem::read_symlink("/proc/self/exe").string();
    options.arguments = std::vector<std::string>{options.binary, "--gtest_filter=HTShellMonkeyReplay.SeedFromTheEnvironment"};
    options.environment = {{"HEARTH_MONKEY_LIST", list.string()},
                           {"HEARTH_MONKEY_SEED", std::to_string(seed)},
                           {"HEARTH_MONKEY_DEVICE", device},
                           {"HEARTH_MONKEY_SHRINKING", "1"},
                           {"HEARTH_MONKEY_PASSCODE", passcode.empty() ? "none" : passcode},
                           {"HEARTH_MONKEY_LOCKED_SIM", lockedSIM ? "1" : "0"},
                           {"HEARTH_MONKEY_SHARED", shared ? "1" : "0"},
                           {"HEARTH_MONKEY_DICE", std::to_string(dice)},
                           {"HEARTH_MONKEY_TRACE", ""}};
    HTMonkeyReplayResult result;
    auto child = TSChildProcess::start(options);
    if (!child)
        return result;
    const auto status = child->waitForExit(kMonkeyReplaySeconds);
    result.output = child->output();
    std::error_code ignored;
    std::filesystem::remove(list, ignored);
    if (!status) {
        child->sendSignal(SIGKILL);
        child->waitForExit();
        result.invariant = "hang";
    } else if (WIFSIGNALED(*status)) {
        result.invariant = "crash";
    } else if (const auto at = result.output.find(kMonkeyFailedLine); at != std::string::npos) {
        const auto begin = at + std::string(kMonkeyFailedLine).size();
        result.invariant = result.output.substr(begin, result.output.find(']', begin) - begin);
    }
    return result;
}

// A demo device booted, unlocked and at rest, then played by the monkey from a seed (with a
// passcode, when asked); a broken invariant fails the test with the seed, every event played and the
// few events of them that still break it.
class HTShellMonkeyTestBase : public HTShellTestCase {
protected:
    explicit HTShellMonkeyTestBase(const std::string& device) : HTShellTestCase(device), device_(device) {}

    void playMonkey(std::uint64_t seed, int events, bool passcode, std::vector<HTShellMonkey::Event> script = {}, bool lockedSIM = false,
                    bool shared = false, int dice = HTShellMonkey::kLatestDice)
    {
        HTShellMonkey::Options options;
        options.dice = dice_ = dice;
        options.device = device_;
        options.seed = seed;
        options.events = events;
        options.script = std::move(script);
        options.passcode = passcode ? kMonkeyPasscode : "";
        passcode_ = options.passcode;
        options.trace = !environment("HEARTH_MONKEY_TRACE").empty();
        leaveOut(environment("HEARTH_MONKEY_WITHOUT"));
        options.without = without_;
        options.lockedSIM = lockedSIM;
        options.shared = shared_ = shared;
        // As the system does once the shell has ended to be started again: a new shell on the same
        // device, every simulated service started anew with what it keeps.
        options.relaunch = [this] {
            endedShells_.push_back({hearth(), SHSceneManager::sharedInstance(), UZUserManager::sharedManager()});
            endShell();
            boot();
            runTransitions();
            HTMonkeyChooseRecipe();
            return hearth();
        };
        HTMonkeyDescribeDevice(options);
        lockedSIM_ = options.lockedSIM;
        // The device locks itself when left alone, as it ships.
        allowAutoLock();
        if (!options.passcode.empty())
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode(options.passcode));
        boot();
        runTransitions();
        if (HTLockScreenManager::sharedInstance()->isUILocked()) {
            if (!options.passcode.empty()) {
                ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested(options.passcode, false));
            }
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
            runTransitions();
        }
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        HTMonkeyChooseRecipe();
        HTShellMonkey monkey(options, clock_.clock(), log_, hearth());
        monkey.play();
        if (!environment("HEARTH_MONKEY_SUMMARY").empty())
            std::printf("monkey: %s\n", monkey.summary().c_str());
        if (monkey.failures().empty())
            return;
        // What the screen showed when the invariant broke, for a person to look at.
        const std::string picture = "monkey-" + device_ + "-seed-" + std::to_string(seed);
        HTRenderScreenToTestImage(picture, 1);
        if (!environment("HEARTH_MONKEY_SHRINKING").empty()) {
            // A replay of a list being shrunk answers its shrinker on standard error.
            std::fprintf(stderr, "%s%s]\n%s\n%s", kMonkeyFailedLine, monkey.failedInvariant().c_str(), monkey.failures().front().c_str(),
                         monkey.transcript().c_str());
            ADD_FAILURE() << monkey.failures().front();
            return;
        }
        ADD_FAILURE() << monkey.failures().front() << "\nscreen: " << HTTestImagePath(picture) << "\n" << monkey.transcript()
                      << shrink(seed, monkey.played(), monkey.failedInvariant());
    }

    // The fewest events of the list that still break the invariant, each replayed in a process of
    // its own; HEARTH_MONKEY_SHRINK=0 skips it.
    std::string shrink(std::uint64_t seed, const std::vector<HTShellMonkey::Event>& played, const std::string& invariant)
    {
        if (environment("HEARTH_MONKEY_SHRINK") == "0") {
            // A long run too long to shrink whole leaves its list beside its picture, to replay a part of.
            std::filesystem::path list = HTTestImagePath("monkey-" + device_ + "-seed-" + std::to_string(seed));
            list.replace_extension(".list");
            std::ofstream(list) << HTShellMonkey::encode(played);
            return "the list played: " + list.string() + "\n";
        }
        HTMonkeyReplayResult last = replayInAProcess(device_, seed, passcode_, lockedSIM_, shared_, dice_, played);
        if (last.invariant != invariant)
            return "\nthe list played again on its own broke " + last.invariant.value_or("nothing") + ", not " + invariant +
                   ": not shrunk\n";
        int replays = 1;
        const auto shortest = HTMonkeyShrink<HTShellMonkey::Event>(
            played,
            [&](const std::vector<HTShellMonkey::Event>& events) {
                ++replays;
                auto result = replayInAProcess(device_, seed, passcode_, lockedSIM_, shared_, dice_, events);
                if (result.invariant != invariant)
                    return false;
                last = std::move(result);
                return true;
            },
            kMonkeyShrinkTrials);
        std::ostringstream text;
        text << "\nshrunk by " << replays << " replays to " << shortest.size() << " of " << played.size()
             << " events, seed " << seed << " on " << device_ << "; the list (HEARTH_MONKEY_LIST=file HEARTH_MONKEY_SEED=" << seed
             << " HEARTH_MONKEY_DEVICE=" << device_ << " HEARTH_MONKEY_LOCKED_SIM=" << lockedSIM_ << " HEARTH_MONKEY_SHARED=" << shared_
             << " HEARTH_MONKEY_DICE=" << dice_
             << " scripts/monkey replays it):\n"
             << HTShellMonkey::encode(shortest) << "its replay:\n"
             << last.output.substr(last.output.find(kMonkeyFailedLine));
        return text.str();
    }

    // Each shell the run ended was let go whole by the time the run ended.
    void expectEndedShellsFreed() const
    {
        const char* const what[] = {"application", "scene manager", "user manager"};
        for (std::size_t shell = 0; shell < endedShells_.size(); ++shell)
            for (std::size_t each = 0; each < endedShells_[shell].size(); ++each)
                EXPECT_TRUE(endedShells_[shell][each].expired()) << "the " << what[each] << " of ended shell " << shell << " outlived it";
    }

    // Kinds of event, separated by commas, the monkey does not play.
    void leaveOut(const std::string& kinds)
    {
        std::istringstream list(kinds);
        for (std::string kind; std::getline(list, kind, ',');)
            without_.insert(kind);
    }

    const std::string device_;
    // What each shell the run ended held: its application, its scenes' manager and its users'.
    std::vector<std::vector<std::weak_ptr<FNObject>>> endedShells_;
    std::set<std::string> without_;
    std::string passcode_;
    bool lockedSIM_ = false;
    bool shared_ = false;
    int dice_ = HTShellMonkey::kLatestDice;
};

// The fixed set CI plays: 20 seeds on each demo device, 300 events each, every kind of event. A
// seed whose run finds a fault that waits for its mend stays out of the set (it waits among the
// regressions below) and the next seed stands in.
const std::uint64_t kPhoneSeeds[] = {2, 4, 6, 8, 10, 12, 14, 15, 16, 18, 19, 20, 21, 22, 25, 31, 33, 34, 35, 36, 37, 38};
const std::uint64_t kTabletSeeds[] = {3, 6, 7, 8, 9, 11, 12, 13, 16, 19, 21, 23, 24, 25, 27, 29, 30, 31, 33, 34, 35, 36, 37, 38};
// A few seeds more on each, played with a passcode, so every lock asks for it again.
const std::uint64_t kPhonePasscodeSeeds[] = {11, 13};
const std::uint64_t kTabletPasscodeSeeds[] = {5, 7, 9};

std::vector<std::tuple<const char*, std::uint64_t, bool>> monkeyCISet()
{
    std::vector<std::tuple<const char*, std::uint64_t, bool>> set;
    for (auto seed : kPhoneSeeds)
        set.emplace_back("demo-phone", seed, false);
    for (auto seed : kTabletSeeds)
        set.emplace_back("demo-tablet", seed, false);
    for (auto seed : kPhonePasscodeSeeds)
        set.emplace_back("demo-phone", seed, true);
    for (auto seed : kTabletPasscodeSeeds)
        set.emplace_back("demo-tablet", seed, true);
    return set;
}

class HTShellMonkeyTest : public HTShellMonkeyTestBase,
                          public testing::WithParamInterface<std::tuple<const char*, std::uint64_t, bool>> {
protected:
    HTShellMonkeyTest() : HTShellMonkeyTestBase(std::get<0>(GetParam())) {}
};

// Under the address sanitizer each event costs several times as much: the sanitized run plays the
// start of each seed, for the memory faults, and the plain run the whole of it.
constexpr int kCIEvents = kTSAddressSanitizer ? 60 : 300;

TEST_P(HTShellMonkeyTest, PlaysThreeHundredEvents)
{
    playMonkey(std::get<1>(GetParam()), kCIEvents, std::get<2>(GetParam()), {}, std::get<1>(GetParam()) % 3 == 0);
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTShellMonkeyTest, testing::ValuesIn(monkeyCISet()), [](const auto& info) {
    return shortName(std::get<0>(info.param)) + (std::get<2>(info.param) ? "PasscodeSeed" : "Seed") +
           std::to_string(std::get<1>(info.param));
});

// A tablet shared by two users, played with logouts from its lock screen and logins from its
// login window: the shell ends at each switch and starts again in the new session.
class HTShellMonkeySharedTest : public HTShellMonkeyTestBase, public testing::WithParamInterface<std::uint64_t> {
protected:
    HTShellMonkeySharedTest() : HTShellMonkeyTestBase("demo-tablet") {}
};

const std::uint64_t kSharedTabletSeeds[] = {1, 2, 3, 4, 5};

TEST_P(HTShellMonkeySharedTest, PlaysThreeHundredEvents)
{
    playMonkey(GetParam(), kCIEvents, false, {}, false, true);
}

INSTANTIATE_TEST_SUITE_P(SharedTablet, HTShellMonkeySharedTest, testing::ValuesIn(kSharedTabletSeeds),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

class HTShellMonkeyUserSwitchTest : public HTShellMonkeyTestBase {
protected:
    HTShellMonkeyUserSwitchTest() : HTShellMonkeyTestBase("demo-tablet") {}
};

// Each logout and login ends the shell and starts it again in the same program: what an ended
// shell held is freed with it, so a long run of switches keeps no shell but the one running.
TEST_F(HTShellMonkeyUserSwitchTest, EndedShellsAreFreed)
{
    // The second press of the lock button lights the locked screen again, for the finger on "Log Out".
    std::string script;
    for (int round = 0; round < 3; ++round)
        script += "lockButton 1 1\nlockButton 1 1\nlogout 2 1\nwait 3 1\nlogin 4 1\nwait 5 1\n";
    playMonkey(7, 0, false, HTShellMonkey::decode(script), false, true);
    ASSERT_GE(endedShells_.size(), 4u) << "the logouts and logins ended too few shells";
    expectEndedShellsFreed();
}

// Every seed that once found a fault, played as it was when it found it. The seeds replay this
// program's dice: a change to what the monkey plays re-rolls them, and each is then found again.
struct HTMonkeyRegression {
    const char* name;
    const char* device;
    std::uint64_t seed;
    int events;
    // The kinds of event left out to reach it past faults known then.
    const char* without;
    // Whether the device has a passcode.
    bool passcode = false;
    // Why it is not played yet, while its fault is not mended; nothing once it is.
    const char* waitsFor = nullptr;
    // The few events (as a shrunk failure prints them) played in place of the seed's own.
    const char* list = nullptr;
    // Whether the phone boots with its SIM asking for the PIN.
    bool lockedSIM = false;
    // Whether the tablet is a shared one, logged out of and into.
    bool shared = false;
    // The dice the seed was found with (its kinds of event and their weights), rolled alike since.
    int dice = 1;
    // Whether every shell the run ended must have been let go by its end.
    bool endedShellsFreed = false;
};

// A regression case this long (a minute and more of one core) plays only when asked for
// (HEARTH_MONKEY_LONG=1), so CI's run stays within its time bound.
constexpr int kMonkeyLongRegressionEvents = 5000;
// Under the address sanitizer a case of thousands of events takes most of the test's time bound
// on a loaded machine; the plain build plays it whole, and the sanitized one the shorter cases.
constexpr int kMonkeySanitizedRegressionEvents = 4500;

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
    {"FolderSpringJudgedBeforeItSettled", "demo-tablet", 10, 219, "drag,install,longpress,restrict,bulletin"},
    // An application removed while in front left its picture on the screen, black, and its style
    // on the wallpaper: its process ended after the registry had let it go.
    {"RemovedInFrontLeftTheScreenBlack", "demo-phone", 20, 205, "drag,longpress"},
    // Editing ended by a lock while the pages rested on the empty page it adds at the end: that
    // page went, and the pages stayed where it had been, past the last page kept.
    {"EditingEndedPastTheLastPage", "demo-tablet", 17, 46, ""},
    // An application installed while another was in front, the tablet turned meanwhile, had no
    // view on its page once the home screen came back.
    {"InstalledInFrontHadNoViewOnReturn", "demo-tablet", 13, 100, ""},
    // Turning the tablet (or any move of the layout) with a banner up threw as the turn's animation
    // was made: it handed its banner dismissal an observer it could not give yet.
    {"TurnWithABannerUpThrew", "demo-tablet", 4, 0, "", false, nullptr,
     "tapIcon 15536460524076354076 0.13429374028481983\nwait 8985584775676896971 0.30695945944208924\nhome 15717831892849403919 0.39087505662370625\nbulletin 17339110553070581746 0\ntapIcon 10903938017874588335 0\nbottomEdge 5370913841786554802 0.36181156168272455\nsettle 0 0\nrotate 2765649432240104894 0.09037262119469644\n"},
    // A slide across the lock screen after a reminder's alert and a flick unlocked with the blur
    // part-way: the wallpaper stayed unrasterized for good.
    {"UnlockMidBlurKeptTheWallpaperUnrasterized", "demo-phone", 32, 0, "", false, nullptr,
     "lockButton 9016330721553081011 0.11131746982290741\nsettle 0 0\nbulletin 314959404121170177 0.98578582813451621\nflick 1608341419399737090 0\nunlockSwipe 10854892372117807925 0.060152051627557525\n"},
    // Locked again after the first unlock, a plain slide opened the phone without its passcode.
    {"SecondLockOpenedWithoutThePasscode", "demo-phone", 3, 0, "", true, nullptr,
     "lockButton 4605039844007233477 0.12554038321202285\nhome 14448537233870108403 2.3696000428579818\nunlockSwipe 15931910880494770799 0\n"},
    // An application another process opened just as the lock button went stayed in the foreground
    // behind the passcode lock.
    {"LaunchAsTheLockCameStayedBehindIt", "demo-phone", 5, 0, "", true, nullptr,
     "open 8539989568626075299 0\nlockButton 11742758098013462829 1.2622972019235854\n"},
    // A banner going by its own timer as the run settled looked like a window kept busy
    // ("BannerTransition"): settling now waits out what is still under way.
    {"AlertOverAnIncomingBannerKeptTheWindowBusy", "demo-phone", 8, 0, "", false,
     nullptr, "bulletin 12104799414411646716 0.44521225142482712\ninstall 17913513199768986588 0.36872340822349309\nbulletin 14915557349202831983 0\ntapIcon 2676468442710049801 1.4136064248642719\npeerAlert 12792135051149759687 0.22568312083528153\n"},
    // The tablet turned while the control centre was up: once it went, the home screen stayed
    // upright with the device upside down.
    {"TurnUnderTheControlCentreLostOnItsDismissal", "demo-tablet", 6, 0, "", false, nullptr,
     "bottomEdge 7019626442435719300 0.29737379573876949\nrotate 3997217432773762741 0.15655923799745605\nhome 16935768126536996235 0.039281347201098195\n"},
    // A centre pulled from its edge while the unlock still animated never ended its transition:
    // the bulletin window stayed busy for it ("Control Center Reveal", or the notification
    // centre's "HTNotificationCenterControllerBusyForHideShowList").
    {"ControlCentrePulledDuringTheUnlockStayedBusy", "demo-phone", 29, 0, "", false, nullptr,
     "lockButton 397609785865386244 0.28227383029935077\nbulletin 15680872509922006286 0.36378673479935797\n"
     "unlockSwipe 17112026025855604626 0.32513543126916383\nbottomEdge 12648547490288791270 0.20933462651002935\n"},
    // On the tablet resident memory grows by some 300 MB every thousand events, most of it with
    // launches and exits; the bound catches it some five hundred events in.
    // A banner dismissed as it came in kept the bulletin window busy ("BannerTransition").
    {"BannerDismissedAsItCameKeptTheWindowBusy", "demo-phone", 9, 300, "", false, nullptr},
    {"BannerDismissedAsItCameKeptTheWindowBusyOnTheTablet", "demo-tablet", 10, 300, "", false, nullptr},
    {"TabletMemoryGrowsWithLaunches", "demo-tablet", 101, 1000, "bulletin,banner,alert,controlcentre,notificationcentre"},
    {"NotificationCentrePulledDuringTheUnlockStayedBusy", "demo-phone", 11, 0, "", false, nullptr,
     "lockButton 9383746142938089572 0.67863544822400557\ntapPoint 17416047064108800977 0\n"
     "unlockSwipe 6688145321632908962 0\ntopEdge 12507558365860491153 0\n"},
    // With reduce motion on, the cover the icons' fade-in lifts off the home screen after an
    // unlock stayed over them: no icon took a finger.
    {"ReduceMotionUnlockLeftACoverOverTheIcons", "demo-tablet", 14, 0, "", false, nullptr,
     "reduceMotion 16220264167104558338 0.56677602543271255\nidle 7390052603028714487 0.14970628873514885\n"
     "unlockSwipe 7151228704402355603 0.23888067308199293\n"},
    // An application another process opened over the lock screen unlocked the interface with the
    // fake restore's alert item still on the lock screen: fingerprint matching stayed off.
    {"OpenedOverTheLockKeptFingerprintMatchingOff", "demo-tablet", 2, 0, "", false, nullptr,
     "volume 9023610242597818093 0\nunlockSwipe 859643186723490659 0\ntopEdge 16537941999017217235 0.11347148636690449\n"
     "settle 0 0\nhomeHeld 6279710215130030485 0.80055274950411426\nhome 6898152843867518316 1.2293128021570092\n"
     "open 1929556005199069511 0\n"},
    // A hard press on an icon as a banner came in, after a long press, left the banner's pull
    // holding the bulletin window busy ("BannerPan") for good.
    {"ForcePressAsABannerCameKeptItsPullBusy", "demo-tablet", 20, 0, "", false, nullptr,
     "longPress 13808999668021623799 0.017793097371062501\nbulletin 17505594393525359137 0.13515172164752912\n"
     "forcePress 13424667512583059142 0.10750132237823587\n"},
    // An application that exited while the switcher was up came back as home left the switcher,
    // yet the recents kept the one before it first.
    {"RelaunchedAsTheSwitcherWentNotFirstInRecents", "demo-phone", 29, 0, "", false, nullptr,
     "tapIcon 2170281628609579392 0\nopen 14920531443057064197 0\nhomeTwice 12236742147593946263 0\n"
     "bulletin 1384304910602549833 1.6897669821664967\nexit 8310087766524639154 0.15072729047081374\n"
     "home 9811552504687857611 0\n"},
    // Likewise, with a pull from the top edge as a second banner came.
    {"TopEdgeAsASecondBannerCameKeptTheWindowBusy", "demo-phone", 7, 0, "", false,
     nullptr,
     "bulletin 4353550376889585583 0.361853403724197\ntapIcon 4777178931917483453 0\nhome 10680631589709949317 1.1914409767281993\nhome 14892804480067648446 1.4440952209264872\ntopEdge 13561952336475684784 0.24205900237337497\nbulletin 11153893174417645867 0.30350393289728378\ndrag 3369934943174672771 0\nstranger 8959794643301673666 0.17354062504719336\n"},
    // A drag as a banner came in, with the SIM locked, left the banner's pull holding the bulletin
    // window busy ("BannerPan").
    {"DragAsABannerCameKeptItsPullBusy", "demo-phone", 30, 0, "", false, nullptr,
     "rotate 4791658180938744211 2.1066839824505581\nidle 17061340677343848509 0.29098754496263846\nunlockSwipe 15626650716940667596 0.15231672080146202\nhomeTwice 8705876902177537328 0\nbulletin 8458406930323767157 0.071006652302608997\nsettle 0 0\ndrag 2658585975520077456 0\n", true},
    // With the car plugged in, the camera opened over the passcode lock opened another
    // application, which kept its scene in front behind the lock after a crash and a turn.
    {"OpenedFromTheCameraStayedInFrontBehindTheLock", "demo-phone", 5, 0, "", true, nullptr,
     "carPlug 14993851635258114550 0.12166029551715406\nsimInserted 14161932904461105809 2.1799572357110097\ncarTap 13510750244774822577 0.11841553411999002\ntrouble 5642498657050341072 0.17932325494130957\nopen 14454766359278963143 2.3989459889735909\nopen 705474688512870526 0.080309200351776883\nrotate 13669339996176508680 2.0522916311412507\nhome 7221653909343240724 0.040550102375997273\ncrash 13490480515842881303 0\nhome 8821293578205361810 2.463505250586024\nrelayout 849339307208221816 2.2015675224996345\nsettle 0 0\ncarTap 11187675709115415104 0.3326524071513523\nswitcherCard 11255423564577288059 0\nlockButton 5655497057993742624 0.37896030551258303\nswitcherCard 17090265378283189518 1.6452728929318075\nreduceMotion 14527232655805714231 0\ntrouble 11050698515041048971 0.33620903956156994\nbattery 3270703858188251267 0.074909976399138184\nsettle 0 0\n"},
    // With the car plugged in and the SIM asking for its PIN, a plain slide across the lock screen
    // of a passcode phone unlocked it.
    {"SlideWithTheCarPluggedInSkippedThePasscode", "demo-phone", 9, 0, "", true, nullptr,
     "carPlug 15570109714713117726 0.38819913643023429\nlockButton 15981922895178338502 0.23586119440217548\n"
     "wait 6510617625195285964 0.079004210461878333\nunlockSwipe 7242887813775930711 0.13079112072581564\n", true},
    // A thermal cool-down ended only the current of two video calls: the other kept running.
    {"CoolDownLeftTheSecondVideoCallRunning", "demo-tablet", 22, 300, ""},
    // The tablet turned as a slide across the lock screen brought the application back: once
    // settled, the application stood upright in the turned device.
    {"TurnAsTheUnlockBroughtTheApplicationBackWasLost", "demo-tablet", 26, 0, "", false, nullptr,
     "tapIcon 9659611028391617288 0\nlockButton 5135221892655217927 0.33694157190126089\nsettle 0 0\n"
     "unlockSwipe 15380051162316523518 0.29561959611109651\nrotate 15585152021057221534 0.14547304296588537\n"},
    // With the car plugged in, the car's home key pressed as the phone's switcher came in threw: the
    // deck began its dismissal with its cut-short presentation still under way.
    {"CarHomeKeyAsTheSwitcherCameInThrew", "demo-phone", 15, 0, "", false, nullptr,
     "carPlug 16730839178168993123 0.3165634505581324\nussd 14850040048396803636 0.17473976270731306\n"
     "home 13981579595778592091 2.022887892982459\ntapIcon 16865258337977825536 2.0829464340772139\n"
     "home 12561537681153541367 0\nhome 6907576749334732976 0\ncarHome 3837036986556430318 0.82178944368496243\n", true},
    // On the shared tablet, after logouts and logins and with the user's orientation lock on (kept
    // upside down), Mail launched from the dock then a pull from the side edge: Mail stood in
    // landscape in the upright device. The orientation invariant then took the user's lock for a
    // lost turn; it now holds the application to the locked orientation. Its first ended shell's
    // user manager was kept too: the status-bar aggregator, kept past the shell, held the shell's
    // session controller, which holds the manager.
    {"LaunchUnderTheOrientationLockOnTheSharedTabletStoodTurned", "demo-tablet", 503, 770, "", false, nullptr, nullptr, false, true,
     1, true},
    // A network's reply over the lock stands in for the lock screen while it covers the screen:
    // the home screen's window behind both shows nothing.
    {"ReplyOverTheLockCoversTheHomeScreen", "demo-phone", 9, 0, "", true, nullptr,
     "volume 13716978019524548023 0.059119990103228444\nussd 10447719554599249336 0.39023017770751783\n", true},
    // The control centre's camera over the passcode lock takes the lock screen away and leaves the
    // device passcode-locked, as any application allowed over the lock: no unlock without the code.
    {"CameraFromTheCentreOverThePasscodeLock", "demo-phone", 11, 0, "", true, nullptr,
     "volume 13305916673289890752 0.049813931488935793\nsettle 0 0\nbottomEdge 3680525914299878724 0\nsettle 0 0\n"
     "tapControl 7498406924713302719 0\n"},
    // A pull from the top edge as a slide across the lock screen unlocked it: the unlock cancelled
    // the centre's presentation, the pull then counted it shown with no sheet on the screen, and
    // the next launch waited for good on its dismissal.
    {"PullAsTheUnlockRanLeftTheCentreWithNoSheet", "demo-phone", 25, 0, "", false, nullptr,
     "lockButton 15852949097320485015 0\nsettle 0 0\nunlockSwipe 12115304338018879852 0.34041224792227498\n"
     "topEdge 17635249795556815514 0.51839345828741523\nsettle 0 0\ntapPoint 10735219839800961115 0\n"},
    // The rotation lock turned on from the control centre holds the application in front upright
    // in a turned tablet.
    {"RotationLockFromTheCentreHoldsTheApplication", "demo-tablet", 30, 0, "", false, nullptr,
     "bottomEdge 11763158616062420035 1.9531600411305954\ntapControl 5303276688823231188 1.9054796147277084\n"
     "tapControl 1243512532399983392 0.10382143835917901\nrotate 12585736342384887869 0\n"},
    // A lock button pressed as a launch zoomed cut the launch short, and the application's process,
    // still starting, then brought its scene to the foreground behind the passcode lock. Only a
    // home press may cut a launch short mid-zoom. Built by clang the same seed meets, at event 699,
    // the telephone left in front as the lock screen came back over a call.
    {"LockAsALaunchZoomedLeftItBehindThePasscode", "demo-tablet", 41, 1880, "", true},
    // With the car plugged in after a hard press, home, a double press and a turn, Reminders came
    // back in front with the switcher's recents empty: the car's relock alert went under the
    // switcher, and Reminders, activated again there, was listed in the switcher's own role.
    {"CarSwitcherAndTurnLeftTheRecentsEmpty", "demo-phone", 23, 0, "", false, nullptr, "reduceMotion 1566950071772549614 0.27267306095655747\n"
     "forcePress 788826878329112713 0\ncarPlug 7652592878077657567 0.14674111553597932\nhome 14802978847315367004 0\n"
     "homeTwice 16569638040067297028 0.15461791867622615\nrotate 2685433393515719303 1.6832110011090688\n"
     "home 15319070747483863996 2.1241681689471323\n"},
    // During a call a peer opened a telephone address and the lock button went at once: the phone's
    // scene stayed in the foreground behind the passcode lock.
    {"CallOpenedAsTheLockWentStayedBehindThePasscode", "demo-phone", 45, 0, "", true, nullptr,
     "call 1397190013511371163 0.51574322169134346\nopenURL 5931887264599964908 0.075888171538463611\n"
     "call 14213680581529411682 0.19427496407678793\nopenURL 7177279206778164081 0\nlockButton 6473023065062801744 0.037212745244262026\n",
     true},
    // The screenshot chord, then Command let go: the keyboard switcher stayed on the screen. Its
    // choice was an application a profile had restricted since, which the workspace refused.
    {"ScreenshotChordLeftTheKeyboardSwitcherUp", "demo-tablet", 32, 300, ""},
    // Long runs: the notification centre's hide-and-show hold kept the bulletin window busy (phone,
    // no passcode, event 6770; it has not come about again since other mends changed the run), and
    // the phone's scene, in front for a call, stayed in the foreground as the lock screen came back
    // over it (tablet, event 4302). The phone's run met at event 1898 a folder closed by the lock
    // button while its title edited: the forced end of the editing left the keyboard up.
    {"LongPhoneRunKeptTheCentreBusy", "demo-phone", 40, 6800, ""},
    {"LongTabletRunLeftThePhoneBehindThePasscode", "demo-tablet", 41, 4400, "", true},
    // A long run on the older dice: Music, which crashed as the burst ended, stood in front without
    // a scene (phone, no passcode, event 8100). On the way it met, at event 7402, the home screen's
    // search pulled down as a launch came, still typing behind the application. Past the folder's
    // keyboard (event 1898) it stopped at event 7345 with an icon of the home screen's page 4 in no
    // window; it plays clean on the merged tree, and that failure waits shrunk below.
    {"LongPhoneRunLeftMusicInFrontWithoutAScene", "demo-phone", 40, 8110, "", false, nullptr},
    // Its failure shrunk: locked, the car plugged in, an interrupting bulletin, then home: an icon
    // of the home screen's first page stood in no window. The stranger's bytes before them were a
    // reboot request, which the shell granted to any daemon: from then on the shell was going down
    // and the unlock restored no content.
    {"CarAndBannerOverTheLockLeftAnIconInNoWindow", "demo-phone", 40, 0, "", false, nullptr,
     "stranger 12666099299983338155 0.14375133046558225\nlockButton 18031254767516398272 0.23150031691788059\n"
     "carPlug 17189416337089696687 0.080956291699674388\nbulletin 8654364407544734037 0.83801885253707464\n"
     "home 1368699868111984272 1.1322364153805473\n"},
    // The dice with the hand-overs, the location arrow, the switcher's looks and services and the
    // logout's work. A question to the assistant carried over from another device, slid up the
    // lock screen's corner in a video call: the assistant refused to come, and its picture stayed
    // over the lock screen, which stood slid up (phone seeds 26 and 27 and tablet seed 2 of the CI
    // set on these dice).
    {"CarriedOverAssistantRefusedLeftItsPictureOverTheLock", "demo-phone", 27, 300, "", false, nullptr, nullptr, true, false, 2},
    // Long runs on these dice: a slide up the lock screen's corner as another process's alert came
    // left the lock screen standing 30 points up (tablet with a passcode, event 1206; not met again
    // since other mends changed the run); the phone's scene stood behind the passcode lock again
    // (car and SIM, event 4200).
    {"CornerSlideAsAnAlertCameLeftTheLockScreenUp", "demo-tablet", 41, 1210, "", true, nullptr, nullptr, false, false, 2},
    {"LongCarRunLeftThePhoneBehindThePasscode", "demo-phone", 45, 4210, "", true, nullptr,
     nullptr, true, false, 2},
    // The same run later on (these seven events): a carried-over question slid up to over the
    // passcode, refused by the assistant during a video call, left the corner no longer offering
    // the assistant, so the next slide waited for an application that never came.
    {"RefusedCarriedOverQuestionLeftTheCornerWaiting", "demo-phone", 45, 0, "", true, nullptr,
     "lockButton 4408021802237539714 0.78423077769119987\ncarriedOver 15536773417186114112 0.33822106706593996\n"
     "videoCall 13280966591399436448 0\nlockButton 10434995873036906606 0.21295385088320531\n"
     "slideUpCorner 18191796755304417635 0\npasscodeRight 9730906021693424002 0.20248973645352314\n"
     "slideUpCorner 6960091233779048272 0\n",
     true, false, 2},
    // The same run once the unlock left the home content to its transaction: the items the lock
    // screen handed back waited out the unlock's animation where no one could reach them, so the
    // battery coming back above the low level missed the low-battery alert, which then came
    // back for a level that had passed.
    {"BatteryBackUpWhileTheUnlockRanKeptItsAlert", "demo-phone", 45, 0, "", true, nullptr,
     "idle 15912605838861198020 0.37007714691213006\nbattery 8131197845734244272 0.11756225994337477\n"
     "settle 0 0\nunlockSwipe 7259004845351987785 0.39619218520391253\n"
     "passcodeRight 10173612657896752368 0.33125086977713414\nbattery 7414545390646268393 0\n"
     "carTap 9030662105790468502 0.19366944343280035\n",
     true, false, 2},
    // With the hand-overs (and on the car run the calls) left out: a scene hosting the switcher
    // asked for stayed held on the home screen (phone, event 9462), and a home-screen style an
    // application asked for stayed held (car and SIM, event 1182). Neither has come about again
    // since other mends changed the runs. On the way the phone run met the network's reply page
    // freed by an application coming in front with its keyboard left up (event 1261).
    // Met again after event 1325 (Music from the dock, a pull from the top edge, home, home twice):
    // the deck's dismissal scrolled to Music's card, and its animated scroll, stopped short by a
    // set offset before the deck counted it as scrolling, never ran the completion waiting on its
    // end, so the dismissal back to Music stayed running. A scroll animation begun now counts.
    // Music's card was out of view because a switcher service gone while the switcher was away was
    // slid out after the presentation though off screen: the cards behind it, Music's first, moved
    // up to close the gap and left the screen (the deck logging its visible range as discontinuous),
    // and the slide's end set the offset that stopped the dismissal's scroll. A card out of sight
    // now goes at once and the cards shown stay still (here and at event 8321).
    {"LongPhoneRunKeptTheSwitchersSceneHosting", "demo-phone", 40, 9470, "handoff", false, nullptr, nullptr, false, false, 2},
    {"LongCarRunKeptAnApplicationsHomeScreenStyle", "demo-phone", 45, 1190, "handoff,call", true, nullptr, nullptr, true, false, 2},
    // The call's application over the passcode lock, met on these dice by the CI set's phone seed 9.
    {"CallOverThePasscodeLockOnTheNewDice", "demo-phone", 9, 300, "", true, nullptr,
     nullptr, true, false, 2},
    // A profile hid an icon from the models alone, its page still showing the slots as they were;
    // the next icon installed was placed through that page into a slot a stale view still held
    // and covered it (phone seed 14 of the CI set).
    {"InstalledIconCoveredAViewARestrictionLeftInPlace", "demo-phone", 14, 0, "", false, nullptr,
     "remove 15996282004583477021 1.30485289379323\n"
     "openURL 9449322893911030078 0.36015283167400569\n"
     "restrict 10480740643766661765 0.30665927531459347\n"
     "install 2337894407920102077 0\n",
     false, false, 2},
    // The dice with the network's reply page, the lock screen's grabbers, the player and its
    // controls and the switcher's edge press. The reply page, typing, covered by the lock screen
    // (phone seed 13) or by a second session (phone seed 20) kept its keyboard up behind.
    {"ReplyPageUnderTheLockKeptItsKeyboard", "demo-phone", 13, 0, "", false, nullptr,
     "ussd 17912497869709394482 0.39927509877661532\nussdReply 12057124833805106363 0.086135875183083299\n"
     "lockButton 4826735569163330082 0\n", false, false, 3},
    {"SecondSessionOverTheReplyPageKeptItsKeyboard", "demo-phone", 20, 0, "", false, nullptr,
     "ussd 18212378611604379415 0.021455678337507146\nussdReply 10517272739294915990 0.046813754185606606\n"
     "ussd 11929568807424625956 0.18799889306430206\n", false, false, 3},
    // On the shared tablet a drag down the home screen as a launch zoomed pulled search down: it
    // kept typing, keyboard up, behind the application once it came in front (shared seed 3).
    {"SearchPulledAsALaunchCameKeptTyping", "demo-tablet", 3, 0, "", false, nullptr,
     "tapIcon 13434434241811539233 0.1411847806706937\ndrag 15436451269731970457 0.017479203185544252\n", false, true, 3},
    // The dice with the car's knob. An application removed just after the car plugged in made the
    // car home screen's icon views anew: the knob's focus went with the old ones and came back on
    // none (the CI set's phone seed 10).
    {"CarIconsMadeAnewLeftTheKnobNoFocus", "demo-phone", 10, 0, "", false, nullptr,
     "volume 14240768494876304806 0.031330278661448059\ncarPlug 12130967457091546268 0.31191612484754161\n"
     "remove 7770553250486846911 0.39244560710878473\n",
     false, false, 3},
    // The dice with the car strip's buttons (the CI set's phone seed 22, shrunk to these seven):
    // Maps opened from the strip, the phone's home button, the knob, the test recipe's volume key,
    // then the car unplugged; settling, the car's scene layout ended a transition with an element
    // controller that had lost its element: the unplugging had invalidated them all while the
    // launch's zoom still ran.
    {"CarUnpluggedAfterTheStripOpenedMapsLeftAnElementControllerBare", "demo-phone", 22, 0, "", false, nullptr,
     "carPlug 13331692320035543881 1.0412355455615323\ncarStripButton 4676826849124376561 0.086745519567403145\n"
     "home 3236125057310924172 0.39450198466905323\ncarKnob 7217308800266471134 0.33202054758374505\n"
     "volume 8935782335845195150 0\ncarKnob 6243985915911640839 0\ncarPlug 8861789907473792136 0.31901454281847136\n",
     false, false, 5},
    // A 10,000-event run of the shared tablet (seed 10, event 47, shrunk to these eight): with an
    // application behind the lock screen and the tablet turned, the clock opened from the control
    // centre over the lock screen came in upright in the turned tablet.
    {"ClockFromTheCentreOverTheLockStoodUpright", "demo-tablet", 10, 0, "", false, nullptr,
     "tapDock 3445094030297122407 0.52528848290586116\nnowPlaying 16453070682011994142 0\nlockButton 5721449449492944464 0.73671906289338107\n"
     "nowPlaying 16425489729563721142 0\nrotate 16821673339390819541 1.0920300181754903\nsideEdge 15024083685982824972 0\n"
     "switcherService 8897693000250959087 1.0720189824118691\ntapControl 1601930993083730286 0.22673356669697753\n",
     false, true, 3},
    // The dice with the tablet's cover, the keyboard's wake, the raise and the lock screen's rows. The
    // rotation lock turned on from the control centre, the tablet turned under it, then the switcher
    // and the keyboard's switcher: once they went, the home screen stood turned against the lock
    // (the CI set's tablet seed 1). The lock was turned on while the centre held the orientation at
    // the same one, so the event server never heard it was the user's, and went on reporting the
    // device's own turn to the home screen's return.
    {"HomeScreenTurnedAgainstTheRotationLock", "demo-tablet", 1, 0, "", false, nullptr,
     "bottomEdge 2201677803204209739 0\ntapControl 11228609274853509999 1.6872784666994289\n"
     "rotate 16497249172590653085 2.2393588143549357\nhomeTwice 16532322026523221247 0\n"
     "commandTab 12770412121311923511 0.32001769941896291\n",
     false, false, 4},
    // The same fault with a passcode (the sanitized run of the CI set's tablet passcode seed 1):
    // the rotation lock from the control centre, a turn, an edge press and home.
    {"HomeScreenTurnedAgainstTheRotationLockAfterAnEdgePress", "demo-tablet", 1, 0, "", true, nullptr,
     "bottomEdge 2201677803204209739 0\ntapControl 11228609274853509999 1.6872784666994289\n"
     "rotate 10416234868241849024 0\nedgePress 13109414100106367764 0.25858138898100269\n"
     "home 1090101464740160766 0.092449855567939387\n",
     false, false, 4},
    // The CI set's tablet passcode seed 3, once the suggested application's corner grabber showed
    // its icon: in the tablet turned to landscape, a finger on that grabber moved up the screen
    // (across the turned lock screen) and lifted; at rest the lock screen stood 30 points up, the
    // grabber's hint never taken back. The row swiped just before stopped scrolling mid-slide, and
    // the hint arbiter dropped the grabber's slide then, so its lift never ended it.
    {"CornerGrabberMovedAcrossTheTurnedLockScreenLeftItsHint", "demo-tablet", 3, 0, "", true, nullptr,
     "rotate 1504336502365260327 0.20472962007369569\ncover 4397342050501730361 1.3715451337995785\n"
     "cover 8803886818994510159 0\ncarriedOver 12759295200235491026 0.27495818731160765\n"
     "bulletin 2014826485344803987 0.03660531889680569\nlockRow 17268890626303828664 0\n"
     "slideUpCorner 7283880806638432206 0.084428340684251396\n",
     false, false, 4},
    // The sixth dice: the in-call service as a peer with its call screen's buttons, the control
    // centre's popovers and receivers, fingers on a floating video. Phone seed 5 of the CI set
    // (shrunk to these; the older dice play them alike): Mail launched by an address as its earlier
    // launch hung, the idle timer's lock waiting for it; the lock screen's transaction then never
    // ended. The scene server's launch watchdog now ends a launch that never finishes, and the
    // activation waiting for it fails as any failed launch does.
    {"LockAfterAHungLaunchNeverEnded", "demo-phone", 5, 0, "", false, nullptr,
     "openURL 190143900713333356 0.052816164931181943\n"
     "unlockSwipe 6078950267790846784 0.37208236111040666\n"
     "openURL 8821293578205361810 2.463505250586024\n"
     "bottomEdge 9208070047696936786 0\n"
     "open 17148709177473570600 0.047713148954894709\n"
     "home 12482364007572028964 0.2426183005359713\n"
     "home 16716027963255634945 0.23003853280925032\n"
     "ussd 756164248818765776 1.1929615598688779\n"
     "carPlug 4064206429940234 0.053958417032824092\n"
     "drag 13409255981044052813 0\n"
     "videoCall 17788547598484305453 0\n"
     "settle 0 0\n"
     "trouble 15496604027876845829 0.13219457624481984\n"
     "unlockSwipe 15935161417108115574 0.13560182838662765\n"
     "relayout 9032362816978530662 0.075290530745149936\n"
     "open 11136732439131435943 0.086603147236948563\n"
     "crash 13240716650967528316 0.20620241981631582\n"
     "home 17197552711804377950 0.52044913468625331\n"
     "carTap 333095076214342589 0.39215092301299026\n"
     "settle 0 0\n"
     "trouble 7207973197771014914 0.34374652847805948\n"
     "carKnob 1365209576676157813 0.014735838694947411\n"
     "carHome 10282455344629870206 0.29391848543992588\n"
     "carKnob 16352605421694785805 0\n"
     "openURL 13652619223659015354 0\n",
     false, false, 6},
    // Phone seed 13 of the CI set (shrunk to these): calls come in over the lock screen and the
    // lock button goes in a call: the calls went, and the call screen the shell brought back after
    // the lock stayed in front, black, with no call left.
    {"CallScreenStayedAfterTheLockEndedTheCall", "demo-phone", 13, 0, "", false, nullptr,
     "nowPlaying 9675418711872455027 0.38431793156678395\n"
     "edgePress 13481419203588795915 0\n"
     "carKnob 6468177434560353858 0.040626068164416503\n"
     "settle 0 0\n"
     "lockButton 1366100955171615706 1.5912088486465037\n"
     "reduceMotion 1252213931809842972 0.14587532459328018\n"
     "call 16879016404099168004 0\n"
     "unlockSwipe 6184798436605042103 0.12881097460708454\n"
     "bulletin 16456002639531728435 0\n"
     "peerAlert 2253780140581393316 0.23143442285151122\n"
     "raise 11858008423349709920 0\n"
     "settle 0 0\n"
     "nowPlaying 16631719198597879713 0.67768267958892325\n"
     "call 5195076318058267546 0.27512339517318046\n"
     "wayBack 13929558834266718980 0\n"
     "lockButton 4485432966534083467 0.13513155204600033\n"
     "home 9422713614464260317 0.3102902027888213\n"
     "home 5993649342209040657 0\n"
     "home 1046826150266404292 0.23631755859374101\n"
     "open 15229561489588171533 1.0700221393024618\n"
     "open 7731672636446150274 0.20284359804404661\n"
     "nanTouch 14754614350024967769 0.17548643771959793\n"
     "settle 0 0\n"
     "unlockSwipe 3929156367879421158 0\n"
     "openURL 17939445708482397685 0\n"
     "wait 9256411913237515762 2.3390681482298832\n"
     "bulletin 5083707614561128367 0.28221368990413176\n"
     "settle 0 0\n"
     "tapIcon 2856247146994479928 0.32049333767079069\n"
     "homeMidLaunch 10233938326894087019 0.39677718918359878\n"
     "alertButton 18356423566986486762 0.31579365761479555\n"
     "lockButton 8805143208589787699 0.48563420552771952\n"
     "tapPoint 16804581947054479574 0.23656753311560555\n"
     "flick 9588040449025849958 0.43318686946793344\n"
     "settle 0 0\n"
     "battery 13913908076743216629 0\n"
     "unlockSwipe 2900540174271865775 0.51688909974671404\n"
     "restrict 10273336698291477566 0.19427263268692027\n"
     "settle 0 0\n"
     "bottomEdge 6568451929184761387 1.1539874965731411\n"
     "tapControl 13066098526235223048 0.19069355595277446\n"
     "bulletin 10235721742059134250 0\n"
     "tapIcon 13742769871070431308 0.1518200470527884\n"
     "settle 0 0\n",
     false, false, 6},
    // A 10,000-event run of the phone with a passcode on these dice (seed 43, event 4230; its
    // suffixes alone do not meet it): "Decline" tapped on the call screen, the alert after it came
    // in, and the main display's layout ended that transition with element controllers that did not
    // match its layout state. What it raised on: the alert-to-alert transaction's layout still held
    // the primary element of com.example.monkey26, removed at event 4219 while it stood under the
    // lock screen; its layout began with no entity for that element, so no controller showed it.
    // Later changes moved the run off that order (event 4230 is now a telephony restart); it plays
    // clean and stays as a long run.
    {"LongPhoneRunDeclinedCallLeftTheLayoutUnmatched", "demo-phone", 43, 4240, "", true,
     nullptr, nullptr, false, false, 6},
    // A 10,000-event run of the tablet on these dice (seed 44, event 973): after the keyboard's
    // switcher, a telephone prompt cancelled and the switcher again with Command let go, Settings
    // stood upright in front of the tablet turned to orientation 4 with nothing holding it.
    // The seventh dice (the Today edit screen) re-rolled the CI set; two of its seeds then met
    // faults. The phone's seed 35 left the call screen in front with no call; it plays clean since
    // the lock screen's and the alerts' changes merged after it was found, and is kept as it is.
    // The tablet's seed 22 (shrunk to these) left an application opened by another upright in the
    // tablet turned to orientation 3: Music, in front, opens Puzzler (portrait only) and at once
    // Pacewell. The swap from Puzzler names no orientation, so Pacewell comes in as the layout
    // before it stood (1). The shell never took the front layout's orientation as its own when a
    // transaction ended, so it stayed at 3 through Puzzler; the swap's orientation lock was taken
    // and let go at 3, the device's own, so no turn was heard after it and Pacewell stayed upright.
    // Now the shell stands at 1 with Puzzler, the lock is let go at 1, and the device's 3 turns
    // Pacewell.
    {"NextDicePhoneLeftTheCallScreenWithNoCall", "demo-phone", 35, 160, "", false, nullptr, nullptr, false, false, 7},
    {"NextDiceTabletLeftAnOpenedApplicationUpright", "demo-tablet", 22, 0, "", false, nullptr,
     "openURL 16366903726254965908 1.2854769440621279\ninstall 9477282863103331294 0.34334036947219443\n"
     "rotate 11408151305842510118 0\ntapDock 3996077043663152960 0.36296469317144442\n"
     "open 16695204038681933827 0.10571665653688367\nopen 7492320626211743699 0.71301069133512196\n",
     false, false, 7},
    // Later changes moved the run off that order; it plays clean and stays as a run.
    {"LongTabletRunLeftSettingsUprightInTheTurnedTablet", "demo-tablet", 44, 980, "", false,
     nullptr, nullptr, false, false, 6},
    // Tablet seed 3 of the CI set (shrunk to these): over a call and the cover's locks, the floating
    // video was interrupted a second time while still interrupted, so the one end the unlock gave
    // left it interrupted as it showed again.
    {"RelockInterruptedTheFloatingVideoTwice", "demo-tablet", 3, 0, "", false, nullptr,
     "tapDock 14448537233870108403 2.3696000428579818\nsettle 0 0\nopen 1803125374967512128 1.466208933134002\n"
     "tapPoint 1855627422272475554 0.091552089410662951\noverheat 8481570093597781088 0.10893231915950652\nsettle 0 0\n"
     "video 3556966127597894154 0.14975067179537066\nupdate 9923478585212179087 0.18336364710653769\ncall 1169922477134505979 0.32426277351211374\n"
     "bulletin 9694828763886302139 0.073919662638014694\nbottomEdge 3114545551467641707 0\ncallScreen 197576763689624526 0.36309268759077884\n"
     "nowPlaying 6129004052402068882 0.11531831031542281\ncover 15382350087661728 1.6675990499385676\nlockButton 14075324234750556527 0.13766896310695184\n"
     "settle 0 0\ncover 15475927776878659623 0.05629237004882507\nwayBack 3332592931428065897 1.2001032490658221\n"
     "home 2306721979682949345 1.0406973117575578\nunlockSwipe 8025794734730390309 0.30927050476079709\nrotate 3725978658441325401 0.71374894254281429\n"
     "cover 14710238923975939862 0.15982879546507942\nbattery 17972742212307574916 0.19232662536075068\nsettle 0 0\n"
     "home 9567698329648442301 0\ncover 12168502859719162125 0.085203677934170469\nflick 14379026120100387425 0\n"
     "settle 0 0\n",
     false, false, 6},
    // The next dice (typing into text fields) on the tablet's CI seed 16 and shared seed 3,
    // shrunk: a field of a peer's alert typed into kept editing, and its keyboard stayed up, once
    // the alert went by its button, or while a low-battery alert hid it.
    {"AlertGoneByItsButtonLeftTheKeyboardUp", "demo-tablet", 16, 0, "", false, nullptr,
     "peerAlert 12294867530979420855 0.13271408794134826\nflick 10669236641976048850 0\n"
     "textField 12247269587246994505 0.13658141412369271\nalertButton 12472967532060379601 0.18080414105416387\n",
     false, false, HTShellMonkey::kTypingDice},
    {"AlertHiddenByTheBatteryKeptItsFieldEditing", "demo-tablet", 3, 0, "", false, nullptr,
     "peerAlert 5488416874322987435 0\nbattery 5899240382610044364 0.21802995081158116\n"
     "textField 14762415764806255887 0\nbattery 11012656065871483027 0\n",
     false, true, HTShellMonkey::kTypingDice},
    // Phone passcode seed 11 on the next dice (shrunk to these): a call held over an application,
    // the lock button, and the passcode typed: the unlock landed on the call screen, and the
    // application beneath, sent to the background by the passcode lock, never came back.
    {"NextDicePhoneLeftCalendarInFrontInTheBackground", "demo-phone", 11, 0, "", true, nullptr,
     "open 13339291130699718558 0\ncall 1951904971135134909 0.047394284755780121\n"
     "nowPlaying 1081542300729164978 0.044441921748639569\ncall 3294467590859965536 0\n"
     "nowPlaying 11269427074664718039 0.96310472432791483\nlockButton 15827323516725573201 0.033781846568314712\n"
     "drag 18317598731015730949 0\nbulletin 18185404882821239248 0\n"
     "unlockSwipe 14462887013693417807 0.12161347225901395\npasscodeRight 16766222647534632292 1.9889342571904325\n",
     false, false, HTShellMonkey::kTypingDice},
    // Shared tablet seed 2 on the next dice (shrunk to these): the tablet turned upside down on
    // the home screen, an application that stands only upright opened, and it opened Music, which
    // came in upright; the turn heard again once the swap let the orientation go found the device
    // already turned, so nothing asked the scenes to follow and Music stayed upright.
    {"NextDiceSharedTabletLeftMusicUpright", "demo-tablet", 2, 0, "", false, nullptr,
     "remove 2506651028494935005 0\nrestrict 7319255577297890056 0.37843894610894246\n"
     "rotate 9343209496481317498 0.39923813444125855\ntapIcon 15654880054427191240 0.1973257918304058\n"
     "open 11416179472953463489 0.28921553903539143\n",
     false, true, HTShellMonkey::kTypingDice},
    // The next dice re-roll the CI set, and three more of its seeds met faults. Phone seed 31 left
    // the call screen in front with no call, and tablet seed 12 a floating video off the screen:
    // both play clean since the changes merged after they were found, and are kept as they are.
    {"NextDicePhoneLeftTheCallScreenWithNoCallAgain", "demo-phone", 31, 280, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kTypingDice},
    {"NextDiceTabletLeftAFloatingVideoOffTheScreen", "demo-tablet", 12, 270, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kTypingDice},
    // Tablet passcode seed 7 (as its run printed it): the calculator's home-screen style outlived
    // it. The card tapped in the deck was a switcher service no installed application stands
    // behind, so the dismissal named nothing to go to and the switcher went to itself, zooming the
    // calculator it covered up under the deck and styling it; the restore's volume press then
    // ended the calculator with no layout left to give the style back. Such a card leads home now.
    {"NextDiceTabletKeptAnApplicationsHomeScreenStyle", "demo-tablet", 7, 90, "", true, nullptr, nullptr, false, false,
     HTShellMonkey::kTypingDice},
    // The multi-finger dice on the tablet's passcode seed 5 of the CI set, shrunk: a slide up of four
    // fingers, one of them on the floating video's window, was lifted in one event, which reached
    // only the window of one finger; the slide-up heard no end and stayed counted running.
    {"HandAcrossTheFloatingVideoLeftTheSlideUpRunning", "demo-tablet", 5, 0, "", true, nullptr,
     "open 15911891207348826501 0.29971855960573712\nkeyWake 11716072852379710799 2.0088363039568371\n"
     "openURL 5639281515270118516 0\nvideo 14273823495534779412 0.3894011587167962\n"
     "openURL 3974065772752555692 0.22853923119627614\ncrash 7682702392009042197 0\n"
     "tapIcon 5428451369750650378 1.505869868627522\npipGesture 6394462791561457875 2.0982709538680679\n"
     "handSlide 10524602761011270588 0\nswitcherService 17542742850559144389 0.39850826061876971\n"
     "homeTwice 4204770643494800726 0\n",
     false, false, HTShellMonkey::kMultiFingerDice},
    // The multi-finger dice on the tablet's CI seed 31, shrunk (no hand in it; the seventh dice
    // play the list alike): with the tablet turned upside down, an application a peer opened opens
    // Preferences by its URL, which then stands upright in front.
    // It plays clean since the orientation mends merged with it.
    {"OpenedByURLInTheUpsideDownTabletStoodUpright", "demo-tablet", 31, 0, "", false,
     nullptr,
     "install 18442068278192602189 1.0742177895328671\nopenURL 9752440680701938802 0.11109055291621772\n"
     "install 18173335306218734252 0.14225588807374862\nrotate 4352214023960561601 0.33300166124491926\n"
     "open 3130900048942118187 0\nopenURL 12194159883816392615 0.039060301416767619\n",
     false, false, HTShellMonkey::kMultiFingerDice},
    // The multi-finger dice on the tablet's CI seed 23 (event 281; shrinking stopped at 46 events,
    // over calls, the cover, the battery and the lock; the list plays the fault alike without its
    // one sweep and on the seventh dice): a floating video shows on the unlocked tablet still
    // interrupted.
    // It plays clean since the mends merged with it, their cause not told apart.
    {"MultiFingerDiceTabletLeftTheFloatingVideoInterrupted", "demo-tablet", 23, 300, "", false,
     nullptr, nullptr, false, false, HTShellMonkey::kMultiFingerDice},
    // Tablet seed 8 of the CI set on the status-bar dice (shrunk to these): a video chat answered
    // beside calls, the tablet locked over the call screen and the caller hanging up under the
    // lock; the slide went back to a call screen that had only the video chat, which it does not
    // show, and stood with no call.
    {"UnlockBesideAVideoChatBroughtBackTheCallScreenWithNoCall", "demo-tablet", 8, 0, "", false, nullptr,
     "tapPoint 17901301733549075853 1.8404055663889287\nvolume 3632269002641030604 0.016765446882935221\n"
     "settle 0 0\nwait 4282711938979375492 0.16251000552605108\nlockButton 452449448269951494 0.055088719519594216\n"
     "settle 0 0\ncall 8372382724557532385 0\nunlockSwipe 15342694427089286640 0.32020757089805496\n"
     "home 4012992089469124538 0.2990238935035533\nvideoCall 3346415529983532031 0.22989952318015955\n"
     "unlockSwipe 4469344539736586633 0.17474672027875982\nrotate 11148694502089422395 0.20376276089284295\n"
     "home 2463596910739454961 0\nbulletin 2899348922663083341 0.39692865354068285\n"
     "callScreen 4682482735469524639 0.21767353162182754\nhomeTwice 13541611761520550763 1.7037353913219548\n"
     "callScreen 10927912519740817452 0.38626016806183239\ncall 10959695995810744625 0.3094624337267991\n"
     "remove 253388149655663846 2.0008658468803304\nrelayout 1383787793831716904 0.17146005340904008\n"
     "rotate 17697441404618085014 2.2136384728096345\ncall 237702820234779519 0.26697621032599594\n"
     "open 1000293684508790083 0\nhome 3373306092817539526 0\ntapPoint 15883234930676107531 0.20968072798176327\n"
     "unlockSwipe 17923555681988537045 2.152920349891311\ntapIcon 13403636583529314454 0\n"
     "homeMidLaunch 6099431952966425945 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // A 10,000-event run of the tablet on the seventh dice (seed 10, event 47, shrunk to these): the
    // lock button, the fake restore started, the cover closed and opened, the restore left. The
    // opening cover unlocked past the restore's progress, whose hold of fingerprint matching then
    // outlived it; nothing unlocks on its own while a restore runs.
    {"TabletRunKeptFingerprintMatchingOffAfterTheRestore", "demo-tablet", 10, 0, "", false, nullptr,
     "lockButton 12769719038379595948 0.29315465705698868\nvolume 8481439935430877 0\n"
     "cover 8269281524164861639 0.020762409134142269\ncover 6163402737877972189 0.38598919191198883\n"
     "volume 4267922625477488861 1.9792835420675168\n",
     false, false, 7},
    // The 10,000-event run of the tablet on the seventh dice, once the restore's case played (seed
    // 10, event 2515, shrunk to these): a call came in and was put on hold over the low-battery
    // alert, the cover's locks and the fake restore; at rest the call screen stood in front with no
    // call left, as the next dice's phone seeds 35 and 31 left it.
    // It plays clean since the call-screen mends merged with it.
    {"TabletRunLeftTheCallScreenWithNoCall", "demo-tablet", 10, 0, "", false,
     nullptr,
     "unlockSwipe 1244138612652178549 0.25018251782227452\ngrabberTap 17861794916232173184 1.6517298973927614\nsettle 0 0\n"
     "cover 649721592828929282 0.3321053900846534\nbattery 4031708917945250902 0.39496331081813313\nhome 6446902105354306277 0.1002203369278874\n"
     "home 8937940353520119752 0.37724950632509985\nhome 15847624056705609902 0.10692010530818391\nsettle 0 0\n"
     "lockButton 15574481903345362044 0\ncover 3353176886912678508 2.1542580026061477\nalertButton 15915323391116174295 0.21206751330342283\n"
     "relayout 11842153126516935093 0\nbottomEdge 16723061834543439120 0\nexit 18166212090475695211 0.13287566679230819\n"
     "carriedOver 14876114473495880694 0.087078665326090932\ncall 17741075163203615253 0.33187429827891435\ntapIcon 16771526947914094586 0.21016250923048427\n"
     "homeMidLaunch 17739684760609418836 0.28025979341634999\nbulletin 9643846982675371414 0.15556279301053616\nsettle 0 0\n"
     "update 4031497897251890001 0.042483152840828577\nwait 7024386403069677110 0.094980023537935554\nkeyWake 17661532341021514430 0.028244629597483591\n"
     "call 13836783831030951594 0.19680214933665946\nsettle 0 0\nalertButton 14259618306356305655 0.28727537392290992\n"
     "exit 5803421249058859339 2.028723121561971\nlockButton 5830453225000596887 0.36189491903436471\ncover 7698862696965580183 1.0059646082112459\n"
     "cover 1001836135744634254 0.19542231597853263\nflick 18243871463069413984 0\nhomeTwice 13267748879936796292 0.31110798493946501\n"
     "location 12899230818329319981 2.4434084797208722\ntapDock 4113656485042399257 1.6653586336055302\nlockButton 14242755190483577405 0.14248516912523465\n"
     "tapDock 12751681727738631951 0.2229925722098661\ntapPoint 6789953505003304446 0\nsettle 0 0\n"
     "reduceMotion 17419768580500416280 0\nvolume 13057413740127511940 0\nrelayout 17706483293089643222 0.38374241474399323\n"
     "unlockSwipe 15268976847419730334 1.1809633302645439\nsettle 0 0\nbulletin 8994503359048391107 2.1723339533117461\n"
     "clock 15364110070947458333 0.91426854139887892\nswitcherService 5261437952426089249 0.084578097574185218\nremove 1601294961204126596 0\n"
     "topEdge 13083199922103832139 0.26824926240619679\ntapPoint 5452471371897893372 0.06628655449797724\nsettle 0 0\n"
     "relayout 12141924211347024404 2.241691755113099\nunlockSwipe 9467979764465959894 0\nbulletin 1089982457956943223 0\n"
     "wait 1060581373129009568 0.19608203898125948\nunlockSwipe 2061882394190487626 0.090090746658447463\nsettle 0 0\n"
     "keyWake 9980803857269825307 0.26736955489209546\ntapIcon 17534891614473066326 0.32102522119550359\ntapIcon 310226779422477070 0.34752606205379266\n"
     "tapDock 8493526121780105645 0.65827740125646406\nsettle 0 0\n",
     false, false, 7},
    // Phone seed 35 of the CI set, once a restore no longer let the phone unlock on its own (shrunk
    // to these): a call accepted, the idle lock, the fake restore ending the call; the slide after
    // the restore failed went back to the call screen the lock had kept a return to, with no call.
    {"SlideReturnedToACallTheRestoreEnded", "demo-phone", 35, 0, "", false, nullptr,
     "call 13557051952265298743 0.16595679822457265\nrelayout 11714114415949071062 0.30528005151148713\ncallScreen 7846043560006851634 0.3728742308370302\n"
     "idle 16377189277772557607 0.039328932829080711\nvolume 3981076883124672953 1.5432898552441654\ntapPoint 5209427234410775602 0.10170284836881033\n"
     "settle 0 0\nhomeHeld 7877828846888065165 0.14761637733111449\nhomeTwice 9137466413739678349 0.30959166253474207\n"
     "unlockSwipe 17436713882916904957 0\nhome 14925038339928656315 0\n",
     false, false, 7},
    // Tablet seed 37, shrunk: the smart cover closed while a slide across the idle-locked screen was
    // still running to the unlock page; the lock the cover made started on the page the slide had
    // not left yet, so the slide ran on and its landing unlocked the covered tablet.
    {"CoverClosedAsTheUnlockSlideRanOn", "demo-tablet", 37, 0, "", false, nullptr,
     "idle 8295003629174822217 0.22265584557859278\nunlockSwipe 4286616523162746289 0\n"
     "cover 4390453488352402016 0.10829860101332828\n",
     false, false, 6},
    // The 10,000-event tablet run on the seventh dice with calls (seed 10, event 3331, shrunk to
    // these): a floating video pushed off the side of the turned tablet, then a banner. The banner
    // reported its frame in the window's upright space, so its length across the turned interface
    // stood as its height, and the video was sent below the bottom edge to clear it.
    {"BannerOverTheTurnedTabletSentTheVideoOffTheScreen", "demo-tablet", 10, 0, "", false, nullptr,
     "open 14149809898001198439 0\nvideo 92550622195492291 0\nopen 6945257093548376151 0\n"
     "flick 6037718240272319470 1.9368754816634972\nrotate 9947902184857576803 0.32735404566786996\n"
     "pipGesture 15823135991030099264 0.12402927628257659\nbulletin 9170249076940509503 0\n",
     false, false, 7},
    // Tablet passcode seed 7 on the status-bar dice, played on to 1,000 events (now event 786;
    // shrunk to 392 events, the fault at event 328). An application exits behind the lock (it
    // stays the layout's primary one, to come back at the unlock) and is then removed while still
    // locked; as it was not running nothing took it out of the layout. The right passcode's unlock
    // carried the removed application over as primary with no entity to show it, and the element
    // controllers no longer matched the layout state. The next layout now leaves out an element
    // whose application is gone: the unlock goes home, or to what remains. Tablet seed 16 with a
    // passcode met it too, at event 533.
    {"StatusBarDiceTabletAppRemovedBehindTheLockLeftTheLayoutUnmatched", "demo-tablet", 7, 890, "", true, nullptr, nullptr, false,
     false, HTShellMonkey::kStatusBarDice},
    // Phone seed 10 on the next dice, 2,000 events, shrunk: another process's alert with fields came
    // over the network's reply page (a full-screen alert holds alert items back only when some were
    // up as it came), and a finger on one of its fields took the keyboard. The monkey still asked
    // the page's field to edit: once another field has the keyboard it need not until it takes it back.
    {"AlertOverTheReplyPageTookItsKeyboard", "demo-phone", 10, 0, "", false, nullptr,
     "volume 10205038677562235 0\nwait 3034941604403608711 0\nbulletin 13291549637309513229 0.28657256345310123\n"
     "restrict 6637513207278231921 1.231691151268909\nzone 1033201041795239916 2.3661319524265978\n"
     "raise 2241042104014434350 0.16876204105897488\nsettle 0 0\nrestrict 16596705025607117265 0.15598763783304759\n"
     "settle 0 0\nussd 5104349736311772306 0.12721056101441594\n"
     "carStripButton 9825070856244439718 0.21954442063772678\nsettle 0 0\n"
     "bulletin 269214723174572316 0.34027165478312754\nussdReply 1046145302166398688 0.32779563204487749\n"
     "rotate 10973899045724956466 0\nreduceMotion 10732020140567396919 1.9041907325495337\n"
     "peerAlert 15989797321524453683 0.83019253694978845\nwayBack 16461347442067604336 0.39887595037710982\n"
     "unlockSwipe 13466360363516183738 0.01591319683313875\nwait 10124193400504361451 0.31001245293380381\n"
     "homeTwice 10756229080451800034 0.30241762736888739\nbulletin 13725678503452180972 0\n"
     "textField 8365215966332029032 0\ntapControl 9469687642049881872 0.28334382033453132\n",
     false, false, 10},
    // Phone seed 18 on the next dice, event 1253: a finger on a field at the top of the screen over
    // the settings, an incoming call up, then Maps carried over from another device: the banner's
    // keyboard orientation lock and a banner transition went by, and the keyboard stayed up with
    // no field editing. The field was the banner's reply field: the carried-over banner took the
    // old banner's view out of its window while the field edited, and a field that left its window
    // kept editing until it was freed, so its keyboard never went.
    {"NextDicePhoneLeftTheKeyboardUpWithNoField", "demo-phone", 18, 1260, "", false, nullptr, nullptr, true, false, 10},
    // Phone passcode seed 11 on the next dice, event 818: Maps opened by a peer, the car plugged in,
    // the lock button and a call coming in together, a profile's restriction, then a finger on the
    // car's screen: Maps's scene stood in the foreground behind the passcode lock. The lock after
    // the call came over the call screen while the car still kept Maps's phone scene running, so
    // the lock left it in front; the car's disconnect then gave it its occlusions back and nothing
    // sent it to the background (the disconnect now brings the restored scenes in line with the lock).
    {"NextDiceCarTapLeftMapsBehindThePasscode", "demo-phone", 11, 820, "", true, nullptr, nullptr,
     false, false, 10},
    // A 10,000-event tablet run on the status-bar dice (seed 12, event 1021, shrunk to these): the
    // smart cover closed and opened around a held call, a bulletin and Command-Tab, then closed
    // again as a launch was ended by home and Command was let go; the interface stayed unlocked
    // under the closed cover. The cover's lock came over the incoming call's alert, which leaves
    // the keyboard switcher up, and the choice made as Command was let go went through under the
    // lock: its transition took the lock screen away (any lock now closes the bar, and a choice
    // under a lock opens nothing). Tablet seed 15 without a passcode met the same at event 1821.
    {"CoverClosedAsCommandWasLetGoLeftTheTabletUnlocked", "demo-tablet", 12, 0, "", false, nullptr,
     "tapDock 12035004750013755304 0\nedgePress 5345822083522785370 0.42661285468378113\ncover 11446876346676304478 0.11500084998382487\n"
     "home 6468281157143476433 1.6690284265982913\ncover 2289230553544334002 0\nzone 16417140754480631207 0.21724105600156182\n"
     "call 3185403314333525966 0\ncall 2592678822910958137 0.34162228675047412\ncover 10285679990651447586 0.15881879445769539\n"
     "bulletin 13175315947423480554 0.30406351059016001\ncover 5371340685359800476 1.5022430025424907\ntapIcon 384126414181082767 0\n"
     "settle 0 0\nhomeMidLaunch 13467524981942847889 0.19585120275822773\nsettle 0 0\n"
     "commandTab 4764311303390249968 0.22887501878251623\nbottomEdge 6634208293126077621 0.11192369327177476\nbulletin 1773461529716448631 0\n"
     "tapIcon 5691016727580028507 2.1596086366926213\nhomeMidLaunch 10727210465894663787 0.011428087551938504\ncover 9540186414509811489 0\n"
     "settle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Tablet passcode seed 37 at 2,000 events on the status-bar dice (event 130, shrunk to these):
    // a declined call, then a peer opened Reminders as an icon was tapped and home was pressed
    // into Reminders' launch. The tapped icon's launch waited in the workspace's queue, and the
    // press went behind it, as it should; the monkey took the press to cut every launch ahead of
    // it (it now times the press only when nothing waits in the queue).
    {"HomeIntoAPeersLaunchWaitedBehindTheTappedIcon", "demo-tablet", 37, 0, "", true, nullptr,
     "call 380741201226509078 0.34567362822530595\nnowPlaying 12243789705530926272 0.2355678675468868\n"
     "callScreen 2786857989256828840 0.19834700106271089\nopen 14397986732042159240 0\n"
     "homeMidLaunch 13539879946820834000 0.19683525834598445\nsettle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // A 10,000-event tablet run on the status-bar dice (seed 10, event 4954), cut to these: a web
    // page of Notes carried over to the locked tablet, then a profile restricted Notes, then a
    // slide up the corner. The launch was refused and the corner waited for the lock screen to go,
    // which stood slid away over nothing (a refused launch now brings the corner back to rest).
    {"TabletRunLeftTheCornerWaitingForACarriedOverLaunch", "demo-tablet", 10, 0, "", false, nullptr,
     "lockButton 15639784226783420415 0.070181444358452208\nsettle 0 0\nhome 9966354755456540868 0.37506315345580593\n"
     "carriedOver 10667391323711047119 0.27714074657231852\nrestrict 9517103553045563096 0.26607779303299328\n"
     "slideUpCorner 1552581151202388166 2.0768334376934487\nsettle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // The multi-finger dice on the tablet's CI seed 29, shrunk; met once the shell took the front
    // layout's orientation as its own at the end of each transaction (it played clean before):
    // Clock and then Music opened by a peer as the tablet turned, a video floated out of Music, the
    // way back to Clock and home, a pinch of the floating video, then Phone; the floating video
    // settled mostly off the left of the screen. The banners on the way had padded it by their
    // length across the turned tablet, as in the 10,000-event run's case above.
    {"MultiFingerDiceTabletLeftTheFloatingVideoOffTheScreen", "demo-tablet", 29, 0, "", false, nullptr,
     "cover 2240709987467846788 0\nhome 4115205400380735356 0.10200558370752966\nbulletin 5854235266541028490 0.22726861463216821\n"
     "cover 388617945794922044 0.22905861960770407\nopen 9681733700294249835 0.02608178008758081\nsideEdge 12673079119259490947 0\n"
     "rotate 10436789675791521261 0.22478221330980785\nopen 2110835907223619783 0.13513145946129843\nsettle 0 0\n"
     "video 6401845577981214427 0.21215741945995986\nwayBack 4305726079429192330 0.20423548574828271\nhome 17296544772569174883 0.074602614098364606\n"
     "bulletin 4157436149851542581 0\ncarriedOver 4294158789650530767 0.33644862205265075\nlocation 5115120684655301549 0.15477758875239606\n"
     "settle 0 0\npipGesture 6620473798407588573 1.637094942022471\ntapIcon 11252746740802557552 0.29083406583706845\n",
     false, false, HTShellMonkey::kMultiFingerDice},
    // Phone passcode seed 55 on the status-bar dice, 2,000 events (event 1436, shrunk to these): the
    // fake restore begun by volume up, an interrupting bulletin whose raise action opens Mail, the
    // phone raised. The restore holds the passcode lock off, and the raise answered the bulletin
    // beneath the restore's progress: the phone unlocked into Mail, no passcode typed. No unlock
    // passes a restore's progress now.
    {"RaiseOverTheRestoreUnlockedWithoutThePasscode", "demo-phone", 55, 0, "", true, nullptr,
     "volume 3568243375804647582 0.048261155498993298\nbulletin 326901315949429971 0.21787203359838078\n"
     "raise 14049312638183311139 0.2685491856066396\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 95 on the status-bar dice, 2,000 events (event 477, shrunk to these): two
    // calls, Music opened by a peer (the car plugged in; a peer's Music and no car fail alike), the
    // lock button ending one call, a bulletin, Music exiting behind the passcode lock, the slide to
    // the passcode page and the right passcode. Music exited while its scene was in the background
    // behind the passcode lock, so it stays the layout's primary application for the unlock to
    // bring back; the unlock lands on the call screen beneath the lock screen (an alert-to-alert
    // transaction, which brings back only scenes), and nothing relaunches Music or takes it out of
    // the layout: at rest it was in front without a scene. An unlock onto another alert now lets
    // go of each application the layout shows that is no longer running, as its exit would.
    {"UnlockOntoTheCallScreenLeftAnExitedApplicationInFront", "demo-phone", 95, 0, "", true, nullptr,
     "call 4528335785045471381 0.070768639100609959\ncall 9494103189467074298 0.030757178465129577\n"
     "carPlug 14136338262276695493 0\nlockButton 12732207186403148023 0.33798161928484222\nsettle 0 0\n"
     "bulletin 9817343842623094740 0.13922848565131354\nexit 11493925325201934703 0.37443610963574725\n"
     "unlockSwipe 2420288864126923755 1.9055475056683808\n"
     "passcodeRight 5534772744698547343 0.37124582365185377\nsettle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 63 on the status-bar dice (its SIM locked at boot), event 1022, shrunk to
    // these: a video call alone, the lock button (the call screen comes up for the lock, ends the
    // video call and goes), then the lock button again while the call screen was still going. The
    // lock cut the call screen's way out short and it stayed beneath the lock screen, so the
    // passcode typed landed on a call screen with no call left (in the long run the video chat
    // application's exit behind the lock came between). An alert that asked to go now goes even
    // when a lock cuts its way out short.
    {"LockAsTheCallScreenWentLeftItBeneathTheLock", "demo-phone", 63, 0, "", true, nullptr,
     "videoCall 3822826011870731086 0.073588667481282427\nstranger 9795633663690600075 2.0618972749398403\n"
     "nowPlaying 1620814985870507983 0.32549323396685104\nnowPlaying 1887869181755682409 0.21832628519647357\n"
     "lockButton 11720664412614227575 0.25265677699070754\nhomeTwice 9855359992244881807 0.24216372639109029\n"
     "lockButton 9138250018648984627 0\nedgePress 7388457551617140206 1.3274656618957885\n"
     "passcodeRight 7497724420742839165 0\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Phone seeds 130 (no passcode, event 1979) and 139 (passcode, event 1111, the telephony
    // service restarted after the passcode was typed) on the status-bar dice met the same fault as
    // the case above: the call screen left in front with no call.
    {"CallScreenLeftWithNoCallWithoutAPasscode", "demo-phone", 130, 2000, "", false, nullptr, nullptr, false,
     false, HTShellMonkey::kStatusBarDice},
    {"CallScreenLeftWithNoCallAfterTheTelephonyServiceRestarted", "demo-phone", 139, 2000, "", true, nullptr,
     nullptr, false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 97 on the status-bar dice, event 491: with the car plugged in, its home
    // key, Maps opening another application and a number, the passcode typed, a tap and the phone
    // turned to orientation 3: the car's knob had its focus on a hidden icon. Maps, launched from the
    // car strip just before the passcode lock locked the car out, finished its transition after the
    // lock-out tore the session down and was kept as the car's top display; at the unlock the connect
    // claimed the focus for the icon window and, Maps being the top display already, never gave it
    // back to Maps, while the icons stayed hidden behind it.
    {"CarKnobFocusLeftOnAViewTheDriverCannotSee", "demo-phone", 97, 500, "", true, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 63 on the status-bar dice (its SIM locked at boot), event 106, shrunk to
    // these: music playing, the lock, a wrong passcode, a slide across. The now-playing artwork's
    // plug-in lay over the whole lock screen and took every touch, so no slide moved the lock page
    // to the passcode and the passcodes typed went on a keypad off the screen; a long run stayed
    // locked for hundreds of events. The plug-in's view now lets touches through. Its slide brings
    // the passcode page in with the music playing: the artwork leaves with the lock page, and no
    // longer stands over the keypad.
    {"NowPlayingArtworkTookTheLockScreensTouches", "demo-phone", 63, 0, "", true, nullptr,
     "nowPlaying 6724224564910813881 0\nlockButton 667062597053126038 0\n"
     "passcodeWrong 916934671125261578 1.4075975351236494\nunlockSwipe 18101683293740375675 0\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 137 on the status-bar dice, event 76 (cut by hand to these): Music and
    // Headlines open with the car plugged in, a hard press at the edge slid in, then the car's home
    // key as the switcher sprang into place. The way home cut the switcher's coming in short and
    // scrolled the deck; the hard press's spring then ended a transition no longer there and threw
    // (a presentation cut short is now left alone by the gesture that drove it).
    {"CarHomeKeyAsAHardPressedSwitcherSprangInThrew", "demo-phone", 137, 0, "", true, nullptr,
     "carPlug 5253181738834035951 0.36028920654843033\nopen 14438725356247910324 2.2178830544002062\n"
     "home 10132471411999520933 0.079985202896365598\nhome 3435671790907000145 0.28199369943214819\n"
     "home 6267052769880891864 0.15266817859543338\nsettle 0 0\nedgePress 16867244179367536473 0\n"
     "carHome 13147507268488311878 0.32496562782111776\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 137 on the status-bar dice, 2,000 events, once the hard press above was
    // mended (event 188): a banner up, the clock set forward, the phone raised towards its user,
    // a tap on the car's screen, a launch cut by home, the clock set back; the bulletin window
    // stayed busy for the raise at rest. The raise came as the banner was going, and only the next
    // banner's move or the screen lighting gave its hold back; the banner's going now does.
    {"RaiseKeptTheBulletinWindowBusyAtRest", "demo-phone", 137, 2000, "", true, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Phone seed 128 on the status-bar dice, 2,000 events (event 1816): applications tapped and cut
    // by home, one exiting, Calendar opening Camera, the icon model laid out again, then home;
    // settled on the home screen, the motion effects stayed suspended for "Presenting Switcher".
    // The car's home key had taken the classic switcher away while its cards still came in, and
    // only the presentation's end gave that suspension back; the switcher's going now does.
    {"HomeAfterARelayoutLeftMotionEffectsSuspendedForTheSwitcher", "demo-phone", 128, 2000, "", false, nullptr,
     nullptr, false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 134 on the status-bar dice, 2,000 events (event 1757), cut to these: the phone
    // turned on its side over the upright home screen, the car plugged in, Mail launched from the
    // dock with the centre pulled down over the launch, then home twice, Mail asking for Camera
    // between the presses, and the car's home key as the switcher came in. The centre's going asked
    // for the turn, which waited behind the switcher's coming in; the car's key cut that short, and
    // the turn then ran with the switcher staying over Mail. It took that for a launch from the
    // home screen and zoomed Mail up from its icon, styling the home screen for it; the switcher
    // then went to Camera, and no layout held Mail to give the style back. A turn that keeps the
    // switcher now zooms nothing.
    {"TurnBehindTheSwitcherLeftAHomeScreenStyle", "demo-phone", 134, 0, "", false, nullptr,
     "install 17174331723773766658 0.090670503536525004\nrotate 14691471054709554310 0\n"
     "restrict 9727518926851574570 2.0786648816694151\ncarPlug 17450496933728459557 0.38679703433011564\n"
     "screenshot 8325583246472506678 0.073909388273665055\nhomeTwice 9299634275533044020 0.12758729822939835\n"
     "home 15485403327415578907 0\nsettle 0 0\n"
     "homeMidLaunch 1555054360440210972 0\ntapDock 17837395076404906672 0.48576289514488746\n"
     "topEdge 12707182797080099841 0.090191474129257709\nhome 12216514729372363042 0\n"
     "open 15017245173377420953 0.0295948669654807\nhome 9594161930621888208 0.33671159336686651\n"
     "carHome 6918643899607209972 0\ncarPlug 1 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 101 on the status-bar dice, event 1168: Preferences in front, the switcher
    // brought up, the fake restore begun by volume up, a call coming in, a pull from the bottom edge,
    // home; then a bulletin and home twice. The call's alert came as the switcher went, taking the
    // layout under it (Preferences) when it was asked for; the restore quit every application and
    // locked the phone while the switcher went, and the layout, applied once it had gone, launched
    // Preferences again into the foreground behind the passcode lock. An application that ended
    // meanwhile is now left out of it. (A list cut from the run does not reach the same timing.)
    {"SwitcherToACallRelaunchedAnApplicationTheRestoreQuit", "demo-phone", 101, 1169, "", true, nullptr, nullptr,
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 101 on the status-bar dice, 9,600 events. At event 4366 home was pressed
    // on the lock screen and a pull from the top edge began before the press was taken: the press
    // put the centre away under the finger, and the finger's end threw the sheet back down over the
    // dismissal, so the centre counted as shown once the toolkit had taken its sheet away. Its next
    // dismissal waited for a transition nothing answered; at event 9583 the car's home key sent Maps
    // home, whose zoom waited on that dismissal for ever. The finger's end now leaves a requested
    // dismissal to finish, and a sheet no longer presented is dismissed at once. (Lists cut from the
    // run do not reach the same state.)
    {"LongPhoneRunLeftAnAppToAppTransactionRunning", "demo-phone", 101, 9600, "", true, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 334 on the status-bar dice (its SIM locked at boot), event 194, shrunk to
    // the first three of these: Maps open with the car plugged in, the fake restore begun by volume
    // up, then the car strip's phone button. The restore holds the passcode lock off, so the phone
    // came up in front under a lock without a passcode, which the invariant took for the passcode
    // lock (phone seed 368, event 344, met the same with the strip's navigation button). Once the
    // restore is left the passcode lock came on under the lock screen already up, and nothing sent
    // the phone's scene behind it; a passcode lock that comes late now does.
    {"PhoneOpenedFromTheCarDuringARestoreStayedInFrontBehindThePasscode", "demo-phone", 334, 0, "", true, nullptr,
     "carPlug 15234363538180834115 0.05739257761576267\nvolume 10649039300861238131 0.01991660918421493\n"
     "carStripButton 14390547668225581864 2.1934145297494418\nsettle 0 0\n"
     "volume 2 0.5\nsettle 0 0\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 392 on the status-bar dice (its SIM locked at boot), event 2122, shrunk to
    // these: an application in front, a call and the lock, then the passcode typed as another call
    // came in. The call screen came over the lock screen before the entry was checked, and the
    // unlock took the lock screen away beneath it with no transaction: the application, sent to the
    // background by the passcode lock, stood in front under the call screen with its scene still in
    // the background. An unlock beneath another alert now brings the applications back as an
    // unlock onto it does.
    {"UnlockBeneathACallScreenLeftTheApplicationInTheBackground", "demo-phone", 392, 0, "", true, nullptr,
     "open 2419335872972353758 0.05278617611100523\nupdate 14438055148421273618 0\n"
     "call 1141593156084096197 0\nunlockSwipe 8647100940393695633 0.20035154408485373\n"
     "wait 17433545530830857047 0\nlockButton 6266050674497750677 0\n"
     "settle 0 0\npasscodeRight 44237470909940697 0.31450497992052412\n"
     "reduceMotion 622857466103130160 0\nslideUpCorner 14335113793320748489 0.30116429071876499\n"
     "unlockSwipe 2727538825708488811 0\nslideUpCorner 3701950301833304695 0\n"
     "stranger 9526646272190423157 0.13249338956141868\npasscodeRight 5372961163186274121 0\n"
     "call 5886168567420703356 0.25943511066631164\nreduceMotion 4015584357941347410 0\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 626 on the status-bar dice (its SIM locked at boot), event 718, shrunk to these: a
    // call, the network's question over its screen, "Reply", a few digits and the reply page's
    // "Reply", then a finger on the page's field as the page went back to the call screen: at rest
    // the keyboard stood up with no field editing. The finger came down on the field while the page
    // still showed and lifted after the page had gone: the field, in no window then, began editing
    // and brought the keyboard, and went with nothing to end it. A finger lifted off a field out of
    // every window now starts nothing.
    {"FieldTappedAsTheSentReplyPageWentLeftTheKeyboardUp", "demo-phone", 626, 0, "", false, nullptr,
     "call 13000408046236074215 0.23350436730354382\nussd 8818793297203249962 0.23613439822587959\n"
     "ussdReply 4416045491819253235 1.4799332857537721\nussdReply 4241752953810255088 0.39521877695156565\n"
     "textField 17505599455644809810 0\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Tablet passcode seed 213 on the status-bar dice, event 417, shrunk to these: a call, the fake
    // restore over it (the restore fails and the passcode lock comes on), a video chat answered,
    // the caller hanging up under the lock, then a slide across: with the video chat going the lock
    // screen hides its passcode and the slide goes back to the call screen, which shows only the
    // call centre's calls and stands with none. With no call to go back to the slide now asks for
    // the passcode.
    {"SlideDuringAVideoChatAloneBroughtBackTheCallScreenWithNoCall", "demo-tablet", 213, 0, "", true, nullptr,
     "peerAlert 14405878384522070602 0.11642415071430587\ncall 5988767788065740375 1.8935592315699523\n"
     "volume 14001620941101748851 1.5523371891029085\nsettle 0 0\n"
     "settle 0 0\nvideoCall 10865698061673936432 0\n"
     "tapPoint 18371919685472588264 0\nhomeTwice 9492684334928680618 0.024537316978805741\n"
     "call 13413562901247760207 0.36403833532990115\nunlockSwipe 10065390064329144299 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 1234 on the status-bar dice, event 34, shrunk to these: a lock and a slide across,
    // then a tap on the Games folder whose opening waited for the unlock, and a finger held on the
    // folder's icon as the folder opened over it. The long press picked up the icon beneath the
    // open folder, and the lift closed the folder with a zoom that found no view for the icon in
    // the finger, and threw. An open folder's own icon is no longer picked up.
    {"FolderOpenedUnderAHeldFingerPickedUpItsOwnIcon", "demo-phone", 1234, 0, "", false, nullptr,
     "openURL 16546295066399793518 0\ninstall 7784248649917240510 0.3136839348717762\n"
     "lockButton 392646033485429702 0.34348381072127726\ninstall 13884764267389969943 0.25537150172225126\n"
     "unlockSwipe 15940429658390880707 0\nunlockSwipe 13916266899071650176 0.35988922873682222\n"
     "homeTwice 2089052816850634511 0.087695206889032429\ntapIcon 10572758623001512973 0\n"
     "longPress 6841092786955055642 0.24447188229365144\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Tablet seed 755 on the status-bar dice, 1,621 events: the shell aborted on a search pull.
    // A clock icon's view, held only by the clock's shared timer once the home screen let go of
    // it, was freed as the search paused it, and its destructor, clearing its pause causes,
    // asked to move again from a view already dying. The timer now holds its views weakly and a
    // dying view never moves.
    {"SearchPausedAClockOnlyItsTimerHeld", "demo-tablet", 755, 1621, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Phone seed 752 on the typing dice, 2,384 events: the shell crashed as a call ended. The
    // call screen's alert, held last by the in-call manager as its current alert, was let go of
    // in the middle of its own report of its dismissal and read its delegate from freed memory.
    // The alert now lives to the end of its report.
    {"CallScreenDismissedWhileOnlyTheInCallManagerHeldIt", "demo-phone", 752, 2384, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kTypingDice},
    // Tablet passcode seed 1240 on the multi-finger dice, 2,881 events: the shell crashed as the
    // receivers on the network changed. A route picker's delegate, told, let go of another picker,
    // which was told next from freed memory. A picker gone since the round began now hears nothing.
    {"ReceiversChangedAsAPickerWentCrashed", "demo-tablet", 1240, 2881, "", true, nullptr, nullptr, false, false,
     HTShellMonkey::kMultiFingerDice},
    // Tablet passcode seed 1218 on the status-bar dice, event 1504: at rest the lock screen stood
    // 1,366 points up (the whole screen) after a slide up its corner onto the passcode view. Wrong
    // passcodes had blocked the device long before, while that view was only made ready: the block
    // "cancelled" it out of sight and left its dismissal pending for good, so the view a later
    // slide showed counted as going away, and the lock screen stood up with nothing to answer for it.
    {"TabletRunLeftTheLockScreenSlidUp", "demo-tablet", 1218, 2796, "", true, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Tablet seed 1227 on the status-bar dice, event 108, shrunk to these: a declined call, the
    // tablet turned to 4, a tap on a control-centre button, a five-finger sweep, a crash,
    // the cover closed and opened around the lock, the way back, the Today edit screen, then one
    // application opening another: with the rotation lock holding the tablet at 4, the one
    // opened stood upright with nothing holding it. Puzzler (portrait only) came back upright
    // under the lock and opened Notes; the swap named no orientation, so Notes came in as the
    // layout before it stood, and the lock, never let go, brought no turn after it. An application
    // now comes in at the rotation lock's orientation when it can stand in it.
    {"TabletOpenedByAnotherApplicationStoodAgainstTheRotationLock", "demo-tablet", 1227, 0, "", false, nullptr,
     "cover 12316922967497297121 0.080699840975156367\ncall 16479389124121624585 0.1778958683549825\n"
     "settle 0 0\ncover 15067296055885530582 0\n"
     "bulletin 8824799363841670274 0.145817809818236\ntapIcon 15078390335219859871 0.26631399601328759\n"
     "callScreen 726746387291086282 0.23458320152150713\nsettle 0 0\n"
     "home 2719471214990187570 0.33620326949487395\ntapIcon 11977536049360004976 0.1841883675769313\n"
     "open 12902849034311373224 0.51372353053652342\nvideoCall 2995390269254805959 0.16137601920872671\n"
     "home 10905701248244302128 0.014888661153910359\nnowPlaying 17827774545882570991 0\n"
     "rotate 9210555295223160261 0\nbottomEdge 11812162145455375521 0.041662255016876433\n"
     "bulletin 15062833760335250992 0.28044868565705616\nedgePress 8657197596415710600 0.054854778805267769\n"
     "install 6851128276607600307 0.13472913920435881\nstranger 16449363855911015481 2.441007694263956\n"
     "open 10552097232762478856 0.10689888127915839\nwait 3704326594980138288 0\n"
     "sideEdge 7165084011550864816 0.043405484856107492\nsettle 0 0\n"
     "tapControl 11085596052666654897 0.016950788177556415\nhandSweep 2646583701484305126 0.043318811293831673\n"
     "mediaControl 7201479496657303468 0.22828147747686103\nbottomEdge 5026238679544975266 0\n"
     "crash 13527171174816199232 0.098723876839778096\ncover 8459173238126486337 0.30177466991376245\n"
     "lockButton 12213172294214461523 0.26175949692483202\ncover 15901135523007666584 0\n"
     "statusBarTap 13308512231759803789 0.37703349641971945\nwayBack 552637114335828245 0.14647747113857076\n"
     "topEdge 3141737845021376875 0\ninstall 15881981014074419672 0\n"
     "todayEdit 12685828973274328570 1.4953101409814669\nopen 2585834000540182856 2.1259484652555471\n"
     "settle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 973 on the status-bar dice (its SIM locked at boot), event 1066, shrunk
    // to these: the device turned and an icon tapped as the volume key began a restore, which
    // locked the interface in the dark. The tap's launch had waited in the workspace's queue
    // behind the turn and ran after the lock, taking the lock screen down with it: the interface
    // stood unlocked with the passcode not typed. A launch from the home screen now gives way to
    // a lock that came before it ran.
    {"PhoneLaunchThatWaitedForTheLockTookItDown", "demo-phone", 973, 0, "", true, nullptr,
     "volume 3763644697832879161 0.096514216919755785\nvolume 2834299466655857639 0.16501201143230076\n"
     "location 11537478905923666281 0.062703703533162375\nunlockSwipe 2013080701907342004 0.3933161040788945\n"
     "passcodeRight 3694219245423663299 0\nsettle 0 0\n"
     "lockButton 574688891942765578 0.045608463635456849\nlongPress 9909963170796613025 1.0706639398927937\n"
     "unlockSwipe 8216569336023834323 0.068276587306986894\ncarKnob 16204980923670722785 0.18375428801377852\n"
     "drag 13276596424913278752 0.21561306824383736\nhomeTwice 17618424050021858195 0.30947444494092663\n"
     "passcodeRight 6612733626299427243 2.3923778084350107\npasscodeRight 4441190952895743236 0.37539048399897113\n"
     "rotate 15365683758106098508 0.13929498427512271\ntapIcon 18046324505451739669 0\n"
     "volume 9505411034928806376 0.30158874161393939\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 602 on the status-bar dice (its SIM locked at boot), event 1421: at rest
    // the notification and control centres were both visible. Some 800 events before, a home
    // press with a banner over the centre asked the banner to go while the window was held by a
    // raise (the banner's dismissal fell due), then the centre's own dismissal forced it: letting
    // the raise go set the overdue dismissal off inside the forced one, which was dropped with
    // the centre's completion, and the centre could never be dismissed again. Later a slide up
    // the lock screen's bottom edge brought the control centre out over it, the lock screen not
    // asking whether the control centre might open. Shrinking kept over three hundred events.
    {"PhoneRunLeftBothCentresVisible", "demo-phone", 602, 1430, "", true, nullptr, nullptr, true, false,
     HTShellMonkey::kStatusBarDice},
    // Tablet passcode seed 395 on the status-bar dice, event 675: a floating video stood on the
    // unlocked tablet still interrupted, after the lock button twice around a five-finger sweep
    // held still, the passcode, a restriction, the way back, a telephony restart, a call and a pull
    // from the side edge. Shrinking kept over a hundred events (the fault hangs on their timing).
    // Camera had opened Phone, which came up behind the second press's passcode lock on the dark
    // screen; Phone then answered its way back to Camera, and the shell took the lock screen away
    // for it with the passcode never typed. The lock's interruption of the video ends only once no
    // lock is held, and the passcode lock stayed; the zoom into Camera showed the video anyway. A
    // way back answered while locked is now ignored.
    {"TabletRunLeftAFloatingVideoInterruptedOnTheUnlockedScreen", "demo-tablet", 395, 680, "", true, nullptr, nullptr,
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 678 on the multi-finger dice, event 272, shrunk to these: a USSD question left
    // under the lock, a flick up the lock screen's corner, a slide across and a restriction killing
    // an application while the corner's launch ran. That exit took down the lock screen, which
    // waited for the launch to go; the unlock's alert change then waited for the lock screen's
    // report, which never came, and the corner's slide-up transaction ran on at rest.
    {"PhoneRunLeftTheCornersSlideUpRunning", "demo-phone", 678, 0, "", false, nullptr,
     "remove 16477755097751899632 0\ntapDock 17117846175456401026 0.8032908330614692\n"
     "nowPlaying 17387682762854118722 0.32014887719762319\nremove 10521852427729368645 0.26830779091536378\n"
     "carPlug 3040664335293815174 0\nremove 12361726965344049788 0.13473251419497856\n"
     "carriedOver 3402368625088856926 1.444417730328396\nopenURL 4649774444555031152 0.31759958613766931\n"
     "nowPlaying 9762097344378421351 0\ncarPlug 371343219872413992 0\n"
     "install 10602350962525348878 0\nussd 11380360506456061428 0.33150055611118334\n"
     "lockButton 5717450115776586170 0.021869929854519445\nhomeTwice 7795136504145764857 1.0208169583264035\n"
     "slideUpCorner 17862053939759603160 0\nunlockSwipe 11931364009997970580 0.074875993919841649\n"
     "restrict 12961057748999100766 0\n",
     false, false, HTShellMonkey::kMultiFingerDice},
    // Shared tablet passcode seed 669 on the multi-finger dice, event 2048: resident memory grew
    // from 243 MB to 909 MB over 2,139 events. Each of its two dozen user switches ended the shell
    // while the monkey and its fixture still held the ended application, so the process-wide
    // objects it reached (scenes and their pictures among them) were kept to the end. Later, a
    // logout as the goodbye came in over the lock screen left a request waiting in the event
    // queue: the queue, the workspace holding it and the request holding the workspace kept the
    // ended shell's scene manager (and the status-bar aggregator its session and user manager).
    {"SharedTabletRunGrewItsMemory", "demo-tablet", 669, 2050, "", true, nullptr, nullptr, false, true,
     HTShellMonkey::kMultiFingerDice, true},
    // Tablet passcode seed 910 on the status-bar dice, event 128, shrunk to these: Settings in front
    // of the tablet at 4, the cover closed and opened, a call over the lock screen, the tablet
    // turned to 1, the lock button, a passcode policy lighting the screen again, the call declined
    // and the passcode typed: Settings came back at 4 with nothing holding it. The lock button had
    // stopped the lock screen's orientation events; it left its dark mode when the call went,
    // yet only an unlock that lit the screen itself took them back, so the unlock came back to
    // the layout as it stood. Leaving the dark mode now takes them back whoever lit the screen.
    {"TabletUnlockedToAnApplicationStandingAsTheScreenWentDark", "demo-tablet", 910, 0, "", true, nullptr,
     "rotate 322209994767822306 0.3180002391318652\ntapIcon 8769529371405210498 1.8941141070526655\n"
     "cover 11167543228824951818 0.42353682192937731\ncover 543083983436770194 0.18486458713739667\n"
     "grabberTap 9823723674527164758 0.39341373771866789\ncall 5843517953708115409 0\n"
     "unlockSwipe 13880300442949035979 1.8732861697318932\npeerAlert 16986809496625814940 0.46447508263137965\n"
     "rotate 1313937133785368231 0\nunlockSwipe 3901027491553086015 0\n"
     "lockButton 4568508609717118075 0\nalertButton 16911314157411887154 0.286844686493615\n"
     "remove 374826317907344108 0.013458316948807563\npasscodePolicy 18289258901995463576 0\n"
     "idleText 4267921416959503044 0.25867444565303005\ncallScreen 11715557071006661702 2.4910423795715588\n"
     "mediaControl 17407697892536508471 2.1113090470031004\nunlockSwipe 15624135499671057996 0.11616733524400069\n"
     "passcodeRight 60952639136277886 0.39026602214412004\nsettle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 925 on the status-bar dice, event 539, shrunk to these: the car plugged in, a
    // notification carried over from another device, a lock, a flick up the lock screen's corner
    // and the car's home key while the corner's launch ran. The key sent the phone's display
    // home, failing the launch before the lock screen went, and the corner waited at rest for the
    // lock screen to go: it could not be slid again.
    {"PhoneRunLeftTheCornerWaitingForALaunchCutShort", "demo-phone", 925, 0, "", false, nullptr,
     "carPlug 95608173668957512 0.2650310151172246\ncarriedOver 9496648527245320487 0.28204381361621189\n"
     "open 17190063712682284222 0\nhomeTwice 6911539956991743297 0.29475868180406445\n"
     "lockButton 12421417520339854383 0.074201743943576592\ntopEdge 569504599189245636 0\n"
     "todayEdit 10188736169193778605 0.2302441413715588\nslideUpCorner 14007104798561901650 0.40477323060575282\n"
     "carHome 9043606723477933448 0\nsettle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 928 on the status-bar dice, event 15, shrunk to these: the car plugged in as a
    // peer opened Maps, then, on the lock screen, a tap on the camera's grabber began the slide's
    // transition and a tap on the car strip's home button forced the home screen. That failed the
    // slide, which left its layout transition open, and the home screen's own began over it and
    // threw. A slide failed now gives the layout back as it was.
    {"CarHomeDuringACameraSlideThrew", "demo-phone", 928, 0, "", false, nullptr,
     "carPlug 5135175175512952956 0\nsettle 0 0\nsettle 0 0\nsettle 0 0\n"
     "grabberTap 6571760797631830281 0\ncarStripButton 16828779272044978300 1.8926899932185535\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 1361 on the status-bar dice, event 573, shrunk to these: on the network's reply
    // page another process's alert came over it, a finger took its field, and a slide sent the
    // alert away within the same burst. The monkey noted a field taken from the page only at rest,
    // so it missed this one and held the page's field to editing again; it now notes it after
    // each event.
    {"AlertFieldOverTheReplyPageTakenAndGoneInABurst", "demo-phone", 1361, 0, "", false, nullptr,
     "volume 1298681994670706538 0.087879657625243524\nussd 14635818364725852954 0.24873606579501911\n"
     "ussdReply 13605230180168573284 0.21287311601734291\npeerAlert 2994443511548813104 0.29251204584660362\n"
     "home 15675067576563095989 0\ntapControl 10862695237692231519 1.2937928785172521\n"
     "unlockSwipe 1854756118595840619 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Tablet passcode seed 1350 on the status-bar dice, event 876, shrunk to these: at rest after
    // the passcode a hold hid the status bar for the lock screen's slide-up corner, whose surface
    // had gone. A press on the carried-over corner ended while still springing out; as its slide
    // back ran, a slide across the lock screen strayed out of its band and the lock page's snap
    // back took over the wallpaper blur the slide back moved. Cut short with the press still
    // ending, the slide back ended nothing, and the corner stayed sliding with its hold for good.
    // A press's slide back now ends the presentation however it ends, unless a newer gesture
    // took the corner.
    {"PressSlideBackCutShortLeftTheCornersStatusBarHold", "demo-tablet", 1350, 0, "", true, nullptr,
     "homeMidLaunch 4704723868921969845 0.13239168247635916\ncarriedOver 13249316401267529426 0.29861807253566025\n"
     "bottomEdge 3821969154444524854 0.21135321250921199\nforcePress 9024609327064901918 0.34655715818711069\n"
     "cover 8302846594936642607 0\nsettle 0 0\n"
     "rotate 11362603315565708052 2.1111744056466093\nlockButton 7843002044916500436 1.5771108878976658\n"
     "home 10311637424387538429 0.50700099260742026\ncover 13008036437077824135 2.0791539004577788\n"
     "settle 0 0\nzone 18216907500285659746 2.4321649394446156\n"
     "bottomEdge 10334590590717193292 0.26708442915308844\nhandSlide 9717234929603494595 0\n"
     "homeTwice 788304942335814467 0.10397303532898705\nslideUpCorner 12481975005339909059 0.16616698433243782\n"
     "unlockSwipe 14194298028861735134 0\ngrabberTap 12509929094117948246 2.4690051222992824\n"
     "flick 1372153559985332514 0.16993835594741355\npasscodeRight 9139338041939794653 0.71465685512829036\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Faults the sweep of seeds 900-999 and 1321-1400 found on the status-bar dice and left
    // waiting, each with only its invariant known so far (not yet shrunk or traced).
    // Phone passcode seed 1346, its SIM locked at boot, event 144: Mailer in front with its scene
    // in the background. Shrunk: a peer opened Mailer under a ringing call's screen, the lock
    // button locked the phone, the call still ringing, and the lock sent Mailer's scene behind
    // the passcode lock; Mailer crashed there and relaunched with a new scene, in the background
    // as a relaunch's is. The passcode unlocked onto the call screen, which brought back only the
    // scenes the lock had sent behind it, not the new one. It now brings back the scenes of the
    // applications shown, relaunched or not.
    {"PhoneRunLeftTheFrontApplicationsSceneInTheBackground", "demo-phone", 1346, 150, "", true,
     nullptr, nullptr, true, false, HTShellMonkey::kStatusBarDice},
    // Tablet passcode seed 1360, event 314: a floating video shows on the unlocked tablet, its
    // interruption never ended. Shrunk, a clock carried over from another device, the passcode,
    // the cover closed and opened, a call answered and ended on the lock screen, and the corner
    // slid up into the clock, which opens over the passcode lock. The zoom into it showed the
    // video while the passcode lock, and so the lock's interruption, stayed. It stays hidden now.
    {"TabletRunLeftAFloatingVideoInterruptedOnceMore", "demo-tablet", 1360, 320, "", true,
     nullptr, nullptr, false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 920, its SIM locked at boot, event 2282 (seed 999 alike at event 1899):
    // Clock in front, yet the switcher's recents put another application first. Clock, opened over
    // the passcode lock, exited under an incoming call's screen; going back to the lock screen
    // uncovered the scene its process had left behind, which made Clock activating for good, and
    // its next launch never told the recents it was activating.
    {"PhoneRunPutAnotherApplicationFirstInTheRecents", "demo-phone", 920, 2290, "", true, nullptr, nullptr, true, false,
     HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 930, event 2388, shrunk to these: the switcher up, a call coming in and
    // hung up at once, home twice and home. The call screen's activation waited behind the switcher
    // while the in-call service ended the screen it had asked for; once the switcher went, the
    // ended screen still came up and, taken as the in-call interface to bring back, came back
    // after home. A remote alert whose service has ended is no longer activated.
    {"SharedTabletLeftTheCallScreenWithNoCall", "demo-tablet", 930, 0, "", false, nullptr,
     "homeTwice 17979534694358055589 0.15353493881783803\ncall 15047719678554088406 0\n"
     "call 12550220777248331127 0.1260342168103358\nhomeTwice 3817155331669836337 0.36135636804090743\n"
     "home 12447444078572605185 0.30501022568236763\n",
     false, true, HTShellMonkey::kStatusBarDice},
    // Phone seed 888 on the status-bar dice (its SIM locked at boot), event 1061, shrunk to these:
    // launches made slow, a call coming in as a peer's launch ran and hung up as the launch went
    // on. The call screen's activation waited behind the launch, as the one above waited behind
    // the switcher, and came up with no call left. Later changes moved the seed's own run off the
    // fault; this list met it until the mend.
    {"PhoneCallHungUpDuringASlowLaunchLeftTheCallScreenWithNoCall", "demo-phone", 888, 0, "", false, nullptr,
     "bulletin 4776201413957042322 0.31087446793597362\ntrouble 1990351737497434380 0.35014458779591717\n"
     "open 17355509099040502733 0.15070695579796856\ntopEdge 11745123927347465129 0\n"
     "simDialog 10317866947208575791 0\ncall 2691922793980441896 0.018887854344227441\n"
     "ussd 14916306461379069634 1.2839616094283426\nopen 39510047984691779 0\n"
     "call 4744789787974388987 0.27961594818012891\nopen 1530566285402913385 0.26356826656960392\n"
     "videoCall 17727999333112424128 0.39471960261075373\nsettle 0 0\n"
     "edgePress 860118493658772177 0.3354858247833174\nhome 14309321256078449240 0\n"
     "lockButton 9215935509685365967 0.95599803159041918\nlockButton 13328702347269146799 0\n"
     "unlockSwipe 3010184805756362464 0.99239892010884256\nrotate 3918358517998786337 2.4266132934244973\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 945, event 2278: Notes in front without a scene. A five-finger sweep
    // launched Notes, which exited before its scene reached the foreground, and the sweep left it
    // in the layout; it now falls back on the layout's contingency plan, as a launch does. Its
    // third ended shell was kept as seed 669's was, through a request waiting in the event queue
    // and the status-bar aggregator.
    {"SharedTabletLeftAnApplicationInFrontWithoutAScene", "demo-tablet", 945, 2285, "", false, nullptr, nullptr, false, true,
     HTShellMonkey::kStatusBarDice, true},
    // Shared tablet seed 984, event 980: an application opened, the switcher brought over it and
    // the application removed. The switcher held it aside in the layout, where no container view
    // showed it; its process ended untracked, so it stood on in the layout, its card still up.
    {"SharedTabletKeptARemovedApplicationInTheLayout", "demo-tablet", 984, 985, "", false, nullptr, nullptr, false, true,
     HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 863 on the status-bar dice, event 1833, shrunk to these: launches made
    // slow, a peer opening Camera, the lock button at once as it launched, a volume key, the
    // network's question under the lock and home: Camera's scene stays in the foreground behind
    // the passcode lock. The volume key began a restore, which held the passcode lock off; as the
    // restore ended the passcode lock came on under the lock screen, yet with the question over
    // the lock screen it was taken for a lock screen still coming and Camera was left in front.
    {"SlowCameraLaunchAsTheLockCameStayedInTheForeground", "demo-phone", 863, 0, "", true, nullptr,
     "trouble 16179960993786773248 0.19346666399910309\nopen 17078372041530071877 0\n"
     "lockButton 1935139300107085078 0.20842962639642412\nvolume 1912711644767028666 0.71593019297072691\n"
     "ussd 3487502668711355282 0.30509409095020423\nhome 14366180408184350987 1.6773966512918461\n"
     "install 2660882660845240440 2.0352111268536817\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 811 on the multi-finger dice (its SIM locked at boot), event 1994: an icon of the
    // home screen's second page has no view. A profile let its application back as a zoom held the
    // page's layout (just after an unlock); the page placed the icon but made it no view, nor did
    // it once the zoom ended.
    {"PhoneRunLeftAnIconOfPageTwoWithNoView", "demo-phone", 811, 2593, "", false, nullptr, nullptr, true, false,
     HTShellMonkey::kMultiFingerDice},
    // Shared tablet passcode seed 857 on the status-bar dice, event 2753: resident memory grew from
    // 170 MB to 925 MB over 2,933 events. Eight of its logouts ended the shell while the goodbye
    // still came in over the lock screen: the workspace and that transaction, each holding the
    // other, kept the whole ended shell. The workspace's end now lets its transactions go.
    {"SharedTabletRunGrewItsMemoryAgain", "demo-tablet", 857, 2842, "", true, nullptr, nullptr, false, true,
     HTShellMonkey::kStatusBarDice, true},
    // Shared tablet passcode seed 859 on the status-bar dice, event 2451: the shell ended by a
    // logout was kept to the end of the run (its lock screen, session controller, user manager and
    // scene manager). The carried-over grabber, tapped just before, still slid back down as the
    // shell ended: the hint manager and that grabber's controller, each holding the other through
    // its slide's completion and its presenting delegate, kept the lock screen's view and through
    // its status bar's aggregator the rest.
    {"SharedTabletKeptAShellEndedAsAGrabberSlidBack", "demo-tablet", 859, 2460, "", true, nullptr, nullptr, false, true,
     HTShellMonkey::kStatusBarDice, true},
    // Phone seed 813 on the multi-finger dice (its SIM locked at boot), event 494: the scene hosting
    // Maps' zoom down into the car's launcher asked of its car scene outlived the zoom. The car was
    // unplugged as the zoom ran, its car scene taken from Maps; the zoom gave its hosting back to
    // the application's car scene, none by then, instead of the one it had asked.
    {"CarUnpluggedDuringTheZoomDownKeptItsSceneHosting", "demo-phone", 813, 500, "", false, nullptr, nullptr, true, false,
     HTShellMonkey::kMultiFingerDice},
    // Shared tablet seed 828 on the multi-finger dice, event 999, shrunk to these: an application
    // opened, home held up to the assistant and a five-finger sweep as the assistant came in. The
    // switch-app transaction the sweep asked for began only after the fingers had lifted, and its
    // swipe went on waiting for a gesture that had already ended: the workspace never came to rest.
    {"SweepLiftedBeforeItsSwipeBeganKeptTheWorkspaceBusy", "demo-tablet", 828, 0, "", false, nullptr,
     "open 14966476387725795003 0.22881215724306875\nhomeHeld 17271481088361150398 0.020622474235839801\n"
     "handSweep 6441818228685218004 1.5884600057140208\n",
     false, true, HTShellMonkey::kMultiFingerDice},
    // Shared tablet seed 1358 on the status-bar dice, event 25, shrunk to a call answered on
    // another device, five idle minutes, an icon tapped and home pressed 0.42 s into its launch:
    // the call kept the dimmed screen from locking, and a finger on the panel was no user event,
    // so the tap launched with the screen still dim and the home press only lit it again.
    {"SharedTabletHomeMidLaunchOnADimmedScreenOnlyLitIt", "demo-tablet", 1358, 30, "", false, nullptr, nullptr, false,
     true, HTShellMonkey::kStatusBarDice},
    // Phone seed 1303 on the status-bar dice, event 916, shrunk to these: a call coming in, the
    // network's question over its screen, "Dismiss" tapped and "Reply" touched as the question
    // faded back to the call. The finger lifted once the alert had let its page go; the page, still
    // held, began its reply in no window, and the keyboard stayed up once the page was freed.
    {"PhoneReplyLiftedAsTheDismissedQuestionWentLeftTheKeyboardUp", "demo-phone", 1303, 0, "", false, nullptr,
     "call 17355110115903530423 2.1428783703140746\nussd 4529694129588241811 0.36478266693680222\n"
     "tapDock 888972957033037530 0.39857715846407199\nussdReply 14933247897399755630 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 1252 on the status-bar dice, event 4052, shrunk to these: launches made
    // slow, the lock button, home twice as the lock came and a pull from the bottom edge: Camera's
    // scene is in the foreground behind the passcode lock. The lock came with the screen off, the
    // panel's finger was refused as a user event ("Rejecting a touch: the HID user interface is
    // locked") yet still reached the lock screen, whose slide up launched Camera behind the lock.
    // The panel now drops a touch the event-routing server refuses.
    {"SlideUpOnTheDarkLockScreenLaunchedTheCameraBehindIt", "demo-phone", 1252, 0, "", true, nullptr,
     "trouble 16063914432634093537 0.026483755140088806\nlockButton 4408282547903904293 0.10181403735288033\n"
     "homeTwice 16201568787393910241 0.27333144430055623\nbottomEdge 4357458086012225810 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 1260 on the status-bar dice, its SIM locked at boot, event 4519 (it would not
    // shrink): settled with the keyboard up and no field editing. With a call coming in, the
    // network's question came up and a tap on Phone's icon deactivated it (its session cancelled),
    // yet it stayed the active alert and showed; a finger then tapped its "Reply", and the reply
    // page of a session already over brought the keyboard up with no field left editing. Mended
    // with seed 1303's case: a reply page its alert has let go begins no reply.
    {"PhoneRunLeftTheKeyboardUpWithNoFieldEditing", "demo-phone", 1260, 4525, "", false, nullptr, nullptr, true, false,
     HTShellMonkey::kStatusBarDice},
    // Found at the end of the sweep of seeds 1244-1282 on the status-bar dice (6,000 events).
    // Phone passcode seed 1267, event 4143: settled with the keyboard up and no field editing; it
    // plays through since seed 1303's mend, as seed 1260 does.
    {"PhonePasscodeRunLeftTheKeyboardUpWithNoFieldEditing", "demo-phone", 1267, 4150, "", true, nullptr, nullptr, false,
     false, HTShellMonkey::kStatusBarDice},
    // Phone seed 1270 on the status-bar dice, its SIM locked at boot, event 3581, shrunk to these:
    // the SIM's entry up, home twice and the car's home key. The switcher's transition began hiding
    // the entry's keypad, the car's relock alert came over the entry and went, and the entry was
    // taken away while its keypad still hid; once hidden nothing took it out of the alert window,
    // which stayed with the alert items' "HTFullscreenAlertIsActive" hold never given back.
    {"PhoneRunKeptTheFullscreenAlertHold", "demo-phone", 1270, 0, "", false, nullptr,
     "openURL 8257713887743812005 0.16038422405186806\ncarPlug 7543512657648680128 0\n"
     "trouble 8109987624494728498 0.35391801247121762\npasscodePolicy 12670226927165869112 1.4203170717728972\n"
     "battery 7588335475331974422 0.17576389404297485\nlockButton 16778838615700754519 0.3439916995467755\n"
     "volume 1006579405666202874 0.18003740001648291\ncarPlug 14480160940951569776 0.27239788577702151\nsettle 0 0\n"
     "raise 14221305786673237107 2.4872457066042148\ntelephonyRestart 16051423549222371008 2.169871121333423\n"
     "volume 7156657473542012100 0.50875455579754303\nunlockSwipe 3561815359182774993 0.087573636959583201\n"
     "relayout 12914287491094752944 1.6009143212174588\nsimDialog 16505252016962057091 0\n"
     "forcePress 12568172902980425808 0.21939323302446337\nopenURL 9276839938214685398 0\ncarPlug 5481667806824696015 0\n"
     "homeTwice 4197800875289479927 0.33284089814084694\ncarHome 2547188268877154808 1.5505014030262241\n",
     true, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 1274, event 4116: "Invalid parameter not satisfying: !_transitionInProgress"
    // escaped the run loop. Not traced: it plays through on the code the sweep's other mends of
    // the day left, and stays to keep it so.
    {"PhoneRunThrewATransitionAlreadyInProgress", "demo-phone", 1274, 4120, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Phone seed 1496 with its SIM locked, on the status-bar dice, event 3283 (it shrinks no
    // further than 1,635 events): the same throw. A hard press at the edge let go where it was
    // pressed sent the switcher springing back out, and the car's home key forced the shell home
    // meanwhile, ending the gesture's transaction; the way home found the cards still in the
    // gesture's transition. It now ends that transition where it stands and begins its own.
    {"PhoneLockedSIMCarHomeKeyAsAHardPressSprangBackThrew", "demo-phone", 1496, 3290, "", false, nullptr, nullptr, true, false,
     HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 1282 on the status-bar dice, event 4387, shrunk to these: Maps opened,
    // the lock, the volume button ending the applications behind it, the car plugged in and the
    // passcode typed. Maps stayed the application in front behind the lock with no scene, so the
    // car's set-up made it no car scene, and the start-up into it from the car's lock-out waited
    // for one for ever, its "HTUIAurigaStartupToAppAnimation" hold never given back.
    {"PhonePasscodeRunKeptTheStartupToAppAnimationHold", "demo-phone", 1282, 0, "", true, nullptr,
     "carPlug 16025308927263544771 0.93672552265180631\nbulletin 11553820421463745834 0.8615361780344909\n"
     "openURL 557657930343839365 1.021711925237766\ncarPlug 4548275766512255128 0\nopenURL 4597719621723187755 0\n"
     "lockButton 11292666530287073118 0.19385987054004777\nsettle 0 0\nvolume 6247578389909150169 0\n"
     "carPlug 5772081051827494803 0.30768342097221107\nbulletin 1900957466496601224 0\n"
     "raise 9692570426921029656 0.31893635909474094\nvolume 445351441408221105 0.8094690689889501\n"
     "passcodeRight 4271243638250834145 1.1622241388334866\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Tablet passcode seed 1413, event 205, shrunk to these: Clock in front of the tablet at 4, the
    // lock button, the tablet turned to 1 on the dark screen and the passcode typed on the keypad
    // still up: Clock came back at 4. The unlock lit the screen itself, after the lock screen had
    // stopped its orientation events for the dark, and never took them back. Seed 1424 (event 604)
    // is the same fault with the screen darkened by the idle timer instead.
    {"TabletPasscodeTypedOnADarkScreenUnlockedToTheOldOrientation", "demo-tablet", 1413, 0, "", true, nullptr,
     "rotate 12800390922793755997 0.26288611253196514\nopen 13037932396207669892 2.2055774240754848\n"
     "lockButton 14484431929927343112 0\npasscodePolicy 3163216494324559362 0.31571029227269082\n"
     "restrict 11322894209869977394 0.32694998204090064\nrotate 1827804211984739066 0.31372061455237099\n"
     "unlockSwipe 2162746438479028429 0.32853702558188613\npasscodeRight 9657837862654830205 0.12088743462379828\n"
     "settle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    {"TabletPasscodeTypedOnADarkScreenAfterTheIdleTimerUnlockedToTheOldOrientation", "demo-tablet", 1424, 0, "", true, nullptr,
     "open 13271662478435258057 0.33077246062904814\nidle 8551190587894711621 2.3828404789900723\n"
     "passcodeRight 5561210294389228611 0\nrotate 2611247543494381621 0\n"
     "home 649389905901947425 0.083604665049519689\nunlockSwipe 18231219495209344935 2.3708599097246714\n"
     "settle 0 0\nflick 12486259766049811653 1.4801286995955851\n"
     "passcodeRight 15156668537432284055 0.22644122212256859\ntapPoint 1312348013216941432 0.051578238965806107\n"
     "settle 0 0\n",
     false, false, HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 1415 on the status-bar dice, event 1413, shrunk to these: an application
    // in front as the tablet locked, Clock slid up from the lock screen's corner, and another
    // application's process ending as Clock zoomed in, which took the lock screen away at once.
    // The one the lock screen had covered, uncovered on its way to the background, was activated
    // again and led the switcher's recents with Clock in front.
    {"SharedTabletPutAnotherApplicationFirstInTheRecents", "demo-tablet", 1415, 0, "", false, nullptr,
     "cover 14517208043193770721 0\ncover 13255048122490391990 0\nopen 18103691533651254488 2.0715615348172682\n"
     "carriedOver 5316111698581041181 0.25359595815569824\ncover 6127452792406834704 0\nsettle 0 0\n"
     "cover 187262574413369985 0.53857793514551111\nlockButton 3168729895429330302 0\n"
     "stranger 7318000922340193794 2.3489228807232472\ncall 4828944934156531101 0.6068447191309444\n"
     "callScreen 14703354167407402962 0.073254347205105125\nhandPinch 17906054093237891812 0\n"
     "slideUpCorner 184173957881762636 0.30243481821304197\nexit 11520062752149757899 0.18165105186728639\n",
     false, true, HTShellMonkey::kStatusBarDice},
    // Shared tablet passcode seed 861 on the status-bar dice, event 1777 (it shrinks no further
    // than 1,606 events): during a video call a peer opened the setup assistant, long after setup,
    // as the folder was tapped; its launch failed the device's coherency check, which locked again
    // with the call's alert up, and once the lock screen came from under that alert the setup
    // assistant's scene stood in the foreground behind the passcode lock. It was let stay there as
    // it is while setup runs; once setup is over it goes behind the lock as any application does.
    {"SharedTabletLaunchAsTheCallAlertWentStayedBehindThePasscode", "demo-tablet", 861, 1780, "", true, nullptr, nullptr,
     false, true, HTShellMonkey::kStatusBarDice},
    // Phone passcode seed 1446 on the status-bar dice, event 2008: settled, a field still edits in
    // a hidden window. A peer's sign-in request waited behind an application's launch from
    // another; a finger came down on the field of the request already up, the launch ended and
    // the waiting request came over it, hiding its sheet, and the lift began editing in that
    // hidden sheet with the keyboard up. A lift now starts editing only on a field that shows.
    {"PhonePasscodeFieldLiftedUnderANewerRequestEditedInAHiddenSheet", "demo-phone", 1446, 2010, "", true, nullptr, nullptr,
     false, false, HTShellMonkey::kStatusBarDice},
    // Phone seed 1449 on the status-bar dice, event 864: "a SIM code was logged" in the car's
    // "Vesper-Dismissing-2580.689229" requester, whose name carries the clock's time, 2,580.69 s.
    // The monkey took the digits before the decimal point for the SIM's PIN; digits of a decimal
    // number are no code to it now.
    {"PhoneRunTookATimeStampInALogLineForTheSIMPIN", "demo-phone", 1449, 870, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 1489 on the status-bar dice, event 4535: Maps, back from the switcher in
    // the tablet turned to 3, stood upright with nothing holding it. An application that turns
    // opened a portrait-only one under the swap's orientation lock, taken at 3; the centre pulled
    // over the swap and the switcher over the centre held it on while the interface stood upright
    // with the portrait-only one, and the application picked in the switcher came back upright.
    // The lock stayed at 3 at the server, so letting it go, with the device lying at 3, sent no
    // turn. The lock now follows the interface while an override holds it. The list it was found
    // with played the fault on the code of the day; the seed's own run plays clean since, and
    // stays as a run.
    {"SharedTabletLeftAnApplicationUprightAfterTheLockHeldThroughAnUprightOne", "demo-tablet", 1489, 4540, "", false, nullptr,
     nullptr, false, true, HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 1504 on the status-bar dice, event 2801, shrunk to these: a video
    // floating, the smart cover closed, a call came in over the lock screen and the cover opened
    // under the call's screen. The lock went with a full-screen alert up, so nothing ended its
    // hiding or its interruption; the floating video's process crashed, and another video
    // floated in a new window, shown with the lock's interruption still on. The lock's hiding now
    // outlives the window, and the last alert's going to the applications ends it.
    {"SharedTabletUnlockUnderACallLeftTheFloatingVideoInterrupted", "demo-tablet", 1504, 0, "", false, nullptr,
     "install 18347484458474952218 0.17631212953169434\nopen 14480009619247680019 0.36115746999451315\n"
     "call 12768714043978432873 0\nopen 3698236471693433845 0.39468864047517199\nsettle 0 0\n"
     "open 10579052619508783540 0\nvideo 4385719652334292500 1.2895411198140727\n"
     "alertButton 2987268080554316436 0\nwayBack 7387624511696084997 0\n"
     "relayout 14435821371167679710 1.9052655344429765\npipGesture 4087840776065059609 0\nsettle 0 0\n"
     "video 12589449065518568910 0.22408424314467013\npeerAlert 11831331069660934608 0.26490030821674726\n"
     "cover 1383549725323759154 0.30861420969833187\ncall 17896363737137561124 0.56456109070358884\n"
     "lockButton 8132862235023907568 0\ncover 12094047651401155265 0.30285853352540087\n"
     "rotate 4655435707052617867 0.76583282525255114\nhome 5405275386660672821 0\n"
     "crash 1392377742366009595 0\nhandSweep 2972980104178861201 0\n",
     false, true, HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 1525 on the status-bar dice, event 834: settled, the workspace still had
    // an application-to-application transaction running. Phone was set to hang in its launch, its
    // icon tapped, five fingers swept left during the hung launch, and the watchdog ended Phone;
    // a video had floated earlier in the run. Not shrunk below 404 events nor traced: it plays
    // through since the floating video's lock interruption ends with the alert it was left
    // under, and stays to keep it so.
    {"SharedTabletSweepOverAHungLaunchKeptItsTransaction", "demo-tablet", 1525, 840, "", false, nullptr, nullptr, false, true,
     HTShellMonkey::kStatusBarDice},
    // Shared tablet seed 1522 on the status-bar dice, event 741: Phone stood upright in the tablet
    // turned to 3. A portrait-only application came in front under a transition's orientation lock
    // and the notification list's, the interface stood upright under them, and the locks went at
    // the server's old orientation, the device's own, so no turn came. Seed 1489's fault.
    {"SharedTabletLeftPhoneUprightAfterTheLocksHeldThroughAnUprightOne", "demo-tablet", 1522, 750, "", false, nullptr, nullptr,
     false, true, HTShellMonkey::kStatusBarDice},
    // Phone seed 1527 on the status-bar dice, event 887: the car's home key, pressed while the
    // switcher's cards sprang back from a hard press at the edge, began a second switcher
    // transition and threw. Seed 1496's fault.
    {"PhoneCarHomeKeyOverTheSwitchersSpringBackThrew", "demo-phone", 1527, 890, "", false, nullptr, nullptr, false, false,
     HTShellMonkey::kStatusBarDice},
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
    if (GetParam().events > kMonkeyLongRegressionEvents && environment("HEARTH_MONKEY_LONG").empty())
        GTEST_SKIP() << GetParam().events << " events: a long run, played with HEARTH_MONKEY_LONG=1";
    if (kTSAddressSanitizer && GetParam().events > kMonkeySanitizedRegressionEvents)
        GTEST_SKIP() << GetParam().events << " events: played by the unsanitized build";
    leaveOut(GetParam().without);
    playMonkey(GetParam().seed, GetParam().events, GetParam().passcode,
               GetParam().list ? HTShellMonkey::decode(GetParam().list) : std::vector<HTShellMonkey::Event>{}, GetParam().lockedSIM,
               GetParam().shared, GetParam().dice);
    if (GetParam().endedShellsFreed)
        expectEndedShellsFreed();
}

INSTANTIATE_TEST_SUITE_P(Found, HTShellMonkeyRegressionTest, testing::ValuesIn(kRegressions),
                         [](const auto& info) { return std::string(info.param.name); });

// One run of a developer's choosing: HEARTH_MONKEY_SEED, HEARTH_MONKEY_EVENTS (300) and
// HEARTH_MONKEY_DEVICE (demo-phone), or the list of events in the file HEARTH_MONKEY_LIST (as a
// shrunk failure prints it) with the seed it came from; skipped without a seed (scripts/monkey
// sets them).
class HTShellMonkeyReplay : public HTShellMonkeyTestBase {
protected:
    HTShellMonkeyReplay() : HTShellMonkeyTestBase(environment("HEARTH_MONKEY_DEVICE", "demo-phone")) {}
};

TEST_F(HTShellMonkeyReplay, SeedFromTheEnvironment)
{
    const std::string seed = environment("HEARTH_MONKEY_SEED");
    if (seed.empty())
        GTEST_SKIP() << "HEARTH_MONKEY_SEED is not set";
    std::vector<HTShellMonkey::Event> script;
    if (const std::string list = environment("HEARTH_MONKEY_LIST"); !list.empty()) {
        std::ifstream file(list);
        std::stringstream text;
        text << file.rdbuf();
        script = HTShellMonkey::decode(text.str());
        ASSERT_FALSE(script.empty()) << "no event reads in " << list;
    }
    // A passcode on odd seeds, unless HEARTH_MONKEY_PASSCODE says (a passcode, or "none").
    const std::string passcode = environment("HEARTH_MONKEY_PASSCODE", std::stoull(seed) % 2 ? kMonkeyPasscode : "none");
    // The phone's SIM asks for its PIN at boot on seeds a multiple of three, unless
    // HEARTH_MONKEY_LOCKED_SIM says (1 or 0).
    const std::string lockedSIM = environment("HEARTH_MONKEY_LOCKED_SIM", std::stoull(seed) % 3 ? "0" : "1");
    // A shared tablet, logging out and in, when HEARTH_MONKEY_SHARED=1.
    // The latest dice unless HEARTH_MONKEY_DICE names older ones (a regression's).
    const int dice = std::stoi(environment("HEARTH_MONKEY_DICE", std::to_string(HTShellMonkey::kLatestDice)));
    playMonkey(std::stoull(seed), std::stoi(environment("HEARTH_MONKEY_EVENTS", "300")), passcode != "none", std::move(script),
               lockedSIM == "1", environment("HEARTH_MONKEY_SHARED") == "1" && device_ == "demo-tablet", dice);
}

// Shrinking keeps the order and ends with no item that could go: of a hundred, the two that
// fail together.
TEST(HTMonkeyShrinkTest, FindsTheFewItemsThatStillFail)
{
    std::vector<int> items;
    for (int item = 0; item < 100; ++item)
        items.push_back(item);
    int trials = 0;
    const auto fails = [&trials](const std::vector<int>& list) {
        ++trials;
        return std::count(list.begin(), list.end(), 17) && std::count(list.begin(), list.end(), 62);
    };
    EXPECT_EQ(HTMonkeyShrink<int>(items, fails, 200), (std::vector<int>{17, 62}));
    EXPECT_LT(trials, 60);
    // Out of trials, it answers the shortest failing list found so far.
    const auto partial = HTMonkeyShrink<int>(items, fails, 5);
    EXPECT_TRUE(fails(partial));
    EXPECT_LT(partial.size(), items.size());
}

// A list of events reads back as it was written; a line that does not read is left out.
TEST(HTShellMonkeyEventListTest, ReadsBackAsWritten)
{
    const std::vector<HTShellMonkey::Event> events{{"tapIcon", 18446744073709551615ull, 0.25}, {"settle", 0, 0}, {"home", 7, 1.0 / 3}};
    EXPECT_EQ(HTShellMonkey::decode(HTShellMonkey::encode(events)), events);
    EXPECT_EQ(HTShellMonkey::decode("tapIcon 1\nhome x 2\nwait 3 0.5\n"), (std::vector<HTShellMonkey::Event>{{"wait", 3, 0.5}}));
}

// A SIM code logged is caught however it is set off, yet its digits inside a word, an address or a
// decimal number (a time stamp in a requester's name) are no code.
TEST(HTMonkeyLoggedCodeTest, TellsACodeFromTheSameDigitsInANumberOrWord)
{
    const struct {
        const char* line;
        bool holds;
    } cases[] = {
        {"2580", true},
        {"PIN 2580 entered", true},
        {"the PIN was 2580.", true},
        {"code=\"2580\"", true},
        {"Adding AC_BACK requester Vesper-Dismissing-2580.689229", false},
        {"took 12.2580 s", false},
        {"at 10.0.0.2580", false},
        {"ticket A2580 and 125801", false},
        {"Vesper-Dismissing-2580.689229 then 2580", true},
    };
    for (const auto& each : cases)
        EXPECT_EQ(HTMonkeyLineHoldsCode(each.line, kHTMonkeySIMPIN), each.holds) << each.line;
}

} // namespace
