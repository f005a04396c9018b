// What one frame of a finger dragging a banner costs the shell: the banner's pull-down handler
// taking the finger's new displacement, the banner laid out at its new height, and the main run
// loop's turn for the frame (1/60 s of the virtual clock), on the demo phone's screen. The finger
// goes down and back up the banner's pull-down distance and beyond, so the rubber band is in it.
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBannerGestureHandler.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

struct DragBenchItem : HTUIBannerItem {
    bool canShowWhileLocked() const override { return true; }
};

// Content taller than the banner at rest, so there is something to pull down.
struct DragBenchContent : PWView {
    DragBenchContent() : PWView(FNRect{}) { setBackgroundColor(PWColor::colorWithWhiteAlpha(0.3, 1)); }
    FNSize sizeThatFits(FNSize size) const override { return {size.width, 220}; }
};

struct DragBenchSource : HTUIBannerSource {
    std::shared_ptr<HTUIBannerItem> item = std::make_shared<DragBenchItem>();
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return item;
    }
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override
    {
        return std::exchange(item, nullptr);
    }
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>&) override
    {
        return std::make_shared<DragBenchContent>();
    }
};

void dragFrame(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    auto banners = HTBannerController::sharedInstance();
    auto source = std::make_shared<DragBenchSource>();
    banners->registerSource(source);
    banners->signalSource(source);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kReplaceInterval + HTBannerController::kBannerAnimationDuration);
    if (!banners->isShowingBanner()) {
        state.SkipWithError("no banner came");
        return;
    }
    auto handler = HTBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(
        banners, banners->bannerViewController());
    handler->setDelegate(banners);
    auto chrome = banners->bannerViewController()->bannerContextView();
    const double reach = 1.5 * (chrome->maximumHeight() - chrome->minimumHeight()) + 1;
    constexpr double frame = 1.0 / 60.0;
    handler->handleGestureTypeStateLocationDisplacementVelocity(1, 1, {100, 40}, 0, 0);
    long frames = 0;
    for (auto _ : state) {
        // Down and back up over two seconds of frames.
        const double displacement = reach * std::fabs(std::sin(frames * frame * 1.5));
        handler->handleGestureTypeStateLocationDisplacementVelocity(1, 2, {100, 40 + displacement}, displacement, 0);
        FNRunLoopTesting::advanceTimeForTesting(frame);
        ++frames;
    }
    state.SetItemsProcessed(state.iterations());
    handler->invalidate();
    FNRunLoopTesting::resetForTesting();
}

BENCHMARK(dragFrame);

} // namespace
