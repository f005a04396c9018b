// What one touch event of a five-finger hand costs the three multi-finger system gestures: the
// hand already matched, sliding up and down, so each recognizer analyses it and updates its motion.
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FiveFingersThroughThreeRecognizers(benchmark::State& state)
{
    FNLogCapture quiet;
    FNVirtualClockScope clock;
    auto window = std::make_shared<PWWindow>();
    const std::vector<std::shared_ptr<HTTouchTemplateGestureRecognizer>> recognizers = {
        std::make_shared<HTScrunchSystemGestureRecognizer>(),
        std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>(),
        std::make_shared<HTSwitchAppSystemGestureRecognizer>(),
    };
    PWTouchSet touches;
    for (const FNPoint point : {FNPoint{0, 268}, FNPoint{80, 81}, FNPoint{189, 0}, FNPoint{318, 8}, FNPoint{452, 111}})
        touches.push_back(std::make_shared<PWTouch>(window, point, 0));
    auto deliver = [&](PWTouchPhase phase, double time) {
        auto event = std::make_shared<PWEvent>(PWEventType::Touches, time);
        event->_setTouches(touches);
        for (const auto& recognizer : recognizers)
            recognizer->_deliverTouches(phase, touches, event);
    };
    for (const auto& recognizer : recognizers)
        recognizer->_prepareForNewTouch();
    deliver(PWTouchPhase::Began, 0);

    double time = 0;
    double step = -1;
    for (auto _ : state) {
        time += 0.016;
        step = -step;
        for (const auto& touch : touches) {
            const FNPoint at = touch->locationInView(nullptr);
            touch->_setPhaseLocationTimestamp(PWTouchPhase::Moved, {at.x, at.y + step}, time);
        }
        deliver(PWTouchPhase::Moved, time);
    }
    benchmark::DoNotOptimize(recognizers.front()->cumulativeMotion());
}
BENCHMARK(BM_FiveFingersThroughThreeRecognizers);

} // namespace
