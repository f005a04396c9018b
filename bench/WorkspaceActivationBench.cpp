// The shell-side cost of one activation, from the request to its transaction's completion through
// the whole chain (to-apps transaction, layout transaction, scene update, synchronized commit),
// with simulated processes that launch and commit at once: a real launch (a new process every
// round) and a switch between two running applications, measured apart. A tap is measured on the
// demo phone (device:0), the demo tablet (device:1) and the phone with 1,000 applications (device:2).
#include "BenchDevices.h"
#include "BenchShell.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTLeafIcon.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemServiceClient.h"
#include "testsupport/TSDirectories.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The shell booted on a copy of a device for one run of a benchmark and shut down after it, so
// that the next run, on the same device or another, boots afresh in the same process.
struct BootedShell {
    explicit BootedShell(std::unique_ptr<FNTemporaryDevice> copy = nullptr)
        : device(copy ? std::move(copy) : std::make_unique<FNTemporaryDevice>(TSDemoDevicePath("demo-phone"))),
          shell(BenchBootToHomeScreen())
    {
    }
    // A launch left mid-zoom ends first: nothing of this shell may still be animating in the next.
    ~BootedShell()
    {
        BenchSettleTransitions();
        BenchShutDown(shell);
    }
    FNVirtualClockScope clock;
    std::unique_ptr<FNTemporaryDevice> device;
    BenchQuietLog quiet;
    std::shared_ptr<Hearth> shell;
};

// The devices a tap is measured on: the demo phone, the demo tablet, and the phone grown to
// 1,000 applications (placed by the shell, as on a device with no saved layout).
enum class TapDevice { Phone, Tablet, Phone1000 };

std::unique_ptr<FNTemporaryDevice> copyOf(TapDevice device)
{
    switch (device) {
    case TapDevice::Phone:
        break;
    case TapDevice::Tablet:
        return std::make_unique<FNTemporaryDevice>(TSDemoDevicePath("demo-tablet"));
    case TapDevice::Phone1000:
        return deviceWithApplications(1000);
    }
    return nullptr;
}

} // namespace

// Back to the home screen with the application's processes gone, so the next round launches anew.
static void homeWithoutProcessOf(const char* bundleIdentifier)
{
    HTWorkspaceActivateHearthWithOptions(true, false, false, {});
    BenchSettleTransitions();
    auto processes = SHProcessManager::sharedInstance();
    for (const auto& process : processes->applicationProcessesForBundleIdentifier(bundleIdentifier))
        processes->simulateCrashOfProcess(process);
    BenchSettleTransitions();
}

static void BM_LaunchApplication(benchmark::State& state)
{
    BootedShell booted;
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    for (auto _ : state) {
        // Home, and no process left, so the round launches one.
        state.PauseTiming();
        homeWithoutProcessOf("com.varnel.notes");
        state.ResumeTiming();

        int result = -1;
        HTWorkspaceActivateApplicationWithActions(application, {}, [&result](int code) { result = code; });
        FNRunLoopTesting::runUntilIdleForTesting();
        if (result != 0 || !application->isRunning())
            state.SkipWithError("launch failed");
    }
}
BENCHMARK(BM_LaunchApplication)->Unit(benchmark::kMicrosecond);

// The timed part of a tap, on its own so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect=tapAndRunMainQueue).
[[gnu::noinline]] static void tapAndRunMainQueue(HTIconController& icons, const std::shared_ptr<HTIcon>& icon)
{
    icons.iconWasTapped(icon);
    FNRunLoopTesting::runUntilIdleForTesting();
}

