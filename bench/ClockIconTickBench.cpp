// The clock icon's cost per tick with two clock views moving (the home screen's and a second one,
// as when the switcher shows the clock too): the shared tick alone, and a second of the run loop
// (ten ticks through the timer).
#include "compositing/LYLayer.h"
#include "core/HTWindow.h"
#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "homescreen/icons/HTClockApplicationIconImageView.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct ClockBenchViews {
    ClockBenchViews()
    {
        for (int index = 0; index < 2; ++index) {
            auto view = std::make_shared<HTClockApplicationIconImageView>(FNRect::make(0, 0, 60, 60));
            view->setIconLocationAnimated(icon, HTIconLocationHomeScreen, false);
            auto window = std::make_shared<HTWindow>(nullptr, "clock");
            window->addSubview(view);
            views.push_back(view);
            windows.push_back(window);
        }
    }
    std::shared_ptr<HTIcon> icon = std::make_shared<HTIcon>();
    std::vector<std::shared_ptr<HTClockApplicationIconImageView>> views;
    std::vector<std::shared_ptr<HTWindow>> windows;
};

void BM_ClockTickTwoViews(benchmark::State& state)
{
    {
        FNVirtualClockScope clock;
        ClockBenchViews shown;
        double offset = 0;
        const FNDate start = FNDate::now();
        for (auto _ : state) {
            offset += 0.1;
            clock.clock().setNow(start.dateByAddingTimeInterval(offset));
            HTClockApplicationIconImageView::_timerFired();
        }
        state.SetItemsProcessed(state.iterations());
        benchmark::DoNotOptimize(shown.views.front()->seconds()->transform());
    }
    FNProcessState::resetForTesting();
}
BENCHMARK(BM_ClockTickTwoViews)->Unit(benchmark::kMicrosecond);

void BM_ClockSecondOnTheRunLoopTwoViews(benchmark::State& state)
{
    {
        FNVirtualClockScope clock;
        ClockBenchViews shown;
        for (auto _ : state)
            FNRunLoopTesting::advanceTimeForTesting(1.0);
        state.SetItemsProcessed(state.iterations() * 10);
        benchmark::DoNotOptimize(shown.views.front()->seconds()->transform());
    }
    FNProcessState::resetForTesting();
}
BENCHMARK(BM_ClockSecondOnTheRunLoopTwoViews)->Unit(benchmark::kMicrosecond);

} // namespace
