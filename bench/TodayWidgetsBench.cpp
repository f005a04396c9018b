// What widgets shown from their snapshots cost the notification centre on the demo phone: a
// pull-down with ten widgets on the Today page, from the finger's first move to the first frame
// drawn; the Today page of twenty widgets presented, to its first frame; and a flick down that
// page coming to rest (the widgets that came on screen connected, those that left captured and
// let go). Each widget is a simulated extension drawing a card of a few layers, asking for 110
// points, opted in by the user and published through the device's widget data source, so the Today
// model enables it and hands it to the page; their snapshots are made by the hidden centre's
// pre-warming, as before a real pull-down.
#include "BenchShell.h"

#include "foundation/FNClock.h"
#include "foundation/FNExtension.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "notificationcenter/HTModeViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationcenter/HTWidgetHandlingNCTableViewController.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"
#include "notificationui/NZDataSourceManager.h"
#include "notificationui/NZWidgetDatum.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLYPackageView.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string todayWidgetsBenchIdentifier(int index)
{
    return "com.example.bench.widget" + std::to_string(index);
}

// A widget's card: a white ground, a coloured title bar, two lines of text and a thumbnail.
FNData todayWidgetsBenchLayers(int index)
{
    const double tint = (index % 7) / 7.0;
    auto text = [](double y, const std::string& line) {
        return FNValue::dictionary({{"frame", FNValue::array({12, y, 220, 20})},
                                    {"text", line},
                                    {"fontSize", 15},
                                    {"textColor", FNValue::array({0.1, 0.1, 0.1, 1})}});
    };
    FNValue::Array sublayers{
        FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 24})}, {"background", FNValue::array({tint, 0.4, 1 - tint, 1})}}),
        text(32, "Headline number " + std::to_string(index)),
        text(56, "A second line of the widget's text"),
        FNValue::dictionary({{"frame", FNValue::array({248, 32, 60, 60})},
                             {"background", FNValue::array({0.8, tint, 0.3, 1})},
                             {"cornerRadius", 8}}),
    };
    return _PWLYPackageView::archiveDataWithLayerTree(FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 110})},
                                                                            {"background", FNValue::array({1, 1, 1, 1})},
                                                                            {"sublayers", FNValue(sublayers)}}))
        .value();
}

