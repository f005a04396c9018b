// Property-list speed on a home-screen layout of 1,000 icons, the largest file the shell rewrites often,
// and on one of 10,000 to show that the cost grows with the size and no faster.
#include "foundation/FNFormat.h"
#include "foundation/FNPropertyListSerialization.h"

#include <benchmark/benchmark.h>

namespace {

// Builds nested home-screen layouts and times turning them into property-list bytes and back, in
// XML and in binary. The benchmark's argument picks one of two layouts that are built once and
// shared, and write() and read() hold the loops for both formats. Each run reports its throughput
// and the size of the serialised layout.
constexpr int kDockIcons = 4;
constexpr int kCellsPerPage = 24;
constexpr int kFolderEvery = 8; // every eighth cell of a page is a folder
constexpr int kIconsPerFolder = 12;

// Advances the caller's counter, so dock, pages and folders draw on one sequence and no identifier
// appears twice.
FNValue bundleIdentifier(int& next)
{
    return FNFormat("com.example.app%d", next++);
}

// Pages of 24 cells, some of them folders; the dock holds four.
FNValue makeLayout(int icons)
{
    int next = 0;
    FNValue buttonBar = FNValue::array();
    while (next < kDockIcons)
        buttonBar.append(bundleIdentifier(next));
    FNValue pages = FNValue::array();
    // A full page takes 57 icons: 21 single cells and three folders of 12, at cells 7, 15 and 23.
    // For 1,000 icons, the dock takes 4, 17 full pages take 969, and an eighteenth page takes the
    // last 27, ending in a folder with a single icon.
    while (next < icons) {
        FNValue page = FNValue::array();
        for (int cell = 0; cell < kCellsPerPage && next < icons; ++cell) {
            if (cell % kFolderEvery != kFolderEvery - 1) {
                page.append(bundleIdentifier(next));
                continue;
            }
            FNValue contents = FNValue::array();
            for (int i = 0; i < kIconsPerFolder && next < icons; ++i)
                contents.append(bundleIdentifier(next));
            // The name uses the counter after the folder is filled: the first folder holds app11
            // to app22 and is called "Folder 23".
            page.append(FNValue::dictionary({{"listType", "folder"},
                                             {"displayName", FNFormat("Folder %d", next)},
                                             {"iconLists", FNValue::array({contents})}}));
        }
        pages.append(page);
    }
    return FNValue::dictionary({{"iconLists", pages}, {"buttonBar", buttonBar}});
}

// The first call builds both layouts. An argument other than 1000 gets the large one.
const FNValue& layout(std::int64_t icons)
{
    static const FNValue small = makeLayout(1000);
    static const FNValue large = makeLayout(10000);
    return icons == 1000 ? small : large;
}

void write(benchmark::State& state, FNPropertyListFormat format)
{
    std::size_t size = 0;
    for (auto _ : state) {
        std::optional<FNData> data = FNPropertyListSerialization::dataWithPropertyList(layout(state.range(0)), format);
        size = data->size();
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(size * state.iterations()));
    state.counters["bytes"] = static_cast<double>(size);
}

void read(benchmark::State& state, FNPropertyListFormat format)
{
    // Serialised once, ahead of the loop, so that only parsing is timed. The reader is given the
    // bytes alone, without the format.
    const FNData data = *FNPropertyListSerialization::dataWithPropertyList(layout(state.range(0)), format);
    for (auto _ : state) {
        std::optional<FNValue> value = FNPropertyListSerialization::propertyListWithData(data);
        if (!value)
            state.SkipWithError("the layout did not read back");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(data.size() * state.iterations()));
    state.counters["bytes"] = static_cast<double>(data.size());
}

void BM_WriteXML(benchmark::State& state) { write(state, FNPropertyListFormat::XML); }
void BM_ReadXML(benchmark::State& state) { read(state, FNPropertyListFormat::XML); }
void BM_WriteBinary(benchmark::State& state) { write(state, FNPropertyListFormat::Binary); }
void BM_ReadBinary(benchmark::State& state) { read(state, FNPropertyListFormat::Binary); }

} // namespace

// Each Arg arrives as state.range(0). Bytes per second that hold level from 1,000 to 10,000 icons
// mean the cost grows in step with the size.
BENCHMARK(BM_WriteXML)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ReadXML)->Arg(1000)->Arg(10000);
BENCHMARK(BM_WriteBinary)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ReadBinary)->Arg(1000)->Arg(10000);
