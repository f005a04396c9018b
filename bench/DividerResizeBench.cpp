// What a finger on the split-screen divider costs the shell, on the demo tablet in landscape with
// the notes application in front and the maps application pinned narrow beside it: from the touch
// coming down on the divider's grabber, through the drag past the slide-off distance, to the
// resize placeholders on screen; and one frame of the drag while they show (the finger's move, the
// layout following it and the main run loop's turn, 1/60 s of the virtual clock).
#include "applications/HTApplicationController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include "BenchShell.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kDividerBenchFrame = 1.0 / 60;

std::shared_ptr<HTMainDisplaySceneLayoutViewController> dividerBenchLayout()
{
    return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
}

// The tablet booted once, turned to landscape, notes in front and maps pinned narrow beside it.
struct DividerBenchShell {
    DividerBenchShell()
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
        BenchSettleTransitions();
        HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setEnablePinningSideApps(true);
        auto apps = HTApplicationController::sharedInstance();
        HTMainWorkspace::sharedInstance()->requestTransitionWithBuilder(
            [&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
                request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(
                        HTWorkspaceApplication::entityForApplication(apps->applicationWithBundleIdentifier("com.varnel.notes")),
                        HTLayoutRolePrimary);
                    context.setEntityForLayoutRole(
                        HTWorkspaceApplication::entityForApplication(apps->applicationWithBundleIdentifier("com.varnel.Maps")),
                        HTLayoutRoleSide);
                });
            });
        BenchSettleTransitions();
        auto layout = dividerBenchLayout();
        auto gestures = layout->layoutGestureManager();
        auto recognizer = gestures->resizeGestureRecognizer();
        width = layout->coordinateSpace()->bounds().size.width;
        divider = width * gestures->locationOfDividerForSceneResizeGestureRecognizer(recognizer);
        grabber = gestures->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(recognizer);
    }
    // A point of the interface (as the layout's orientation sees it) on the portrait panel.
    static FNPoint onPanel(double x, double y)
    {
        return dividerBenchLayout()->coordinateSpace()->convertPointToCoordinateSpace({x, y}, nullptr);
    }
    static bool placeholdersShown()
    {
        auto resize = dividerBenchLayout()->layoutGestureManager()->resizeGestureTransaction();
        return resize && resize->resizeUIManager() && resize->resizeUIManager()->isResizeUIVisible();
    }
    // Down on the grabber, then a frame at a time towards the middle until the placeholders show
    // (at most a second of frames); answers whether they did.
    bool dragUntilPlaceholdersShow()
    {
        const double towardsMiddle = width / 2 < divider ? -1 : 1;
        finger = panel.touchDownAtPoint(onPanel(divider + 2 * towardsMiddle, grabber));
        FNRunLoopTesting::runUntilIdleForTesting();
        for (int frame = 1; frame <= 60; ++frame) {
            FNRunLoopTesting::advanceTimeForTesting(kDividerBenchFrame);
            panel.moveTouchToPoint(finger, onPanel(divider + (2 + 8 * frame) * towardsMiddle, grabber));
            FNRunLoopTesting::runUntilIdleForTesting();
            if (placeholdersShown())
                return true;
        }
        return false;
    }
    // Back where it began: the finger cancelled, so the side application stays narrow.
    void cancel()
    {
        panel.cancelTouch(finger);
        BenchSettleTransitions();
    }

    BenchBootedShell booted{"demo-tablet"};
    PWTouchInjector panel;
    int finger = 0;
    double width = 0;
    double divider = 0;
    double grabber = 0;
};

DividerBenchShell& dividerBenchShell()
{
    static DividerBenchShell shell;
    return shell;
}

void touchDownToPlaceholders(benchmark::State& state)
{
    auto& shell = dividerBenchShell();
    for (auto _ : state) {
        if (!shell.dragUntilPlaceholdersShow()) {
            state.SkipWithError("the placeholders never showed");
            return;
        }
        state.PauseTiming();
        shell.cancel();
        state.ResumeTiming();
    }
}
BENCHMARK(touchDownToPlaceholders)->Unit(benchmark::kMillisecond);

void dragFrame(benchmark::State& state)
{
    auto& shell = dividerBenchShell();
    if (!shell.dragUntilPlaceholdersShow()) {
        state.SkipWithError("the placeholders never showed");
        return;
    }
    const double from = shell.divider + (shell.width / 2 < shell.divider ? -40 : 40);
    const double reach = shell.width / 2 - from;
    long frames = 0;
    for (auto _ : state) {
        // Out towards the middle and back over two seconds of frames.
        const double x = from + reach * std::fabs(std::sin(frames * kDividerBenchFrame * 1.5));
        shell.panel.moveTouchToPoint(shell.finger, DividerBenchShell::onPanel(x, shell.grabber));
        FNRunLoopTesting::advanceTimeForTesting(kDividerBenchFrame);
        FNRunLoopTesting::runUntilIdleForTesting();
        ++frames;
    }
    state.SetItemsProcessed(state.iterations());
    shell.cancel();
}
BENCHMARK(dragFrame);

} // namespace
