#pragma once

class GWWatchdog;

// What a watchdog's owner hears: that it started, and that its time-out passed before it was
// invalidated. Both operations are optional.
class GWWatchdogDelegate {
public:
    virtual ~GWWatchdogDelegate() = default;

    virtual void watchdogStarted(GWWatchdog& watchdog) { (void)watchdog; }
    virtual void watchdogFired(GWWatchdog& watchdog) { (void)watchdog; }
};
