/*
 * Runs local notifications for applications from one in-process table, keyed by bundle identifier.
 * Every edit of a schedule (replacing, cancelling, snoozing, firing) builds a new list and hands
 * it to setSchedule(), which re-arms the timers and queues a change notice to the application's
 * schedulers. A timer leads to fire(), which delivers the notification and then passes the
 * remaining ones to setSchedule() again. The table has no lock, so all of this must stay on the
 * main thread. The notification class also converts itself to and from a property list.
 */
#include "localnotifications/UESNotificationScheduler.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>

namespace {

// One application's schedule and the timer of each notification on it.
struct Schedule {
    UESLocalNotifications notifications;
    std::map<std::string, std::shared_ptr<FNCancellable>> timers;
};

// Schedules outlive the schedulers that look at them: the list of schedulers is weak, and an
// application's schedule exists whether or not anyone watches it.
struct Service {
    std::map<std::string, Schedule> schedules;
    std::vector<std::weak_ptr<UESNotificationScheduler>> schedulers;
};

Service& service()
{
    static Service shared;
    return shared;
}

void cancelTimers(Schedule& schedule)
{
    for (auto& [identifier, timer] : schedule.timers)
        timer->cancel();
    schedule.timers.clear();
}

const FNProcessStateReset kResetService([] {
    // Timers are cancelled first, because assigning a fresh Service drops the handles needed to
    // cancel them.
    for (auto& [bundle, schedule] : service().schedules)
        cancelTimers(schedule);
    service() = Service();
});

// The result is a separate list of strong references, so a delegate that makes or releases a
// scheduler during delivery does not disturb the caller's loop.
std::vector<std::shared_ptr<UESNotificationScheduler>> schedulersOf(const std::string& bundleIdentifier)
{
    std::vector<std::shared_ptr<UESNotificationScheduler>> found;
    auto& all = service().schedulers;
    std::erase_if(all, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : all)
        if (auto scheduler = weak.lock(); scheduler && scheduler->bundleIdentifier() == bundleIdentifier)
            found.push_back(scheduler);
    return found;
}

// Declared ahead because setSchedule() and fire() call each other.
void fire(const std::string& bundleIdentifier, const std::string& identifier);

// Replaces the application's schedule, arms its timers and tells its schedulers.
void setSchedule(const std::string& bundleIdentifier, UESLocalNotifications notifications)
{
    // Creates an empty schedule for an application not seen before. Entries of the new list must
    // not be null, as each is dereferenced below.
    Schedule& schedule = service().schedules[bundleIdentifier];
    // All old timers go, including those of notifications that stay; the loop below arms these
    // anew, with delays counted from the present.
    cancelTimers(schedule);
    schedule.notifications = std::move(notifications);
    const double now = FNClock::current().now().timeIntervalSinceReferenceDate;
    for (const auto& notification : schedule.notifications) {
        // A notification without a date, such as one fired by a region, is kept in the schedule
        // but gets no timer.
        if (!notification->fireDate())
            continue;
        // A date already past gives no negative delay: due at 100 with the clock at 130, the delay
        // is 0, and it still fires from the queue rather than inside this call.
        const double delay = std::max(0.0, notification->fireDate()->timeIntervalSinceReferenceDate - now);
        const std::string identifier = notification->identifier();
        schedule.timers[identifier] =
            FNQueue::main()->asyncAfter(delay, [bundleIdentifier, identifier] { fire(bundleIdentifier, identifier); });
    }
    // Each notice carries the list as it stood at this change, so two quick changes report two
    // lists, even if the second comes before the first notice runs.
    const UESLocalNotifications current = schedule.notifications;
    for (const auto& scheduler : schedulersOf(bundleIdentifier)) {
        // A weak reference, so a waiting notice does not keep a scheduler alive; one released in
        // the meantime hears nothing.
        std::weak_ptr<UESNotificationScheduler> weak = scheduler;
        FNQueue::main()->async([weak, current] {
            if (auto alive = weak.lock())
                alive->_deliverScheduleChanged(current);
        });
    }
}

void fire(const std::string& bundleIdentifier, const std::string& identifier)
{
    Schedule& schedule = service().schedules[bundleIdentifier];
    auto due = std::find_if(schedule.notifications.begin(), schedule.notifications.end(),
                            [&](const auto& notification) { return notification->identifier() == identifier; });
    // Nothing is delivered when the identifier is no longer on the schedule.
    if (due == schedule.notifications.end())
        return;
    const UESLocalNotifications fired{*due};
    UESLocalNotifications rest = schedule.notifications;
    rest.erase(rest.begin() + (due - schedule.notifications.begin()));
    // Delegates hear of the firing directly, within the timer's block, while setSchedule() only
    // queues its notice, so the firing is heard before the change it causes.
    for (const auto& scheduler : schedulersOf(bundleIdentifier))
        scheduler->_deliverReceived(fired);
    setSchedule(bundleIdentifier, std::move(rest));
}

} // namespace

