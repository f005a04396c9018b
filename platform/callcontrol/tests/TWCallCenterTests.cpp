#include "callcontrol/TWCallCenter.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The status of each call-status notification, in order.
struct CallStatusLog {
    std::vector<int> statuses;
    std::shared_ptr<FNNotificationObservation> observation;
    CallStatusLog()
    {
        observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            TWCallCenterCallStatusChangedNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
                statuses.push_back(std::static_pointer_cast<TWCall>(note->object())->status());
            });
    }
};

} // namespace

// A dialled call is sending, then active; ending it leaves the list before its notification,
// which comes on the main queue's next turn.
TEST(TWCallCenter, DialConnectEnd)
{
    CallStatusLog log;
    auto center = TWCallCenter::sharedInstance();
    auto call = center->dialCall("555-0100");
    EXPECT_EQ(center->currentCallCount(), 1u);
    EXPECT_TRUE(log.statuses.empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    center->setCallStatus(call, TWCallStatusActive);
    EXPECT_EQ(center->callWithStatus(TWCallStatusActive), call);
    FNRunLoopTesting::runUntilIdleForTesting();
    center->disconnectCall(call);
    EXPECT_EQ(center->currentCallCount(), 0u);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(log.statuses, (std::vector<int>{3, 1, 6}));
}

// Resuming the held call holds the active one; ending the current call activates the held one.
TEST(TWCallCenter, HoldSwapAndEnd)
{
    auto center = TWCallCenter::sharedInstance();
    auto first = center->dialCall("555-0100");
    center->setCallStatus(first, TWCallStatusActive);
    auto second = center->receiveCall("555-0199");
    center->answerCall(second);
    EXPECT_EQ(first->status(), TWCallStatusHeld);
    center->resumeCall(first);
    EXPECT_EQ(first->status(), TWCallStatusActive);
    EXPECT_EQ(second->status(), TWCallStatusHeld);
    center->disconnectCurrentCallAndActivateHeld();
    EXPECT_EQ(center->currentCalls(), std::vector{second});
    EXPECT_EQ(second->status(), TWCallStatusActive);
}

// The displayed call prefers a ringing call, then a sending one, then the active one.
TEST(TWCallCenter, DisplayedCall)
{
    auto center = TWCallCenter::sharedInstance();
    EXPECT_FALSE(center->displayedCallFromCalls(nullptr));
    auto active = center->dialCall("555-0100");
    center->setCallStatus(active, TWCallStatusActive);
    EXPECT_EQ(center->displayedCallFromCalls(nullptr), active);
    auto ringing = center->receiveCall("555-0199");
    EXPECT_EQ(center->displayedCallFromCalls(nullptr), ringing);
}

// The picked route is marked among the pickable ones, and the change is announced.
TEST(TWAudioSystemController, PickedRoute)
{
    int changes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        TWAudioSystemAudioPickableRoutesChanged, nullptr, nullptr, [&](const auto&) { ++changes; });
    auto audio = TWAudioSystemController::sharedAudioSystemController();
    audio->setPickableRoutes({"Receiver", "Speaker"}, "Speaker");
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto routes = audio->pickableRoutesForCategoryAndMode("PhoneCall", std::nullopt);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0][AQController_RouteDescriptionKey_RouteCurrentlyPicked].asBoolean(), false);
    EXPECT_EQ(routes[1][AQController_RouteDescriptionKey_RouteCurrentlyPicked].asBoolean(), true);
    EXPECT_EQ(changes, 1);
}
