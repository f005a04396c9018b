// What a long session costs in memory: the heap the shell holds after many launches and returns
// home, app-to-app switches and relaunches, beyond what it held after a warm-up of the same: after
// a short one, and once the bounded records have filled. The figures are the counters; the second
// should stay near zero however many cycles run.
#include "BenchShell.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHProcessManager.h"
#include "testsupport/TSDirectories.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// The heap in use, leaving out the lines the benchmark's own log capture kept.
std::size_t allocatedBytes(FNLogCapture& log)
{
    log.clear();
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void activate(const std::shared_ptr<HTApplication>& application)
{
    HTWorkspaceActivateApplicationWithActions(application, {}, nullptr);
    BenchSettleTransitions();
}

void goHome()
{
    HTWorkspaceActivateHearthWithOptions(true, false, false, {});
    BenchSettleTransitions();
}

// One round of what a user does all day: launch, home, launch again, switch to another, and the
// first one's process gone so the next round relaunches it.
void cycle(const std::shared_ptr<HTApplication>& first, const std::shared_ptr<HTApplication>& second)
{
    activate(first);
    goHome();
    activate(first);
    activate(second);
    goHome();
    auto processes = SHProcessManager::sharedInstance();
    for (const auto& process : processes->applicationProcessesForBundleIdentifier(first->bundleIdentifier()))
        processes->simulateCrashOfProcess(process);
    BenchSettleTransitions();
}

} // namespace

static void BM_HeapGrowthOver100Cycles(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    auto shell = BenchBootToHomeScreen();
    auto registry = HTApplicationController::sharedInstance();
    auto first = registry->applicationWithBundleIdentifier("com.varnel.notes");
    auto second = registry->applicationWithBundleIdentifier("com.varnel.Maps");
    const auto cycles = [&](int rounds) {
        for (int round = 0; round < rounds; ++round)
            cycle(first, second);
    };
    // What 100 cycles add after the given warm-up.
    const auto growthAfter = [&](int warmUp) {
        cycles(warmUp);
        const std::size_t warm = allocatedBytes(quiet);
        cycles(100);
        return double(allocatedBytes(quiet)) - double(warm);
    };
    double growth = 0, settledGrowth = 0;
    for (auto _ : state) {
        growth = growthAfter(20);
        // The records the simulated services and the system log keep are bounded rings that take a
        // few hundred cycles to fill; once full, the session's heap should stay flat.
        settledGrowth = growthAfter(200);
    }
    state.counters["growth_KiB"] = growth / 1024.0;
    state.counters["growth_once_records_full_KiB"] = settledGrowth / 1024.0;
    shell.reset();
}
BENCHMARK(BM_HeapGrowthOver100Cycles)->Iterations(1)->Unit(benchmark::kMillisecond);
