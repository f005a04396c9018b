#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSUserEventTimer.h"
#include "keelson/tests/KLSServerTest.h"

#include <functional>

namespace {

using KLSInputTest = KLSServerTest;

constexpr int kConsumerPage = 12;
constexpr int kBackKey = 548;

} // namespace

// Touches are rejected while the screen is off for the shell (HID user interface locked) or an object
// is reported near the sensor; a rejected touch does not count as a user event.
TEST_F(KLSInputTest, TouchesAreRejectedWhileLockedOrNearTheFace)
{
    struct Case {
        bool locked;
        int proximityMode;
        bool objectNear;
        bool delivered;
    };
    const Case cases[] = {
        {true, 0, false, false}, {false, 0, false, true},
        {false, 3, true, false}, {false, 0, true, true}, // detection off: nothing is reported near
        {false, 3, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << test.locked << ", mode " << test.proximityMode << ", near "
                                        << test.objectNear);
        server->resetForTesting();
        KLSHIDServicesSetHIDUILockedState(test.locked, false);
        KLSHIDServicesRequestProximityDetectionMode(test.proximityMode);
        server->injectProximityChange(test.objectNear);
        const double before = server->userEventTimer()->lastUserEventTime();
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(server->injectTouch(), test.delivered);
        EXPECT_EQ(server->userEventTimer()->lastUserEventTime() > before, test.delivered);
    }
}

// Cancelling a press ends it: its release reaches no one, other buttons keep their presses, and the
// next press of the same button works again.
TEST_F(KLSInputTest, CancelledPressSwallowsItsRelease)
{
    server->injectButtonDown(kConsumerPage, kBackKey, "car");
    server->injectButtonDown(kConsumerPage, kBackKey, "main");
    KLHIDServicesCancelPhysicalButtonEvents(kConsumerPage, kBackKey, "car");
    EXPECT_FALSE(server->isButtonDown(kConsumerPage, kBackKey, "car"));
    EXPECT_TRUE(server->isButtonDown(kConsumerPage, kBackKey, "main"));
    EXPECT_FALSE(server->injectButtonUp(kConsumerPage, kBackKey, "car"));
    EXPECT_TRUE(server->injectButtonUp(kConsumerPage, kBackKey, "main"));

    server->injectButtonDown(kConsumerPage, kBackKey, "car");
    EXPECT_TRUE(server->injectButtonUp(kConsumerPage, kBackKey, "car"));
    FNLogCapture log;
    EXPECT_FALSE(server->injectButtonUp(kConsumerPage, kBackKey, "car"));
    EXPECT_TRUE(log.contains("which is not down"));
}

// Presses are user events even while touches are rejected: a button wakes an idle device.
TEST_F(KLSInputTest, ButtonPressEndsAnIdlePeriodWhileTouchesAreRejected)
{
    KLSNotificationRecorder recorder({kKLSHIDServicesUserEventUnIdled});
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_FALSE(server->injectTouch());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(recorder.names().empty());
    server->injectButtonDown(kConsumerPage, 0x40, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(), std::vector<std::string>{kKLSHIDServicesUserEventUnIdled});
}

// What the sensor reports reaches observers as the notification's state, only while detection is on,
// and only when it changes; switching detection off while near reports far.
TEST_F(KLSInputTest, ProximityChangesReachObserversWithTheirState)
{
    KLSNotificationRecorder recorder({kKLSHIDServicesProximityChangedNotification});
    const std::function<void()> steps[] = {
        [&] { server->injectProximityChange(true); }, // detection off: nothing reported
        [&] { KLSHIDServicesRequestProximityDetectionMode(3); },
        [&] { server->injectProximityChange(true); }, // no change
        [&] { server->injectProximityChange(false); },
        [&] { server->injectProximityChange(true); },
        [&] { KLSHIDServicesRequestProximityDetectionMode(0); },
    };
    for (const auto& step : steps) {
        step();
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    std::vector<std::uint64_t> states;
    for (const auto& delivery : recorder.deliveries())
        states.push_back(delivery.state);
    EXPECT_EQ(states, (std::vector<std::uint64_t>{1, 0, 1, 0}));
    EXPECT_FALSE(server->isObjectInProximity());
}

// The notifications the server posts on its own reach the shell's observers.
TEST_F(KLSInputTest, InjectedNotificationsReachObservers)
{
    KLSNotificationRecorder recorder({kKLSHIDServicesUserEventPresenceExpired, kKLSHIDServicesStackshotTaken});
    server->injectUserPresenceExpired();
    server->injectStackshotTaken();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{kKLSHIDServicesUserEventPresenceExpired, kKLSHIDServicesStackshotTaken}));
}
