#include "foundation/FNTimer.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShortestRepeatInterval = 0.0001;

// A clamp that keeps NaN out: std::max(NaN, low) answers NaN.
double atLeast(double value, double low)
{
    return value > low ? value : low;
}

} // namespace

FNTimer::FNTimer(double fireDate, double interval, bool repeats, Block block)
    : fireDate_(fireDate),
      interval_(atLeast(interval, repeats ? kShortestRepeatInterval : 0.0)),
      repeats_(repeats),
      block_(std::move(block))
{
    // A date or interval that is no finite number would never come due, or would keep the
    // virtual clock from moving past it: such a timer is born invalid and never fires.
    if (!std::isfinite(fireDate) || !std::isfinite(interval)) {
        FNLogError("FNTimer: refused a timer with fire date %g and interval %g, not finite numbers", fireDate, interval);
        invalidate();
    }
}

std::shared_ptr<FNTimer> FNTimer::timerWithTimeIntervalRepeatsBlock(double interval, bool repeats, Block block)
{
    const double fireDate = FNClock::current().uptime() + atLeast(interval, 0.0);
    return std::make_shared<FNTimer>(fireDate, interval, repeats, std::move(block));
}

std::shared_ptr<FNTimer> FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(double interval, bool repeats,
                                                                            Block block)
{
    std::shared_ptr<FNTimer> timer = timerWithTimeIntervalRepeatsBlock(interval, repeats, std::move(block));
    FNRunLoop::current()->addTimerForMode(timer, kFNRunLoopDefaultMode);
    return timer;
}

void FNTimer::setFireDate(double fireDate)
{
    if (!std::isfinite(fireDate)) {
        FNLogError("FNTimer: refused the fire date %g, not a finite number; the timer keeps %g", fireDate,
                   fireDate_.load());
        return;
    }
    fireDate_.store(fireDate);
    wakeRunLoops();
}

void FNTimer::fire()
{
    if (!isValid())
        return;
    if (Block block = blockToCall(block_))
        block(*this);
    if (!repeats_)
        invalidate();
}

void FNTimer::releaseBlock()
{
    Block block; // dies after the lock is released
    std::lock_guard lock(mutex_);
    block.swap(block_);
}

void FNTimer::fireFromRunLoop(double now)
{
    FiringScope firing(*this);
    if (!firing || !isValid())
        return;
    Block block = blockToCall(block_);
    if (repeats_) {
        // The next firing keeps to the original schedule and skips the ones already missed.
        const double fireDate = fireDate_.load();
        double next = fireDate + interval_;
        if (next <= now)
            next = fireDate + interval_ * (std::floor((now - fireDate) / interval_) + 1);
        while (next <= now)
            next += interval_;
        fireDate_.store(next);
    }
    if (block)
        block(*this);
    if (!repeats_)
        invalidate();
}

std::string FNTimer::description() const
{
    return FNFormat("<%s: %p fireDate = %.3f, interval = %.3f, repeats = %s, valid = %s>", className(),
                    static_cast<const void*>(this), fireDate(), interval_, repeats_ ? "YES" : "NO",
                    isValid() ? "YES" : "NO");
}
