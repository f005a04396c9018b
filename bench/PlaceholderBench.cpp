// Adding 100 download placeholders to a home screen of 500 application icons: each gets its
// downloading icon placed at its designated location.
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconController.h"
#include "stagehand/SHApplicationPlaceholder.h"

#include "BenchApplications.h"

#include <benchmark/benchmark.h>

namespace {

// Times applicationPlaceholdersAdded on batches of 100 placeholders, with the controllers set up
// over a temporary device that holds 500 applications. Each batch is built before the timed call
// and cancelled after it, both untimed, so placeholders don't pile up from one iteration to the
// next.
constexpr int kApplications = 500;
constexpr int kPlaceholders = 100;

} // namespace

static void BM_Add100PlaceholdersTo500Icons(benchmark::State& state)
{
    FNTemporaryDevice device;
    FNLogCapture quiet;
    HTApplicationInfo::setEnvironmentForTesting(HTApplicationInfo::Environment{});
    HTBenchWriteApplications(device, kApplications);
    // Asked for only once the applications are written; the returned pointers are dropped, as the
    // calls serve to bring the controllers up.
    HTApplicationController::sharedInstance();
    HTIconController::sharedInstance();
    auto controller = HTApplicationPlaceholderController::sharedInstance();
    FNRunLoopTesting::runUntilIdleForTesting();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HTApplicationPlaceholderController::Placeholders placeholders;
        for (int index = 0; index < kPlaceholders; ++index)
            placeholders.push_back(std::make_shared<SHApplicationPlaceholder>(FNFormat("com.example.new%d-%d", round, index),
                                                                              FNFormat("New %d", index),
                                                                              SHApplicationPlaceholderInstallTypeStoreNew));
        // The round is part of the bundle identifier, so no batch repeats an earlier one: the
        // first runs from com.example.new0-0 to new0-99, the second starts at new1-0.
        ++round;
        state.ResumeTiming();
        // This call alone is timed; work it leaves on the run loop is run in the untimed part
        // below.
        controller->applicationPlaceholdersAdded(placeholders);
        state.PauseTiming();
        controller->applicationPlaceholdersCancelled(placeholders);
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Add100PlaceholdersTo500Icons)->Unit(benchmark::kMillisecond);
