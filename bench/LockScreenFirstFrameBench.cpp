// From a lock request to the lock screen's first frame: the user interface locks over the
// settled home screen of the demo phone (the screen kept on), the lock screen loads a fresh view
// with its components, and the screen is drawn once.
#include "BenchShell.h"

#include "core/HTCommon.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWViewRendering.h"

#include <benchmark/benchmark.h>

namespace {

// The shell boots once per process (its singletons stay), on a copy of the demo phone, unlocked.
struct LockBenchShell {
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell = BenchBootToHomeScreen();
};

LockBenchShell& lockBenchShell()
{
    static LockBenchShell booted;
    return booted;
}

void BM_LockRequestToFirstFrame(benchmark::State& state)
{
    lockBenchShell();
    auto manager = HTLockScreenManager::sharedInstance();
    const FNValue screenOn = FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}});
    for (auto _ : state) {
        manager->lockUIFromSourceWithOptions(1, screenOn);
        FNRunLoopTesting::runUntilIdleForTesting();
        benchmark::DoNotOptimize(PWScreenRenderImage(2));
        state.PauseTiming();
        if (!HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController())->lockScreenView())
            state.SkipWithError("the lock screen loaded no view");
        manager->unlockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUIUnlockOptionsBypassPasscodeKey, true}}));
        BenchSettleTransitions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LockRequestToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
