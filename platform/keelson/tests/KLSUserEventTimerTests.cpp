#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSUserEventTimer.h"
#include "keelson/tests/KLSServerTest.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

class KLSUserEventTimerTest : public KLSServerTest {
protected:
    // The uptimes at which the idle notification arrived, relative to the origin (the test's start).
    std::vector<double> idleTimes(std::optional<double> origin = std::nullopt) const
    {
        std::vector<double> times;
        for (const auto& delivery : recorder.deliveries())
            if (delivery.name == kKLSHIDServicesUserEventIdled)
                times.push_back(delivery.uptime - origin.value_or(start));
        return times;
    }

    const double start = now();
    KLSNotificationRecorder recorder{{kKLSHIDServicesUserEventIdled, kKLSHIDServicesUserEventUnIdled,
                                      kKLSHIDServicesUserEventPresent, kKLSHIDServicesUserEventOccurred,
                                      kKLSHIDServicesSafeToSetIdleTimerNotification}};
};

} // namespace

// The idle notification comes exactly the armed time after arming, and only once per idle period.
TEST_F(KLSUserEventTimerTest, IdlesOnceAfterTheArmedTimeWithoutUserEvents)
{
    KLSHIDServicesResetUserEventTimer(40, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(39.9);
    EXPECT_TRUE(idleTimes().empty());
    FNRunLoopTesting::advanceTimeForTesting(200);
    EXPECT_EQ(idleTimes(), std::vector<double>{40});
    EXPECT_TRUE(server->userEventTimer()->isIdle());
}

// Every user event starts the countdown again, so idling follows the last event.
TEST_F(KLSUserEventTimerTest, UserEventsRestartTheCountdown)
{
    KLSHIDServicesResetUserEventTimer(10, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(8);
    server->input()->injectUserEvent();
    FNRunLoopTesting::advanceTimeForTesting(8);
    server->input()->injectUserEvent();
    FNRunLoopTesting::advanceTimeForTesting(30);
    EXPECT_EQ(idleTimes(), std::vector<double>{26});
}

// Where each mode counts from: a user event at 0, arming 6 s later.
TEST_F(KLSUserEventTimerTest, ModesCountFromNowOrFromTheLastUserEvent)
{
    struct Case {
        int mode;
        float seconds;
        std::optional<double> idleAt;
    };
    const Case cases[] = {
        {KLSUserEventTimer::kModeOff, 10, std::nullopt},
        {KLSUserEventTimer::kModeClear, 10, 16},
        {KLSUserEventTimer::kModeRearm, 10, 16},
        {KLSUserEventTimer::kModeRearmRetroactively, 10, 10},
        // Already past: the idle notification goes out at once.
        {KLSUserEventTimer::kModeRearmRetroactively, 4, 6},
        // A negative time switches the clock off whatever the mode.
        {KLSUserEventTimer::kModeRearm, -1, std::nullopt},
        // Zero idles at once.
        {KLSUserEventTimer::kModeClear, 0, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << test.mode << ", " << test.seconds << " s");
        server->resetForTesting();
        recorder.clear();
        const double eventTime = now();
        server->input()->injectUserEvent();
        FNRunLoopTesting::advanceTimeForTesting(6);
        KLSHIDServicesResetUserEventTimer(test.seconds, test.mode);
        FNRunLoopTesting::advanceTimeForTesting(100);
        EXPECT_EQ(idleTimes(eventTime), test.idleAt ? std::vector<double>{*test.idleAt} : std::vector<double>{});
    }
}

// The first user event after idling reports un-idled before present; later ones report present only.
TEST_F(KLSUserEventTimerTest, FirstUserEventAfterIdlingReportsUnIdled)
{
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(5);
    recorder.clear();
    server->input()->injectUserEvent();
    server->input()->injectUserEvent();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{kKLSHIDServicesUserEventUnIdled, kKLSHIDServicesUserEventPresent,
                                        kKLSHIDServicesUserEventPresent}));
    EXPECT_FALSE(server->userEventTimer()->isIdle());
}

