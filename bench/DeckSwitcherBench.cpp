// What the card deck costs the main thread with a long list of recents (100 applications): its
// presentation up to the first laid-out frame (cards made for the visible and kept items), one
// layout pass of a deck at rest after a small scroll, and one step of a finger dragging the deck
// (the adjusted offset, the scroll and the layout it causes).
#include "BenchShell.h"

#include "applications/HTDisplayItem.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHDisplayManager.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScrollView.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kBenchDeckRecents = 100;

// Nothing is deleted; every card may go.
class BenchDeckOwner : public HTMainAppSwitcherContentViewControllerDelegate {
public:
    void switcherContentControllerSelectedItem(HTMainAppSwitcherContentViewControlling&, const std::shared_ptr<HTDisplayItem>&) override {}
    void switcherContentControllerDeletedItem(HTMainAppSwitcherContentViewControlling&, const std::shared_ptr<HTDisplayItem>&) override {}
    bool switcherContentControllerCanDeleteItem(HTMainAppSwitcherContentViewControlling&, const std::shared_ptr<HTDisplayItem>&) override
    {
        return true;
    }
    void switcherContentControllerActivatedBestAppSuggestion(HTMainAppSwitcherContentViewControlling&,
                                                             const std::shared_ptr<HTBestAppSuggestion>&) override
    {
    }
};

struct DeckSwitcherShell {
    DeckSwitcherShell()
    {
        shell = BenchBootToHomeScreen();
        items.push_back(HTDisplayItem::homeScreenDisplayItem());
        for (std::size_t index = 0; index < kBenchDeckRecents; ++index)
            items.push_back(
                HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.example.bench" + std::to_string(index)));
    }
    std::shared_ptr<HTDeckSwitcherViewController> presentedDeck()
    {
        auto deck = std::make_shared<HTDeckSwitcherViewController>();
        deck->setDelegate(owner);
        deck->view();
        deck->_setInitialDisplayItem(items[1]);
        deck->_setReturnToDisplayItem(items[1]);
        deck->setDisplayItems(items);
        deck->animatePresentationForTransitionRequestWithCompletion(
            HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay()), nullptr);
        return deck;
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
    std::shared_ptr<BenchDeckOwner> owner = std::make_shared<BenchDeckOwner>();
    std::vector<std::shared_ptr<HTDisplayItem>> items;
};

DeckSwitcherShell& deckSwitcherShell()
{
    static DeckSwitcherShell shell;
    return shell;
}

} // namespace

// From the presentation's start to its first frame: the list sized, the cards laid out.
static void BM_DeckPresentationToFirstFrame(benchmark::State& state)
{
    DeckSwitcherShell& shell = deckSwitcherShell();
    for (auto _ : state) {
        auto deck = shell.presentedDeck();
        benchmark::DoNotOptimize(deck->_visibleItemContainers().size());
        state.PauseTiming();
        FNRunLoopTesting::advanceTimeForTesting(1);
        deck->invalidate();
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeckPresentationToFirstFrame)->Unit(benchmark::kMicrosecond);

// One layout pass of the presented deck after the content moved a point.
static void BM_DeckLayoutPass(benchmark::State& state)
{
    DeckSwitcherShell& shell = deckSwitcherShell();
    auto deck = shell.presentedDeck();
    FNRunLoopTesting::advanceTimeForTesting(1);
    auto scroll = deck->scrollView();
    double x = scroll->contentOffset().x;
    double step = 1;
    for (auto _ : state) {
        x += step;
        step = -step;
        scroll->setContentOffset({x, 0});
        deck->view()->layoutIfNeeded();
    }
    deck->invalidate();
}
BENCHMARK(BM_DeckLayoutPass)->Unit(benchmark::kMicrosecond);

// One step of a finger dragging the deck: the offset that keeps the card under it, the scroll to
// it and the layout that follows.
static void BM_DeckTrackingStep(benchmark::State& state)
{
    DeckSwitcherShell& shell = deckSwitcherShell();
    auto deck = shell.presentedDeck();
    FNRunLoopTesting::advanceTimeForTesting(1);
    auto scroll = deck->scrollView();
    const FNPoint start = scroll->contentOffset();
    double moved = 0;
    double step = 2;
    for (auto _ : state) {
        moved += step;
        if (moved > 40 || moved < -40)
            step = -step;
        double horizontal = 100;
        double vertical = 0;
        const FNPoint current = scroll->contentOffset();
        const FNPoint result =
            deck->_scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
                scroll, {start.x - moved, 0}, {moved, 0}, start, {200 + moved + current.x, 300}, &horizontal, &vertical);
        scroll->setContentOffset(result);
        deck->view()->layoutIfNeeded();
    }
    deck->scrollViewDidEndDraggingWillDecelerate(scroll, false);
    deck->invalidate();
}
BENCHMARK(BM_DeckTrackingStep)->Unit(benchmark::kMicrosecond);
