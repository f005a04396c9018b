#include "foundation/FNProcessState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> made{0};

struct Counted {
    Counted() : serial(++made) {}
    ~Counted() { alive = false; }
    int serial;
    std::atomic<bool> alive{true};
};

FNProcessWide<Counted>& counted()
{
    static auto* wide = new FNProcessWide<Counted>;
    return *wide;
}

} // namespace

// Once made, the object is handed out as it stands until a reset or a set replaces it; whatever
// replaced it is what the next reader sees.
TEST(FNProcessWideTest, ReadersSeeWhatReplacedTheObject)
{
    FNProcessState::resetForTesting();
    made = 0;
    EXPECT_EQ(counted().getIfMade(), nullptr);
    const std::shared_ptr<Counted> first = counted().get();
    EXPECT_EQ(first->serial, 1);
    EXPECT_EQ(counted().get(), first);
    EXPECT_EQ(counted().getIfMade(), first);

    FNProcessState::resetForTesting();
    EXPECT_EQ(counted().getIfMade(), nullptr);
    const std::shared_ptr<Counted> second = counted().get();
    EXPECT_EQ(second->serial, 2);
    EXPECT_EQ(counted().get(), second);

    auto replacement = std::make_shared<Counted>();
    counted().set(replacement);
    EXPECT_EQ(counted().get(), replacement);
    EXPECT_EQ(counted().getIfMade(), replacement);

    counted().set(nullptr);
    EXPECT_EQ(counted().getIfMade(), nullptr);
    EXPECT_EQ(counted().get()->serial, 4);
    EXPECT_EQ(made, 4);
}

// Readers on other threads keep reading while the main thread resets: each gets a live object.
TEST(FNProcessWideTest, ResetWhileOthersReadLeavesNoReaderWithADeadObject)
{
    std::atomic<bool> stop{false};
    std::atomic<int> dead{0};
    std::vector<std::thread> readers;
    for (int thread = 0; thread < 4; ++thread)
        readers.emplace_back([&] {
            while (!stop) {
                const std::shared_ptr<Counted> object = counted().get();
                if (!object || !object->alive)
                    ++dead;
                if (const std::shared_ptr<Counted> ifMade = counted().getIfMade(); ifMade && !ifMade->alive)
                    ++dead;
            }
        });
    for (int round = 0; round < 200; ++round) {
        FNProcessState::resetForTesting();
        FNProcessState::releaseRetired();
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(dead, 0);
}
