// Loading the registry of a device with many installed applications, from their bundles.
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationLibrary.h"

#include "BenchApplications.h"

#include <benchmark/benchmark.h>

// Writes 500 bundles to a temporary device once, before the timed loop, each Info.plist carrying
// the same device family and tag keys. Each pass then builds its own library and controller, not a
// shared instance, so creating them is timed along with the loading.
static void BM_LoadRegistryOf500Applications(benchmark::State& state)
{
    FNTemporaryDevice device;
    HTApplicationInfo::setEnvironmentForTesting(HTApplicationInfo::Environment{});
    HTBenchWriteApplications(device, 500,
                             "<key>PWDeviceFamily</key><array><integer>1</integer><integer>2</integer></array>"
                             "<key>HTAppTags</key><array><string>tag</string></array>");
    for (auto _ : state) {
        auto library = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
        auto registry = HTApplicationController::withLibrary(library);
        // Handing the count to the benchmark library keeps the compiler from discarding the result
        // as unused.
        benchmark::DoNotOptimize(registry->allApplications().size());
    }
}
BENCHMARK(BM_LoadRegistryOf500Applications)->Unit(benchmark::kMillisecond);
