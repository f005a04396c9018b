// What it costs the shell to turn a delivered bulletin into a banner on the demo phone while
// 1,000 bulletins wait in the banner queue: the delivery to the bulletin banner source, its
// signal to the banner target, the dequeue (which looks through the queue for bulletins to fold)
// and the 0.375 s reveal on the virtual clock.
#include "BenchShell.h"

#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kQueued = 1000;

std::shared_ptr<POBulletin> benchBulletin(int number)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("bench-" + std::to_string(number));
    // Each of its own section, so nothing folds and the queue stays full.
    bulletin->setSectionID("com.varnel.bench" + std::to_string(number));
    bulletin->setTitle("Bulletin " + std::to_string(number));
    bulletin->setMessage("A message long enough to take the banner's second line of text, as mail does.");
    return bulletin;
}

// The demo phone at rest on the home screen with the queue full; made once, as the benchmark
// library runs the function more than once.
struct FullQueue {
    FullQueue()
    {
        shell = BenchBootToHomeScreen();
        for (; number < kQueued; ++number)
            POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(benchBulletin(number), HTBulletinFeedBanners, true);
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
    int number = 0;
};

void deliveryToReveal(benchmark::State& state)
{
    static FullQueue* world = new FullQueue();
    auto server = POServer::sharedInstance();
    auto banners = HTBannerController::sharedInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // The user watches the screen: the minutes of banners never let it dim and lock, when
        // bulletins would go to the lock screen instead.
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetIdleTimerAndUndim(false);
        banners->dismissBannerWithAnimationReason(false, 1);
        FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kReplaceInterval);
        state.ResumeTiming();
        server->publishBulletinForFeedsPlayLightsAndSirens(benchBulletin(world->number++), HTBulletinFeedBanners, true);
        FNRunLoopTesting::runUntilIdleForTesting();
        FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kBannerAnimationDuration);
        if (!banners->isShowingBanner()) {
            state.SkipWithError("no banner revealed");
            break;
        }
    }
    state.counters["queued"] = double(HTBulletinBannerController::sharedInstance()->queuedBulletins().size());
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(deliveryToReveal)->Unit(benchmark::kMicrosecond);

} // namespace
