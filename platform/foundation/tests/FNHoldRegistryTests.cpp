#include "foundation/FNHoldRegistry.h"

#include "foundation/FNProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

namespace {

// A holder of reason-keyed holds as the shell's controllers keep them: a set of reasons, with the
// registry's source as the member after it.
class ReasonHolder {
public:
    explicit ReasonHolder(std::string name)
        : source_(FNHoldRegistry::addSource(std::move(name), [this](FNHoldReport& report) {
              report.addEach("disable", reasons_);
          }))
    {
    }

    std::set<std::string> reasons_;
    std::shared_ptr<FNHoldSource> source_;
};

using Holds = std::vector<FNHold>;

} // namespace

// What the registry answers is the holder's state as it is now: taking and giving back a reason
// shows at once, and a holder that dies takes its holds with it.
TEST(FNHoldRegistryTest, ReportsTheHoldersCurrentState)
{
    auto holder = std::make_unique<ReasonHolder>("Backlight");
    EXPECT_TRUE(FNHoldRegistry::holds().empty());
    holder->reasons_.insert("call");
    holder->reasons_.insert("alert");
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"disable", "alert", "Backlight"}, {"disable", "call", "Backlight"}}));
    EXPECT_TRUE(FNHoldRegistry::isHeld("disable", "call"));
    holder->reasons_.erase("call");
    EXPECT_FALSE(FNHoldRegistry::isHeld("disable", "call"));
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"disable", "alert", "Backlight"}}));
    holder.reset();
    EXPECT_TRUE(FNHoldRegistry::holds().empty());
}

// A hold token is held while it lives, and invalidating it gives it back early; an invalidated
// source says so.
TEST(FNHoldRegistryTest, TokenIsHeldWhileItLives)
{
    auto token = FNHoldRegistry::hold("status bar hidden", "zoom", "ZoomAnimation");
    auto other = FNHoldRegistry::hold("status bar hidden", "zoom", "ZoomAnimation");
    EXPECT_EQ(FNHoldRegistry::holdsOfKind("status bar hidden").size(), 2u);
    EXPECT_TRUE(token->isValid());
    token->invalidate();
    EXPECT_FALSE(token->isValid());
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"status bar hidden", "zoom", "ZoomAnimation"}}));
    other.reset();
    EXPECT_TRUE(FNHoldRegistry::holds().empty());
    token.reset(); // destroying an invalidated source is harmless
}

// The answer is sorted by kind, reason and holder whatever order the holders registered in, and
// can be narrowed to a kind or a holder; a source may report for the objects it manages.
TEST(FNHoldRegistryTest, SortsAndFilters)
{
    auto second = FNHoldRegistry::addSource("Manager", [](FNHoldReport& report) {
        report.add("keyboard suppressed", "switcher", "Scene 2");
        report.add("keyboard suppressed", "switcher", "Scene 1");
    });
    ReasonHolder first("Gesture");
    first.reasons_ = {"b", "a"};
    auto token = FNHoldRegistry::hold("alerts pending", "lock", "Alerts");

    const Holds all{{"alerts pending", "lock", "Alerts"},
                    {"disable", "a", "Gesture"},
                    {"disable", "b", "Gesture"},
                    {"keyboard suppressed", "switcher", "Scene 1"},
                    {"keyboard suppressed", "switcher", "Scene 2"}};
    EXPECT_EQ(FNHoldRegistry::holds(), all);
    EXPECT_EQ(FNHoldRegistry::holdsOfKind("disable"), (Holds{all[1], all[2]}));
    EXPECT_EQ(FNHoldRegistry::holdsOfHolder("Scene 2"), (Holds{all[4]}));
    EXPECT_TRUE(FNHoldRegistry::holdsOfKind("nothing of this kind").empty());
}