std::shared_ptr<UESLocalNotification> UESLocalNotification::withFireDate(FNDate date) const
{
    // Identifier, date and status bar flag are const, so another date needs a new object. The
    // remaining fields are copied one by one; a field added to the class must be added here too,
    // or snoozing would lose it.
    auto moved = std::make_shared<UESLocalNotification>(identifier_, date, showAlarmStatusBarItem_);
    moved->userInfo_ = userInfo_;
    moved->alertBody_ = alertBody_;
    moved->soundName_ = soundName_;
    moved->vibrationName_ = vibrationName_;
    moved->soundType_ = soundType_;
    moved->allowSnooze_ = allowSnooze_;
    moved->interruptAudioAndLockDevice_ = interruptAudioAndLockDevice_;
    moved->repeatInterval_ = repeatInterval_;
    moved->remainingRepeatCount_ = remainingRepeatCount_;
    moved->fromSnooze_ = fromSnooze_;
    moved->region_ = region_;
    return moved;
}

std::optional<FNDate> UESLocalNotification::nextFireDateAfterDate(FNDate date) const
{
    if (!fireDate_)
        return std::nullopt;
    if (fireDate_->timeIntervalSinceReferenceDate > date.timeIntervalSinceReferenceDate)
        return fireDate_;
    if (repeatInterval_ <= 0)
        return std::nullopt;
    // The answer is strictly later than the given date. First due at 100 and repeating every 60,
    // asked at 220: behind is 120, steps is 2 + 1 = 3, and the answer is 280. Asked at 250, 150 /
    // 60 rounds down to 2 and gives 280 as well.
    const double behind = date.timeIntervalSinceReferenceDate - fireDate_->timeIntervalSinceReferenceDate;
    const double steps = std::floor(behind / repeatInterval_) + 1;
    return fireDate_->dateByAddingTimeInterval(steps * repeatInterval_);
}

FNValue UESLocalNotification::archivedPropertyList() const
{
    FNValue archive = FNValue::dictionary({{"identifier", identifier_},
                                           {"showAlarmStatusBarItem", showAlarmStatusBarItem_},
                                           {"userInfo", userInfo_.isDictionary() ? userInfo_ : FNValue::dictionary()},
                                           {"soundName", soundName_},
                                           {"vibrationName", vibrationName_},
                                           {"soundType", soundType_},
                                           {"allowSnooze", allowSnooze_},
                                           {"interruptAudioAndLockDevice", interruptAudioAndLockDevice_},
                                           {"repeatInterval", repeatInterval_},
                                           {"remainingRepeatCount", static_cast<std::int64_t>(remainingRepeatCount_)},
                                           {"fromSnooze", fromSnooze_}});
    // Optional fields are left out when unset, so the reader can tell an absent alert body from an
    // empty one.
    if (fireDate_)
        archive.set("fireDate", *fireDate_);
    if (alertBody_)
        archive.set("alertBody", *alertBody_);
    if (region_)
        archive.set("region", *region_);
    return archive;
}

std::shared_ptr<UESLocalNotification> UESLocalNotification::withArchivedPropertyList(const FNValue& archive)
{
    if (!archive.isDictionary() || !archive["identifier"].isString())
        return nullptr;
    // A null date means the notification has none, but a value of another type rejects the whole
    // archive. Fields further down are more lenient: a flag that is not a boolean reads as false,
    // and a userInfo that is not a dictionary is ignored.
    const FNValue& date = archive["fireDate"];
    if (!date.isNull() && !date.isDate())
        return nullptr;
    std::optional<FNDate> fireDate;
    if (date.isDate())
        fireDate = date.asDate();
    auto notification = std::make_shared<UESLocalNotification>(archive["identifier"].stringValue(), fireDate,
                                                               archive["showAlarmStatusBarItem"].asBoolean().value_or(false));
    if (archive["userInfo"].isDictionary())
        notification->userInfo_ = archive["userInfo"];
    if (archive["alertBody"].isString())
        notification->alertBody_ = archive["alertBody"].stringValue();
    notification->soundName_ = archive["soundName"].stringValue();
    notification->vibrationName_ = archive["vibrationName"].stringValue();
    notification->soundType_ = static_cast<int>(archive["soundType"].integerValue());
    notification->allowSnooze_ = archive["allowSnooze"].asBoolean().value_or(false);
    notification->interruptAudioAndLockDevice_ = archive["interruptAudioAndLockDevice"].asBoolean().value_or(false);
    notification->repeatInterval_ = archive["repeatInterval"].doubleValue();
    notification->remainingRepeatCount_ = static_cast<long>(archive["remainingRepeatCount"].integerValue());
    notification->fromSnooze_ = archive["fromSnooze"].asBoolean().value_or(false);
    if (archive["region"].isString())
        notification->region_ = archive["region"].stringValue();
    return notification;
}

