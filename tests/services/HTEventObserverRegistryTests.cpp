#include "foundation/FCNotifyCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthservices/HTSEventObserver.h"
#include "services/HTEventObserverRegistry.h"

#include <gtest/gtest.h>

// Events reach other processes as system-wide notifications, from the global queue.
TEST(HTEventObserverRegistry, PostsEventsSystemWide)
{
    auto center = FCNotifyCenter::sharedInstance();
    center->clearRecordForTesting();
    HTEventObserverRegistry::sharedInstance()->postEventToInterestedObservers(HTSEventObserverEventUnlocked);
    FNRunLoopTesting::runUntilIdleForTesting();
    const auto posts = center->postedNamesForTesting();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, HTSEventObserverNotificationNameForEvent(HTSEventObserverEventUnlocked));
}

// A state is kept under its notification name, the name registered once however often it is set.
TEST(HTEventObserverRegistry, StatesFollowTheLastValue)
{
    auto registry = HTEventObserverRegistry::sharedInstance();
    auto center = FCNotifyCenter::sharedInstance();
    const std::string name = HTSEventObserverNotificationNameForEvent(HTSEventObserverStateDimmedForLock);
    registry->setValueForState(true, HTSEventObserverStateDimmedForLock);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(center->stateForName(name), 1u);
    registry->setValueForState(false, HTSEventObserverStateDimmedForLock);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(center->stateForName(name), 0u);
}

// Observer tokens by event: only their low 32 bits count; an event stream's action 1 adds, any
// other removes, and a dictionary without a name is ignored.
TEST(HTEventObserverRegistry, ObserverTokens)
{
    auto registry = HTEventObserverRegistry::sharedInstance();
    registry->addObserverWithTokenForEvent(0x100000007ULL, "dimmed");
    EXPECT_EQ(registry->observersForEvent("dimmed"), std::set<std::uint32_t>{7});
    const FNValue event = FNValue::dictionary({{kHTSEventObserverEventNameKey, "dimmed"}});
    registry->handleEventTokenAction(event, 9, 1);
    registry->handleEventTokenAction(FNValue::dictionary(), 11, 1);
    registry->handleEventTokenAction(FNValue(), 12, 1);
    EXPECT_EQ(registry->observersForEvent("dimmed"), (std::set<std::uint32_t>{7, 9}));
    registry->handleEventTokenAction(event, 7, 0);
    registry->removeObserverWithTokenForEvent(9, "dimmed");
    registry->removeObserverWithTokenForEvent(9, "never");
    EXPECT_TRUE(registry->observersForEvent("dimmed").empty());
}
