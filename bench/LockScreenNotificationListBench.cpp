// The lock-screen notification list at scale: one more bulletin added to a list of 1,000 rows (its
// sorted place, the deferred model change and the table's batch), one frame of the older rows
// fading back, one step of a row dragged sideways, and the memory 1,000 more rows hold.

#include "BenchShell.h"

#include "core/HTCommon.h"
#include "foundation/FNLargePageHeap.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Holds the fixture and four measurements that share one booted shell. The fixture owns a
// notification list controller, builds numbered bulletins and feeds them to the controller through
// its observer. Three benchmarks time that private list: adding a row, fading, and dragging. The
// fourth uses the fixture only as a source of bulletins and publishes them through the bulletin
// server to the shell's own lock-screen list. Simulated time and deferred work move only when a
// benchmark drives the run loop, so each one chooses what falls inside its timed part.
struct BenchList {
    BenchList()
    {
        controller = HTLockScreenNotificationListController::make();
        controller->view()->setFrame(FNRect::make(0, 0, 375, 500));
        controller->view()->layoutIfNeeded();
    }
    // A bulletin from its own sender, allowed on the unlocked lock screen, arriving now.
    std::shared_ptr<POBulletin> bulletin(long number)
    {
        auto made = std::make_shared<POBulletin>();
        made->setBulletinID("bench-" + std::to_string(number));
        made->setSectionID("com.varnel.MobileSMS");
        made->setTitle("Sender " + std::to_string(number));
        made->setMessage("Are we still meeting at the station at half past six?");
        made->setAllowsAddingToLockScreenWhenUnlocked(true);
        made->setContext(FNValue::dictionary({{kPOBulletinContextContactInfoKey, FNValue("sender" + std::to_string(number) + "@example.com")}}));
        // The number is added as seconds, so bulletins built in turn carry rising dates: number 12
        // is dated 12 seconds ahead of the clock.
        const double now = FNDate::now().timeIntervalSinceReferenceDate + static_cast<double>(number);
        made->setDate(now);
        made->setLastInterruptDate(now);
        made->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.MobileSMS", [](const auto&) { return true; }));
        return made;
    }
    void add(long number)
    {
        controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*controller->observer(), bulletin(number), 8, false, nullptr);
        // Running to idle inside the add makes the deferred model change and table batch part of
        // what a timed caller measures.
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    std::shared_ptr<HTLockScreenNotificationListController> controller;
};

BenchBootedShell& bootedShell()
{
    // Built on the first call and kept for the process. The library may run a benchmark function
    // several times to settle its iteration count, and this keeps the boot from being repeated.
    static BenchBootedShell shell;
    return shell;
}

