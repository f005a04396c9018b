#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::shared_ptr<GXImage> demoWallpaper(const std::string& device)
{
    auto data = FNDataWithContentsOfFileAtHostPath(TSDemoDevicePath(device) + "/System/Library/Wallpaper/Default.png");
    return data ? GXImage::imageWithData(*data, 2) : nullptr;
}

// The blur of the plain Blur style (radius 20 points, at the screen's scale 2), over the demo
// wallpaper at the whole screen's size: the work one blurred picture costs.
void blurDemoWallpaper(benchmark::State& state, const std::string& device, double radius, bool tint)
{
    auto wallpaper = demoWallpaper(device);
    if (!wallpaper) {
        state.SkipWithError("no demo wallpaper");
        return;
    }
    for (auto _ : state) {
        auto blurred = wallpaper->blurredImage(radius, 1.8);
        if (tint) {
            GXContext context(blurred);
            context.fill({0.11, 0.11, 0.11, 0.73});
            benchmark::DoNotOptimize(context.image());
        }
        benchmark::DoNotOptimize(blurred);
    }
    state.counters["pixels"] = wallpaper->pixelWidth() * wallpaper->pixelHeight();
}

} // namespace

BENCHMARK_CAPTURE(blurDemoWallpaper, phone_blur, std::string("demo-phone"), 20.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(blurDemoWallpaper, phone_dark_tinted, std::string("demo-phone"), 20.0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(blurDemoWallpaper, tablet_blur, std::string("demo-tablet"), 20.0, false)->Unit(benchmark::kMillisecond);
