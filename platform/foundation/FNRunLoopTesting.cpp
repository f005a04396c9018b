/*
 * Drives the main loop deterministically by alternating turns of the loop with checks for
 * background work, and by stepping a virtual clock from one fire date to the next. Advancing time
 * builds on running until idle, which it does before the first step and after each one.
 */
#include "foundation/FNRunLoopTesting.h"

#include "foundation/FNBackgroundWork.h"
#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <stdexcept>

namespace {

void requireMainThread(const char* operation)
{
    if (!FNIsMainThread())
        throw std::logic_error(std::string("FNRunLoopTesting: ") + operation + " must be called on the main thread");
}

void moveTo(FNVirtualClock& clock, double uptime)
{
    // A few steps at most: the difference of two close doubles is exact, so the second one lands.
    for (int step = 0; step < 4 && clock.uptime() < uptime; ++step)
        clock.advance(uptime - clock.uptime());
    FNRunLoop::wakeUpEveryRunLoopForTesting();
}

} // namespace

void FNRunLoopTesting::runUntilIdleForTesting(const std::string& mode)
{
    requireMainThread("runUntilIdleForTesting");
    std::shared_ptr<FNRunLoop> loop = FNRunLoop::main();
    for (;;) {
        loop->runLoop(mode, 0, false, FNRunLoop::Waiting::IdleForTesting);
        // Checked before the pending wake-up: work that finished just before this has already
        // woken the loop, so the next check sees it and runs another turn.
        if (!FNBackgroundWork::isIdle()) {
            // The last piece of background work to finish wakes the loop, and so does every hand-over.
            loop->waitForWakeUpForTesting();
            continue;
        }
        if (!loop->hasPendingWakeUpForTesting())
            return;
    }
}

void FNRunLoopTesting::advanceTimeForTesting(double seconds)
{
    requireMainThread("advanceTimeForTesting");
    auto* clock = dynamic_cast<FNVirtualClock*>(&FNClock::current());
    if (!clock)
        throw std::logic_error("FNRunLoopTesting: advanceTimeForTesting needs a virtual clock (FNVirtualClockScope)");
    runUntilIdleForTesting();
    // Negative seconds count as zero.
    const double target = clock->uptime() + std::max(seconds, 0.0);
    std::shared_ptr<FNRunLoop> loop = FNRunLoop::main();
    for (;;) {
        // Asked again after each step, as callbacks may add or remove timers. With timers 1 and 3
        // seconds ahead, advancing by 2 fires the first at 1, then stops at 2.
        std::optional<double> next = loop->nextTimerFireDateForMode(kFNRunLoopDefaultMode);
        if (!next || *next > target)
            break;
        moveTo(*clock, *next);
        runUntilIdleForTesting();
    }
    moveTo(*clock, target);
    runUntilIdleForTesting();
}

void FNRunLoopTesting::resetForTesting()
{
    requireMainThread("resetForTesting");
    FNRunLoop::main()->resetForTesting();
    FNQueue::resetMainQueueForTesting();
}
