#include "support/HTShellTestCase.h"

#include "core/HTNotifications.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "foundation/FNUserDefaults.h"
#include "stagehand/SHSystemApp.h"

#include <gtest/gtest.h>

namespace {

// A device in New York (or a zone of the test's choosing) with the in-process significant-time
// notifications recorded.
class HTSignificantTimeTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        setTimeZone("America/New_York");
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTSignificantTimeChangedNotification, nullptr, nullptr,
            [this](const std::shared_ptr<FNNotification>& notification) {
                posted_.push_back(notification->userInfo()[HTSignificantTimeChangeWasMidnight].boolValue());
            });
    }
    static void setTimeZone(const std::string& name)
    {
        auto global = FNUserDefaults::globalDomain();
        global->setObjectForKey(name, "TimeZone");
        ASSERT_TRUE(global->synchronize());
    }
    // 2027-01-01 at the New York local time given, as a wall date.
    static FNDate newYork(int hour, int minute, int second)
    {
        return FNDate::withTimeIntervalSince1970(1798761600.0 + 5 * 3600 + hour * 3600 + minute * 60 + second);
    }
    static bool systemWidePosted()
    {
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            if (post.name == "SignificantTimeChangeNotification")
                return true;
        return false;
    }

    std::shared_ptr<FNNotificationObservation> observation_;
    std::vector<bool> posted_;
};

} // namespace

// Armed at 23:59:58 local the midnight timer fires at 00:00:05 of the next day, posting both
// notifications, and arms itself again for the following midnight.
TEST_F(HTSignificantTimeTest, MidnightTimerFiresFiveSecondsAfterTheNextMidnight)
{
    clock_.clock().setNow(newYork(23, 59, 58));
    // The clock runs from the launch: the home screen's first showing is not waited for.
    bootIntoFirstTransition();
    ASSERT_TRUE(hearth()->midnightFireDate().has_value());
    EXPECT_DOUBLE_EQ(hearth()->midnightFireDate()->timeIntervalSince1970(), newYork(24, 0, 5).timeIntervalSince1970());
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();

    advance(6);
    EXPECT_TRUE(posted_.empty());
    advance(1.5);
    EXPECT_EQ(posted_, std::vector<bool>{true});
    EXPECT_TRUE(systemWidePosted());
    EXPECT_TRUE(log_.contains("Posting SignificantTimeChangeNotification for reason: Midnight Passed"));
    EXPECT_DOUBLE_EQ(hearth()->midnightFireDate()->timeIntervalSince1970(), newYork(48, 0, 5).timeIntervalSince1970());
}

// A device asleep across midnight posts on wake when the fire date has passed, and only re-arms
// when it is still ahead.
TEST_F(HTSignificantTimeTest, WakeAfterMidnightPostsOnce)
{
    clock_.clock().setNow(newYork(22, 0, 0));
    boot();
    clock_.clock().setNow(newYork(23, 0, 0));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTWorkspaceDidWakeFromSleepNotification);
    EXPECT_TRUE(posted_.empty());
    EXPECT_DOUBLE_EQ(hearth()->midnightFireDate()->timeIntervalSince1970(), newYork(24, 0, 5).timeIntervalSince1970());

    clock_.clock().setNow(newYork(24, 1, 0));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTWorkspaceDidWakeFromSleepNotification);
    EXPECT_EQ(posted_, std::vector<bool>{true});
    EXPECT_TRUE(log_.contains("for reason: Midnight Passed"));
}

// A zone with daylight saving arms the transition timer; a sleep across both midnight and the
// transition posts for both. A zone without daylight saving leaves the timer unset.
TEST_F(HTSignificantTimeTest, DaylightSavingTimer)
{
    boot();
    ASSERT_NE(hearth()->daylightSavingsTimer(), nullptr);
    // 2027-03-14 02:00 in New York, 07:00 UTC.
    clock_.clock().setNow(FNDate::withTimeIntervalSince1970(1805007600.0 + 1));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTWorkspaceDidWakeFromSleepNotification);
    EXPECT_TRUE(log_.contains("for reason: Midnight Passed"));
    EXPECT_TRUE(log_.contains("for reason: Daylight Savings Time Change"));
    EXPECT_EQ(posted_, (std::vector<bool>{true, true}));

    setTimeZone("Asia/Tokyo");
    runUntilIdle();
    advance(0.2);
    EXPECT_EQ(hearth()->daylightSavingsTimer(), nullptr);
}

// A burst of clock sets within 0.1 s posts once, without the midnight flag.
TEST_F(HTSignificantTimeTest, BurstOfClockSetsPostsOnce)
{
    clock_.clock().setNow(newYork(10, 0, 0));
    boot();
    clock_.clock().setNow(newYork(11, 0, 0));
    runUntilIdle();
    advance(0.05);
    clock_.clock().setNow(newYork(12, 0, 0));
    clock_.clock().setNow(newYork(13, 0, 0));
    runUntilIdle();
    advance(0.2);
    EXPECT_EQ(posted_, std::vector<bool>{false});
}

// A clock set re-arms the midnight timer on the new wall time: set forward to just before
// midnight, midnight passes five seconds after it and not two hours of uptime later.
TEST_F(HTSignificantTimeTest, ClockSetRearmsMidnightOnTheNewTime)
{
    clock_.clock().setNow(newYork(22, 0, 0));
    boot();
    clock_.clock().setNow(newYork(23, 59, 50));
    runUntilIdle();
    advance(0.2);
    EXPECT_EQ(posted_, std::vector<bool>{false});
    ASSERT_TRUE(hearth()->midnightFireDate().has_value());
    EXPECT_DOUBLE_EQ(hearth()->midnightFireDate()->timeIntervalSince1970(), newYork(24, 0, 5).timeIntervalSince1970());
    advance(15);
    EXPECT_EQ(posted_, (std::vector<bool>{false, true}));
    EXPECT_TRUE(log_.contains("for reason: Midnight Passed"));

    // Set back a day: the next midnight is the same one again.
    clock_.clock().setNow(newYork(20, 0, 0));
    runUntilIdle();
    advance(0.2);
    EXPECT_DOUBLE_EQ(hearth()->midnightFireDate()->timeIntervalSince1970(), newYork(24, 0, 5).timeIntervalSince1970());
}

// Before launch has finished a time change does nothing.
TEST_F(HTSignificantTimeTest, IgnoredBeforeLaunchFinished)
{
    SHCreateSystemApplicationInitialScene();
    auto unlaunched = std::make_shared<Hearth>();
    unlaunched->significantTimeChange();
    advance(1);
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(unlaunched->midnightTimer(), nullptr);
}
