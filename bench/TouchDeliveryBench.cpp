// What one finger costs on a home-screen-sized tree: a window of pages, each a grid of icon-like
// views with a long-press recognizer, under a paging scroll view; a tap (hit test, recognizers,
// views) and a drag across the pages with its glide to rest.
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

namespace {

// Pages of 4 x 6 icons of 60 points, side by side in a paging scroll view.
struct IconPages {
    explicit IconPages(int pages)
    {
        window->setFrame(FNRect::make(0, 0, 320, 568));
        window->setHidden(false);
        scrollView->setContentSize({320.0 * pages, 568});
        scrollView->setPagingEnabled(true);
        window->addSubview(scrollView);
        for (int page = 0; page < pages; ++page) {
            auto list = std::make_shared<PWView>(FNRect::make(320.0 * page, 0, 320, 568));
            scrollView->addSubview(list);
            for (int slot = 0; slot < 24; ++slot) {
                auto icon = std::make_shared<PWView>(FNRect::make(16 + 76.0 * (slot % 4), 40 + 88.0 * (slot / 4), 60, 60));
                auto press = std::make_shared<PWLongPressGestureRecognizer>();
                press->setMinimumPressDuration(0.75);
                icon->addGestureRecognizer(press);
                list->addSubview(icon);
            }
        }
    }

    FNLogCapture quiet;
    FNVirtualClockScope clock;
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<PWScrollView> scrollView = std::make_shared<PWScrollView>(FNRect::make(0, 0, 320, 568));
    PWTouchInjector panel;
};

void BM_TapOnIcon(benchmark::State& state)
{
    IconPages pages(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pages.panel.tapAtPoint({250, 400});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}
BENCHMARK(BM_TapOnIcon)->Arg(1)->Arg(5)->Arg(15);

void BM_DragToNextPageAndGlide(benchmark::State& state)
{
    IconPages pages(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pages.scrollView->setContentOffset({0, 0});
        pages.panel.perform({{0, PWTouchInjector::Action::Down, {300, 300}},
                             {0.016, PWTouchInjector::Action::Move, {280, 300}},
                             {0.032, PWTouchInjector::Action::Move, {240, 300}},
                             {0.048, PWTouchInjector::Action::Move, {200, 300}},
                             {0.048, PWTouchInjector::Action::Up, {200, 300}}});
        FNRunLoopTesting::advanceTimeForTesting(0.5);
    }
}
BENCHMARK(BM_DragToNextPageAndGlide)->Arg(1)->Arg(5)->Arg(15);

} // namespace
