// The shell's boot to the home screen, from a device directory: the demo phone as shipped, the
// demo phone with hundreds or thousands of applications more (the home screen lays them all out
// itself) and with a saved layout of 1,000 icons; later boots of the real program in a process of
// its own; and what a home screen of 1,000 icons holds in memory once the boot has settled.
#include "BenchDevices.h"
#include "BenchShell.h"

#include "foundation/FNClock.h"
#include "foundation/FNLargePageHeap.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <csignal>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

std::size_t homeScreenIcons()
{
    auto root = HTIconController::sharedInstance()->model()->rootFolder();
    // The applications' icons on the pages, in the dock and in folders.
    return root->leafIcons().size();
}

// The boot measured, its own function so that a profiler can collect it alone (--toggle-collect).
[[gnu::noinline]] std::shared_ptr<Hearth> measuredBoot()
{
    return BenchBootToHomeScreen();
}

double seconds(const struct timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// A later boot: the device booted once before, untimed, so what the first boot keeps is there.
void bootRepeatedly(benchmark::State& state, int applications, bool savedLayout = false, bool bootedBefore = false)
{
    FNVirtualClockScope clock;
    BenchQuietLog quiet;
    std::size_t icons = 0;
    double userSeconds = 0, systemSeconds = 0, pageFaults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int generated = 0;
        auto device = deviceWithApplications(applications, &generated);
        if (savedLayout)
            writeLayoutOfGeneratedApplications(*device, generated);
        if (bootedBefore) {
            auto earlier = BenchBootToHomeScreen();
            BenchShutDown(earlier);
            FNDevice::setRootPath(device->root());
        }
        state.ResumeTiming();
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        auto shell = measuredBoot();
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        state.PauseTiming();
        userSeconds += seconds(after.ru_utime) - seconds(before.ru_utime);
        systemSeconds += seconds(after.ru_stime) - seconds(before.ru_stime);
        pageFaults += double(after.ru_minflt - before.ru_minflt);
        if (!HTWorkspaceIsShowingHomeScreen())
            state.SkipWithError("the boot did not reach the home screen");
        icons = homeScreenIcons();
        BenchShutDown(shell);
        // Removing thousands of bundles is no part of the boot.
        device.reset();
        state.ResumeTiming();
    }
    state.counters["icons"] = double(icons);
    // The process's own accounting of the boots: what the kernel did for it shows apart.
    state.counters["user_ms"] = benchmark::Counter(userSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["sys_ms"] = benchmark::Counter(systemSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(pageFaults, benchmark::Counter::kAvgIterations);
}

// The real program on the device directory, started as a user's device starts it.
std::unique_ptr<TSChildProcess> startShellProcess(const std::string& deviceRoot)
{
    TSChildProcess::Options options;
    options.binary = TSBinaryDirectory() + "/hearth";
    options.arguments = std::vector<std::string>{options.binary, "--device", deviceRoot};
    return TSChildProcess::start(options);
}

constexpr const char* kShellIsRunning = "Hearth is running on the device";
// Generous: it only guards against a hang, and a first boot of thousands of bundles is slow.
constexpr double kProcessDeadline = 120;

struct rusage childrenUsage()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage;
}

// A boot of the shell as its own process, from its start to its line saying it runs: what a user
// waits for, the loading of the program and its libraries included, and no heap left over from an
// earlier boot in the same process. For a later boot the first, untimed, ends as a device shuts
// down; the measured one is killed at the line, so nothing it does afterwards counts (what it left
// to its background queues included).
void bootProcessRepeatedly(benchmark::State& state, int applications, bool bootedBefore = true)
{
    double bootSeconds = 0, userSeconds = 0, systemSeconds = 0, pageFaults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = deviceWithApplications(applications);
        if (bootedBefore) {
            auto first = startShellProcess(device->root());
            if (!first->waitForLine(kShellIsRunning, kProcessDeadline)) {
                state.SkipWithError("the first boot did not reach the home screen");
                break;
            }
            first->sendSignal(SIGTERM);
            if (!first->waitForExit(kProcessDeadline)) {
                state.SkipWithError("the first boot did not end");
                break;
            }
        }
        const struct rusage before = childrenUsage();
        state.ResumeTiming();
        auto shell = startShellProcess(device->root());
        const bool running = shell->waitForLine(kShellIsRunning, kProcessDeadline);
        // Its CPU time read at the line: the kernel's accounting after the kill adds the freeing of
        // all its memory, which grows with what it holds and is no part of the boot.
        struct timespec used {};
        clockid_t clock {};
        const bool clocked = ::clock_getcpuclockid(shell->pid(), &clock) == 0 && ::clock_gettime(clock, &used) == 0;
        state.PauseTiming();
        shell->sendSignal(SIGKILL);
        shell->waitForExit(kProcessDeadline);
        const struct rusage after = childrenUsage();
        if (!running || !clocked) {
            state.SkipWithError(running ? "the shell's CPU clock could not be read" : "the boot did not reach the home screen");
            break;
        }
        bootSeconds += double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
        userSeconds += seconds(after.ru_utime) - seconds(before.ru_utime);
        systemSeconds += seconds(after.ru_stime) - seconds(before.ru_stime);
        pageFaults += double(after.ru_minflt - before.ru_minflt);
        shell.reset();
        device.reset();
        state.ResumeTiming();
    }
    state.counters["user_ms"] = benchmark::Counter(userSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["sys_ms"] = benchmark::Counter(systemSeconds * 1000, benchmark::Counter::kAvgIterations);
    // The boot's CPU time to the line; the kernel's user and system split is of the whole run, its end included.
    state.counters["cpu_ms"] = benchmark::Counter(bootSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(pageFaults, benchmark::Counter::kAvgIterations);
}

} // namespace

static void BM_BootDemoPhoneToHomeScreen(benchmark::State& state)
{
    bootRepeatedly(state, 0);
}
BENCHMARK(BM_BootDemoPhoneToHomeScreen)->Unit(benchmark::kMillisecond);

static void BM_BootDeviceOf500Applications(benchmark::State& state)
{
    bootRepeatedly(state, 500);
}
BENCHMARK(BM_BootDeviceOf500Applications)->Unit(benchmark::kMillisecond);

static void BM_BootDeviceOf2000Applications(benchmark::State& state)
{
    bootRepeatedly(state, 2000);
}
BENCHMARK(BM_BootDeviceOf2000Applications)->Unit(benchmark::kMillisecond);

// The same devices booted again: what the first boot wrote (stores, records, caches) is there.
static void BM_LaterBootDemoPhoneToHomeScreen(benchmark::State& state)
{
    bootRepeatedly(state, 0, false, true);
}
BENCHMARK(BM_LaterBootDemoPhoneToHomeScreen)->Unit(benchmark::kMillisecond);

static void BM_LaterBootDeviceOf500Applications(benchmark::State& state)
{
    bootRepeatedly(state, 500, false, true);
}
BENCHMARK(BM_LaterBootDeviceOf500Applications)->Unit(benchmark::kMillisecond);

static void BM_LaterBootDeviceOf2000Applications(benchmark::State& state)
{
    bootRepeatedly(state, 2000, false, true);
}
BENCHMARK(BM_LaterBootDeviceOf2000Applications)->Unit(benchmark::kMillisecond);

// The first boot of a device as its own process: every bundle read and every store and cache made.
static void BM_FirstBootProcessDemoPhone(benchmark::State& state)
{
    bootProcessRepeatedly(state, 0, false);
}
BENCHMARK(BM_FirstBootProcessDemoPhone)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FirstBootProcessOf500Applications(benchmark::State& state)
{
    bootProcessRepeatedly(state, 500, false);
}
BENCHMARK(BM_FirstBootProcessOf500Applications)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FirstBootProcessOf2000Applications(benchmark::State& state)
{
    bootProcessRepeatedly(state, 2000, false);
}
BENCHMARK(BM_FirstBootProcessOf2000Applications)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LaterBootProcessDemoPhone(benchmark::State& state)
{
    bootProcessRepeatedly(state, 0);
}
BENCHMARK(BM_LaterBootProcessDemoPhone)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LaterBootProcessOf500Applications(benchmark::State& state)
{
    bootProcessRepeatedly(state, 500);
}
BENCHMARK(BM_LaterBootProcessOf500Applications)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LaterBootProcessOf2000Applications(benchmark::State& state)
{
    bootProcessRepeatedly(state, 2000);
}
BENCHMARK(BM_LaterBootProcessOf2000Applications)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LaterBootSavedLayoutOf1000Icons(benchmark::State& state)
{
    bootRepeatedly(state, 1001, true, true);
}
BENCHMARK(BM_LaterBootSavedLayoutOf1000Icons)->Unit(benchmark::kMillisecond);

// The boot with a saved layout of 1,000 icons, folders among them.
static void BM_BootSavedLayoutOf1000Icons(benchmark::State& state)
{
    bootRepeatedly(state, 1001, true);
}
BENCHMARK(BM_BootSavedLayoutOf1000Icons)->Unit(benchmark::kMillisecond);

// The memory a settled home screen of 1,000 icons holds: the heap the boot left allocated, and
// the process's resident size then. One boot; the figures are the counters.
static void BM_IdleMemoryWith1000Icons(benchmark::State& state)
{
    FNVirtualClockScope clock;
    BenchQuietLog quiet;
    int generated = 0;
    // The demo phone's setup assistant shows no icon: one application more makes 1,000 icons.
    auto device = deviceWithApplications(1001, &generated);
    writeLayoutOfGeneratedApplications(*device, generated);
    FNReturnFreeHeapMemory();
    const std::size_t before = BenchAllocatedBytes();
    auto shell = BenchBootToHomeScreen();
    FNRunLoopTesting::advanceTimeForTesting(5);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNReturnFreeHeapMemory();
    const std::size_t after = BenchAllocatedBytes();
    const std::size_t icons = homeScreenIcons();
    for (auto _ : state)
        benchmark::DoNotOptimize(homeScreenIcons());
    state.counters["icons"] = double(icons);
    state.counters["heap_MiB"] = double(after - before) / (1024.0 * 1024.0);
    state.counters["rss_MiB"] = double(BenchResidentBytes()) / (1024.0 * 1024.0);
    BenchShutDown(shell);
}
BENCHMARK(BM_IdleMemoryWith1000Icons)->Iterations(1)->Unit(benchmark::kMillisecond);

// One full render of the settled demo phone's screen to pixels, as a test or a person's look takes it.
static void BM_RenderSettledHomeScreen(benchmark::State& state)
{
    FNVirtualClockScope clock;
    BenchQuietLog quiet;
    auto device = deviceWithApplications(0);
    auto shell = BenchBootToHomeScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(PWScreenRenderImage(2));
    BenchShutDown(shell);
}
BENCHMARK(BM_RenderSettledHomeScreen)->Unit(benchmark::kMillisecond);
