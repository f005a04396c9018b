/*
 * Builds the repeat from one-shot timers: a step must schedule the next one, and cancelling a
 * button's timer breaks the chain.
 */
#include "device/HTVolumeButtonRepeat.h"

#include <utility>

void HTVolumeButtonRepeat::cancel(Button button)
{
    if (auto timer = std::exchange(_timer(button), nullptr))
        timer->invalidate();
}

void HTVolumeButtonRepeat::_schedule(Button button, std::function<void()> step)
{
    cancel(button);
    // Reading the flag clears it, so only the first wait after notePress is 0.6 s.
    const double delay = std::exchange(firstRepeat_, false) ? kFirstRepeatDelay : kRepeatInterval;
    _timer(button) = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(
        delay, false, [step = std::move(step)](FNTimer&) { step(); });
}
