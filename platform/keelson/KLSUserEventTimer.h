#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <optional>

class FNTimer;

// The server's idle clock: once armed, it posts the idle notification after that long without user
// events, once per idle period, and it reports user events (the first after idling, every one, and
// the next one when asked) as system-wide notifications. Runs on a timer of the main run loop.
class KLSUserEventTimer : public FNObject {
public:
    // The modes of KLSHIDServicesResetUserEventTimer. Clear and re-arm both start a fresh idle
    // period now; re-arming retroactively counts from the last user event and leaves an idle period
    // already reported as it is, so it is not reported twice.
    static constexpr int kModeOff = 0;
    static constexpr int kModeClear = 1;
    static constexpr int kModeRearm = 2;
    static constexpr int kModeRearmRetroactively = 3;

    KLSUserEventTimer();
    ~KLSUserEventTimer() override;

    // A negative duration switches the clock off whatever the mode; a huge one (the largest float)
    // arms it without an end. An unknown mode or a duration that is not a number is refused with a
    // log line.
    void resetWithMode(double seconds, int mode);
    void notifyOnNextUserEvent();
    // A user event reached the server: posts un-idled (after an idle notification), present, and
    // occurred (when asked for), in that order, and restarts an armed countdown.
    void noteUserEvent();

    bool isSafeToReset() const;
    // Becoming safe posts kKLSHIDServicesSafeToSetIdleTimerNotification.
    void setSafeToReset(bool safe);

    // Stops the countdown for good.
    void invalidate();
    // Back to a clock that is off and safe to set, counting user events from now.
    void resetForTesting();

    // -1 while off.
    double duration() const;
    int mode() const;
    // The idle notification went out and no user event followed yet.
    bool isIdle() const;
    // The uptime at which the idle notification goes out; nothing when none is due.
    std::optional<double> idleFireDate() const;
    double lastUserEventTime() const;
    bool isWaitingForNextUserEvent() const;

    std::string description() const override;

private:
    // Replaces the countdown by one ending at the uptime (none for nothing); answers the old timer,
    // to be invalidated after the lock is released.
    std::shared_ptr<FNTimer> scheduleLocked(std::optional<double> fireDate);
    std::optional<double> countdownEndLocked(double from) const;
    void timerFired(const FNTimer& timer);

    struct State {
        double duration = -1;
        int mode = kModeOff;
        bool idle = false;
        bool safeToReset = true;
        bool notifyOnNextUserEvent = false;
        double lastUserEventTime = 0;
    };

    mutable std::mutex mutex_;
    State state_;
    std::shared_ptr<FNTimer> timer_;
};
