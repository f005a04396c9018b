// The first render of the screen in a process, against a later one: each round boots the shell in a
// new process of its own (forked before anything booted here), settles the home screen, then
// renders the screen twice to pixels, each timed on the thread's own CPU clock. What the first
// pays for and the second does not (fonts, glyphs, surfaces, pictures made on first use) is the
// difference. The demo phone as shipped, and with a saved layout of 1,000 icons.
#include "BenchDevices.h"
#include "BenchShell.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "toolkit/PWViewRendering.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

double threadSeconds()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The renders timed, their own function so that a profiler can collect them alone
// (valgrind --tool=callgrind --toggle-collect='*renderScreenTimed*'), the first apart from the
// later one (--toggle-collect='*renderFirstScreenTimed*').
[[gnu::noinline]] double renderScreenTimed()
{
    const double start = threadSeconds();
    benchmark::DoNotOptimize(PWScreenRenderImage(2));
    return threadSeconds() - start;
}

[[gnu::noinline]] double renderFirstScreenTimed()
{
    return renderScreenTimed();
}

double minorFaults()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt);
}

// In the child: boot on a fresh device, settle, render twice; answers the two times, in seconds,
// and the page faults each took (memory first touched is cleared by the kernel, on this CPU clock).
std::array<double, 4> bootAndRenderTwice(int savedLayoutIcons)
{
    FNVirtualClockScope clock;
    BenchQuietLog quiet;
    int generated = 0;
    auto device = deviceWithApplications(savedLayoutIcons, &generated);
    if (savedLayoutIcons > 0)
        writeLayoutOfGeneratedApplications(*device, generated);
    auto shell = BenchBootToHomeScreen();
    // The boot ends as the shell's does.
    SHSystemApplicationDidFinishBooting();
    FNRunLoopTesting::advanceTimeForTesting(5);
    FNRunLoopTesting::runUntilIdleForTesting();
    const double beforeFirst = minorFaults();
    const double first = renderFirstScreenTimed();
    const double beforeLater = minorFaults();
    const double later = renderScreenTimed();
    const double afterLater = minorFaults();
    BenchShutDown(shell);
    return {first, later, beforeLater - beforeFirst, afterLater - beforeLater};
}

void firstRender(benchmark::State& state, int savedLayoutIcons)
{
    double later = 0, firstFaults = 0, laterFaults = 0;
    for (auto _ : state) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            const std::array<double, 4> times = bootAndRenderTwice(savedLayoutIcons);
            const bool sent = ::write(pipe[1], times.data(), sizeof times) == ssize_t(sizeof times);
            // No exit handlers: the child's state goes with it, as a device's process ends.
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipe[1]);
        std::array<double, 4> times{};
        const bool received = child > 0 && ::read(pipe[0], times.data(), sizeof times) == ssize_t(sizeof times);
        ::close(pipe[0]);
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child's boot and renders did not finish");
            break;
        }
        state.SetIterationTime(times[0]);
        later += times[1];
        firstFaults += times[2];
        laterFaults += times[3];
    }
    state.counters["later_ms"] = benchmark::Counter(later * 1000, benchmark::Counter::kAvgIterations);
    state.counters["first_faults"] = benchmark::Counter(firstFaults, benchmark::Counter::kAvgIterations);
    state.counters["later_faults"] = benchmark::Counter(laterFaults, benchmark::Counter::kAvgIterations);
}

} // namespace

// The first render's CPU time is the figure; later_ms is the second render in the same process.
static void BM_FirstRenderDemoPhone(benchmark::State& state)
{
    firstRender(state, 0);
}
// Each round is a whole boot in a new process: a fixed few rounds.
BENCHMARK(BM_FirstRenderDemoPhone)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

static void BM_FirstRenderSavedLayoutOf1000Icons(benchmark::State& state)
{
    firstRender(state, 1001);
}
BENCHMARK(BM_FirstRenderSavedLayoutOf1000Icons)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
