#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FCNotifyCenterTest : public testing::Test {
protected:
    FNVirtualClockScope clock;
    std::shared_ptr<FCNotifyCenter> center = FCNotifyCenter::sharedInstance();
};

} // namespace

// check() reports a post since the token's last check, and always on the first check.
TEST_F(FCNotifyCenterTest, CheckReportsPostsSinceTheLastCheck)
{
    const std::optional<int> token = center->registerCheck("com.example.ringerstate");
    ASSERT_TRUE(token);
    EXPECT_TRUE(center->check(*token));
    EXPECT_FALSE(center->check(*token));
    center->post("com.example.ringerstate");
    center->post("com.example.ringerstate");
    center->post("com.example.other");
    EXPECT_TRUE(center->check(*token));
    EXPECT_FALSE(center->check(*token));
    // A state change alone is not a post.
    center->setState(*token, 7);
    EXPECT_FALSE(center->check(*token));
}

// The state belongs to the name: every token of the name and the name-level calls see it, and
// every post is recorded with the state of that moment.
TEST_F(FCNotifyCenterTest, StateBelongsToTheName)
{
    const int writer = *center->registerCheck("com.example.callinterruptedapp");
    const int reader = *center->registerCheck("com.example.callinterruptedapp");
    EXPECT_EQ(center->getState(reader), 0u);
    EXPECT_TRUE(center->setState(writer, 1));
    center->post("com.example.callinterruptedapp");
    EXPECT_EQ(center->getState(reader), 1u);
    EXPECT_EQ(center->stateForName("com.example.callinterruptedapp"), 1u);
    center->setStateForName("com.example.callinterruptedapp", 0xFFFFFFFFFFFFFFFFull);
    center->post("com.example.callinterruptedapp");
    EXPECT_EQ(center->getState(writer), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(center->postedNamesForTesting(),
              (std::vector<FCNotifyCenter::Post>{{"com.example.callinterruptedapp", 1},
                                                 {"com.example.callinterruptedapp", 0xFFFFFFFFFFFFFFFFull}}));
    center->clearRecordForTesting();
    EXPECT_TRUE(center->postedNamesForTesting().empty());
}

// A long session's record of posts keeps the latest ones, in order, and no more than a bounded
// number, however many posts there were.
TEST_F(FCNotifyCenterTest, RecordOfPostsStaysBounded)
{
    for (int index = 0; index < 10000; ++index)
        center->post("com.example.post" + std::to_string(index));
    const std::vector<FCNotifyCenter::Post> record = center->postedNamesForTesting();
    ASSERT_GE(record.size(), 1024u);
    EXPECT_LT(record.size(), 2048u);
    for (std::size_t index = 0; index < record.size(); ++index)
        EXPECT_EQ(record[index].name, "com.example.post" + std::to_string(10000 - record.size() + index));
}

// Bad names and unknown or cancelled tokens fail instead of doing anything.
TEST_F(FCNotifyCenterTest, InvalidNamesAndTokensFail)
{
    for (const std::string& name : {std::string(), std::string("a\0b", 3)}) {
        EXPECT_FALSE(center->registerCheck(name));
        EXPECT_FALSE(center->registerDispatch(name, FNQueue::main(), [](int) {}));
        EXPECT_FALSE(center->post(name));
    }
    const int token = *center->registerCheck("com.example.thermalsunlightstate");
    EXPECT_TRUE(center->isValidToken(token));
    EXPECT_TRUE(center->cancel(token));
    EXPECT_FALSE(center->cancel(token));
    EXPECT_FALSE(center->isValidToken(token));
    EXPECT_FALSE(center->check(token));
    EXPECT_FALSE(center->setState(token, 1));
    EXPECT_FALSE(center->getState(token));
    EXPECT_TRUE(center->postedNamesForTesting().empty());
}

// Dispatch handlers run on their queue after each post of their name, with their token; a
// token cancelled before delivery hears nothing.
TEST_F(FCNotifyCenterTest, DispatchRegistrationsRunOnTheirQueue)
{
    std::vector<int> heard;
    const int kept = *center->registerDispatch("com.example.lockstate", FNQueue::main(), [&](int token) {
        EXPECT_TRUE(FNIsMainThread());
        heard.push_back(token);
    });
    const int cancelled = *center->registerDispatch("com.example.lockstate", FNQueue::main(),
                                                    [&](int token) { heard.push_back(token); });
    auto background = FNQueue::serial("com.example.notify");
    const int elsewhere = *center->registerDispatch("com.example.lockstate", background, [&](int token) {
        EXPECT_TRUE(background->isCurrent());
        FNQueue::main()->async([&heard, token] { heard.push_back(token); });
    });
    center->post("com.example.lockstate");
    center->post("com.example.unrelated");
    EXPECT_TRUE(heard.empty());
    center->cancel(cancelled);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, (std::vector<int>{kept, elsewhere}));
}
