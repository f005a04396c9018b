// Building the main display's icon model for a device of 500 applications, and laying 1,000 icons
// out into pages, folders and the dock.
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolderWithDock.h"
#include "stagehand/SHApplicationLibrary.h"

#include "BenchApplications.h"

#include <benchmark/benchmark.h>

namespace {

// The benchmark writes applications to a temporary device and makes one registry of them, which
// all passes share. Each pass builds a new model, with a BenchOwner answering from that registry
// as its data source and delegate, then lays the model's leaf icons and the extra ones prepared
// beforehand out under a new root folder and looks one icon up in it.
constexpr int kApplications = 500;
constexpr int kIcons = 1000;
constexpr int kCellsPerPage = 24;
constexpr int kFolderEvery = 8; // every eighth cell of a page is a folder
constexpr int kIconsPerFolder = 12;

// The home screen's capacities over a registry of its own.
class BenchOwner : public HTIconController {
public:
    explicit BenchOwner(std::shared_ptr<HTApplicationController> registry) : registry_(std::move(registry)) {}
    // This and the lookup below answer from registry_, so the model gets the applications of the
    // benchmark's own device; the dock's capacity is still the one HTIconController gives.
    std::vector<std::shared_ptr<HTApplication>> allApplications() override { return registry_->allApplications(); }
    std::shared_ptr<HTApplication> iconModelApplicationWithBundleIdentifier(HTIconModel&, const std::string& identifier) override
    {
        return registry_->applicationWithBundleIdentifier(identifier);
    }

private:
    std::shared_ptr<HTApplicationController> registry_;
};

// 1,000 icons: the model's application icons, then plain leaf icons, in pages of 24 cells with a
// folder of 12 in every eighth cell, and four in the dock.
std::shared_ptr<HTRootFolderWithDock> layOut(const std::vector<std::shared_ptr<HTIcon>>& icons, HTIconModelDelegate& owner)
{
    auto root = HTFolder::create<HTRootFolderWithDock>(100, kCellsPerPage);
    auto dock = HTIconListModel::withFolderMaxIconCount(root, owner.maxIconCountForDock());
    root->_setDock(dock);
    std::size_t next = 0;
    // Takes four icons without checking the size, so the caller must pass at least four.
    while (next < 4)
        dock->addIcon(icons[next++]);
    int cell = 0;
    while (next < icons.size()) {
        // cell is raised before the test, so cells 8, 16, 24 and so on are folders. Eight cells
        // take 7 + 12 = 19 icons: of 1,000, the 996 left after the dock make 52 such groups, and
        // the last 8 give seven single icons and a folder of one, 424 cells in all.
        if (++cell % kFolderEvery == 0) {
            // The second argument is the cells per page, as for the root, so 12 icons are more
            // than one page of this folder holds.
            auto folder = HTFolder::create(15, 9);
            auto folderIcon = HTFolderIcon::withFolder(folder);
            for (int index = 0; index < kIconsPerFolder && next < icons.size(); ++index)
                folder->addIcon(icons[next++]);
            root->addIcon(folderIcon);
        } else {
            root->addIcon(icons[next++]);
        }
    }
    return root;
}

} // namespace

static void BM_BuildIconModelOf500ApplicationsAnd1000Icons(benchmark::State& state)
{
    FNTemporaryDevice device;
    FNLogCapture quiet;
    HTApplicationInfo::setEnvironmentForTesting(HTApplicationInfo::Environment{});
    HTBenchWriteApplications(device, kApplications);
    auto library = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
    auto registry = HTApplicationController::withLibrary(library);
    auto owner = std::make_shared<BenchOwner>(registry);
    std::vector<std::shared_ptr<HTIcon>> extra;
    // Numbered on from kApplications: 500 to 999 gives 500 icons, each with an identifier of its
    // own and no application bundle identifier.
    for (int index = kApplications; index < kIcons; ++index)
        extra.push_back(HTLeafIcon::withLeafIdentifierApplicationBundleID(FNFormat("com.example.clip%d", index), std::nullopt));
    for (auto _ : state) {
        auto model = HTIconModel::withStoreApplicationDataSource(nullptr, owner);
        model->setDelegate(owner);
        model->loadAllIcons();
        const auto leaves = model->leafIcons();
        std::vector<std::shared_ptr<HTIcon>> icons(leaves.begin(), leaves.end());
        icons.insert(icons.end(), extra.begin(), extra.end());
        auto root = layOut(icons, *owner);
        model->_setRootFolder(root);
        benchmark::DoNotOptimize(root->indexPathForIconWithIdentifier("com.example.app250"));
    }
}
BENCHMARK(BM_BuildIconModelOf500ApplicationsAnd1000Icons)->Unit(benchmark::kMillisecond);
