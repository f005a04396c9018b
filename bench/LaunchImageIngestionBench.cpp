// Loading the registry of a device with 500 applications that bring launch images in their
// bundles: at first boot, when every one is ingested into its snapshot manifest, and on a later
// boot, when the ingestion is current and nothing is copied.
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTemporaryDevice.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "stagehand/SHApplicationLibrary.h"
#include "tessera/TZBitmap.h"

#include "BenchApplications.h"
#include "BenchSize.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int kIngestionBenchApplications = BenchSize(500);

// A device whose applications each bring "Default.png", a plain launch image of the base screen.
std::unique_ptr<FNTemporaryDevice> ingestionBenchDevice()
{
    auto device = std::make_unique<FNTemporaryDevice>();
    HTBenchWriteApplications(*device, kIngestionBenchApplications);
    auto picture = TZBitmap::create(320, 480);
    picture->fillRect(FNRect::make(0, 0, 320, 480), 0x3366ccff);
    picture->sharedImage(1)->writePNGToFile("/Applications/App0.app/Default.png");
    const std::string first = device->host("/Applications/App0.app/Default.png");
    for (int index = 1; index < kIngestionBenchApplications; ++index)
        std::filesystem::copy_file(first, device->host(FNFormat("/Applications/App%d.app/Default.png", index)));
    return device;
}

// Makes the registry and waits until the snapshot service has taken in what it was given.
std::size_t ingestionBenchLoadRegistry()
{
    auto library = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
    auto registry = HTApplicationController::withLibrary(library);
    FKApplicationSnapshotManifest::accessQueue()->sync([] {});
    return registry->allApplications().size();
}

} // namespace

static void BM_LoadRegistryOf500ApplicationsIngestingAtFirstBoot(benchmark::State& state)
{
    HTApplicationInfo::setEnvironmentForTesting(HTApplicationInfo::Environment{});
    for (auto _ : state) {
        state.PauseTiming();
        auto device = ingestionBenchDevice();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ingestionBenchLoadRegistry());
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRegistryOf500ApplicationsIngestingAtFirstBoot)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_LoadRegistryOf500ApplicationsIngestionCurrent(benchmark::State& state)
{
    HTApplicationInfo::setEnvironmentForTesting(HTApplicationInfo::Environment{});
    auto device = ingestionBenchDevice();
    ingestionBenchLoadRegistry();
    for (auto _ : state)
        benchmark::DoNotOptimize(ingestionBenchLoadRegistry());
}
BENCHMARK(BM_LoadRegistryOf500ApplicationsIngestionCurrent)->Unit(benchmark::kMillisecond);