// Taps the notes icon on the home screen, a new process each round, and runs the main queue; the
// zoom's frames run too when asked for, until the launch transaction has completed.
static void tapIconToLaunch(benchmark::State& state, bool throughTheZoom)
{
    BootedShell booted(copyOf(TapDevice(state.range(0))));
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    auto icons = HTIconController::sharedInstance();
    std::shared_ptr<HTIcon> icon = icons->model()->leafIconForIdentifier("com.varnel.notes");
    // The first launch of all warms what every later one reuses; it runs untimed, so a profile of
    // tapAndRunMainQueue counts only the taps a user repeats.
    homeWithoutProcessOf("com.varnel.notes");
    icons->iconWasTapped(icon);
    BenchSettleTransitions();
    for (auto _ : state) {
        state.PauseTiming();
        homeWithoutProcessOf("com.varnel.notes");
        state.ResumeTiming();

        tapAndRunMainQueue(*icons, icon);
        auto launch = HTMainWorkspace::sharedInstance()->currentTransaction();
        if (throughTheZoom)
            BenchSettleTransitions();
        if (!launch || launch->isFailed() || (throughTheZoom && !launch->isComplete()) || !application->isRunning())
            state.SkipWithError("launch failed");
    }
}

// A tap on a home-screen icon to the launch's synchronized commit: the queued launch event, the
// launch from the icon, the new process's scene committed and the zoom set up, before any of its
// frames: the shell's latency to a launch the user sees begin.
static void BM_TapIconToLaunchCommit(benchmark::State& state)
{
    tapIconToLaunch(state, false);
}
BENCHMARK(BM_TapIconToLaunchCommit)->ArgName("device")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A tap on a home-screen icon to the launch's completed transaction: the same and the whole
// activation, its zoom's frames included.
static void BM_TapIconToCommittedLaunch(benchmark::State& state)
{
    tapIconToLaunch(state, true);
}
BENCHMARK(BM_TapIconToCommittedLaunch)->ArgName("device")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The timed part of a swap, on its own for a profiler (valgrind --tool=callgrind
// --toggle-collect=swapAndSettle).
[[gnu::noinline]] static int swapAndSettle(const std::shared_ptr<HTApplication>& application)
{
    int result = -1;
    HTWorkspaceActivateApplicationWithActions(application, {}, [&result](int code) { result = code; });
    // The swap between them animates on the virtual clock; its frames count.
    BenchSettleTransitions();
    return result;
}

static void BM_SwitchBetweenRunningApplications(benchmark::State& state)
{
    BootedShell booted;
    auto registry = HTApplicationController::sharedInstance();
    // Alternating keeps every round a real change of the front application.
    const std::shared_ptr<HTApplication> applications[] = {registry->applicationWithBundleIdentifier("com.varnel.notes"),
                                                           registry->applicationWithBundleIdentifier("com.varnel.Maps")};
    for (const auto& application : applications) {
        HTWorkspaceActivateApplicationWithActions(application, {}, nullptr);
        BenchSettleTransitions();
    }
    // A few swaps untimed: what the first swaps of a boot make once (each scene's first picture
    // shown by the other's side) is not what a user repeats.
    for (std::size_t warm = 0; warm < 4; ++warm) {
        HTWorkspaceActivateApplicationWithActions(applications[warm % 2], {}, nullptr);
        BenchSettleTransitions();
    }
    std::size_t round = 0;
    for (auto _ : state) {
        if (swapAndSettle(applications[round++ % 2]) != 0)
            state.SkipWithError("activation failed");
    }
}
BENCHMARK(BM_SwitchBetweenRunningApplications)->Unit(benchmark::kMicrosecond);

// Another program's open-URL request to its committed transaction: the system-service message,
// the queued request event with its entitlement and lock checks, the URL opening and the whole
// launch of the scheme's handler, its zoom's frames included.
static void BM_OpenURLRequestToCommittedTransaction(benchmark::State& state)
{
    BootedShell booted;
    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
    auto requester = SHProcessManager::sharedInstance()->startDaemonProcessForBundleIdentifier("com.example.navigator");
    SHSystemServiceClient client(requester);
    for (auto _ : state) {
        state.PauseTiming();
        homeWithoutProcessOf("com.varnel.Maps");
        state.ResumeTiming();

        int result = -1;
        client.openURL("maps://?q=harbour", std::nullopt, FNValue::dictionary(), [&result](int code) { result = code; });
        BenchSettleTransitions();
        if (result != 0 || !maps->isRunning())
            state.SkipWithError("open-URL request failed");
    }
}
BENCHMARK(BM_OpenURLRequestToCommittedTransaction)->Unit(benchmark::kMicrosecond);