void BM_AddTo1000Items(benchmark::State& state)
{
    bootedShell();
    BenchList list;
    for (long number = 0; number < 1000; ++number)
        list.add(number);
    long next = 1000;
    for (auto _ : state) {
        // Only this add is timed; the removal and its idle run below happen while the timer is
        // paused.
        list.add(next);
        state.PauseTiming();
        // The bulletin passed here is a new object carrying the same ID as the one just added, so
        // the number must not advance until after this call.
        list.controller->observerRemoveBulletin(*list.controller->observer(), list.bulletin(next));
        FNRunLoopTesting::runUntilIdleForTesting();
        ++next;
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(list.controller->count());
}
BENCHMARK(BM_AddTo1000Items)->Unit(benchmark::kMillisecond);

void BM_FadeFrame(benchmark::State& state)
{
    bootedShell();
    BenchList list;
    for (long number = 0; number < 12; ++number)
        list.add(number);
    // Numbers 0 to 11 are already in the list, so new IDs start at 12.
    long next = 12;
    for (auto _ : state) {
        state.PauseTiming();
        // Rows added here stay, so the list is one longer in each iteration.
        list.add(next++);
        // The wait runs untimed, leaving only the 0.1 seconds that follow in the measurement.
        FNRunLoopTesting::advanceTimeForTesting(5.05);
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
        // Six display frames: one step of the fade.
        FNRunLoopTesting::advanceTimeForTesting(6.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    benchmark::DoNotOptimize(list.controller->notificationView()->currentTextAlpha());
}
BENCHMARK(BM_FadeFrame)->Unit(benchmark::kMicrosecond);

void BM_RowDragStep(benchmark::State& state)
{
    bootedShell();
    BenchList list;
    for (long number = 0; number < 12; ++number)
        list.add(number);
    const auto view = list.controller->notificationView();
    const auto cells = view->visibleNotificationCells();
    // Guards the front() below, which is undefined on an empty container.
    if (cells.empty()) {
        state.SkipWithError("no rows on screen");
        return;
    }
    const auto row = cells.front()->contentScrollView();
    view->scrollViewWillBeginDragging(row);
    // Read once, so every position is measured from the same start and steps don't accumulate.
    const double resting = row->contentOffset().x;
    double step = 0;
    for (auto _ : state) {
        // The step runs 4, 8, up to 200, then returns to 0, giving 51 positions before the sweep
        // repeats.
        step = step >= 200 ? 0 : step + 4;
        row->setContentOffset({resting - step, 0});
    }
    benchmark::DoNotOptimize(row->contentOffset());
}
BENCHMARK(BM_RowDragStep)->Unit(benchmark::kMicrosecond);

// What each further 1,000 rows of the locked phone's own list cost in heap and resident memory,
// published on the lock-screen feed as the bulletin server delivers them and laid out on screen
// after each thousand.
void BM_MemoryPer1000LockScreenItems(benchmark::State& state)
{
    bootedShell();
    auto manager = HTLockScreenManager::sharedInstance();
    manager->lockUIFromSourceWithOptions(1, FNValue());
    FNRunLoopTesting::advanceTimeForTesting(2);
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto lockScreen = HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController());
    const auto list = lockScreen ? lockScreen->notificationListController() : nullptr;
    if (!list) {
        state.SkipWithError("no lock-screen list");
        return;
    }
    BenchList bulletins;
    // Shared by all publish calls, so IDs never repeat: the warm-up takes 0 to 999 and the timed
    // run 1000 to 2999.
    long next = 0;
    const auto publish = [&](long rows) {
        for (long row = 0; row < rows; ++row) {
            POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletins.bulletin(next++), 0x8, false);
            // Pending work is drained after rows 99, 199 and so on; the drain after the loop
            // covers any remainder.
            if (row % 100 == 99) {
                FNRunLoopTesting::runUntilIdleForTesting();
                lockScreen->view()->layoutIfNeeded();
            }
        }
        FNRunLoopTesting::runUntilIdleForTesting();
        lockScreen->view()->layoutIfNeeded();
    };
    // The first thousand rows come before the baseline, so one-time costs of filling the list stay
    // out of the growth.
    publish(1000);
    FNReturnFreeHeapMemory();
    const std::size_t heapBefore = BenchAllocatedBytes(), residentBefore = BenchResidentBytes();
    const long rows = state.range(0);
    for (auto _ : state)
        publish(rows);
    // For 2000 rows this is 2.0, so the growth is halved to give a figure per thousand.
    const double thousands = double(rows) / 1000.0;
    state.counters["items"] = double(list->count());
    state.counters["heap_KiB_per_1000"] = double(BenchAllocatedBytes() - heapBefore) / 1024.0 / thousands;
    state.counters["rss_KiB_per_1000"] = double(BenchResidentBytes() - residentBefore) / 1024.0 / thousands;
    // The booted shell is shared, so the lock is undone before another benchmark uses it.
    manager->unlockUIFromSourceWithOptions(0, FNValue());
    FNRunLoopTesting::advanceTimeForTesting(2);
    FNRunLoopTesting::runUntilIdleForTesting();
}
// One iteration is required by the arithmetic: the divisor counts the rows of a single pass, and a
// second pass would double the growth against it.
BENCHMARK(BM_MemoryPer1000LockScreenItems)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