// Clearing or re-arming starts a fresh idle period, so the shell hears idle again (the lock screen's
// short timer); re-arming retroactively does not report the same period twice.
TEST_F(KLSUserEventTimerTest, RearmingAfterIdlingStartsAFreshPeriodUnlessRetroactive)
{
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(10);
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearmRetroactively);
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_EQ(idleTimes(), std::vector<double>{5});

    KLSHIDServicesResetUserEventTimer(6, KLSUserEventTimer::kModeClear);
    FNRunLoopTesting::advanceTimeForTesting(1);
    recorder.clear();
    server->input()->injectUserEvent(); // the cleared period was never reported idle
    FNRunLoopTesting::advanceTimeForTesting(6);
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{kKLSHIDServicesUserEventPresent, kKLSHIDServicesUserEventIdled}));
}

// Switching the clock off while idle keeps the period: the next user event still reports un-idled.
TEST_F(KLSUserEventTimerTest, SwitchingOffKeepsTheIdlePeriod)
{
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(5);
    KLSHIDServicesResetUserEventTimer(-1, KLSUserEventTimer::kModeOff);
    recorder.clear();
    server->input()->injectUserEvent();
    FNRunLoopTesting::advanceTimeForTesting(60);
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{kKLSHIDServicesUserEventUnIdled, kKLSHIDServicesUserEventPresent}));
}

// The shell clears the timer with the largest float: armed, but it never runs out.
TEST_F(KLSUserEventTimerTest, LargestFloatNeverIdles)
{
    KLSHIDServicesResetUserEventTimer(FLT_MAX, KLSUserEventTimer::kModeClear);
    EXPECT_FALSE(server->userEventTimer()->idleFireDate());
    server->input()->injectUserEvent();
    FNRunLoopTesting::advanceTimeForTesting(1.0e7);
    EXPECT_TRUE(idleTimes().empty());
    EXPECT_EQ(server->userEventTimer()->mode(), KLSUserEventTimer::kModeClear);
}

// Asking for the next user event reports exactly one, after present.
TEST_F(KLSUserEventTimerTest, NextUserEventIsReportedOnce)
{
    KLSHIDServicesNotifyOnNextUserEvent();
    EXPECT_TRUE(server->userEventTimer()->isWaitingForNextUserEvent());
    server->input()->injectUserEvent();
    server->input()->injectUserEvent();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{kKLSHIDServicesUserEventPresent, kKLSHIDServicesUserEventOccurred,
                                        kKLSHIDServicesUserEventPresent}));
}

// An unknown mode or a duration that is not a number is refused and leaves the armed countdown.
TEST_F(KLSUserEventTimerTest, BadResetsAreRefused)
{
    FNLogCapture log;
    KLSHIDServicesResetUserEventTimer(10, KLSUserEventTimer::kModeRearm);
    KLSHIDServicesResetUserEventTimer(3, 7);
    KLSHIDServicesResetUserEventTimer(std::nanf(""), KLSUserEventTimer::kModeRearm);
    EXPECT_TRUE(log.contains("Refusing to reset the user event timer with the unknown mode 7"));
    EXPECT_TRUE(log.contains("Refusing to reset the user event timer to a duration that is not a number"));
    FNRunLoopTesting::advanceTimeForTesting(20);
    EXPECT_EQ(idleTimes(), std::vector<double>{10});
    EXPECT_EQ(server->callsNamedForTesting("KLSHIDServicesResetUserEventTimer").size(), 3u);
}

// Until the server is ready the shell must not set the timer; becoming ready is announced once.
TEST_F(KLSUserEventTimerTest, BecomingSafeToSetTheIdleTimerIsAnnounced)
{
    EXPECT_TRUE(KLSHIDServicesSafeToResetIdleTimer());
    server->userEventTimer()->setSafeToReset(false);
    EXPECT_FALSE(KLSHIDServicesSafeToResetIdleTimer());
    server->userEventTimer()->setSafeToReset(true);
    server->userEventTimer()->setSafeToReset(true);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(), std::vector<std::string>{kKLSHIDServicesSafeToSetIdleTimerNotification});
}

// A reset drops the countdown of the old server.
TEST_F(KLSUserEventTimerTest, ResetForTestingStopsTheCountdown)
{
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearm);
    server->resetForTesting();
    FNRunLoopTesting::advanceTimeForTesting(10);
    EXPECT_TRUE(idleTimes().empty());
    EXPECT_TRUE(server->callsForTesting().empty());
}
