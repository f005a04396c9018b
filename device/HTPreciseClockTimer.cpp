#include "device/HTPreciseClockTimer.h"

#include "compositing/LYDisplayLink.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimeZone.h"

#include <cmath>

namespace {

constexpr double kLead = 0.05;
// The last 8/60 s of a minute run at the full frame rate.
constexpr double kFullRateAfterSecond = 59.86666666666667;
constexpr unsigned kQuarterRate = 4;

} // namespace

std::shared_ptr<HTPreciseClockTimer> HTPreciseClockTimer::sharedInstance()
{
    static FNProcessWide<HTPreciseClockTimer> shared;
    return shared.get();
}

FNDate HTPreciseClockTimer::now()
{
    return FNDate::now().dateByAddingTimeInterval(kLead);
}

unsigned HTPreciseClockTimer::startMinuteUpdatesWithHandler(Handler handler)
{
    const unsigned token = nextToken_++;
    minuteUpdateHandlers_[token] = std::move(handler);
    _updateDisplayLink();
    return token;
}

void HTPreciseClockTimer::stopMinuteUpdatesForToken(unsigned token)
{
    minuteUpdateHandlers_.erase(token);
    _updateDisplayLink();
}

void HTPreciseClockTimer::_updateDisplayLink()
{
    if (!minuteUpdateHandlers_.empty() && !displayLink_) {
        std::weak_ptr<HTPreciseClockTimer> weak = std::static_pointer_cast<HTPreciseClockTimer>(shared_from_this());
        displayLink_ = LYDisplayLink::displayLinkWithBlock([weak](LYDisplayLink&) {
            if (auto self = weak.lock())
                self->_handleTimePassed();
        });
        displayLink_->addToRunLoopForMode(FNRunLoop::main(), kFNRunLoopCommonModes);
        displayLink_->setFrameInterval(1);
    } else if (minuteUpdateHandlers_.empty() && displayLink_) {
        displayLink_->invalidate();
        displayLink_ = nullptr;
        lastHour_ = kNone;
        lastMinute_ = kNone;
    }
}

void HTPreciseClockTimer::_handleTimePassed()
{
    const FNDate date = now();
    const double local = date.timeIntervalSince1970() + FNTimeZone::systemTimeZone()->secondsFromGMTForDate(date);
    const double secondsOfDay = local - std::floor(local / 86400) * 86400;
    const int hour = static_cast<int>(secondsOfDay / 3600);
    const int minute = static_cast<int>(std::fmod(secondsOfDay, 3600) / 60);
    const double second = std::fmod(secondsOfDay, 60);
    if (hour != lastHour_ || minute != lastMinute_) {
        // A handler may stop its own updates.
        const auto handlers = minuteUpdateHandlers_;
        for (const auto& [token, handler] : handlers)
            handler(date);
        lastHour_ = hour;
        lastMinute_ = minute;
    }
    if (!displayLink_)
        return;
    const unsigned interval = second > kFullRateAfterSecond ? 1 : kQuarterRate;
    if (displayLink_->frameInterval() != interval)
        displayLink_->setFrameInterval(interval);
}
