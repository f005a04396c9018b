/*
 * Turns a notification's dates into label text and keeps that text true as time passes. Each
 * setter of a label leads to updateText, which builds the text, sets it if it differs, starts a
 * one-shot timer for the next moment the wording can change, and then tells the delegate. The
 * timer calls updateText again, so the chain runs until no further change is due. The factory
 * hands out labels, reuses recycled ones of the same kind and style, and refreshes those in use
 * when the system clock or time zone changes. The formatter table and the factory's lists have no
 * lock.
 */
#include "notificationui/NZNotificationDateLabel.h"

#include "foundation/FNClock.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWDateFormatterCache.h"
#include "notificationui/NZNotificationDateLabelFactory.h"
#include "toolkit/PWFont.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/udisplaycontext.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr double kNZSecondsPerDay = 86400;
// Past this many days a day is written as a plain date, which stays as it is.
constexpr double kNZDaysWithChangingNames = 7;

// Formatters are costly to make, so each style pair keeps one (main thread only).
std::string nzFormat(FNDate date, const std::shared_ptr<FNTimeZone>& zone, FNDateFormatterStyle dateStyle,
                     FNDateFormatterStyle timeStyle)
{
    static std::map<std::pair<int, int>, std::shared_ptr<FNDateFormatter>> formatters;
    // The table is keyed by the two styles and not by zone, so the zone has to be checked again on
    // each call. The reference is to the table's own slot, so filling it below stores the
    // formatter.
    auto& formatter = formatters[{static_cast<int>(dateStyle), static_cast<int>(timeStyle)}];
    if (!formatter) {
        formatter = std::make_shared<FNDateFormatter>();
        formatter->setDateStyle(dateStyle);
        formatter->setTimeStyle(timeStyle);
    }
    const auto wanted = zone ? zone : FNTimeZone::systemTimeZone();
    // This compares pointers: an equal zone in another object is merely set again.
    if (formatter->timeZone() != wanted)
        formatter->setTimeZone(wanted);
    return formatter->stringFromDate(date);
}

std::string nzTime(FNDate date, const std::shared_ptr<FNTimeZone>& zone)
{
    return nzFormat(date, zone, FNDateFormatterStyle::None, FNDateFormatterStyle::Short);
}

// Whole days from the date's day to today's, in the system time zone.
double nzDaysAgo(FNDate date)
{
    const double day = GWDateFormatterCache::startOfDayForDate(date).timeIntervalSinceReferenceDate;
    const double today = GWDateFormatterCache::startOfDayForDate(FNDate::now()).timeIntervalSinceReferenceDate;
    // Rounding absorbs days that are not 24 hours long. Yesterday with 23 hours gives 82800 /
    // 86400 = 0.96, which becomes 1, and one with 25 hours gives 1.04, also 1. A coming day gives
    // a negative number.
    return std::round((today - day) / kNZSecondsPerDay);
}

// The start of tomorrow, whatever today's length (a change of summer time makes it 23 or 25 hours).
FNDate nzNextMidnight()
{
    const FNDate today = GWDateFormatterCache::startOfDayForDate(FNDate::now());
    // Adds 28 hours to today's start and cuts back to the start of that day. After a 25-hour day
    // this lands at 3:00 tomorrow and after a 23-hour day at 5:00, so the cut gives tomorrow's
    // midnight either way; a plain 24 hours would still fall within a 25-hour day.
    return GWDateFormatterCache::startOfDayForDate(FNDate{today.timeIntervalSinceReferenceDate + kNZSecondsPerDay + 4 * 3600});
}

// "now" in the current locale, as it stands inside a text ("now" when the locale's data cannot be read).
std::string nzNowText()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale(FNLocale::currentLocale()->icuIdentifier().c_str()), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    if (U_SUCCESS(status))
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
    // Stays empty if either ICU step failed, which leads to the English fallback.
    std::string now;
    if (U_SUCCESS(status))
        text.toUTF8String(now);
    return now.empty() ? std::string("now") : now;
}

