#include "foundation/FNClock.h"
#include "foundation/FNDispatchGroup.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWSerialQueue.h"
#include "groundwork/GWSerializedRequestQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GWSerializedRequestQueueTest : public testing::Test {
protected:
    static void run() { FNRunLoopTesting::runUntilIdleForTesting(); }

    FNVirtualClockScope clock_;
};

} // namespace

// Blocks run in order on the main queue, not while the queue is suspended; sync runs what waits first.
TEST_F(GWSerializedRequestQueueTest, SerialQueueKeepsOrderAndSuspends)
{
    auto queue = GWSerialQueue::queueWithLabel("test.serial");
    std::vector<int> ran;
    queue->async([&] { ran.push_back(1); });
    queue->async([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    queue->suspend();
    queue->suspend();
    run();
    EXPECT_TRUE(ran.empty());
    queue->resume();
    run();
    EXPECT_TRUE(ran.empty()) << "two suspensions need two resumptions";
    queue->resume();
    queue->sync([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    queue->setSpecificForKey("tag", 1);
    EXPECT_EQ(queue->getSpecific("tag"), 1);
    queue->removeSpecificForKey("tag");
    EXPECT_EQ(queue->getSpecific("tag"), 0);
}

// A group is left once its block has run, or when the queue goes with the block unrun.
TEST_F(GWSerializedRequestQueueTest, GroupsFollowTheirBlocks)
{
    auto group = std::make_shared<FNDispatchGroup>();
    auto queue = GWSerialQueue::queueWithLabel("test.group");
    bool ran = false;
    queue->asyncInGroup(group, [&] { ran = true; });
    EXPECT_EQ(group->count(), 1);
    run();
    EXPECT_TRUE(ran);
    EXPECT_EQ(group->count(), 0);
    queue->suspend();
    queue->asyncInGroup(group, [] {});
    EXPECT_EQ(group->count(), 1);
    queue = nullptr;
    EXPECT_EQ(group->count(), 0);
}

// Requests run one at a time; an asynchronous one holds the next until it completes; invalid ones are dropped unrun.
TEST_F(GWSerializedRequestQueueTest, RequestsWaitAndAreDroppedWhenInvalid)
{
    auto serial = GWSerialQueue::queueWithLabel("test.requests");
    serial->setSpecificForKey("valid", 1);
    std::weak_ptr<GWSerialQueue> weak = serial;
    auto requests = std::make_shared<GWSerializedRequestQueue>(serial, [weak] { auto held = weak.lock(); return held && held->getSpecific("valid") == 1; });
    std::vector<std::string> ran;
    GWSerializedRequestQueue::Completion finish;
    requests->addAsyncRequest([&](const GWSerializedRequestQueue::Completion& completion) {
        ran.push_back("async");
        finish = completion;
    });
    requests->addRequest([&] { ran.push_back("next"); });
    run();
    EXPECT_EQ(ran, std::vector<std::string>{"async"});
    finish();
    finish();
    run();
    EXPECT_EQ(ran, (std::vector<std::string>{"async", "next"}));

    serial->suspend();
    requests->addRequest([&] { ran.push_back("dropped"); });
    serial->removeSpecificForKey("valid");
    serial->resume();
    run();
    EXPECT_EQ(ran, (std::vector<std::string>{"async", "next"}));
}