void todayWidgetsBenchRunFrames(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

void todayWidgetsBenchSettleCentre()
{
    auto centre = HTNotificationCenterController::sharedInstance();
    for (int frame = 0; frame < 600 && centre->isTransitioning(); ++frame)
        todayWidgetsBenchRunFrames(1);
    todayWidgetsBenchRunFrames(2);
}

// The demo phone at rest; the Today page's widgets are handed over and refreshed into their
// snapshots on demand. Made once, as the benchmark library runs each function more than once.
struct TodayWidgetsBenchWorld {
    TodayWidgetsBenchWorld()
    {
        shell = BenchBootToHomeScreen();
        auto centre = HTNotificationCenterController::sharedInstance();
        // The first presentation makes the pages and loads the Today archive.
        centre->presentAnimated(false);
        todayWidgetsBenchSettleCentre();
        today = centre->viewController()->layoutViewController()->todayViewController();
        centre->dismissAnimated(false);
        NZDataSourceManager::sharedManager()->registerWidgetDataSource(source);
        todayWidgetsBenchSettleCentre();
    }
    static TodayWidgetsBenchWorld& shared()
    {
        static TodayWidgetsBenchWorld* world = new TodayWidgetsBenchWorld();
        return *world;
    }

    // Hands the Today page widgets up to the count and refreshes them while the centre is hidden;
    // answers whether every one of them then has a snapshot to show.
    bool ensureWidgets(int count)
    {
        for (int index = int(identifiers.size()); index < count; ++index) {
            const std::string identifier = todayWidgetsBenchIdentifier(index);
            FNExtensionScript script;
            script.heightOnConnect = 110;
            script.layerArchive = todayWidgetsBenchLayers(index);
            auto extension = std::make_shared<FNExtension>(identifier, script);
            extension->attemptOptIn(nullptr);
            extensions[identifier] = extension;
            identifiers.push_back(identifier);
            NZDataSourceManager::sharedManager()->publishWidgetDatum(source->dataSourceIdentifier(),
                                                                     std::make_shared<NZWidgetDatum>(identifier, extension));
        }
        FNRunLoopTesting::runUntilIdleForTesting();
        today->updateWidgetsWithIdentifiersLaunchStatsCompletion(identifiers, nullptr, nullptr);
        todayWidgetsBenchRunFrames(60 * 8);
        for (const auto& identifier : identifiers) {
            auto widget = std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(today->widgetWithIdentifier(identifier));
            if (!widget || !widget->snapshotView())
                return false;
        }
        return true;
    }
    bool todayShows() const
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        return centre->viewController() &&
               centre->viewController()->layoutViewController()->modeViewController()->selectedViewController() == today;
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
    std::shared_ptr<NZWidgetDataSource> source = std::make_shared<NZWidgetDataSource>("com.example.bench.widgets");
    std::vector<std::string> identifiers;
    std::map<std::string, std::shared_ptr<FNExtension>> extensions;
    std::shared_ptr<HTTodayViewController> today;
};

// A finger pulls the sheet from the top edge to two thirds of the screen; the sheet is laid out
// there and the screen drawn once. The finger goes back up and the sheet away, untimed.
void pullDownWithTenWidgetsFromSnapshotsToFirstFrame(benchmark::State& state)
{
    auto& world = TodayWidgetsBenchWorld::shared();
    if (!world.ensureWidgets(10)) {
        state.SkipWithError("a widget has no snapshot");
        return;
    }
    auto centre = HTNotificationCenterController::sharedInstance();
    for (auto _ : state) {
        centre->beginPresentationWithTouchLocation({160, 2}, nullptr);
        centre->updateTransitionWithTouchLocationVelocity({160, 380}, {0, 1500});
        FNRunLoopTesting::runUntilIdleForTesting();
        centre->window()->layoutIfNeeded();
        benchmark::DoNotOptimize(PWScreenRenderImage(2));
        state.PauseTiming();
        if (!world.todayShows() || world.today->widgetTableViewController()->visibleWidgetIDs().empty())
            state.SkipWithError("the pulled sheet shows no widget on Today");
        centre->endTransitionWithVelocityWasCancelledCompletion({0, -1500}, false, nullptr);
        todayWidgetsBenchSettleCentre();
        state.ResumeTiming();
    }
}

// The centre presented at once with twenty widgets on Today, until it stands and its first frame
// is drawn.
void todayPageWithTwentyWidgetsFromSnapshotsToFirstFrame(benchmark::State& state)
{
    auto& world = TodayWidgetsBenchWorld::shared();
    if (!world.ensureWidgets(20)) {
        state.SkipWithError("a widget has no snapshot");
        return;
    }
    auto centre = HTNotificationCenterController::sharedInstance();
    for (auto _ : state) {
        centre->presentAnimated(false);
        todayWidgetsBenchSettleCentre();
        centre->window()->layoutIfNeeded();
        benchmark::DoNotOptimize(PWScreenRenderImage(2));
        state.PauseTiming();
        if (!world.todayShows())
            state.SkipWithError("the centre does not show Today");
        centre->dismissAnimated(false);
        todayWidgetsBenchSettleCentre();
        state.ResumeTiming();
    }
}

// On the presented Today page of twenty widgets at rest, a finger flicks the list up by most of a
// screen and lifts; timed until the list rests and the widgets now on screen are live. The list is
// put back at the top and settled again, untimed.
void todayScrollComingToRest(benchmark::State& state)
{
    auto& world = TodayWidgetsBenchWorld::shared();
    if (!world.ensureWidgets(20)) {
        state.SkipWithError("a widget has no snapshot");
        return;
    }
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    todayWidgetsBenchSettleCentre();
    auto table = world.today->widgetTableViewController()->tableView();
    int frames = 0;
    for (auto _ : state) {
        PWTouchInjector finger;
        const int touch = finger.touchDownAtPoint({160, 500});
        for (int step = 1; step <= 8; ++step) {
            FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
            finger.moveTouchToPoint(touch, {160, 500 - step * 40.0});
            FNRunLoopTesting::runUntilIdleForTesting();
        }
        finger.liftTouch(touch);
        FNRunLoopTesting::runUntilIdleForTesting();
        for (frames = 0; frames < 600 && (table->isDragging() || table->isDecelerating()); ++frames) {
            todayWidgetsBenchRunFrames(1);
            centre->window()->layoutBelowIfNeeded();
        }
        todayWidgetsBenchRunFrames(2);
        state.PauseTiming();
        if (table->contentOffset().y < 100)
            state.SkipWithError("the flick did not scroll");
        table->setContentOffset({0, 0});
        todayWidgetsBenchRunFrames(30);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    centre->dismissAnimated(false);
    todayWidgetsBenchSettleCentre();
}

} // namespace

BENCHMARK(pullDownWithTenWidgetsFromSnapshotsToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(todayPageWithTwentyWidgetsFromSnapshotsToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(todayScrollComingToRest)->Unit(benchmark::kMillisecond);