// Names a day by its distance from today: 0 and 1 get the relative name, 2 to 6 the weekday, and 7
// or more the short date, since a weekday seven days back would share today's name. Coming days
// are negative and get the short date too.
std::string nzDayText(FNDate date, const std::shared_ptr<FNTimeZone>& zone)
{
    const double daysAgo = nzDaysAgo(date);
    if (daysAgo == 0 || daysAgo == 1)
        return GWDateFormatterCache::sharedInstance()->formatDateAsRelativeDateStyle(date);
    if (daysAgo > 1 && daysAgo < kNZDaysWithChangingNames)
        return GWDateFormatterCache::sharedInstance()->formatDateAsDayOfWeek(date);
    return nzFormat(date, zone, FNDateFormatterStyle::Short, FNDateFormatterStyle::None);
}

} // namespace

NZDateLabel::NZDateLabel(Kind kind, int style) : kind_(kind), style_(style)
{
    setFont(PWFont::systemFontOfSize(kind == Kind::Start ? 12 : 15));
}

NZDateLabel::~NZDateLabel()
{
    _invalidateUpdateTimer();
}

// Leaves the dates, zones and old text in place; the factory sets the dates and the all-day flag
// again before it hands the label out. Dropping the delegate first means those interim texts are
// told to nobody, and stopping the timer keeps a stored label from waking.
void NZDateLabel::prepareForReuse()
{
    removeFromSuperview();
    delegate_.reset();
    _invalidateUpdateTimer();
    setFont(PWFont::systemFontOfSize(kind_ == Kind::Start ? 12 : 15));
    setTextColor(nullptr);
    setParagraphStyle(std::nullopt);
    setAlpha(1);
    setHidden(false);
    setFrame(FNRect{});
}

std::string NZDateLabel::textForCurrentDates() const
{
    // Without a start date the text is empty, whatever else is set.
    if (!startDate_)
        return {};
    const FNDate start = *startDate_;
    if (kind_ == Kind::Start) {
        const double age = FNDate::now().timeIntervalSinceDate(start);
        // An age of 59 seconds reads "now", 60 gives the time of day. A date still ahead has a
        // negative age and is not "now".
        if (style_ == 0 && age >= 0 && age < 60)
            return nzNowText();
        const double daysAgo = nzDaysAgo(start);
        if (daysAgo == 0)
            return allDay_ ? GWDateFormatterCache::sharedInstance()->formatDateAsRelativeDateStyle(start) : nzTime(start, startTimeZone_);
        const std::string day = nzDayText(start, startTimeZone_);
        return style_ == 1 && !allDay_ ? day + ", " + nzTime(start, startTimeZone_) : day;
    }
    if (allDay_)
        return "All day";
    if (!endDate_)
        return nzTime(start, startTimeZone_);
    // An end without its own zone is written in the start's zone.
    const auto& endZone = endTimeZone_ ? endTimeZone_ : startTimeZone_;
    if (nzDaysAgo(start) == nzDaysAgo(*endDate_))
        return nzTime(start, startTimeZone_) + " \u2013 " + nzTime(*endDate_, endZone);
    return nzDayText(start, startTimeZone_) + ", " + nzTime(start, startTimeZone_) + " \u2013 " + nzDayText(*endDate_, endZone) + ", " +
           nzTime(*endDate_, endZone);
}

// Follows the branches of textForCurrentDates, so a change to the wording there needs the same
// change here, or a label would wake too late or not at all.
std::optional<FNDate> NZDateLabel::nextTextChangeDate() const
{
    if (!startDate_)
        return std::nullopt;
    const FNDate start = *startDate_;
    if (kind_ == Kind::Start) {
        const double age = FNDate::now().timeIntervalSinceDate(start);
        // A date still ahead turns into "now" when it arrives, so the label wakes at that moment.
        if (style_ == 0 && age < 0)
            return start;
        if (style_ == 0 && age < 60)
            return FNDate{start.timeIntervalSinceReferenceDate + 60};
    } else if (allDay_ || !endDate_ || nzDaysAgo(start) == nzDaysAgo(*endDate_)) {
        // These texts hold no name of a day, only "All day" or times, so passing midnights leave
        // them alone.
        return std::nullopt;
    }
    // The newer date of a span decides, as its name changes longest. With a start 9 days ago and
    // an end 3 days ago, newest is 3 and the label wakes at midnight; once the end is 7 days back
    // it stops.
    const double newest = kind_ == Kind::Start ? nzDaysAgo(start) : std::min(nzDaysAgo(start), nzDaysAgo(*endDate_));
    if (newest >= kNZDaysWithChangingNames)
        return std::nullopt;
    return nzNextMidnight();
}

