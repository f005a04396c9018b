// What one step of a swipe on the lock screen costs: the page moved by a finger's step, with a
// passcode view on the other page, and everything the step recomputes (the grabbers, the text's
// blur and glint, the passcode tint, the real blur and the wallpaper's style transition); the
// same while the drawn status bars cross-fade; and one frame of the wake fade.
#include "foundation/FNClock.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "foundation/FNRunLoopTesting.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "testsupport/TSDirectories.h"
#include "tests/support/HTApplicationScope.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include <benchmark/benchmark.h>

namespace {

// The controller's answer that lets the scroll move the wallpaper's blur.
struct BlurringDelegate : HTLockScreenViewDelegate {
    bool isAllowingWallpaperBlurUpdates() const override { return true; }
};

// A phone-sized lock-screen view in a shown window, with a passcode view, resting on the lock page.
struct ScrollingLockScreen {
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<BlurringDelegate> delegate = std::make_shared<BlurringDelegate>();
    std::shared_ptr<HTLockScreenView> view = HTLockScreenView::withFrame(FNRect::make(0, 0, 375, 667));

    explicit ScrollingLockScreen(const std::shared_ptr<_PWLegibilitySettings>& legibility = nullptr)
    {
        HTWallpaperController::sharedInstance();
        window->setFrame(FNRect::make(0, 0, 375, 667));
        window->setHidden(false);
        view->setDelegate(delegate);
        window->addSubview(view);
        view->setPasscodeView(HTUIPasscodeLockViewWithKeypad::withStyle(0));
        if (legibility)
            view->setLegibilitySettings(legibility);
        view->layoutIfNeeded();
        view->scrollToPageAnimated(HTLockScreenPageLock, false);
    }
};

void BM_LockScreenScrollStepWithPasscodeView(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    HTApplicationScope application; // as the process entry installs it
    ScrollingLockScreen screen;
    const auto& view = screen.view;
    double step = 0;
    for (auto _ : state) {
        // A sweep across the page and back, a point at a time.
        step = step >= 374 ? 0 : step + 1;
        view->_scrollBy(-step);
    }
}
BENCHMARK(BM_LockScreenScrollStepWithPasscodeView);

// The same step while the drawn status bars cross-fade (dark legibility over a translucent bar).
void BM_LockScreenScrollStepCrossfadingStatusBars(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    HTApplicationScope application; // as the process entry installs it
    ScrollingLockScreen screen(_PWLegibilitySettings::sharedInstanceForStyle(2));
    const auto& view = screen.view;
    view->_beginCrossfadingFakeStatusBars();
    double step = 0;
    for (auto _ : state) {
        step = step >= 374 ? 0 : step + 1;
        view->_scrollBy(-step);
    }
    view->_endCrossfadingFakeStatusBars();
}
BENCHMARK(BM_LockScreenScrollStepCrossfadingStatusBars);

// One frame of the wake fade: a sixtieth of a second of its four animations on the clock.
void BM_ScreenFadeFrame(benchmark::State& state)
{
    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    HTApplicationScope application; // as the process entry installs it
    HTWallpaperController::sharedInstance();
    auto fade = HTScreenFadeAnimationController::sharedInstance();
    auto view = HTLockScreenView::withFrame(FNRect::make(0, 0, 375, 667));
    for (auto _ : state) {
        state.PauseTiming();
        fade->prepareToFadeInWithTimeAlphaDateAlphaStatusBarAlphaLockScreenViewExistingDateViewCompletion(1, 1, 1, view,
                                                                                                     nullptr, nullptr);
        state.ResumeTiming();
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        benchmark::DoNotOptimize(fade->overlayView()->presentationAlpha());
        state.PauseTiming();
        fade->fadeOutWithCompletion(nullptr);
        FNRunLoopTesting::advanceTimeForTesting(fade->fadeOutAnimationDuration() + 0.1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenFadeFrame);

} // namespace
