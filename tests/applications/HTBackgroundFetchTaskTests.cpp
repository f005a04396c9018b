#include "applications/HTBackgroundFetchTask.h"
#include "foundation/FNClock.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSProcessAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class HTBackgroundFetchTaskTest : public testing::Test {
protected:
    ~HTBackgroundFetchTaskTest() override
    {
        KLSProcessAssertionSimulation::reset();
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    std::shared_ptr<HTBackgroundFetchTask> start(std::uint32_t trigger = HTBackgroundFetchTriggerPushNotification,
                                                 std::int32_t sequence = 4)
    {
        return HTBackgroundFetchTask::initForApplicationTriggerSequenceNumberWithCompletion(
            "com.example.feed", trigger, sequence,
            [this](const std::shared_ptr<HTBackgroundFetchTask>&, std::int32_t result) { results_.push_back(result); });
    }

    static std::vector<std::shared_ptr<KLSProcessAssertion>> held()
    {
        return KLSProcessAssertion::heldAssertions("com.example.feed");
    }

    FNVirtualClockScope clock_;
    std::vector<std::int32_t> results_;
};

} // namespace

// The assertion carries flags 33, reason 10006 and the sequence number in its name; a first refusal
// is followed by a second request that holds, and the task runs on.
TEST_F(HTBackgroundFetchTaskTest, SecondTryHolds)
{
    KLSProcessAssertionSimulation::refuseNextAssertionsForBundleIdentifier("com.example.feed", 1);
    auto task = start();
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(held().size(), 1u);
    EXPECT_EQ(held()[0], task->assertion());
    EXPECT_EQ(held()[0]->flags(), 33u);
    EXPECT_EQ(held()[0]->reason(), 10006);
    EXPECT_TRUE(FNHoldRegistry::isHeld("process assertion", "Background Content Fetching (4)"));
    EXPECT_TRUE(results_.empty());
    EXPECT_FALSE(task->finished());
}

// Two refusals finish the task once with result 3; there is no third request.
TEST_F(HTBackgroundFetchTaskTest, TwoRefusalsFinish)
{
    KLSProcessAssertionSimulation::refuseNextAssertionsForBundleIdentifier("com.example.feed", 3);
    auto task = start();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(results_, (std::vector<std::int32_t>{HTBackgroundFetchResultProcessAssertionInvalidated}));
    EXPECT_TRUE(task->finished());
    EXPECT_FALSE(task->assertion());
    EXPECT_TRUE(held().empty());
}

// Finished before the refusal arrives: no second request is made.
TEST_F(HTBackgroundFetchTaskTest, FinishedBeforeRefusal)
{
    KLSProcessAssertionSimulation::refuseNextAssertionsForBundleIdentifier("com.example.feed", 1);
    auto task = start();
    task->finishWithResult(HTBackgroundFetchResultAppBecameForeground);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(results_, (std::vector<std::int32_t>{HTBackgroundFetchResultAppBecameForeground}));
}

// The server ending the assertion and the manager finishing race from two threads: the first
// finish wins and the completion runs once.
TEST_F(HTBackgroundFetchTaskTest, FirstFinishWins)
{
    auto task = start();
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(held().size(), 1u);
    KLSProcessAssertionSimulation::revokeAssertionsForBundleIdentifier("com.example.feed");
    KLSProcessAssertionSimulation::waitUntilAnswered();
    task->finishWithResult(HTBackgroundFetchResultRetrievedNewData);
    EXPECT_EQ(results_, (std::vector<std::int32_t>{HTBackgroundFetchResultProcessAssertionInvalidated}));

    auto second = start(HTBackgroundFetchTriggerPushNotification, 6);
    FNRunLoopTesting::runUntilIdleForTesting();
    second->finishWithResult(HTBackgroundFetchResultNoNewDataAvailable);
    KLSProcessAssertionSimulation::revokeAssertionsForBundleIdentifier("com.example.feed");
    KLSProcessAssertionSimulation::waitUntilAnswered();
    EXPECT_EQ(results_.back(), HTBackgroundFetchResultNoNewDataAvailable);
    EXPECT_EQ(results_.size(), 2u);
}

// Trigger names, and a value outside the table without one.
TEST_F(HTBackgroundFetchTaskTest, Descriptions)
{
    HTBackgroundFetchTask external("com.example.feed", HTBackgroundFetchTriggerExternalNotification, 7, nullptr);
    const std::string text = external.description();
    EXPECT_NE(text.find("-> com.example.feed trigger: External Notification sequenceNumber: 7"), std::string::npos) << text;
    EXPECT_FALSE(HTBackgroundFetchTriggerName(13));
    EXPECT_EQ(*HTBackgroundFetchTriggerName(6), "Push Notification - Debugging");
}
