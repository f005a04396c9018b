// One frame of a finger scrolling the side switcher's list of every installed application (500),
// on the tablet's side width: the offset moves by a frame's worth, the pages that come into view
// are made and those that leave it purged, and the list is laid out.
#include "applications/HTDisplayItem.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNRunLoopTesting.h"
#include "layout/HTSideSwitcherScrollingItemViewController.h"
#include "layout/HTSideSwitcherViewController.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pages of the tablet's final size (5/24 of 1024 × 1366), made and dropped as the list asks.
struct SideSwitcherBenchPages : HTSideSwitcherScrollingItemViewDelegate {
    std::map<std::string, std::shared_ptr<HTSideSwitcherPageView>> pages;
    std::shared_ptr<HTSideSwitcherPageView> sideSwitcherScrollerViewForDisplayItem(Scroller&,
                                                                                 const std::shared_ptr<HTDisplayItem>& item) override
    {
        auto page = std::make_shared<HTSideSwitcherPageView>(FNRect::make(0, 0, 100, 100), item, true);
        page->prepare();
        pages[item->uniqueStringRepresentation()] = page;
        return page;
    }
    void sideSwitcherScrollerPurgeView(Scroller&, const std::shared_ptr<HTSideSwitcherPageView>& page) override
    {
        pages.erase(page->displayItem()->uniqueStringRepresentation());
    }
    FNSize sideSwitcherScrollerItemSize(Scroller&) override { return {213.5, 284.5}; }
    float sideSwitcherScrollerDistanceBetweenItems(Scroller&) override { return 25; }
    bool sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(Scroller&, const std::shared_ptr<HTDisplayItem>&) override
    {
        return false;
    }
};

void BM_SideSwitcherListScrollFrame(benchmark::State& state)
{
    FNVirtualClockScope clock;
    auto pages = std::make_shared<SideSwitcherBenchPages>();
    auto list = std::make_shared<HTSideSwitcherScrollingItemViewController>();
    auto window = std::make_shared<PWWindow>();
    list->setDelegate(pages);
    list->view()->setFrame(FNRect::make(0, 0, 320, 1366));
    window->addSubview(list->view());
    window->setHidden(false);
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (int index = 0; index < 500; ++index)
        items.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, FNFormat("com.example.app%d", index)));
    list->viewWillAppear(false);
    list->setDisplayItems(items);
    list->view()->layoutIfNeeded();
    list->viewDidAppear(false);
    FNRunLoopTesting::runUntilIdleForTesting();
    auto scroll = list->scrollView();
    const double bottom = scroll->contentOffset().y;
    // A quick finger: 40 points a frame, up through a few thousand points and back.
    double step = -40;
    for (auto _ : state) {
        FNPoint offset = scroll->contentOffset();
        if (offset.y + step < bottom - 4000 || offset.y + step > bottom)
            step = -step;
        offset.y += step;
        scroll->setContentOffset(offset);
        list->view()->layoutIfNeeded();
        benchmark::DoNotOptimize(pages->pages.size());
    }
    state.counters["pages"] = static_cast<double>(pages->pages.size());
    list->setDisplayItems({});
}
BENCHMARK(BM_SideSwitcherListScrollFrame);

} // namespace