void NZDateLabel::updateText()
{
    std::string updated = textForCurrentDates();
    const bool changed = text() != updated;
    if (changed)
        setText(std::move(updated));
    // Runs even if the text stayed the same, because the moment of the next change may have moved,
    // and a timer that fired has to be followed by a new one.
    _scheduleUpdate();
    if (auto delegate = delegate_.lock(); changed && delegate)
        delegate->dateLabelDidChange(std::static_pointer_cast<PWLabel>(shared_from_this()));
}

void NZDateLabel::_scheduleUpdate()
{
    _invalidateUpdateTimer();
    const auto next = nextTextChangeDate();
    if (!next)
        return;
    // At least a second on, so that a clock at the very edge cannot spin.
    const double wait = std::max(1.0, next->timeIntervalSinceDate(FNDate::now()));
    // The label owns the timer, so a strong reference in its block would keep both alive. Taking
    // this pointer needs a label that is held by a shared_ptr.
    std::weak_ptr<NZDateLabel> weakSelf = std::static_pointer_cast<NZDateLabel>(shared_from_this());
    updateTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(wait, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->updateText();
    });
    // Kept current while a finger is on the screen too.
    FNRunLoop::current()->addTimerForMode(updateTimer_, kFNRunLoopCommonModes);
}

void NZDateLabel::_invalidateUpdateTimer()
{
    if (updateTimer_)
        updateTimer_->invalidate();
    // isWaitingForTextChange reads this pointer, so it has to be cleared as well as invalidated.
    updateTimer_ = nullptr;
}

void NZDateLabel::setStartDateWithTimeZone(std::optional<FNDate> date, std::shared_ptr<FNTimeZone> timeZone)
{
    startDate_ = date;
    startTimeZone_ = std::move(timeZone);
    updateText();
}

void NZDateLabel::setEndDateWithTimeZone(std::optional<FNDate> date, std::shared_ptr<FNTimeZone> timeZone)
{
    endDate_ = date;
    endTimeZone_ = std::move(timeZone);
    updateText();
}

void NZDateLabel::setAllDay(bool allDay)
{
    allDay_ = allDay;
    updateText();
}

std::shared_ptr<NZNotificationDateLabelFactory> NZNotificationDateLabelFactory::sharedInstance()
{
    static FNProcessWide<NZNotificationDateLabelFactory> shared;
    return shared.get();
}

// Enough for the banners and rows on screen at once.
static constexpr std::size_t kNZRecycledDateLabelLimit = 8;

void NZNotificationDateLabelFactory::recycleLabel(const std::shared_ptr<PWLabel>& label)
{
    auto made = std::dynamic_pointer_cast<NZDateLabel>(label);
    if (!made)
        return;
    // Comes before the limit check, so a label that finds the pool full still leaves its superview
    // and stops its timer.
    made->prepareForReuse();
    // A label stored twice could be handed to two callers at once, so a repeat is turned away.
    if (recycled_.size() >= kNZRecycledDateLabelLimit || std::find(recycled_.begin(), recycled_.end(), made) != recycled_.end())
        return;
    recycled_.push_back(made);
}

