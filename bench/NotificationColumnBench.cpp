// What it costs the notifications column to list the bulletin server's bulletins: connecting to a
// server that holds 1,000 bulletins in 20 sections (section loading, sorting every bulletin into its
// list section and the table), and adding one bulletin to a section that holds 1,000 already.
#include "BenchShell.h"

#include "foundation/FNClock.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kBenchBulletins = 1000;
constexpr int kBenchSections = 20;
constexpr std::uint32_t kBenchListFeed = 0x1;

std::shared_ptr<POBulletin> columnBenchBulletin(int number, const std::string& section)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("column-bench-" + std::to_string(number));
    bulletin->setSectionID(section);
    bulletin->setTitle("Bulletin " + std::to_string(number));
    bulletin->setMessage("A message long enough to take a second line of the row, as mail does.");
    // Dated now, as a provider's bulletins are: one dated near the reference date is long past
    // the server's expiration and never published.
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate + number);
    return bulletin;
}

std::shared_ptr<HTBulletinObserverViewController> benchColumn()
{
    auto column = HTNCColumnViewController::make<HTBulletinObserverViewController>(kBenchListFeed);
    column->view()->setFrame(FNRect::make(0, 0, 375, 600));
    FNRunLoopTesting::runUntilIdleForTesting();
    return column;
}

// The demo phone at rest with 1,000 bulletins in 20 sections published; made once, as the
// benchmark library runs each function more than once.
struct ColumnBenchWorld {
    ColumnBenchWorld()
    {
        shell = BenchBootToHomeScreen();
        for (; number < kBenchBulletins; ++number)
            publish("com.varnel.bench" + std::to_string(number % kBenchSections));
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    void publish(const std::string& section)
    {
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(columnBenchBulletin(number, section), kBenchListFeed, false);
    }
    static ColumnBenchWorld& shared()
    {
        static ColumnBenchWorld* world = new ColumnBenchWorld();
        return *world;
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
    int number = 0;
};

void listingOnConnection(benchmark::State& state)
{
    ColumnBenchWorld::shared();
    for (auto _ : state) {
        auto column = benchColumn();
        if (const auto listed = column->ncTableViewController()->orderedSections().size(); listed != kBenchSections) {
            state.SkipWithError(("not every section listed: " + std::to_string(listed)).c_str());
            break;
        }
        state.PauseTiming();
        column = nullptr;
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBenchBulletins);
}

void addingToAFullSection(benchmark::State& state)
{
    auto& world = ColumnBenchWorld::shared();
    static auto column = [&world] {
        for (int count = 0; count < kBenchBulletins; ++count, ++world.number)
            world.publish("com.varnel.benchfull");
        return benchColumn();
    }();
    for (auto _ : state) {
        world.publish("com.varnel.benchfull");
        ++world.number;
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    state.counters["rows"] = double(column->ncTableViewController()->rowsInSectionWithIdentifier("com.varnel.benchfull")->size());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(listingOnConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(addingToAFullSection)->Unit(benchmark::kMicrosecond);

} // namespace