// A reason taken twice is held twice, whether kept in a list or counted.
TEST(FNHoldRegistryTest, ReportsRepeatedAndCountedReasons)
{
    std::vector<std::string> list{"a", "a"};
    std::map<std::string, int> counts{{"b", 2}, {"c", 0}};
    auto source = FNHoldRegistry::addSource("Counter", [&](FNHoldReport& report) {
        report.addEach("listed", list);
        report.addCounted("counted", counts);
    });
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"counted", "b", "Counter"},
                                              {"counted", "b", "Counter"},
                                              {"listed", "a", "Counter"},
                                              {"listed", "a", "Counter"}}));
}

// A report that lets go of the last reference to a holder, its own included, takes that holder
// off the registry at once without disturbing the answer of the others.
TEST(FNHoldRegistryTest, ReportLettingGoOfHolders)
{
    auto other = std::make_shared<ReasonHolder>("Other");
    other->reasons_ = {"kept"};
    std::shared_ptr<FNHoldSource> self;
    self = FNHoldRegistry::addSource("Self", [&](FNHoldReport& report) {
        report.add("once", "first");
        other.reset();
        self.reset();
    });
    auto token = FNHoldRegistry::hold("alerts pending", "lock", "Alerts");
    const Holds first = FNHoldRegistry::holds();
    EXPECT_TRUE(std::find(first.begin(), first.end(), FNHold{"once", "first", "Self"}) != first.end());
    EXPECT_TRUE(std::find(first.begin(), first.end(), FNHold{"alerts pending", "lock", "Alerts"}) != first.end());
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"alerts pending", "lock", "Alerts"}}));
}

// The printable answer has one line per hold, and says so when nothing is held.
TEST(FNHoldRegistryTest, Describes)
{
    EXPECT_EQ(FNHoldRegistry::description(), "nothing held");
    auto one = FNHoldRegistry::hold("wallpaper required", "Folder open", "Wallpaper");
    auto two = FNHoldRegistry::hold("alerts pending", "lock", "Alerts");
    EXPECT_EQ(FNHoldRegistry::description(),
              "alerts pending \"lock\" (Alerts)\nwallpaper required \"Folder open\" (Wallpaper)");
}

// The reset between tests forgets every holder's source, so a holder left over from an earlier
// test (kept alive by a cycle) reports nothing later; state registered for the whole process stays.
TEST(FNHoldRegistryTest, ResetForgetsLeftoverHoldersButNotProcessWideState)
{
    static std::set<std::string> processWideReasons;
    static const bool registered = [] {
        FNHoldRegistry::addProcessWideSource("Views", [](FNHoldReport& report) {
            report.addEach("motion effects suspended", processWideReasons);
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    processWideReasons = {"blur"};
    ReasonHolder leftover("Leftover");
    leftover.reasons_ = {"call"};
    auto token = FNHoldRegistry::hold("alerts pending", "lock", "Alerts");

    FNProcessState::resetForTesting();
    EXPECT_FALSE(leftover.source_->isValid());
    EXPECT_FALSE(token->isValid());
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"motion effects suspended", "blur", "Views"}}));
    processWideReasons.clear();
    EXPECT_TRUE(FNHoldRegistry::holds().empty());

    // A holder made after the reset registers as usual.
    ReasonHolder fresh("Fresh");
    fresh.reasons_ = {"x"};
    EXPECT_EQ(FNHoldRegistry::holds(), (Holds{{"disable", "x", "Fresh"}}));
}

// Sources come and go on other threads while the main thread asks; a report never runs once its
// source has died.
TEST(FNHoldRegistryTest, SourcesComeAndGoOnOtherThreads)
{
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([] {
            for (int round = 0; round < 200; ++round) {
                auto reasons = std::make_unique<std::set<std::string>>(std::set<std::string>{"work"});
                auto source = FNHoldRegistry::addSource(
                    "Worker", [held = reasons.get()](FNHoldReport& report) { report.addEach("busy", *held); });
                source.reset();
                reasons.reset();
            }
        });
    for (int ask = 0; ask < 200; ++ask)
        for (const FNHold& hold : FNHoldRegistry::holds())
            EXPECT_EQ(hold, (FNHold{"busy", "work", "Worker"}));
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(FNHoldRegistry::holds().empty());
}
