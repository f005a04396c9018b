// Drawing the label images of a home screen's worth of icon names, each distinct name drawn once
// into its pool bitmap and checked in again.

#include "core/HTCommon.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const char* const kWords[] = {"Mail", "Photo", "Weather", "Notes", "Calendar", "Music", "Extraordinary",
                              "Maps", "Clock", "Reader", "Travel", "Banking", "Podcasts", "Fitness"};

// 1,000 distinct names, a third of them too long for the label box.
std::vector<std::shared_ptr<HTIconLabelImageParameters>> labelParameters()
{
    std::vector<std::shared_ptr<HTIconLabelImageParameters>> all;
    auto font = PWFont::systemFontOfSize(12);
    auto white = PWColor::colorWithWhiteAlpha(1, 1);
    for (int index = 0; index < 1000; ++index) {
        auto parameters = std::make_shared<HTMutableIconLabelImageParameters>();
        std::string name = std::string(kWords[index % 14]) + " " + std::to_string(index);
        if (index % 3 == 0)
            name += std::string(" ") + kWords[(index / 3) % 14] + " Pro";
        parameters->setText(name);
        parameters->setFont(font);
        parameters->setTextColor(white);
        parameters->setMaxSize({87, 19});
        parameters->setScale(2);
        parameters->setCanEllipsize(true);
        parameters->setCanTighten(true);
        parameters->setTextInsets({0, 6, 0, 6});
        parameters->setStyle(1);
        parameters->setIconLocation(1);
        parameters->setCanUseMemoryPool(true);
        all.push_back(parameters->copy());
    }
    return all;
}

void BM_DrawLabelImagesFor1000Names(benchmark::State& state)
{
    // The demo phone's 2x screen, so the labels go into pool slots sized for it, as on the device.
    FNTemporaryDevice device(TSDemoDevicePath("demo-phone"));
    PWScreen::_reloadScreensForTesting();
    HTCommonInitialize();
    const auto all = labelParameters();
    for (auto _ : state) {
        std::vector<std::shared_ptr<HTIconLabelImage>> images;
        images.reserve(all.size());
        for (const auto& parameters : all)
            images.push_back(HTIconLabelImage::checkoutLabelImageForParameters(parameters));
        benchmark::DoNotOptimize(images.data());
        for (const auto& image : images)
            HTIconLabelImage::checkinLabelImage(image);
    }
    auto sample = HTIconLabelImage::checkoutLabelImageForParameters(all.front());
    state.counters["pooled"] = sample->memoryPoolLabel().empty() ? 0 : 1;
    HTIconLabelImage::checkinLabelImage(sample);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_DrawLabelImagesFor1000Names)->Unit(benchmark::kMillisecond);

} // namespace
