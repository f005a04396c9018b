#pragma once

#include "foundation/FNRunLoopItem.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// A block that a run loop calls at a fire date on the uptime clock (FNClock::uptime), once or
// every interval. The run loop keeps a scheduled timer until it is invalidated; a one-shot timer
// invalidates itself after firing. The block gets the timer, so it need not capture it.
class FNTimer : public FNRunLoopItem {
public:
    using Block = std::function<void(FNTimer&)>;

    // fireDate is an uptime in seconds. A repeating timer's interval is at least 0.1 ms. A fire date
    // or interval that is not a finite number is refused with a log line: the timer is invalid.
    FNTimer(double fireDate, double interval, bool repeats, Block block);

    // A timer first firing interval seconds from now, not yet scheduled.
    static std::shared_ptr<FNTimer> timerWithTimeIntervalRepeatsBlock(double interval, bool repeats, Block block);
    // The same, scheduled on the current thread's run loop in the default mode.
    static std::shared_ptr<FNTimer> scheduledTimerWithTimeIntervalRepeatsBlock(double interval, bool repeats,
                                                                               Block block);

    double fireDate() const { return fireDate_.load(); }
    // Moves the next firing (any thread); the run loop notices at once. A date that is not a
    // finite number is refused with a log line, keeping the one the timer had.
    void setFireDate(double fireDate);
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Kept for callers that set it; firing is always exact.
    double tolerance() const { return tolerance_.load(); }
    void setTolerance(double tolerance) { tolerance_.store(tolerance); }

    // Fires now, outside the schedule; a one-shot timer is invalidated after it.
    void fire();

    std::string description() const override;

protected:
    void releaseBlock() override;

private:
    friend class FNRunLoop;
    // Called by the run loop when the fire date has come: moves a repeating timer's fire date
    // past now before the block runs, and invalidates a one-shot timer after it.
    void fireFromRunLoop(double now);

    std::atomic<double> fireDate_;
    const double interval_;
    const bool repeats_;
    std::atomic<double> tolerance_{0};
    Block block_;
};
