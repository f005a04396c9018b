// Loading a 1,000-icon home-screen layout from its file and rebuilding the tree, and saving it
// back (archive, binary property list, atomic write keeping the previous file).
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTIconModelPropertyListFileStore.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "iconmodel/HTIconStateUnarchiveResult.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <benchmark/benchmark.h>

namespace {

// Fixture builds one layout on a temporary device, registers a leaf icon for each identifier in it
// and saves it once, so that the load benchmark has a file to read. Loading times the read, the
// modernizing and the unarchiving against the model; saving unarchives once beforehand and times
// the archiving and the write.
constexpr int kIcons = 1000;
constexpr int kCellsPerPage = 24;

// The device is the first member, so it is there before the store and the constructor's save, and
// goes last.
struct Fixture {
    FNTemporaryDevice device;
    std::shared_ptr<HTIconModelPropertyListFileStore> store =
        std::make_shared<HTIconModelPropertyListFileStore>("/home/Library/Hearth/IconState.plist",
                                                           "/home/Library/Hearth/DesiredIconState.plist");
    std::shared_ptr<HTIconModel> model = std::make_shared<HTIconModel>(nullptr, nullptr);
    FNValue layout;

    Fixture()
    {
        FNLogSetMinimumLevel(FNLogLevel::Error);
        HTIconModel::Registry registry;
        // Pages of 24 cells, two in three a folder of up to 9 icons, so all 1,000 fit in 15 pages.
        FNValue::Array pages(1);
        // Only the inner loop advances index, so the outer one has no step. A full page has 8
        // single icons and 16 folders of 9, which is 152 icons: six pages take 912, and the last
        // 88 fill 15 cells of a seventh, its final folder holding two.
        for (int index = 0; index < kIcons;) {
            if (pages.back().count() == kCellsPerPage)
                pages.emplace_back(FNValue::Array{});
            const bool folder = pages.back().count() % 3 != 0;
            FNValue::Array leaves;
            for (int leaf = 0; leaf < (folder ? 9 : 1) && index < kIcons; ++leaf, ++index) {
                const std::string identifier = FNFormat("com.example.app%d", index);
                registry[identifier] = HTLeafIcon::withLeafIdentifierApplicationBundleID(identifier, identifier);
                leaves.emplace_back(identifier);
            }
            if (folder)
                pages.back().append(FNValue::dictionary({{"listType", "folder"}, {"displayName", "Folder"},
                                                         {"iconLists", FNValue::array({FNValue(std::move(leaves))})}}));
            else
                pages.back().append(leaves.front());
        }
        // Needed before either benchmark unarchives: the layout names its icons by identifier
        // alone, and the model is the source they are taken from.
        model->setLeafIconsByIdentifier(std::move(registry));
        layout = FNValue::dictionary({{"iconLists", FNValue(std::move(pages))}, {"buttonBar", FNValue::array()}});
        store->saveCurrentIconState(layout, nullptr);
    }
};

void BM_LoadLayout(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        const FNValue stored = HTIconStateArchiver::modernizeRootArchive(fixture.store->loadCurrentIconState(nullptr));
        benchmark::DoNotOptimize(HTIconStateArchiver::unarchiveWithIconSource(stored, fixture.model)->node());
    }
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMillisecond);

void BM_SaveLayout(benchmark::State& state)
{
    Fixture fixture;
    // Built once outside the loop, so a pass pays for archiving and writing the tree, not for
    // making it.
    const auto tree = HTIconStateArchiver::unarchiveWithIconSource(fixture.layout, fixture.model)->node();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.store->saveCurrentIconState(HTIconStateArchiver::archive(tree), nullptr));
}
BENCHMARK(BM_SaveLayout)->Unit(benchmark::kMillisecond);

} // namespace
