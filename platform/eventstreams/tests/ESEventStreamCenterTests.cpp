#include "eventstreams/ESEventStreamCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A center on a fresh directory; events cross a real reader thread, so the test waits on the main
// run loop for them to be handed over (the deadline only guards against a hang).
class ESEventStreamCenterTest : public testing::Test {
protected:
    void TearDown() override
    {
        center_.reset();
        FNRunLoopTesting::resetForTesting();
    }

    // Runs the main run loop until the count of received events reaches the goal.
    void runUntilReceived(const std::vector<std::string>& received, std::size_t goal)
    {
        for (int turn = 0; turn < 100 && received.size() < goal; ++turn)
            FNRunLoop::main()->runInMode(kFNRunLoopDefaultMode, 10.0, true);
    }

    FNTemporaryDevice device_;
    const std::string path_ = device_.root();
    std::shared_ptr<ESEventStreamCenter> center_ = std::make_shared<ESEventStreamCenter>(path_);
};

} // namespace

// Events reach the stream's handler on the main queue, on the main thread, in order; a new handler
// replaces the old one on the same socket.
TEST_F(ESEventStreamCenterTest, DeliversEventsToTheHandlerOnItsQueue)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    bool onMainThread = true;
    ASSERT_TRUE(center_->setHandlerForStream("stream", FNQueue::main(), [&](const std::string& event) {
        onMainThread = onMainThread && FNIsMainThread();
        first.push_back(event);
    }));
    EXPECT_EQ(center_->directory().post("stream", "one"), 1u);
    EXPECT_EQ(center_->directory().post("stream", "two"), 1u);
    runUntilReceived(first, 2);
    EXPECT_EQ(first, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(onMainThread);

    ASSERT_TRUE(center_->setHandlerForStream("stream", FNQueue::main(),
                                             [&](const std::string& event) { second.push_back(event); }));
    EXPECT_EQ(center_->directory().subscribers("stream"), std::vector<pid_t>{::getpid()});
    center_->directory().post("stream", "three");
    runUntilReceived(second, 1);
    EXPECT_EQ(second, std::vector<std::string>{"three"});
    EXPECT_EQ(first.size(), 2u);
}

// Removing a handler takes the process off the stream; the others keep theirs.
TEST_F(ESEventStreamCenterTest, RemovingAHandlerLeavesTheStream)
{
    std::vector<std::string> received;
    ASSERT_TRUE(center_->setHandlerForStream("a", FNQueue::main(), [](const std::string&) {}));
    ASSERT_TRUE(center_->setHandlerForStream("b", FNQueue::main(),
                                             [&](const std::string& event) { received.push_back(event); }));
    EXPECT_EQ(center_->streamsWithHandlers(), (std::vector<std::string>{"a", "b"}));
    center_->removeHandlerForStream("a");
    EXPECT_EQ(center_->streamsWithHandlers(), std::vector<std::string>{"b"});
    EXPECT_EQ(center_->directory().post("a", "lost"), 0u);
    EXPECT_EQ(center_->directory().post("b", "kept"), 1u);
    runUntilReceived(received, 1);
    EXPECT_EQ(received, std::vector<std::string>{"kept"});

    EXPECT_FALSE(center_->setHandlerForStream("../escape", FNQueue::main(), [](const std::string&) {}));
    center_.reset();
    EXPECT_TRUE(ESEventStreamDirectory(path_).subscribers("b").empty());
}
