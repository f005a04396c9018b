// The shell's work per frame of a finger-driven transition: a stepped controller animating in a
// window of icon-like views, each with its own layer animations, moved to a new fraction each
// frame; and one frame of the backward finish, driven by its display link.
#include "animations/HTUIAnimationController.h"
#include "animations/HTUISteppableAnimationControllerGroup.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAnimationSettings.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kDuration = 0.4;

// A transition that moves and fades every view of its window, as a zoom does to the icons.
class SteppedZoom : public HTUIAnimationController {
public:
    explicit SteppedZoom(int views)
    {
        window_ = std::make_shared<PWWindow>();
        for (int index = 0; index < views; ++index) {
            auto view = std::make_shared<PWView>(FNRect{{0, 0}, {60, 60}});
            window_->addSubview(view);
            views_.push_back(view);
        }
        enableSteppingWithAnimationSettings(GWAnimationSettings::settingsWithDuration(kDuration));
    }
    const std::vector<std::shared_ptr<PWView>>& views() const { return views_; }

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override { return window_; }
    void _startAnimation() override
    {
        for (const auto& view : views_)
            for (const char* key : {kLYLayerOpacityKeyPath, kLYLayerPositionXKeyPath, kLYLayerPositionYKeyPath}) {
                auto animation = LYBasicAnimation::animationWithKeyPath(key);
                animation->setFromValue(0.0);
                animation->setToValue(1.0);
                animation->setDuration(kDuration);
                view->layer()->addAnimationForKey(animation, key);
            }
        _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(kDuration));
    }

private:
    std::shared_ptr<PWWindow> window_;
    std::vector<std::shared_ptr<PWView>> views_;
};

struct Clock {
    FNVirtualClockScope clock;
    FNLogCapture quiet;
};

float fractionForFrame(std::int64_t frame)
{
    return static_cast<float>(frame % 60) / 60.0f;
}

} // namespace

// One frame: the fraction set on the controller and the compositor's timing brought up to date.
static void BM_StepControllerFrame(benchmark::State& state)
{
    Clock clock;
    auto controller = std::make_shared<SteppedZoom>(static_cast<int>(state.range(0)));
    controller->begin();
    std::int64_t frame = 1;
    for (auto _ : state) {
        controller->setStepPercentage(fractionForFrame(frame++));
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    // What the last frame shows, as a check that the animations follow the fraction.
    state.counters["shownOpacity"] =
        controller->views().back()->layer()->presentationValueForKeyPath(kLYLayerOpacityKeyPath);
    state.counters["animatedLayers"] = static_cast<double>(controller->views().back()->layer()->animationKeys().size());
    controller->interrupt();
    FNRunLoopTesting::resetForTesting();
}
BENCHMARK(BM_StepControllerFrame)->Arg(24)->Arg(120)->Unit(benchmark::kMicrosecond);

// The same through a steppable group of two controllers, as the layout composes a zoom.
static void BM_StepGroupFrame(benchmark::State& state)
{
    Clock clock;
    auto first = std::make_shared<SteppedZoom>(24);
    auto second = std::make_shared<SteppedZoom>(24);
    auto group = std::make_shared<HTUISteppableAnimationControllerGroup>(
        std::vector<std::shared_ptr<HTUIAnimationController>>{first, second});
    group->begin();
    std::int64_t frame = 1;
    for (auto _ : state) {
        group->setStepPercentage(fractionForFrame(frame++));
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    group->interrupt();
    FNRunLoopTesting::resetForTesting();
}
BENCHMARK(BM_StepGroupFrame)->Unit(benchmark::kMicrosecond);

// One display-link frame of a backward finish (a new controller each time the finish ends).
static void BM_BackwardFinishFrame(benchmark::State& state)
{
    Clock clock;
    std::shared_ptr<SteppedZoom> controller;
    for (auto _ : state) {
        if (!controller || controller->isComplete()) {
            state.PauseTiming();
            FNRunLoopTesting::runUntilIdleForTesting();
            controller = std::make_shared<SteppedZoom>(24);
            controller->begin();
            controller->setStepPercentage(1.0f);
            controller->finishSteppingBackwardToStart();
            state.ResumeTiming();
        }
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
    }
    if (controller && !controller->isComplete())
        controller->interrupt();
    FNRunLoopTesting::resetForTesting();
}
BENCHMARK(BM_BackwardFinishFrame)->Unit(benchmark::kMicrosecond);
