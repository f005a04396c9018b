// One section clear button unrolling into its pill and rolling back, on the virtual clock: the
// animations of the circle, the cross and each glyph set up, stepped through and finished. The
// button and its cached images are made once.

#include "core/HTCommon.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNClock.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ClearButtonExpansion(benchmark::State& state)
{
    FNTemporaryDevice device(TSDemoDevicePath("demo-phone"));
    FNVirtualClockScope clock;
    PWScreen::_reloadScreensForTesting();
    HTCommonInitialize();
    auto button = HTNotificationsClearButton::withTitleGraphicsQuality("Clear", 100);
    button->setFrame(FNRect{{0, 0}, button->sizeThatFits({0, 0})});
    for (auto _ : state) {
        for (int target : {1, 0}) {
            button->setStateAnimated(target, true);
            while (button->isAnimatingTransition()) {
                FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
                FNRunLoopTesting::runUntilIdleForTesting();
            }
        }
        benchmark::DoNotOptimize(button->clearButtonState());
    }
}
BENCHMARK(BM_ClearButtonExpansion)->Unit(benchmark::kMillisecond);

} // namespace
