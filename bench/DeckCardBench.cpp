// What a deck card costs the main thread as the deck scrolls: one change of a card's blur (the
// filter's radius and bounds written), and what the snapshot queue spends decoding one
// full-screen snapshot picture of the demo phone.
#include "BenchShell.h"

#include "applications/HTDisplayItem.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "tessera/TZBitmap.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

namespace {

// A deck that lets everything and gives the card its own bounds as page.
class BenchDeckCardDelegate : public HTDeckSwitcherItemContainerDelegate, public HTAppSwitcherPageViewDelegate {
public:
    int resizingPolicyForPageView(HTAppSwitcherPageView&) override { return HTAppSwitcherPageResizeToBounds; }
    FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView&) override { return FNAffineTransform::identity(); }
    bool isDisplayItemOfContainerRemovable(HTDeckSwitcherItemContainer&) override { return true; }
    bool shouldShowIconAndLabelOfContainer(HTDeckSwitcherItemContainer&) override { return true; }
    void killDisplayItemOfContainerWithVelocity(HTDeckSwitcherItemContainer&, float) override {}
    bool canSelectDisplayItemOfContainerNumberOfTaps(HTDeckSwitcherItemContainer&, int) override { return true; }
    void selectedDisplayItemOfContainer(HTDeckSwitcherItemContainer&) override {}
    FNRect frameForPageViewOfContainerFullyPresented(HTDeckSwitcherItemContainer& container, bool) override
    {
        return container.bounds();
    }
    void scrollViewKillingProgressUpdatedOfContainer(float, HTDeckSwitcherItemContainer&) override {}
    float minimumVerticalTranslationForKillingOfContainer(HTDeckSwitcherItemContainer&) override { return 0; }
};

// The demo phone at rest with one visible card in a window.
struct DeckCardShell {
    DeckCardShell()
    {
        shell = BenchBootToHomeScreen();
        window->setFrame(FNRect::make(0, 0, 375, 667));
        window->setHidden(false);
        auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.varnel.notes");
        card = HTDeckSwitcherItemContainer::withFrameDisplayItemDelegate(FNRect::make(47, 120, 281, 500), item, delegate);
        auto page = HTDeckSwitcherPageView::withFrame(FNRect::make(0, 0, 281, 500));
        page->setDelegate(delegate);
        card->setPageView(page);
        window->addSubview(card);
        card->prepareToBecomeVisibleIfNecessary();
        card->layoutIfNeeded();
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<BenchDeckCardDelegate> delegate = std::make_shared<BenchDeckCardDelegate>();
    std::shared_ptr<HTDeckSwitcherItemContainer> card;
};

DeckCardShell& deckCardShell()
{
    static DeckCardShell shell;
    return shell;
}

} // namespace

// One blur change of a card sliding back in the deck, with its uncovered strip.
static void BM_DeckCardBlurUpdate(benchmark::State& state)
{
    DeckCardShell& shell = deckCardShell();
    float progress = 0.3f;
    for (auto _ : state) {
        progress = progress > 0.9f ? 0.3f : progress + 0.01f;
        shell.card->setContentBlurRadiusProgress(progress);
        shell.card->setUnobscuredMargin(100 + progress * 100);
        shell.card->layoutIfNeeded();
    }
}
BENCHMARK(BM_DeckCardBlurUpdate);

// One full-screen snapshot of the demo phone (750 x 1334 pixels) read from its PNG file's bytes.
static void BM_SnapshotDecode(benchmark::State& state)
{
    GXContext context({375, 667}, 2, true);
    context.fill(GXColor{0.2, 0.6, 0.3, 1});
    context.fillRect(FNRect::make(0, 0, 375, 40), GXColor{0.1, 0.1, 0.1, 1});
    const FNData png = context.image()->pngData();
    for (auto _ : state) {
        std::string error;
        auto bitmap = HTAppSwitcherSnapshotView::_decodedSnapshotBitmapFromData(png, &error);
        benchmark::DoNotOptimize(bitmap);
    }
}
BENCHMARK(BM_SnapshotDecode)->Unit(benchmark::kMillisecond);
