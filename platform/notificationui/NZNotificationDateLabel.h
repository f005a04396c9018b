#pragma once

#include "foundation/FNDate.h"
#include "toolkit/PWLabel.h"

#include <memory>
#include <optional>
#include <string>

class FNTimeZone;
class FNTimer;
class PWLabel;

// Told after a date label changed its text.
class HTDateLabelDelegate {
public:
    virtual ~HTDateLabelDelegate() = default;
    virtual void dateLabelDidChange(const std::shared_ptr<PWLabel>& label) = 0;
};

// A label that writes dates of a notification: given its dates, zones and whether the event
// lasts all day, it makes its own text and keeps it current as time passes.
class NZNotificationDateLabel {
public:
    virtual ~NZNotificationDateLabel() = default;
    virtual void setStartDateWithTimeZone(std::optional<FNDate> date, std::shared_ptr<FNTimeZone> timeZone) = 0;
    virtual void setEndDateWithTimeZone(std::optional<FNDate> date, std::shared_ptr<FNTimeZone> timeZone) = 0;
    virtual void setAllDay(bool allDay) = 0;
    // Held weakly; told after each change of the text, its own updates as time passes included.
    virtual void setDelegate(const std::shared_ptr<HTDateLabelDelegate>& delegate) = 0;
    virtual std::shared_ptr<HTDateLabelDelegate> delegate() const = 0;
};

// The factory's label. A start label names when a notification came, measured from now: "now"
// within a minute, the time of day today, "Yesterday", the weekday within the week, else the short
// date (style 1 adds the time of day to a day). A combined label names an event's span: "All day",
// the two times of one day ("9:00 AM – 10:00 AM"), or the start's day and time and the end's.
// The label wakes when its text next changes ("now" a minute on, a day's name at midnight) and
// sleeps for good once it shows a plain date.
class NZDateLabel : public PWLabel, public NZNotificationDateLabel {
public:
    enum class Kind { Start, Combined };

    NZDateLabel(Kind kind, int style);
    ~NZDateLabel() override;

    Kind kind() const { return kind_; }
    int style() const { return style_; }
    const std::optional<FNDate>& startDate() const { return startDate_; }
    const std::optional<FNDate>& endDate() const { return endDate_; }
    bool allDay() const { return allDay_; }
    // The text for the dates as of now; updateText sets it, telling the delegate when it changed.
    std::string textForCurrentDates() const;
    void updateText();
    // When the text shown now will next change; none when it never will.
    std::optional<FNDate> nextTextChangeDate() const;
    bool isWaitingForTextChange() const { return updateTimer_ != nullptr; }
    // Back to how the factory makes it: its kind's font, the default colour, shown, unplaced, with
    // no delegate.
    void prepareForReuse();

    // NZNotificationDateLabel
    void setStartDateWithTimeZone(std::optional<FNDate> date, std::shared_ptr<FNTimeZone> timeZone) override;
    void setEndDateWithTimeZone(std::optional<FNDate> date, std::shared_ptr<FNTimeZone> timeZone) override;
    void setAllDay(bool allDay) override;
    void setDelegate(const std::shared_ptr<HTDateLabelDelegate>& delegate) override { delegate_ = delegate; }
    std::shared_ptr<HTDateLabelDelegate> delegate() const override { return delegate_.lock(); }

private:
    void _scheduleUpdate();
    void _invalidateUpdateTimer();

    const Kind kind_;
    const int style_;
    std::optional<FNDate> startDate_;
    std::optional<FNDate> endDate_;
    std::shared_ptr<FNTimeZone> startTimeZone_;
    std::shared_ptr<FNTimeZone> endTimeZone_;
    bool allDay_ = false;
    std::weak_ptr<HTDateLabelDelegate> delegate_;
    std::shared_ptr<FNTimer> updateTimer_;
};
