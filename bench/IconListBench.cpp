// The icon list's geometry is worked out from the device facts and bounds on every call: what a
// hit test under a moving finger and a layout pass of a full page cost on the demo phone.
#include "foundation/FNTemporaryDevice.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootIconListView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A full demo-phone page of 24 icons, all shown.
struct FullPage {
    FullPage()
    {
        folder = HTFolder::create<HTFolder>(1, 24);
        for (int i = 0; i < 24; ++i)
            folder->listAtIndex(0)->addIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID("I" + std::to_string(i),
                                                                                              "I" + std::to_string(i)));
        list = std::make_shared<HTRootIconListView>(folder->listAtIndex(0), 1, std::make_shared<HTIconViewMap>());
        list->setFrame(FNRect::make(0, 0, 375, 571));
        list->showAllIcons();
    }
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    std::shared_ptr<HTFolder> folder;
    std::shared_ptr<HTRootIconListView> list;
};

void BM_IconListDropTargetUnderFinger(benchmark::State& state)
{
    FullPage page;
    const auto grabbed = HTLeafIcon::withLeafIdentifierApplicationBundleID("grabbed", "grabbed");
    double x = 0;
    for (auto _ : state) {
        HTIconOrder order;
        std::size_t index;
        benchmark::DoNotOptimize(page.list->iconAtPointIndexProposedOrderGrabbedIcon({x, 300}, &index, &order, grabbed));
        x = x > 370 ? 0 : x + 7;
    }
}
BENCHMARK(BM_IconListDropTargetUnderFinger);

void BM_IconListLayoutPassOfAFullPage(benchmark::State& state)
{
    FullPage page;
    for (auto _ : state)
        page.list->layoutIconsNow();
}
BENCHMARK(BM_IconListLayoutPassOfAFullPage);

} // namespace
