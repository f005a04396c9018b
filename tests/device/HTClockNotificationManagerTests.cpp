/*
 * Drives the clock notification manager end to end: a schedule is handed in for the clock
 * application's bundle identifier, the run loop is drained, and the effects are read from the
 * manager, the status bar data and the posted notifications. Time moves only where a test advances
 * it, so each firing is checked just before and exactly at its due moment. The run loop has to be
 * drained after every schedule change or advance, before the results are read.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "device/HTClockNotificationManager.h"
#include "device/HTPostedNotifications.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "statusbar/HTStatusBarData.h"
#include "timekeeper/TKCountdownManager.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The booted demo phone whose clock application schedules its alarms.
class HTClockNotificationManagerTest : public HTUnlockedShellTestCase {
protected:
    // The list given replaces the schedule left by an earlier call instead of adding to it; the
    // case table relies on this when it compares sizes.
    static void clockSchedules(const UESLocalNotifications& notifications)
    {
        UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(HTClockApplicationBundleIdentifier,
                                                                               notifications);
    }
    // The due date is fixed when this is called, so alarms built in one list count from the same
    // moment.
    static std::shared_ptr<UESLocalNotification> alarm(const char* identifier, double inSeconds, bool statusBar = true)
    {
        return std::make_shared<UESLocalNotification>(identifier, FNClock::current().now().dateByAddingTimeInterval(inSeconds),
                                                      statusBar);
    }
    static bool alarmShown() { return PWStatusBarServer::currentData().itemIsEnabled[kHTStatusBarItemAlarm]; }
    // A missing list gives an empty result, and entries that are not local notifications are
    // skipped.
    static std::vector<std::string> identifiers(const FNValue& userInfo)
    {
        std::vector<std::string> found;
        if (const FNValue::Array* list = userInfo[HTClockLocalNotificationKey].asArray())
            for (const FNValue& entry : *list)
                if (auto notification = std::dynamic_pointer_cast<UESLocalNotification>(entry.asObject()))
                    found.push_back(notification->identifier());
        return found;
    }
};

} // namespace

// The status bar shows the alarm item while the clock has an alarm set by date that asks for it;
// an alarm that fires is relayed and leaves the schedule.
TEST_F(HTClockNotificationManagerTest, AlarmsReachTheStatusBarAndFire)
{
    const struct {
        const char* name;
        UESLocalNotifications schedule;
        bool shown;
    } cases[] = {
        {"an alarm", {alarm("wake", 60)}, true},
        {"a reminder without the item", {alarm("tea", 60, false)}, false},
        {"no date", {std::make_shared<UESLocalNotification>("someday", std::nullopt, true)}, false},
        {"nothing", {}, false},
    };
    auto manager = HTClockNotificationManager::sharedInstanceIfExists();
    ASSERT_NE(manager, nullptr) << "made at boot";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs on across cases, so each case compares against its own starting value.
        const int shortcutUpdates = TKCountdownManager::sharedManager()->shortcutItemUpdateCount();
        HTPostedNotifications posted{HTClockScheduledNotificationsDidChangeNotification};
        clockSchedules(c.schedule);
        runUntilIdle();
        EXPECT_EQ(posted.count(HTClockScheduledNotificationsDidChangeNotification), 1u);
        EXPECT_EQ(alarmShown(), c.shown);
        // A notification without a date, or without the status bar item, still counts as
        // scheduled.
        EXPECT_EQ(manager->scheduledLocalNotifications().size(), c.schedule.size());
        EXPECT_EQ(TKCountdownManager::sharedManager()->shortcutItemUpdateCount(), shortcutUpdates + 1);
    }

    std::vector<std::string> fired;
    // Each firing overwrites the list, so the later check for "nap" alone also shows that "wake"
    // was not relayed with it.
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTClockAlarmsDidFireNotification, nullptr, nullptr,
        [&](const auto& notification) { fired = identifiers(notification->userInfo()); });
    clockSchedules({alarm("wake", 60), alarm("nap", 120)});
    runUntilIdle();
    advance(59.9);
    runUntilIdle();
    EXPECT_TRUE(fired.empty());
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(fired, std::vector<std::string>{"wake"});
    EXPECT_TRUE(alarmShown());
    // 59.9 + 0.1 + 60 = 120 s, when "nap" is due; with it gone no alarm is left to show.
    advance(60);
    runUntilIdle();
    EXPECT_EQ(fired, std::vector<std::string>{"nap"});
    EXPECT_FALSE(alarmShown());
}

// A snoozed alarm fires nine minutes later; a cancelled one never does.
TEST_F(HTClockNotificationManagerTest, SnoozeAndCancel)
{
    auto manager = HTClockNotificationManager::sharedInstance();
    std::vector<std::string> fired;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTClockAlarmsDidFireNotification, nullptr, nullptr, [&](const auto& notification) {
            // Appends, so an unwanted or repeated firing would stay visible in the final
            // comparison.
            for (const auto& identifier : identifiers(notification->userInfo()))
                fired.push_back(identifier);
        });
    clockSchedules({alarm("wake", 10), alarm("nap", 20)});
    runUntilIdle();
    bool snoozed = false;
    manager->snoozeScheduledLocalNotificationWithCompletion(manager->scheduledLocalNotifications().front(),
                                                            [&] { snoozed = true; });
    // The front is read afresh: the snooze has already taken "wake" from that place, so this
    // cancels "nap".
    manager->cancelScheduledLocalNotification(manager->scheduledLocalNotifications().front());
    runUntilIdle();
    EXPECT_TRUE(snoozed);
    UESLocalNotifications result;
    manager->scheduledLocalNotificationsWithResult([&](const UESLocalNotifications& notifications) { result = notifications; });
    runUntilIdle();
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front()->identifier(), "wake");
    // Nine minutes are 540 s, counted from the snooze and not from the original due time, which
    // would give 550. This stretch also passes the original times of 10 s and 20 s, so silence
    // here covers both alarms.
    advance(539.9);
    runUntilIdle();
    EXPECT_TRUE(fired.empty());
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(fired, std::vector<std::string>{"wake"});
}
