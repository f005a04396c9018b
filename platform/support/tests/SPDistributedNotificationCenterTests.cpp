#include "support/SPDistributedNotificationCenter.h"

#include "foundation/FNNotificationCenter.h"

#include <gtest/gtest.h>

// Posts reach the clients listening at the time, only while the server runs; each start and stop
// of a client is announced on the default centre with the centre as object.
TEST(SPDistributedNotificationCenter, PostsReachListeningClients)
{
    auto center = SPDistributedNotificationCenter::centerNamed("com.example.center");
    EXPECT_EQ(SPDistributedNotificationCenter::centerNamed("com.example.center"), center);
    int starts = 0, stops = 0;
    auto started = FNNotificationCenter::defaultCenter()->addObserverForName(
        SPDistributedNotificationCenterClientDidStartListeningNotification, center, nullptr, [&](const auto&) { ++starts; });
    auto stopped = FNNotificationCenter::defaultCenter()->addObserverForName(
        SPDistributedNotificationCenterClientDidStopListeningNotification, center, nullptr, [&](const auto&) { ++stops; });
    const auto early = center->clientStartsListening();
    center->postNotificationNameUserInfo("before", FNValue());
    center->runServer();
    center->postNotificationNameUserInfo("first", FNValue());
    const auto late = center->clientStartsListening();
    center->clientStopsListening(early);
    center->clientStopsListening(early);
    center->postNotificationNameUserInfo("second", FNValue::dictionary({{"key", 1}}));
    ASSERT_EQ(center->deliveriesToClient(early).size(), 1u);
    EXPECT_EQ(center->deliveriesToClient(early)[0].name, "first");
    ASSERT_EQ(center->deliveriesToClient(late).size(), 1u);
    EXPECT_EQ(center->deliveriesToClient(late)[0].userInfo["key"].integerValue(), 1);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 1);
}
