// What one step of sliding the lock screen up from its camera grabber costs the shell: the
// foreground, the fake status bar and the reveal's clip moved for a new finger position (as each
// finger move sets it) and the lock screen laid out again, on the demo phone locked, with the
// slide's workspace transaction running.
#include "BenchShell.h"

#include "core/HTCommon.h"
#include "lockscreen/HTLockScreenSlideUpToAppController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The shell booted once on a copy of the demo phone and locked.
struct BenchLockedShell {
    BenchLockedShell()
    {
        SHCreateSystemApplicationInitialScene();
        shell = std::make_shared<Hearth>();
        shell->setDelegate(shell);
        PWApplication::setSharedApplication(shell);
        shell->_finishLaunching();
        BenchSettleTransitions();
        // Locked as the lock button locks it.
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        BenchSettleTransitions();
    }
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
};

void lockScreenSlideUpStep(benchmark::State& state)
{
    static BenchLockedShell booted;
    auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
    auto controller = lockScreen ? lockScreen->cameraSlideUpController() : nullptr;
    auto view = lockScreen ? lockScreen->lockScreenView() : nullptr;
    if (!view) {
        state.SkipWithError("no lock screen");
        return;
    }
    if (!controller || !view->cameraGrabberView()) {
        state.SkipWithError("no camera grabber on the lock screen");
        return;
    }
    const double height = view->bounds().size.height;
    controller->beginPresentationWithTouchLocation({300, height - 20}, nullptr);
    FNRunLoopTesting::runUntilIdleForTesting();
    // A finger going up and down over the lower part of the screen, below the camera's early launch.
    double y = height - 20;
    double step = -4;
    for (auto _ : state) {
        y += step;
        if (y < height * 0.55 || y > height - 20)
            step = -step;
        controller->updateTransitionWithTouchLocationVelocity({300, y}, {0, step * 60});
        view->layoutIfNeeded();
        benchmark::DoNotOptimize(view->foregroundTranslationY());
    }
    controller->endTransitionWithVelocityWasCancelledCompletion({0, 0}, true, nullptr);
    BenchSettleTransitions();
}

} // namespace

BENCHMARK(lockScreenSlideUpStep);
