// What a long session costs in memory: the heap the shell holds after many launches and returns
// home, app-to-app switches, folders opened and closed, and relaunches, beyond what it held after
// a warm-up of the same: after a short one (20 cycles) and after a long one (200). The figures are
// the counters; all three should stay near zero however many cycles run (the last compares the
// heap's lowest over a minute of the clock, which the status bar's pictures move within).
#include "BenchApplications.h"
#include "BenchShell.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLargePageHeap.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHProcessManager.h"
#include "testsupport/TSDirectories.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <malloc.h>
#include <time.h>
#include <vector>

namespace {

// The heap in use, leaving out the lines the benchmark's own log capture kept.
std::size_t allocatedBytes(FNLogCapture& log)
{
    log.clear();
    FNReturnFreeHeapMemory();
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

// The first folder on the home screen's pages.
std::shared_ptr<HTFolder> firstFolderOnTheHomeScreen()
{
    for (const auto& list : HTIconController::sharedInstance()->rootFolder()->lists())
        for (const auto& icon : list->icons())
            if (icon && icon->isFolderIcon())
                return icon->folder();
    return nullptr;
}

// Lets a folder's opening or closing zoom run to its end on the virtual clock.
void settleFolderAnimation()
{
    auto icons = HTIconController::sharedInstance();
    FNRunLoopTesting::runUntilIdleForTesting();
    for (int step = 0; step < 40 && icons->hasAnimatingFolder(); ++step) {
        FNRunLoopTesting::advanceTimeForTesting(0.25);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

void openAndCloseFolder(const std::shared_ptr<HTFolder>& folder)
{
    auto icons = HTIconController::sharedInstance();
    icons->openFolderAnimated(folder, true);
    settleFolderAnimation();
    icons->closeFolderAnimated(true);
    settleFolderAnimation();
}

// One round of what a user does all day: launch, home, launch again, switch to another, a folder
// opened and closed, and the first one's process gone so the next round relaunches it.
void cycle(const std::shared_ptr<HTApplication>& first, const std::shared_ptr<HTApplication>& second,
           const std::shared_ptr<HTFolder>& folder)
{
    activate(first);
    goHome();
    activate(first);
    activate(second);
    goHome();
    openAndCloseFolder(folder);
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
    auto folder = firstFolderOnTheHomeScreen();
    if (!folder) {
        state.SkipWithError("the demo phone shows no folder");
        BenchShutDown(shell);
        return;
    }
    const auto cycles = [&](int rounds) {
        for (int round = 0; round < BenchSize(rounds); ++round)
            cycle(first, second, folder);
    };
    // What 100 cycles add after the given warm-up.
    const auto growthAfter = [&](int warmUp) {
        cycles(warmUp);
        const std::size_t warm = allocatedBytes(quiet);
        cycles(100);
        return double(allocatedBytes(quiet)) - double(warm);
    };
    // The status bar's pictures are drawn anew each minute of the clock (about 12 cycles) and the
    // views that show them come and go, so the heap rises and falls by a few hundred KiB within
    // every minute: the lowest heap over the next minute's cycles, after each cycle.
    const auto floorOverAMinute = [&] {
        std::size_t lowest = SIZE_MAX;
        for (int round = 0; round < 12; ++round) {
            cycle(first, second, folder);
            lowest = std::min(lowest, allocatedBytes(quiet));
        }
        return double(lowest);
    };
    double growth = 0, settledGrowth = 0, floorGrowth = 0;
    for (auto _ : state) {
        growth = growthAfter(20);
        // Whatever fills only over many cycles (a bounded record) shows as the two growths part.
        settledGrowth = growthAfter(200);
        const double floor = floorOverAMinute();
        cycles(100 - 12);
        floorGrowth = floorOverAMinute() - floor;
    }
    state.counters["growth_KiB"] = growth / 1024.0;
    state.counters["growth_once_records_full_KiB"] = settledGrowth / 1024.0;
    state.counters["floor_growth_once_records_full_KiB"] = floorGrowth / 1024.0;
    BenchShutDown(shell);
}
BENCHMARK(BM_HeapGrowthOver100Cycles)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

double threadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// A user who opens one application after another all day: 120 different ones launched in turn on
// the tablet, each in front and then left in the background. The figures: the main thread's CPU
// per launch over the first ten and over the last ten, the applications left running, and the
// heap and the process's resident memory at the end (run each argument alone for the latter).
// With the argument 0 the simulated system has memory for every application, so nothing is ever
// ended (as before it kept count); with 1 it has the device's.
static void BM_LaunchesWithApplicationsInTheBackground(benchmark::State& state)
{
    const int kLaunches = BenchSize(120);
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-tablet")};
    HTBenchWriteApplications(device, kLaunches);
    FNLogCapture quiet;
    auto shell = BenchBootToHomeScreen();
    auto processes = SHProcessManager::sharedInstance();
    if (state.range(0) == 0)
        processes->setApplicationMemoryLimit(UINT64_MAX / 2);
    auto registry = HTApplicationController::sharedInstance();
    std::vector<double> launches;
    for (auto _ : state) {
        for (int index = 0; index < kLaunches; ++index) {
            auto application = registry->applicationWithBundleIdentifier(FNFormat("com.example.app%d", index));
            if (!application) {
                state.SkipWithError("an application of the bench is not installed");
                break;
            }
            quiet.clear();
            const double before = threadCPUSeconds();
            activate(application);
            launches.push_back(threadCPUSeconds() - before);
            goHome();
        }
    }
    const auto meanMilliseconds = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t index = from; index < to; ++index)
            sum += launches[index];
        return to > from ? sum * 1000 / double(to - from) : 0;
    };
    if (launches.size() >= 20) {
        state.counters["first_10_launches_ms"] = meanMilliseconds(0, 10);
        state.counters["last_10_launches_ms"] = meanMilliseconds(launches.size() - 10, launches.size());
    }
    state.counters["running_applications"] = double(processes->allApplicationProcesses().size());
    FNReturnFreeHeapMemory();
    const auto heap = mallinfo2();
    state.counters["heap_MiB"] = double(heap.uordblks + heap.hblkhd) / double(1u << 20);
    state.counters["resident_MiB"] = double(BenchResidentBytes()) / double(1u << 20);
    BenchShutDown(shell);
}
BENCHMARK(BM_LaunchesWithApplicationsInTheBackground)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
