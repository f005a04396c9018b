/*
 * Measures idle time with at most one current one-shot timer on the main run loop; the timer and
 * the state share one mutex. Resets and user events replace the timer through scheduleLocked. When
 * it fires, timerFired marks the clock idle, which the next user event or a fresh reset clears.
 * Replaced timers are invalidated and notifications posted after the mutex is released, since it
 * is not recursive and an observer may call back into the clock. A shared_ptr must own the clock
 * before a countdown is armed, because scheduling uses shared_from_this.
 */
#include "keelson/KLSUserEventTimer.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSSystemNotification.h"

#include <algorithm>
#include <cmath>

namespace {

// The shell says "never" with the largest float; no countdown that long is scheduled.
constexpr double kLongestCountdown = 1.0e9;

double now()
{
    return FNClock::current().uptime();
}

void invalidateTimer(const std::shared_ptr<FNTimer>& timer)
{
    if (timer)
        timer->invalidate();
}

} // namespace

KLSUserEventTimer::KLSUserEventTimer()
{
    state_.lastUserEventTime = now();
}

KLSUserEventTimer::~KLSUserEventTimer()
{
    invalidateTimer(timer_);
}

void KLSUserEventTimer::resetWithMode(double seconds, int mode)
{
    if (mode < kModeOff || mode > kModeRearmRetroactively) {
        FNLogError("Refusing to reset the user event timer with the unknown mode %d", mode);
        return;
    }
    // NaN compares false with everything, so the test for negatives below would let it through as
    // a duration.
    if (std::isnan(seconds)) {
        FNLogError("Refusing to reset the user event timer to a duration that is not a number");
        return;
    }
    std::shared_ptr<FNTimer> old;
    {
        std::lock_guard lock(mutex_);
        state_.mode = mode;
        // Every negative duration is stored as -1, while mode keeps what was asked. idle is left
        // alone, so after an idle notification the next user event still posts un-idled.
        if (mode == kModeOff || seconds < 0) {
            state_.duration = -1;
            old = scheduleLocked(std::nullopt);
        } else {
            state_.duration = seconds;
            if (mode == kModeRearmRetroactively) {
                // With the last event at 100 and a duration of 30, a reset at 110 ends at 130, and
                // one at 150 is due at once. While idle no timer is set; the next user event arms
                // one with the new duration.
                old = scheduleLocked(state_.idle ? std::nullopt : countdownEndLocked(state_.lastUserEventTime));
            } else {
                // Ends the idle period without a notification: the next user event will not post
                // un-idled.
                state_.idle = false;
                old = scheduleLocked(countdownEndLocked(now()));
            }
        }
    }
    invalidateTimer(old);
}

void KLSUserEventTimer::notifyOnNextUserEvent()
{
    std::lock_guard lock(mutex_);
    state_.notifyOnNextUserEvent = true;
}

void KLSUserEventTimer::noteUserEvent()
{
    bool wasIdle = false;
    bool occurred = false;
    std::shared_ptr<FNTimer> old;
    {
        std::lock_guard lock(mutex_);
        state_.lastUserEventTime = now();
        // Both flags are read and cleared under one lock, so of two events arriving together only
        // one posts un-idled or occurred.
        wasIdle = state_.idle;
        state_.idle = false;
        occurred = state_.notifyOnNextUserEvent;
        state_.notifyOnNextUserEvent = false;
        if (state_.duration >= 0)
            old = scheduleLocked(countdownEndLocked(state_.lastUserEventTime));
    }
    invalidateTimer(old);
    if (wasIdle)
        KLSPostSystemNotification(kKLSHIDServicesUserEventUnIdled);
    KLSPostSystemNotification(kKLSHIDServicesUserEventPresent);
    if (occurred)
        KLSPostSystemNotification(kKLSHIDServicesUserEventOccurred);
}

bool KLSUserEventTimer::isSafeToReset() const
{
    std::lock_guard lock(mutex_);
    return state_.safeToReset;
}

