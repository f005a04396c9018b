// What one step of revealing the control centre costs the shell: the panel's reveal moved to a new
// height, as a finger's move sets it, and the panel laid out again (sliding container, dimming and
// the panel chevron following), on the demo phone with the panel presented.
#include "BenchShell.h"

#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void controlCenterRevealStep(benchmark::State& state)
{
    static BenchBootedShell booted;
    auto controls = HTControlCenterController::sharedInstance();
    controls->presentAnimated(false);
    FNRunLoopTesting::runUntilIdleForTesting();
    auto content = controls->viewController();
    auto window = controls->_controlCenterWindow();
    // A finger going up and down between a third open and pulled beyond open.
    double reveal = 0.3;
    double step = 0.01;
    for (auto _ : state) {
        reveal += step;
        if (reveal > 1.2 || reveal < 0.3)
            step = -step;
        content->setRevealPercentage(reveal);
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(content->revealPercentage());
    }
    controls->dismissAnimated(false);
    FNRunLoopTesting::runUntilIdleForTesting();
}

} // namespace

BENCHMARK(controlCenterRevealStep);
