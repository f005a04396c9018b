/*
 * Wraps a one-shot run-loop timer and keeps a process-wide list of those pending. Scheduling adds
 * a timer to the list; firing, invalidation and destruction take it out. The list and the run loop
 * hold weak references, so the owner must keep the timer alive until it fires.
 */
#include "power/PXPersistentTimer.h"

#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"

#include <algorithm>

namespace {

std::vector<std::weak_ptr<PXPersistentTimer>>& scheduled()
{
    static std::vector<std::weak_ptr<PXPersistentTimer>> timers;
    return timers;
}

void forget(const PXPersistentTimer* timer)
{
    auto& timers = scheduled();
    // Expired references are swept out too, which is how a timer being destroyed is removed: its
    // weak reference no longer locks.
    std::erase_if(timers, [timer](const auto& weak) {
        const auto kept = weak.lock();
        return !kept || kept.get() == timer;
    });
}

} // namespace

PXPersistentTimer::PXPersistentTimer(FNDate fireDate, std::string serviceIdentifier, FNValue userInfo, Action action)
    : fireDate_(fireDate), serviceIdentifier_(std::move(serviceIdentifier)), userInfo_(std::move(userInfo)), action_(std::move(action))
{
}

PXPersistentTimer::~PXPersistentTimer()
{
    if (timer_)
        timer_->invalidate();
    forget(this);
}

void PXPersistentTimer::scheduleInRunLoop(const std::shared_ptr<FNRunLoop>& runLoop)
{
    // Scheduling twice, or after firing or invalidation, does nothing.
    if (!valid_ || timer_ || !runLoop)
        return;
    // A date already past, say ten seconds ago, gives 0 instead of -10.
    const double interval = std::max(0.0, fireDate_.timeIntervalSinceDate(FNDate::now()));
    std::weak_ptr<PXPersistentTimer> weakSelf = std::static_pointer_cast<PXPersistentTimer>(shared_from_this());
    timer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(interval, false, [weakSelf](FNTimer&) {
        const auto self = weakSelf.lock();
        if (!self || !self->valid_)
            return;
        // Marked as spent before the action runs, so the action sees an invalid, unlisted timer.
        self->valid_ = false;
        self->timer_.reset();
        forget(self.get());
        // The copy keeps the function alive if the action calls `invalidate`, which clears
        // `action_`.
        if (const auto action = self->action_)
            action(*self);
    });
    runLoop->addTimerForMode(timer_, kFNRunLoopCommonModes);
    scheduled().push_back(weakSelf);
}

void PXPersistentTimer::invalidate()
{
    valid_ = false;
    action_ = nullptr;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    forget(this);
}

std::vector<std::shared_ptr<PXPersistentTimer>> PXPersistentTimer::scheduledTimers()
{
    std::vector<std::shared_ptr<PXPersistentTimer>> timers;
    for (const auto& weak : scheduled())
        if (auto timer = weak.lock())
            timers.push_back(std::move(timer));
    return timers;
}
