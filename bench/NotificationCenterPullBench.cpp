// What the notification centre's sheet costs the shell: one frame of the sheet following a finger
// (the content moved to the finger and the sheet laid out again), and a whole presentation, from the
// request to the sheet at rest and back, with 1,000 bulletins in its notifications page.
#include "BenchShell.h"

#include "core/HTWindow.h"
#include "foundation/FNDate.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// One shell for both benchmarks: a process boots it once.
BenchBootedShell& notificationCenterPullShell()
{
    static BenchBootedShell booted;
    return booted;
}

// The clock a frame at a time while the sheet moves.
void notificationCenterPullSettle()
{
    auto centre = HTNotificationCenterController::sharedInstance();
    for (int frame = 0; frame < 600 && centre->isTransitioning(); ++frame) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

void notificationCenterFollowFinger(benchmark::State& state)
{
    notificationCenterPullShell();
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->beginPresentationWithTouchLocation({160, 100}, nullptr);
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto& window = centre->window();
    // A finger going down and up between a sixth and most of the screen.
    const double height = window->bounds().size.height;
    double y = height / 6;
    double step = 7;
    for (auto _ : state) {
        y += step;
        if (y > height * 0.9 || y < height / 6)
            step = -step;
        centre->updateTransitionWithTouchLocationVelocity({160, y}, {0, step * 60});
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(centre->viewController()->contentFrame());
    }
    centre->endTransitionWithVelocityWasCancelledCompletion({0, -1000}, false, nullptr);
    notificationCenterPullSettle();
}

void notificationCenterPresentWithThousandBulletins(benchmark::State& state)
{
    notificationCenterPullShell();
    static bool published = false;
    if (!published) {
        auto server = POServer::sharedInstance();
        const double now = FNDate::now().timeIntervalSinceReferenceDate;
        for (int index = 0; index < 1000; ++index) {
            auto bulletin = std::make_shared<POBulletin>();
            bulletin->setBulletinID("bench-" + std::to_string(index));
            bulletin->setSectionID(index % 2 ? "com.varnel.Messages" : "com.varnel.Mailer");
            bulletin->setTitle("Sender " + std::to_string(index % 37));
            bulletin->setMessage("Message number " + std::to_string(index));
            bulletin->setDate(now - index * 60);
            server->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x1 | 0x2 | 0x8, false);
        }
        FNRunLoopTesting::runUntilIdleForTesting();
        published = true;
    }
    auto centre = HTNotificationCenterController::sharedInstance();
    for (auto _ : state) {
        centre->presentAnimated(true);
        FNRunLoopTesting::runUntilIdleForTesting();
        notificationCenterPullSettle();
        benchmark::DoNotOptimize(centre->presentedState());
        centre->dismissAnimated(true);
        notificationCenterPullSettle();
    }
}

} // namespace

BENCHMARK(notificationCenterFollowFinger);
BENCHMARK(notificationCenterPresentWithThousandBulletins)->Unit(benchmark::kMillisecond);
