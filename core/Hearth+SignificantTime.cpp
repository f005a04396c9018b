#include "core/Hearth.h"

#include "core/HTNotifications.h"

#include "device/HTPowerNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTFLog.h"
#include "statusbar/HTMainStatusBarStateProvider.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 24 * 3600.0;

// Five seconds after the next local midnight in the device's time zone.
FNDate nextMidnightPlusFiveSeconds(FNDate now)
{
    auto zone = FNTimeZone::systemTimeZone();
    const double local = now.timeIntervalSince1970() + zone->secondsFromGMTForDate(now);
    const double nextLocalDay = (std::floor(local / kSecondsPerDay) + 1) * kSecondsPerDay + 5;
    // The offset of the target, which a daylight-saving change overnight makes differ from now's.
    FNDate guess = FNDate::withTimeIntervalSince1970(nextLocalDay - zone->secondsFromGMTForDate(now));
    return FNDate::withTimeIntervalSince1970(nextLocalDay - zone->secondsFromGMTForDate(guess));
}

// A one-shot timer at a wall-clock date, in the main run loop's default mode.
std::shared_ptr<FNTimer> scheduleAt(FNDate date, std::function<void()> block)
{
    const double delay = date.timeIntervalSince1970() - FNDate::now().timeIntervalSince1970();
    auto timer = std::make_shared<FNTimer>(FNClock::current().uptime() + delay, 0, false,
                                           [block = std::move(block)](FNTimer&) { block(); });
    FNRunLoop::main()->addTimerForMode(timer, kFNRunLoopDefaultMode);
    return timer;
}

std::string longDescription(FNDate date)
{
    FNDateFormatter formatter;
    formatter.setTimeZone(FNTimeZone::systemTimeZone());
    formatter.setDateFormat("yyyy-MM-dd HH:mm:ss zzz");
    return formatter.stringFromDate(date);
}

} // namespace

void Hearth::setupMidnightTimer()
{
    const FNDate now = FNDate::now();
    FNDate fireDate = nextMidnightPlusFiveSeconds(now);
    const double interval = fireDate.timeIntervalSince1970() - now.timeIntervalSince1970();
    if (interval <= 0) {
        FNLog("BUG: Midnight timer was in the past: %@ (%f)", fireDate.iso8601String(), interval);
        fireDate = FNDate::withTimeIntervalSince1970(now.timeIntervalSince1970() + 60);
    }
    if (midnightTimer_) {
        midnightTimer_->invalidate();
    } else {
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        wakeObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTWorkspaceDidWakeFromSleepNotification, nullptr, nullptr, [weakSelf](const auto&) {
                if (auto self = weakSelf.lock())
                    self->_adjustSignificantTimersAfterSleep();
            });
    }
    midnightFireDate_ = fireDate;
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    midnightTimer_ = scheduleAt(fireDate, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_midnightPassed();
    });
}

void Hearth::setUpDaylightSavingsTimer()
{
    const FNDate now = FNDate::now();
    const std::optional<FNDate> transition = FNTimeZone::systemTimeZone()->nextDaylightSavingTimeTransitionAfterDate(now);
    HTFLog("Next DST Transition: %@", transition ? longDescription(*transition) : std::string("(none provided)"));
    std::shared_ptr<FNTimer> timer;
    if (transition && transition->timeIntervalSince1970() > now.timeIntervalSince1970()) {
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        timer = scheduleAt(*transition, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_daylightSavingsTimeChanged();
        });
    }
    if (daylightSavingsTimer_)
        daylightSavingsTimer_->invalidate();
    daylightSavingsTimer_ = std::move(timer);
    daylightSavingsFireDate_ = daylightSavingsTimer_ ? transition : std::nullopt;
}

void Hearth::_midnightPassed()
{
    _postHearthSignificantTimeChangedNotificationForReason("Midnight Passed");
}

void Hearth::_daylightSavingsTimeChanged()
{
    _postHearthSignificantTimeChangedNotificationForReason("Daylight Savings Time Change");
}

void Hearth::_postHearthSignificantTimeChangedNotificationForReason(const std::string& reason)
{
    FNLog("Posting SignificantTimeChangeNotification for reason: %@", reason);
    FCNotifyCenter::sharedInstance()->post("SignificantTimeChangeNotification");
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTSignificantTimeChangedNotification, nullptr, FNValue::dictionary({{HTSignificantTimeChangeWasMidnight, true}}));
    // The platform does not turn the system-wide notification into a significant-time event of
    // the application, so the timers are armed again here.
    setupMidnightTimer();
    setUpDaylightSavingsTimer();
}

void Hearth::_adjustSignificantTimersAfterSleep()
{
    // Posting for midnight arms both timers again, so a transition passed during the same sleep is
    // noted before that and posted after it.
    const bool transitionPassed = daylightSavingsTimer_ && daylightSavingsTimer_->isValid() &&
                                  daylightSavingsFireDate_ &&
                                  daylightSavingsFireDate_->timeIntervalSince1970() <= FNDate::now().timeIntervalSince1970();
    _adjustMidnightTimerAfterSleep();
    if (!transitionPassed) {
        _adjustDaylightSavingsTimerAfterSleep();
        return;
    }
    if (daylightSavingsTimer_)
        daylightSavingsTimer_->invalidate();
    _daylightSavingsTimeChanged();
}

void Hearth::_adjustMidnightTimerAfterSleep()
{
    if (!midnightTimer_)
        return;
    const double soon = FNDate::now().timeIntervalSince1970() + 5;
    if (midnightTimer_->isValid() && midnightFireDate_ && midnightFireDate_->timeIntervalSince1970() < soon) {
        midnightTimer_->invalidate();
        _midnightPassed();
    } else {
        setupMidnightTimer();
    }
}

void Hearth::_adjustDaylightSavingsTimerAfterSleep()
{
    if (!daylightSavingsTimer_)
        return;
    if (daylightSavingsTimer_->isValid() && daylightSavingsFireDate_ &&
        daylightSavingsFireDate_->timeIntervalSince1970() <= FNDate::now().timeIntervalSince1970()) {
        daylightSavingsTimer_->invalidate();
        _daylightSavingsTimeChanged();
    } else {
        setUpDaylightSavingsTimer();
    }
}

void Hearth::significantTimeChange()
{
    if (!hasFinishedLaunching_)
        return;
    HTMainStatusBarStateProvider::sharedInstance()->setTimeCloaked(false);
    _performAfterDelayCancellingPrevious(pendingSignificantTimeChange_, 0.1,
                                         &Hearth::_significantTimeChangeNotificationReceived);
}

void Hearth::_performAfterDelayCancellingPrevious(std::shared_ptr<FNTimer>& slot, double delay,
                                                  void (Hearth::*perform)())
{
    if (slot)
        slot->invalidate();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    slot = FNTimer::timerWithTimeIntervalRepeatsBlock(delay, false, [weakSelf, perform](FNTimer&) {
        if (auto self = weakSelf.lock())
            (self.get()->*perform)();
    });
    FNRunLoop::main()->addTimerForMode(slot, kFNRunLoopDefaultMode);
}

void Hearth::_significantTimeDidChange(bool post)
{
    setupMidnightTimer();
    setUpDaylightSavingsTimer();
    if (post)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTSignificantTimeChangedNotification);
}

void Hearth::_launchArmSignificantTimeTimers()
{
    _significantTimeDidChange(false);
}

void Hearth::applicationSignificantTimeChange(const std::shared_ptr<PWApplication>&)
{
    significantTimeChange();
}
