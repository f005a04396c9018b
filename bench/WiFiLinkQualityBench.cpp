// The cost of one link-quality report: from the Wi-Fi device's report, through the manager's
// callback queue, to the signal change posted on the main thread.
#include "device/HTWiFiManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "wifi/WLWiFi.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LinkQualityReport(benchmark::State& state)
{
    FNVirtualClockScope clock;
    DQSetAnswerForTesting("wifi", true);
    auto wifi = HTWiFiManager::sharedInstance();
    auto device = WLManagerClient::create()->copyDevices().front();
    device->associate(std::make_shared<const WLNetwork>(WLNetwork{"Home", false, ""}));
    FNRunLoopTesting::runUntilIdleForTesting();
    const FNValue reports[] = {FNValue::dictionary({{"SCALED_RSSI", FNValue(0.2)}, {"RSSI", FNValue(-80)}}),
                               FNValue::dictionary({{"SCALED_RSSI", FNValue(0.9)}, {"RSSI", FNValue(-40)}})};
    int turn = 0;
    for (auto _ : state) {
        device->reportLinkQuality(reports[turn ^= 1]);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    benchmark::DoNotOptimize(wifi->signalStrengthBars());
    FNProcessState::resetForTesting();
}
BENCHMARK(BM_LinkQualityReport)->Unit(benchmark::kMicrosecond);

} // namespace