std::string UESLocalNotification::description() const
{
    return FNFormat("<%@: %p %@ %@>", className(), static_cast<const void*>(this), identifier_,
                    fireDate_ ? fireDate_->iso8601String() : std::string("no date"));
}

std::shared_ptr<UESNotificationScheduler> UESNotificationScheduler::make(const std::string& bundleIdentifier)
{
    // The constructor is private, which rules out make_shared. Making schedulers only here also
    // ensures that each is registered for notices.
    auto scheduler = std::shared_ptr<UESNotificationScheduler>(new UESNotificationScheduler(bundleIdentifier));
    service().schedulers.push_back(scheduler);
    return scheduler;
}

UESNotificationScheduler::~UESNotificationScheduler() = default;

UESLocalNotifications UESNotificationScheduler::scheduledLocalNotifications() const
{
    // Uses find() rather than [], so that asking about an unknown application does not add an
    // entry. The list is a copy, but its notifications are shared with the schedule.
    auto found = service().schedules.find(bundleIdentifier_);
    return found == service().schedules.end() ? UESLocalNotifications() : found->second.notifications;
}

void UESNotificationScheduler::scheduledLocalNotificationsWithResult(std::function<void(const UESLocalNotifications&)> result) const
{
    if (!result)
        return;
    // The schedule is captured now; changes made before the block runs do not show in the result.
    FNQueue::main()->async([result, notifications = scheduledLocalNotifications()] { result(notifications); });
}

void UESNotificationScheduler::cancelScheduledLocalNotifications(const UESLocalNotifications& notifications)
{
    UESLocalNotifications kept = scheduledLocalNotifications();
    const auto before = kept.size();
    // Matches by identifier, not by object, so a copy rebuilt from an archive cancels the
    // original. Null entries are ignored.
    std::erase_if(kept, [&](const auto& scheduled) {
        return std::any_of(notifications.begin(), notifications.end(),
                           [&](const auto& cancelled) { return cancelled && cancelled->identifier() == scheduled->identifier(); });
    });
    // When nothing matched, timers are left alone and no change is announced.
    if (kept.size() != before)
        setSchedule(bundleIdentifier_, std::move(kept));
}

void UESNotificationScheduler::snoozeScheduledLocalNotificationsWithCompletion(const UESLocalNotifications& notifications,
                                                                              std::function<void()> completion)
{
    // Computed once, so everything snoozed together falls due at the same moment: with the clock
    // at 1000, all are due at 1540.
    const FNDate later = FNClock::current().now().dateByAddingTimeInterval(kSnoozeInterval);
    UESLocalNotifications schedule = scheduledLocalNotifications();
    for (const auto& snoozed : notifications) {
        if (!snoozed)
            continue;
        // Removes the pending entry, if there is one, so the identifier is not scheduled twice. A
        // notification that has already fired is no longer there and is simply added back.
        std::erase_if(schedule, [&](const auto& scheduled) { return scheduled->identifier() == snoozed->identifier(); });
        auto again = snoozed->withFireDate(later);
        again->setIsFromSnooze(true);
        schedule.push_back(std::move(again));
    }
    setSchedule(bundleIdentifier_, std::move(schedule));
    // Queued after the change notices that setSchedule() has just queued.
    if (completion)
        FNQueue::main()->async(std::move(completion));
}

void UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(const std::string& bundleIdentifier,
                                                                             const UESLocalNotifications& notifications)
{
    setSchedule(bundleIdentifier, notifications);
}

void UESNotificationScheduler::_deliverReceived(const UESLocalNotifications& notifications)
{
    // The delegate is held weakly, so its owner must keep it alive; without one the notification
    // is dropped here, not kept for later.
    if (auto delegate = delegate_.lock())
        delegate->notificationSchedulerDidReceiveLocalNotifications(
            std::static_pointer_cast<UESNotificationScheduler>(shared_from_this()), notifications);
}

void UESNotificationScheduler::_deliverScheduleChanged(const UESLocalNotifications& notifications)
{
    // This always passes a list, empty when nothing is scheduled any more, although the delegate's
    // parameter is optional.
    if (auto delegate = delegate_.lock())
        delegate->notificationSchedulerDidChangeScheduledLocalNotifications(
            std::static_pointer_cast<UESNotificationScheduler>(shared_from_this()), notifications);
}
