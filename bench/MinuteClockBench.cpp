// The minute clock's cost: display-link callbacks during one minute of the virtual clock with one
// handler, and the time the main thread spends on that minute.
#include "compositing/LYDisplayLink.h"
#include "device/HTPreciseClockTimer.h"
#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MinuteOfTheMinuteClock(benchmark::State& state)
{
    FNVirtualClockScope clock;
    auto timer = HTPreciseClockTimer::sharedInstance();
    int minutes = 0;
    const unsigned token = timer->startMinuteUpdatesWithHandler([&minutes](FNDate) { ++minutes; });
    double callbacks = 0;
    for (auto _ : state) {
        callbacks = 0;
        double last = timer->displayLink()->timestamp();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            FNRunLoopTesting::advanceTimeForTesting(LYDisplayLink::kFrameDuration);
            const double now = timer->displayLink()->timestamp();
            if (now != last)
                ++callbacks;
            last = now;
        }
    }
    state.counters["callbacks per minute"] = callbacks;
    benchmark::DoNotOptimize(minutes);
    timer->stopMinuteUpdatesForToken(token);
    FNProcessState::resetForTesting();
}
BENCHMARK(BM_MinuteOfTheMinuteClock)->Unit(benchmark::kMillisecond);

} // namespace
