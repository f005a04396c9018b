#include "foundation/FNTimer.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNRunLoop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShortestRepeatInterval = 0.0001;

} // namespace

FNTimer::FNTimer(double fireDate, double interval, bool repeats, Block block)
    : fireDate_(fireDate),
      interval_(repeats ? std::max(interval, kShortestRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      block_(std::move(block))
{
}

std::shared_ptr<FNTimer> FNTimer::timerWithTimeIntervalRepeatsBlock(double interval, bool repeats, Block block)
{
    const double fireDate = FNClock::current().uptime() + std::max(interval, 0.0);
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
