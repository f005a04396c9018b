// One coalescent block refreshing all 29 status-bar items, through the main provider, to the
// status-bar server: one post per block (an item's value alternates, so every block posts).
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RefreshAllItemsInOneBlock(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device;
    FNLogCapture log;
    HTTelephonyManager::sharedTelephonyManager();
    TYSimulatedRadio::sharedInstance()->reportInService("Hearth Mobile", 4);
    FNRunLoopTesting::runUntilIdleForTesting();
    HTMainStatusBarStateProvider::sharedInstance();
    auto aggregator = HTStatusBarStateAggregator::sharedInstance();
    const std::uint64_t postsBefore = PWStatusBarServer::postCount();
    bool alarm = false;
    for (auto _ : state) {
        aggregator->beginCoalescentBlock();
        alarm = !alarm;
        aggregator->setAlarmEnabled(alarm);
        for (int item = 0; item < kHTStatusBarItemCount; ++item)
            aggregator->updateStatusBarItem(item);
        aggregator->endCoalescentBlock();
    }
    state.counters["posts per block"] =
        static_cast<double>(PWStatusBarServer::postCount() - postsBefore) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_RefreshAllItemsInOneBlock);