std::shared_ptr<NZDateLabel> NZNotificationDateLabelFactory::_recycledLabel(int kind, int style) const
{
    const auto found = std::find_if(recycled_.begin(), recycled_.end(), [kind, style](const auto& label) {
        return static_cast<int>(label->kind()) == kind && label->style() == style;
    });
    if (found == recycled_.end())
        return nullptr;
    // Takes its own reference before erase drops the pool's and invalidates the iterator.
    auto label = *found;
    recycled_.erase(found);
    // Resets again, since someone still holding the label may have changed it or restarted its
    // timer while it was stored.
    label->prepareForReuse();
    return label;
}

void NZNotificationDateLabelFactory::_trackLabel(const std::shared_ptr<NZDateLabel>& label) const
{
    // Observers are added once, with the first label handed out. The flag is mutable because the
    // label-making methods are const.
    if (!observingClock_) {
        observingClock_ = true;
        auto self = std::const_pointer_cast<NZNotificationDateLabelFactory>(
            std::static_pointer_cast<const NZNotificationDateLabelFactory>(shared_from_this()));
        auto center = FNNotificationCenter::defaultCenter();
        for (const char* name : {FNSystemClockDidChangeNotification, FNSystemTimeZoneDidChangeNotification})
            center->addObserverForName(self, name, nullptr, FNQueue::main(), [weak = std::weak_ptr(self)](const auto&) {
                if (auto factory = weak.lock())
                    factory->_updateHandedOutLabels();
            });
    }
    std::erase_if(handedOut_, [](const auto& weak) { return weak.expired(); });
    // A recycled label may still be listed from its earlier use and must not be updated twice.
    if (std::none_of(handedOut_.begin(), handedOut_.end(), [&](const auto& weak) { return weak.lock() == label; }))
        handedOut_.push_back(label);
}

void NZNotificationDateLabelFactory::_updateHandedOutLabels()
{
    std::erase_if(handedOut_, [](const auto& weak) { return weak.expired(); });
    // Works on a copy, because updateText calls delegates, and one that asks the factory for a
    // label would change handedOut_ during the loop.
    const auto handedOut = handedOut_;
    // Stored labels are passed over, as updateText would start their timers again.
    for (const auto& weak : handedOut)
        if (auto label = weak.lock(); label && std::find(recycled_.begin(), recycled_.end(), label) == recycled_.end())
            label->updateText();
}

std::shared_ptr<NZDateLabel> NZNotificationDateLabelFactory::startLabelWithStartDateEndDateTimeZoneAllDayForStyle(
    FNDate startDate, std::optional<FNDate> endDate, std::shared_ptr<FNTimeZone> timeZone, bool allDay, int style) const
{
    auto label = _recycledLabel(static_cast<int>(NZDateLabel::Kind::Start), style);
    if (!label)
        label = std::make_shared<NZDateLabel>(NZDateLabel::Kind::Start, style);
    label->setAllDay(allDay);
    label->setEndDateWithTimeZone(endDate, timeZone);
    // The start date goes last: a new label stays empty and without a timer until it is set.
    // sizeToFit then measures the finished text.
    label->setStartDateWithTimeZone(startDate, timeZone);
    label->sizeToFit();
    _trackLabel(label);
    return label;
}

std::shared_ptr<NZDateLabel> NZNotificationDateLabelFactory::combinedDateLabelWithStartDateEndDateTimeZoneAllDayForStyle(
    FNDate startDate, FNDate endDate, std::shared_ptr<FNTimeZone> timeZone, bool allDay, int style) const
{
    auto label = _recycledLabel(static_cast<int>(NZDateLabel::Kind::Combined), style);
    if (!label)
        label = std::make_shared<NZDateLabel>(NZDateLabel::Kind::Combined, style);
    label->setAllDay(allDay);
    label->setEndDateWithTimeZone(endDate, timeZone);
    label->setStartDateWithTimeZone(startDate, timeZone);
    label->sizeToFit();
    _trackLabel(label);
    return label;
}

int NZNotificationDateLabelFactory::styleForLabel(const PWLabel* label) const
{
    auto made = dynamic_cast<const NZDateLabel*>(label);
    // A null label fails the cast as well and gives -1.
    return made ? made->style() : -1;
}
