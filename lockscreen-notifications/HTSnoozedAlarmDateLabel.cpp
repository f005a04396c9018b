/*
 * Shows the time left until a fire date and refreshes it from a repeating one-second timer.
 * Setting the end date replaces a running timer and writes the first text at once; each tick then
 * writes the text again and tells the delegate, until reuse or destruction stops the timer.
 */
#include "lockscreen-notifications/HTSnoozedAlarmDateLabel.h"

#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWDateFormatterCache.h"
#include "lockscreen-notifications/HTNotificationCell.h"

HTSnoozedAlarmDateLabel::~HTSnoozedAlarmDateLabel()
{
    _invalidateTimer();
}

void HTSnoozedAlarmDateLabel::setEndDateWithTimeZone(FNDate date, const std::string&)
{
    fireTime_ = date;
    _invalidateTimer();
    // Weak, because the label owns the timer and the timer its block: a strong reference would
    // keep the label alive and counting.
    std::weak_ptr<HTSnoozedAlarmDateLabel> weakSelf = std::static_pointer_cast<HTSnoozedAlarmDateLabel>(shared_from_this());
    tickTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(1, true, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_updateText();
    });
    // Counts on while a finger is on the screen.
    FNRunLoop::current()->addTimerForMode(tickTimer_, kFNRunLoopCommonModes);
    _updateText();
}

void HTSnoozedAlarmDateLabel::prepareForReuse()
{
    delegate_.reset();
    _invalidateTimer();
}

void HTSnoozedAlarmDateLabel::_invalidateTimer()
{
    if (tickTimer_)
        tickTimer_->invalidate();
    tickTimer_ = nullptr;
}

void HTSnoozedAlarmDateLabel::_updateText()
{
    // Taken from the clock on each tick, so late ticks add up to no drift.
    const double remaining = fireTime_.timeIntervalSinceDate(FNDate::now());
    const std::string duration = GWDateFormatterCache::sharedInstance()->formatAlarmSnoozeDuration(remaining);
    const std::string format = FNBundle::mainBundle()->localizedStringForKeyValueTable("ALARM_SNOOZE_TIME_REMAINING", std::nullopt, "Hearth");
    setText(FNFormat(format, duration));
    if (auto delegate = delegate_.lock())
        delegate->dateLabelDidChange(std::static_pointer_cast<PWLabel>(shared_from_this()));
}