void KLSUserEventTimer::setSafeToReset(bool safe)
{
    bool becameSafe = false;
    {
        std::lock_guard lock(mutex_);
        // Only the change from unsafe to safe posts; setting safe twice posts once.
        becameSafe = safe && !state_.safeToReset;
        state_.safeToReset = safe;
    }
    if (becameSafe)
        KLSPostSystemNotification(kKLSHIDServicesSafeToSetIdleTimerNotification);
}

void KLSUserEventTimer::invalidate()
{
    std::shared_ptr<FNTimer> old;
    {
        std::lock_guard lock(mutex_);
        old = scheduleLocked(std::nullopt);
    }
    invalidateTimer(old);
}

void KLSUserEventTimer::resetForTesting()
{
    std::shared_ptr<FNTimer> old;
    {
        std::lock_guard lock(mutex_);
        old = scheduleLocked(std::nullopt);
        state_ = State();
        // A fresh State holds 0 here, which would make a retroactive reset count from uptime 0.
        state_.lastUserEventTime = now();
    }
    invalidateTimer(old);
}

double KLSUserEventTimer::duration() const
{
    std::lock_guard lock(mutex_);
    return state_.duration;
}

int KLSUserEventTimer::mode() const
{
    std::lock_guard lock(mutex_);
    return state_.mode;
}

bool KLSUserEventTimer::isIdle() const
{
    std::lock_guard lock(mutex_);
    return state_.idle;
}

std::optional<double> KLSUserEventTimer::idleFireDate() const
{
    std::lock_guard lock(mutex_);
    if (!timer_)
        return std::nullopt;
    return timer_->fireDate();
}

double KLSUserEventTimer::lastUserEventTime() const
{
    std::lock_guard lock(mutex_);
    return state_.lastUserEventTime;
}

bool KLSUserEventTimer::isWaitingForNextUserEvent() const
{
    std::lock_guard lock(mutex_);
    return state_.notifyOnNextUserEvent;
}

std::string KLSUserEventTimer::description() const
{
    std::lock_guard lock(mutex_);
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(state_.mode, "mode");
    builder->appendDouble(state_.duration, "duration");
    builder->appendBoolIfYes(state_.idle, "idle");
    builder->appendBoolIfYes(state_.notifyOnNextUserEvent, "notifyOnNextUserEvent");
    return builder->build();
}

std::shared_ptr<FNTimer> KLSUserEventTimer::scheduleLocked(std::optional<double> fireDate)
{
    std::shared_ptr<FNTimer> old = std::move(timer_);
    timer_ = nullptr;
    if (!fireDate)
        return old;
    // The clock holds the timer and the timer holds this block, so a strong reference would keep
    // both alive.
    std::weak_ptr<KLSUserEventTimer> weakSelf = std::static_pointer_cast<KLSUserEventTimer>(shared_from_this());
    timer_ = std::make_shared<FNTimer>(*fireDate, 0, false, [weakSelf](FNTimer& timer) {
        if (auto self = weakSelf.lock())
            self->timerFired(timer);
    });
    FNRunLoop::main()->addTimerForMode(timer_, kFNRunLoopCommonModes);
    return old;
}

std::optional<double> KLSUserEventTimer::countdownEndLocked(double from) const
{
    // Off (-1) and 1.0e9 seconds or more both give no end, so no timer is made and idleFireDate
    // answers nothing.
    if (state_.duration < 0 || state_.duration >= kLongestCountdown)
        return std::nullopt;
    return std::max(from + state_.duration, now());
}

void KLSUserEventTimer::timerFired(const FNTimer& timer)
{
    {
        std::lock_guard lock(mutex_);
        // A timer that is already firing can wait for the lock while a user event or reset
        // replaces it. Comparing the pointers drops that late call, which would otherwise clear
        // the newer countdown and report idle too early.
        if (timer_.get() != &timer)
            return;
        timer_ = nullptr;
        state_.idle = true;
    }
    KLSPostSystemNotification(kKLSHIDServicesUserEventIdled);
}
