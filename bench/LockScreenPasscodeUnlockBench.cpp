// The passcode path of the lock screen on the demo phone with a passcode: from the right passcode
// handed over on the passcode page to the home screen's first frame; and one step of a finger's
// slide over the booted lock screen, with everything its controller does per step (the wallpaper's
// fade, the idle timer's threshold).
#include "BenchShell.h"

#include "core/HTCommon.h"
#include "foundation/FNClock.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWViewRendering.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr const char* kPasscodeBenchPasscode = "1234";

// A copy of the demo phone whose device lock keeps the passcode, written before the boot.
struct PasscodeBenchDevice {
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;

    PasscodeBenchDevice()
    {
        FNFileManager::defaultManager()->createDirectoryAtPath("/home/Library/Security", true);
        FNPropertyListSerialization::writePropertyListToFile(HTFDeviceLockController::lockStateForPasscode(kPasscodeBenchPasscode),
                                                             "/home/Library/Security/DeviceLock.plist",
                                                             FNPropertyListFormat::Binary);
    }
};

struct PasscodeBenchShell {
    PasscodeBenchDevice device;
    std::shared_ptr<Hearth> shell = BenchBootToHomeScreen();

    PasscodeBenchShell()
    {
        // The phone boots locked by its passcode.
        auto manager = HTLockScreenManager::sharedInstance();
        if (manager->isUILocked())
            manager->attemptUnlockWithPasscode(kPasscodeBenchPasscode);
        BenchSettleTransitions();
    }
};

PasscodeBenchShell& passcodeBenchShell()
{
    static PasscodeBenchShell booted;
    return booted;
}

// Locked by the lock button with the screen on, resting on the passcode page.
std::shared_ptr<HTLockScreenViewController> passcodeBenchLockOnPasscodePage()
{
    auto manager = HTLockScreenManager::sharedInstance();
    manager->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
    BenchSettleTransitions();
    auto controller = HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController());
    controller->setPasscodeLockVisibleAnimated(true, false);
    FNRunLoopTesting::runUntilIdleForTesting();
    // The passcode page is on screen while its passcode is typed: what it draws is drawn before.
    benchmark::DoNotOptimize(PWScreenRenderImage(2));
    return controller;
}

// The timed part of an unlock, on its own for a profiler (valgrind --tool=callgrind
// --toggle-collect='*passcodeToFirstFrame*').
[[gnu::noinline]] void passcodeToFirstFrame(HTLockScreenManager& manager)
{
    benchmark::DoNotOptimize(manager.attemptUnlockWithPasscode(kPasscodeBenchPasscode));
    FNRunLoopTesting::runUntilIdleForTesting();
    benchmark::DoNotOptimize(PWScreenRenderImage(2));
}

// The processor time this thread has spent, in seconds.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The row's time counts everything. On a device the keystore's key derivation runs in a process
// of its own, so its time is also told apart: the same derivation is run again, untimed, after
// each unlock, and the shell's share is the unlock's time less it.
void BM_RightPasscodeToHomeFirstFrame(benchmark::State& state)
{
    passcodeBenchShell();
    auto manager = HTLockScreenManager::sharedInstance();
    double unlocking = 0, keystore = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The passcode lock comes back with the lock, so the passcode is what opens the device.
        passcodeBenchLockOnPasscodePage();
        if (!manager->isUILocked() || !HTDeviceLockController::sharedController()->isPasscodeLocked()) {
            state.SkipWithError("the phone did not lock");
            break;
        }
        state.ResumeTiming();
        const double began = threadSeconds();
        passcodeToFirstFrame(*manager);
        unlocking += threadSeconds() - began;
        state.PauseTiming();
        const bool unlocked = !manager->isUILocked();
        const double derivationBegan = threadSeconds();
        benchmark::DoNotOptimize(HTDeviceLockController::sharedController()->passcodeKeeperPasscodeMatches(kPasscodeBenchPasscode));
        keystore += threadSeconds() - derivationBegan;
        BenchSettleTransitions();
        if (!unlocked) {
            state.SkipWithError("the right passcode did not unlock");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["keystore_ms"] = benchmark::Counter(keystore * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["shell_ms"] = benchmark::Counter((unlocking - keystore) * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RightPasscodeToHomeFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LockScreenSlideStepWithController(benchmark::State& state)
{
    passcodeBenchShell();
    auto manager = HTLockScreenManager::sharedInstance();
    manager->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
    BenchSettleTransitions();
    auto view = HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController())->lockScreenView();
    if (!view) {
        state.SkipWithError("the lock screen loaded no view");
        return;
    }
    const double width = view->bounds().size.width;
    double step = 0;
    for (auto _ : state) {
        // A sweep across the page and back, a point at a time.
        step = step >= width - 1 ? 0 : step + 1;
        view->_scrollBy(-step);
    }
    view->scrollToPageAnimated(HTLockScreenPageLock, false);
}
BENCHMARK(BM_LockScreenSlideStepWithController);

} // namespace
