// What one frame of the unlock into an application costs: the demo phone locked over its home
// screen, an application without a launch picture asked for, so that its live view zooms in from
// five times its size; half-way, the screen is drawn once per iteration.
#include "BenchShell.h"

#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kZoomFrameApplication = "com.varnel.notes";

struct LockToAppBenchShell {
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell = BenchBootToHomeScreen();
    ~LockToAppBenchShell() { BenchShutDown(shell); }
};

std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> lockToAppRunningZoom()
{
    auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
    return std::dynamic_pointer_cast<HTUIAnimationLockScreenToAppZoomIn>(transaction ? transaction->animationController() : nullptr);
}

// Locks the booted shell and activates the application: true once its zoom runs, a quarter of a
// second in (half-way through it).
bool lockToAppZoomHalfWay()
{
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kZoomFrameApplication);
    // The unlock's icons may still be flying home: the lock waits for them.
    auto lock = HTLockScreenManager::sharedInstance();
    for (int attempt = 0; attempt < 10 && !lock->isUILocked(); ++attempt) {
        FNRunLoopTesting::advanceTimeForTesting(0.5);
        lock->lockUIFromSourceWithOptions(1, FNValue());
        BenchSettleTransitions();
    }
    HTWorkspaceActivateApplication(application);
    FNRunLoopTesting::runUntilIdleForTesting();
    std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> zoom;
    for (int tick = 0; tick < 400 && !(zoom && zoom->animating()); ++tick) {
        zoom = lockToAppRunningZoom();
        FNRunLoopTesting::advanceTimeForTesting(0.005);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    if (!zoom || !zoom->animating())
        return false;
    FNRunLoopTesting::advanceTimeForTesting(0.25);
    return true;
}

// The same frame drawn again and again.
void BM_LockToAppZoomFrameOverALiveView(benchmark::State& state)
{
    LockToAppBenchShell booted;
    if (!lockToAppZoomHalfWay()) {
        state.SkipWithError("no zoom into the application ran");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PWScreenRenderImage(2));
    state.SetItemsProcessed(state.iterations());
    BenchSettleTransitions();
}
BENCHMARK(BM_LockToAppZoomFrameOverALiveView)->Unit(benchmark::kMillisecond)->Iterations(40);

// Frames as the zoom goes on, a millisecond apart: the live view grows and the lock screen fades
// out over the same content each frame.
void BM_LockToAppZoomFramesAsTheZoomMoves(benchmark::State& state)
{
    LockToAppBenchShell booted;
    if (!lockToAppZoomHalfWay()) {
        state.SkipWithError("no zoom into the application ran");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        FNRunLoopTesting::advanceTimeForTesting(0.001);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PWScreenRenderImage(2));
    }
    state.SetItemsProcessed(state.iterations());
    BenchSettleTransitions();
}
BENCHMARK(BM_LockToAppZoomFramesAsTheZoomMoves)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
