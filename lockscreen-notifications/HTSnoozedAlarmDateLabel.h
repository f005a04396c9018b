#pragma once

#include "foundation/FNDate.h"
#include "toolkit/PWLabel.h"

#include <memory>

class FNTimer;
class HTDateLabelDelegate;

// The label after a snoozed alarm's title that counts down the time left to snooze, once a
// second, as the platform's self-updating date labels do.
class HTSnoozedAlarmDateLabel : public PWLabel {
public:
    HTSnoozedAlarmDateLabel() = default;
    ~HTSnoozedAlarmDateLabel() override;

    // Counts down to the date from now on (the time zone changes nothing).
    void setEndDateWithTimeZone(FNDate date, const std::string& timeZone = {});
    void setStartDateWithTimeZone(FNDate, const std::string& = {}) {}
    void startCoalescingUpdates() {}
    void stopCoalescingUpdates() {}
    // Stops counting and forgets the delegate.
    void prepareForReuse();

    // Held weakly, told after each change of the text.
    void setDelegate(const std::shared_ptr<HTDateLabelDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<HTDateLabelDelegate> delegate() const { return delegate_.lock(); }
    int labelType() const { return labelType_; }
    void setLabelType(int type) { labelType_ = type; }
    bool isAllDay() const { return allDay_; }
    void setAllDay(bool allDay) { allDay_ = allDay; }
    bool isTimestamp() const { return isTimestamp_; }
    void setIsTimestamp(bool isTimestamp) { isTimestamp_ = isTimestamp; }
    bool isCounting() const { return tickTimer_ != nullptr; }

private:
    void _updateText();
    void _invalidateTimer();

    FNDate fireTime_;
    std::shared_ptr<FNTimer> tickTimer_;
    bool allDay_ = false;
    bool isTimestamp_ = false;
    int labelType_ = 0;
    std::weak_ptr<HTDateLabelDelegate> delegate_;
};
