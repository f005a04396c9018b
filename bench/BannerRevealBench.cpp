// What one frame of a banner sliding in costs the shell: the main run loop's turn for a frame
// (1/60 s of the virtual clock) while the banner target reveals a banner in the bulletin window
// on the demo phone's screen, over the 0.375 s of the slide.
#include "bulletins/HTBannerController.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

struct Item : HTUIBannerItem {
    bool canShowWhileLocked() const override { return true; }
};

// One banner at a time, each a coloured view.
struct Source : HTUIBannerSource {
    std::deque<std::shared_ptr<HTUIBannerItem>> queue;
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return queue.empty() ? nullptr : queue.front();
    }
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        auto item = peekNextBannerItemForTarget(nullptr);
        if (item)
            queue.pop_front();
        return item;
    }
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>&) override
    {
        auto view = std::make_shared<PWView>();
        view->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.3, 1));
        return view;
    }
};

void revealFrame(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    auto banners = HTBannerController::sharedInstance();
    auto source = std::make_shared<Source>();
    banners->registerSource(source);
    constexpr double frame = 1.0 / 60.0;
    int frames = 0;
    for (auto _ : state) {
        if (frames == 0) {
            state.PauseTiming();
            banners->dismissBannerWithAnimationReason(false, 1);
            FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kReplaceInterval);
            source->queue.push_back(std::make_shared<Item>());
            banners->signalSource(source);
            FNRunLoopTesting::runUntilIdleForTesting();
            state.ResumeTiming();
        }
        FNRunLoopTesting::advanceTimeForTesting(frame);
        frames = frames * frame >= HTBannerController::kBannerAnimationDuration ? 0 : frames + 1;
    }
    state.SetItemsProcessed(state.iterations());
    FNRunLoopTesting::resetForTesting();
}

BENCHMARK(revealFrame);

} // namespace
