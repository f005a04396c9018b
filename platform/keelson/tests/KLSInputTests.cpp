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

// The panel's touches are rejected while the screen is off for the shell (HID user interface locked)
// or an object is reported near the sensor, a car screen's never; a rejected touch does not count
// as a user event.
TEST_F(KLSInputTest, TouchesAreRejectedWhileLockedOrNearTheFace)
{
    struct Case {
        bool locked;
        int proximityMode;
        bool objectNear;
        bool delivered;
        const char* display = "main";
    };
    const Case cases[] = {
        {true, 0, false, false}, {false, 0, false, true},
        {false, 3, true, false}, {false, 0, true, true}, // detection off: nothing is reported near
        {false, 3, false, true},
        // A car's screen is not the panel the lock and the sensor stand for.
        {true, 0, false, true, "car"}, {false, 3, true, true, "car"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << test.locked << ", mode " << test.proximityMode << ", near "
                                        << test.objectNear << ", display " << test.display);
        server->resetForTesting();
        KLSHIDServicesSetHIDUILockedState(test.locked, false);
        KLSHIDServicesRequestProximityDetectionMode(test.proximityMode);
        server->proximity()->injectChange(test.objectNear);
        const double before = server->userEventTimer()->lastUserEventTime();
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(server->input()->injectTouch(test.display), test.delivered);
        EXPECT_EQ(server->userEventTimer()->lastUserEventTime() > before, test.delivered);
    }
}

// Cancelling a press ends it: its release reaches no one, other buttons keep their presses, and the
// next press of the same button works again.
TEST_F(KLSInputTest, CancelledPressSwallowsItsRelease)
{
    server->input()->injectButtonDown(kConsumerPage, kBackKey, "car");
    server->input()->injectButtonDown(kConsumerPage, kBackKey, "main");
    KLHIDServicesCancelPhysicalButtonEvents(kConsumerPage, kBackKey, "car");
    EXPECT_FALSE(server->input()->isButtonDown(kConsumerPage, kBackKey, "car"));
    EXPECT_TRUE(server->input()->isButtonDown(kConsumerPage, kBackKey, "main"));
    EXPECT_FALSE(server->input()->injectButtonUp(kConsumerPage, kBackKey, "car"));
    EXPECT_TRUE(server->input()->injectButtonUp(kConsumerPage, kBackKey, "main"));

    server->input()->injectButtonDown(kConsumerPage, kBackKey, "car");
    EXPECT_TRUE(server->input()->injectButtonUp(kConsumerPage, kBackKey, "car"));
    FNLogCapture log;
    EXPECT_FALSE(server->input()->injectButtonUp(kConsumerPage, kBackKey, "car"));
    EXPECT_TRUE(log.contains("which is not down"));
}

// Presses are user events even while touches are rejected: a button wakes an idle device.
TEST_F(KLSInputTest, ButtonPressEndsAnIdlePeriodWhileTouchesAreRejected)
{
    KLSNotificationRecorder recorder({kKLSHIDServicesUserEventUnIdled});
    KLSHIDServicesResetUserEventTimer(5, KLSUserEventTimer::kModeRearm);
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_FALSE(server->input()->injectTouch());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(recorder.names().empty());
    server->input()->injectButtonDown(kConsumerPage, 0x40, "main");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(), std::vector<std::string>{kKLSHIDServicesUserEventUnIdled});
}

// What the sensor reports reaches observers as the notification's state, only while detection is on,
// and only when it changes; switching detection off while near reports far.
TEST_F(KLSInputTest, ProximityChangesReachObserversWithTheirState)
{
    KLSNotificationRecorder recorder({kKLSHIDServicesProximityChangedNotification});
    const std::function<void()> steps[] = {
        [&] { server->proximity()->injectChange(true); }, // detection off: nothing reported
        [&] { KLSHIDServicesRequestProximityDetectionMode(3); },
        [&] { server->proximity()->injectChange(true); }, // no change
        [&] { server->proximity()->injectChange(false); },
        [&] { server->proximity()->injectChange(true); },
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
    EXPECT_FALSE(server->proximity()->isObjectReported());
}

// The notifications the server posts on its own reach the shell's observers.
TEST_F(KLSInputTest, InjectedNotificationsReachObservers)
{
    KLSNotificationRecorder recorder({kKLSHIDServicesUserEventPresenceExpired, kKLSHIDServicesStackshotTaken});
    server->input()->injectUserPresenceExpired();
    server->input()->injectStackshotTaken();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{kKLSHIDServicesUserEventPresenceExpired, kKLSHIDServicesStackshotTaken}));
}

// A device turn reaches the system application's handler on the main queue, and the handler stays
// across resets; the orientation and proximity event clients are kept as the shell sets them.
TEST_F(KLSServerTest, DeviceOrientationEventsAndClients)
{
    std::vector<int> heard;
    server->orientation()->setEventHandler([&heard](int orientation) { heard.push_back(orientation); });
    server->resetForTesting();
    server->orientation()->injectDeviceOrientationChange(5);
    EXPECT_TRUE(heard.empty()) << "delivered on the main queue, not at once";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, std::vector<int>{5});
    EXPECT_EQ(server->orientation()->nonFlatDeviceOrientation(), 1);

    KLSHIDServicesSetOrientationEventsClient("com.varnel.hearth", true, 16);
    EXPECT_EQ(server->orientation()->eventsClient(), "com.varnel.hearth");
    EXPECT_TRUE(server->orientation()->eventsEnabled());
    KLSHIDServicesSetProximityEventsClient(std::nullopt, 5);
    EXPECT_FALSE(server->proximity()->eventsClient().has_value());
    EXPECT_EQ(server->proximity()->eventsMode(), 5);
    server->orientation()->setEventHandler(nullptr);
}

// Unlocking tells the handler of the orientation the device lies in (the last one not flat) when
// the lock kept another; a lock at the device's own orientation, or no lock, tells it nothing.
TEST_F(KLSServerTest, UnlockingTellsOfTheOrientationTheLockHeldBack)
{
    std::vector<int> heard;
    server->orientation()->setEventHandler([&heard](int orientation) { heard.push_back(orientation); });
    auto orientation = server->orientation();
    orientation->lockOrientation(1, false);
    orientation->injectDeviceOrientationChange(3);
    orientation->injectDeviceOrientationChange(5);
    FNRunLoopTesting::runUntilIdleForTesting();
    heard.clear();
    orientation->unlockOrientation();
    EXPECT_TRUE(heard.empty()) << "delivered on the main queue, not at once";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, std::vector<int>{3});

    heard.clear();
    orientation->unlockOrientation();
    orientation->lockOrientation(3, true);
    orientation->unlockOrientation();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(heard.empty());
    server->orientation()->setEventHandler(nullptr);
}
