// What one frame of the shortcut menu's presentation costs the shell: on the demo phone at rest on
// its home screen, a finger presses the Notes icon lightly, then firmly; each iteration moves the
// clock one sixtieth of a second and runs the main queue (the menu's spring, the home screen's blur
// and scale, layout), until the menu is presented. The finger then lifts and a tap beside the menu
// takes it down, untimed, and the next firm press starts again.
#include "BenchShell.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "hearthservices/HTSApplicationService.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "shortcuts/HTApplicationShortcutMenu.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kShortcutMenuBenchApplication = "com.varnel.notes";

FNPoint shortcutMenuBenchIconPoint(const std::shared_ptr<HTIconView>& view)
{
    const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
    const FNRect window = view->window()->frame();
    return {window.minX() + inWindow.x, window.minY() + inWindow.y};
}

// A light press that peeks, then a firm one: the menu is presenting when this returns.
std::shared_ptr<HTApplicationShortcutMenu> shortcutMenuBenchPressFirmly(PWTouchInjector& hand, FNPoint point, int& finger)
{
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(false);
    finger = hand.touchDownAtPoint(point);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.15);
    FNRunLoopTesting::runUntilIdleForTesting();
    // Just past the panel's firm (peek) and deep (present) force levels.
    hand.pressTouchWithForce(finger, 0.52 * PWTouch::maximumPossibleForce());
    FNRunLoopTesting::runUntilIdleForTesting();
    hand.pressTouchWithForce(finger, 0.93 * PWTouch::maximumPossibleForce());
    FNRunLoopTesting::runUntilIdleForTesting();
    auto menu = HTIconController::sharedInstance()->presentedShortcutMenu();
    return menu && menu->presentState() == HTApplicationShortcutMenu::Presenting ? menu : nullptr;
}

void shortcutMenuBenchDismiss(PWTouchInjector& hand, int finger)
{
    hand.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();
    hand.tapAtPoint({20, 40});
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    FNRunLoopTesting::runUntilIdleForTesting();
}

void BM_ShortcutMenuPresentationFrame(benchmark::State& state)
{
    static BenchBootedShell booted;
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kShortcutMenuBenchApplication);
    auto icons = HTIconController::sharedInstance();
    auto icon = icons->model()->applicationIconForBundleIdentifier(kShortcutMenuBenchApplication);
    auto view = icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    if (!application || !view) {
        state.SkipWithError("no Notes icon on the home screen");
        return;
    }
    HTApplicationShortcutItems items;
    for (const char* title : {"New Note", "New Checklist", "Search", "Shared"})
        items.push_back(std::make_shared<HTSApplicationShortcutItem>(title, title));
    application->setDynamicShortcutItems(items);
    FNRunLoopTesting::runUntilIdleForTesting();

    PWTouchInjector hand;
    const FNPoint point = shortcutMenuBenchIconPoint(view);
    int finger = 0;
    auto menu = shortcutMenuBenchPressFirmly(hand, point, finger);
    if (!menu) {
        state.SkipWithError("the firm press presented no menu");
        return;
    }
    std::int64_t presentations = 1;
    for (auto _ : state) {
        if (menu->presentState() != HTApplicationShortcutMenu::Presenting) {
            state.PauseTiming();
            shortcutMenuBenchDismiss(hand, finger);
            menu = shortcutMenuBenchPressFirmly(hand, point, finger);
            ++presentations;
            state.ResumeTiming();
            if (!menu) {
                state.SkipWithError("a later firm press presented no menu");
                break;
            }
        }
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    state.counters["frames_per_presentation"] =
        benchmark::Counter(double(state.iterations()) / double(presentations));
    if (menu)
        shortcutMenuBenchDismiss(hand, finger);
}
BENCHMARK(BM_ShortcutMenuPresentationFrame)->Unit(benchmark::kMicrosecond);

} // namespace
