/*
 * Wraps a one-shot FNTimer. Scheduling cancels the previous timer and adds a new one to the main
 * run loop; its block reaches the owner through a weak pointer, so a pending timer does not keep
 * the GWTimer alive.
 */
#include "groundwork/GWTimer.h"

#include "foundation/FNFormat.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"

#include <utility>

GWTimer::~GWTimer()
{
    cancel();
}

void GWTimer::scheduleWithFireIntervalHandler(double interval, Handler handler)
{
    cancel();
    cancelled_ = false;
    std::weak_ptr<GWTimer> weakSelf = std::static_pointer_cast<GWTimer>(shared_from_this());
    timer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(
        interval, false, [weakSelf, handler = std::move(handler)](FNTimer&) {
            auto self = weakSelf.lock();
            if (!self || self->cancelled_)
                return;
            // Cleared before the handler runs, so isScheduled() is false inside it and a timer the
            // handler schedules is not overwritten afterwards.
            self->timer_ = nullptr;
            if (handler)
                handler(*self);
        });
    FNRunLoop::main()->addTimerForMode(timer_, kFNRunLoopCommonModes);
}

void GWTimer::cancel()
{
    cancelled_ = true;
    if (auto timer = std::exchange(timer_, nullptr))
        timer->invalidate();
}

bool GWTimer::isScheduled() const
{
    return timer_ && timer_->isValid();
}

std::string GWTimer::description() const
{
    return FNFormat("<GWTimer: %s%s>", name_, isScheduled() ? " scheduled" : "");
}
