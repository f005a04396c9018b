// Loading the registry of a device with many installed applications, from their bundles.
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationLibrary.h"

#include <benchmark/benchmark.h>

static void BM_LoadRegistryOf500Applications(benchmark::State& state)
{
    FNTemporaryDevice device;
    HTApplicationInfo::setEnvironmentForTesting(HTApplicationInfo::Environment{});
    for (int index = 0; index < 500; ++index)
        device.write(FNFormat("/Applications/App%d.app/Info.plist", index),
                     FNFormat("<plist version=\"1.0\"><dict><key>FCBundleIdentifier</key><string>com.example.app%d</string>"
                              "<key>FCBundleDisplayName</key><string>App %d</string>"
                              "<key>PWDeviceFamily</key><array><integer>1</integer><integer>2</integer></array>"
                              "<key>HTAppTags</key><array><string>tag</string></array></dict></plist>",
                              index, index));
    for (auto _ : state) {
        auto library = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
        auto registry = HTApplicationController::withLibrary(library);
        benchmark::DoNotOptimize(registry->allApplications().size());
    }
}
BENCHMARK(BM_LoadRegistryOf500Applications)->Unit(benchmark::kMillisecond);
