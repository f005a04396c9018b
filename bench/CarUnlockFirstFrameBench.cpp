// What the car's unlock costs up to the first frame of its home screen: the demo phone with the
// demo car's accessory, the car's 800 x 480 display plugged in and held locked out by the car
// tunable; each iteration lifts the lock-out, lets the car's session be built and its connect run,
// and draws the car screen once. Locking the car out again is not timed.
#include "BenchCar.h"
#include "BenchShell.h"

#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::shared_ptr<HTCarDisplaySettings> CarUnlockTunables()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings();
}

void BM_CarUnlockToHomeScreenFirstFrame(benchmark::State& state)
{
    BenchCarShell booted;
    if (!booted.described) {
        state.SkipWithError("the demo device has no description to add the car to");
        return;
    }
    CarUnlockTunables()->setLockOutMode(HTAurigaLockOutModePasscode);
    auto display = SHDisplayManager::sharedInstance()->connectDisplayWithType(SHSDisplayTypeCar, FNRect::make(0, 0, 800, 480));
    BenchSettleTransitions();
    auto car = BenchCarScreenController();
    if (!car || car->state() != HTAurigaScreenControllerStateLockedOut) {
        state.SkipWithError("the car did not come up locked out");
        return;
    }
    for (auto _ : state) {
        CarUnlockTunables()->setLockOutMode(HTAurigaLockOutModeNone);
        BenchSettleTransitions();
        if (car->state() != HTAurigaScreenControllerStateActive || !car->iconController()) {
            state.SkipWithError("the unlocked car did not reach its home screen");
            break;
        }
        auto frame = PWScreenRenderImageOfScreen(PWScreen::_carScreen());
        benchmark::DoNotOptimize(frame);

        state.PauseTiming();
        CarUnlockTunables()->setLockOutMode(HTAurigaLockOutModePasscode);
        BenchSettleTransitions();
        state.ResumeTiming();
    }
    CarUnlockTunables()->setLockOutMode(0);
    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    BenchSettleTransitions();
}

} // namespace

// Once per process: the shell boots once.
BENCHMARK(BM_CarUnlockToHomeScreenFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
