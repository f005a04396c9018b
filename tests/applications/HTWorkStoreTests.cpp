#include "applications/HTWorkStore.h"
#include "foundation/FNClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

class HTWorkStoreTestObserver : public HTWorkStoreObserver {
public:
    void workDidChange(const std::shared_ptr<HTWorkStore>&) override { ++changes; }
    std::atomic<int> changes = 0;
};

class HTWorkStoreTest : public testing::Test {
protected:
    std::shared_ptr<HTWorkStore> store(std::uint32_t bound, double defaultPeriod = 0)
    {
        auto made = std::make_shared<HTWorkStore>(bound);
        made->setDefaultWorkExpirationPeriod(defaultPeriod);
        made->addObserver(observer_);
        return made;
    }

    // An item that records its name when run.
    std::shared_ptr<HTWorkItem> item(const std::string& name)
    {
        return std::make_shared<HTWorkItem>([this, name] { ran_.push_back(name); });
    }

    void run(const HTWorkStore::WorkItems& items)
    {
        for (const auto& each : items)
            each->work()();
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTWorkStoreTestObserver> observer_ = std::make_shared<HTWorkStoreTestObserver>();
    std::vector<std::string> ran_;
};

} // namespace

// A bound of 1 keeps only the newest item of a key; a bound of 0 keeps all, newest first.
TEST_F(HTWorkStoreTest, BoundPerKey)
{
    auto one = store(1);
    one->addWorkItemForKey(item("first"), "com.example.a");
    one->addWorkItemForKey(item("second"), "com.example.a");
    run(*one->dequeueWorkForKey("com.example.a"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"second"}));

    ran_.clear();
    auto unbounded = store(0);
    for (const char* name : {"first", "second", "third"})
        unbounded->addWorkItemForKey(item(name), "com.example.a");
    run(*unbounded->dequeueWorkForKey("com.example.a"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"third", "second", "first"}));
}

// With a 48-hour period an item is dropped at the next add once it is older than the cutoff; one
// exactly at the cutoff stays.
TEST_F(HTWorkStoreTest, StrictCutoff)
{
    auto made = store(0, 172800);
    made->addWorkItemForKey(item("old"), "com.example.a");
    made->waitUntilIdle();
    clock_.clock().advance(172800);
    made->addWorkItemForKey(item("new"), "com.example.a");
    made->waitUntilIdle();
    EXPECT_EQ(made->workItemsPerKey()["com.example.a"].size(), 2u);
    clock_.clock().advance(0.001);
    run(*made->dequeueWorkForKey("com.example.a"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"new"}));
}

// A key's own period of 0 keeps its work forever under a positive default.
TEST_F(HTWorkStoreTest, KeyPeriodOverridesDefault)
{
    auto made = store(0, 10);
    made->setWorkExpirationPeriodForKey(0, "com.example.kept");
    made->addWorkItemForKey(item("kept"), "com.example.kept");
    made->addWorkItemForKey(item("gone"), "com.example.gone");
    made->waitUntilIdle();
    clock_.clock().advance(11);
    run(*made->dequeueWorkForKey("com.example.kept"));
    run(*made->dequeueWorkForKey("com.example.gone"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"kept"}));
}

// Dequeuing a key with only expired work answers an empty list, drops the key and tells the
// observers; a key never given work answers nothing and tells nobody.
TEST_F(HTWorkStoreTest, ExpiredOnlyDequeue)
{
    auto made = store(1, 5);
    made->addWorkItemForKey(item("stale"), "com.example.a");
    made->waitUntilIdle();
    EXPECT_EQ(observer_->changes, 1);
    clock_.clock().advance(6);
    auto taken = made->dequeueWorkForKey("com.example.a");
    made->waitUntilIdle();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->empty());
    EXPECT_TRUE(made->keysWithWork().empty());
    EXPECT_EQ(observer_->changes, 2);

    EXPECT_FALSE(made->dequeueWorkForKey("com.example.never"));
    made->waitUntilIdle();
    EXPECT_EQ(observer_->changes, 2);
}

// Keys are listed most recently given work first; an observer added twice is told once per change.
TEST_F(HTWorkStoreTest, KeysOrderAndObserversOnce)
{
    auto made = store(0);
    made->addObserver(observer_);
    made->addWorkItemForKey(item("a"), "com.example.a");
    made->addWorkItemForKey(item("b"), "com.example.b");
    made->addWorkItemForKey(item("a2"), "com.example.a");
    EXPECT_EQ(made->keysWithWork(), (std::vector<std::string>{"com.example.a", "com.example.b"}));
    made->waitUntilIdle();
    EXPECT_EQ(observer_->changes, 3);
    EXPECT_EQ(made->observers().size(), 1u);
    made->removeObserver(observer_);
    made->purgeWorkForKey("com.example.b");
    made->waitUntilIdle();
    EXPECT_EQ(observer_->changes, 3);
    EXPECT_EQ(made->keysWithWork(), (std::vector<std::string>{"com.example.a"}));
}
