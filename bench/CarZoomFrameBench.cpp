// What one frame of the car's launch zoom costs: the demo phone with the demo car's accessory and
// its 800 x 480 display plugged in, a finger on the car's Maps icon, and the clock held a third of
// the way into the zoom; each iteration draws the car screen as it stands then (the application's
// car scene, scaled and fading in over the car home screen).
#include "BenchCar.h"
#include "BenchShell.h"

#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWAnimationSettings.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTLeafIcon.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kCarZoomFrameMaps = "com.varnel.Maps";

// The demo car's accessory, and Maps running full screen in a car.
bool CarZoomFrameDescribeDemoCar()
{
    return BenchDescribeDemoCarAccessory() &&
           FNPropertyListSerialization::writePropertyListToFile(FNValue::dictionary({{"HTAurigaCapable", true}}),
                                                                "/Applications/Maps.app/Entitlements.plist", FNPropertyListFormat::Binary);
}

// The zoom the car transaction of the main display's current transaction runs, once it runs.
std::shared_ptr<HTUIAurigaZoomUpAppFromHomeAnimation> CarZoomFrameRunningZoom()
{
    auto current = HTMainWorkspace::sharedInstance()->currentTransaction();
    if (!current)
        return nullptr;
    for (const auto& child : current->childTransactions())
        if (auto car = std::dynamic_pointer_cast<HTAurigaAppToAppWorkspaceTransaction>(child))
            if (auto zoom = std::dynamic_pointer_cast<HTUIAurigaZoomUpAppFromHomeAnimation>(car->_animation()))
                return zoom->_animationState() == HTUIAnimationStateRunning ? zoom : nullptr;
    return nullptr;
}

void BM_CarZoomUpFrame(benchmark::State& state)
{
    BenchCarShell booted(CarZoomFrameDescribeDemoCar);
    if (!booted.described) {
        state.SkipWithError("the demo device has no description to add the car to");
        return;
    }
    auto display = SHDisplayManager::sharedInstance()->connectDisplayWithType(SHSDisplayTypeCar, FNRect::make(0, 0, 800, 480));
    BenchSettleTransitions();
    auto car = BenchCarScreenController();
    auto home = car ? car->iconController() : nullptr;
    auto icon = home ? home->leafIconForIdentifier(kCarZoomFrameMaps) : nullptr;
    if (!icon) {
        state.SkipWithError("the car did not come up with its home screen");
        return;
    }
    car->iconWindow()->layoutIfNeeded();
    auto view = home->iconViewMap()->mappedIconViewForIcon(icon);
    if (!view) {
        state.SkipWithError("the car home screen does not show Maps");
        return;
    }
    const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
    PWTouchInjector(PWScreen::_carScreen()).tapAtPoint(FNPoint{frame.midX(), frame.midY()});
    std::shared_ptr<HTUIAurigaZoomUpAppFromHomeAnimation> zoom;
    for (int step = 0; step < 160 && !(zoom = CarZoomFrameRunningZoom()); ++step) {
        FNRunLoopTesting::advanceTimeForTesting(0.0625);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    if (!zoom) {
        state.SkipWithError("the car's zoom did not start");
        return;
    }
    FNRunLoopTesting::advanceTimeForTesting(HTUIAurigaZoomUpAppFromHomeAnimation::zoomSettings()->duration() / 3);
    for (auto _ : state) {
        auto image = PWScreenRenderImageOfScreen(PWScreen::_carScreen());
        benchmark::DoNotOptimize(image);
    }
    BenchSettleTransitions();
    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    BenchSettleTransitions();
}

} // namespace

// Once per process: the shell boots once.
BENCHMARK(BM_CarZoomUpFrame)->Unit(benchmark::kMillisecond)->Iterations(50);
