#include "support/SPMemoryPool.h"

#include <gtest/gtest.h>

// A slot goes back to the pool when its last holder lets go and is handed out again, zeroed.
TEST(SPMemoryPool, SlotsAreReused)
{
    SPMemoryPool pool("test", 64);
    auto first = pool.allocateSlot();
    ASSERT_TRUE(first);
    first.get()[3] = 7;
    std::uint8_t* address = first.get();
    auto second = pool.allocateSlot();
    EXPECT_EQ(pool.mappedSlotCount(), 2u);
    EXPECT_EQ(pool.slotsInUse(), 2u);
    first.reset();
    EXPECT_EQ(pool.slotsInUse(), 1u);
    auto again = pool.allocateSlot();
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(again.get()[3], 0);
    EXPECT_EQ(pool.mappedSlotCount(), 2u);
}

// A slot may outlive its pool; a pool of empty slots hands out nothing.
TEST(SPMemoryPool, SlotOutlivesPoolAndEmptySlots)
{
    std::shared_ptr<std::uint8_t> slot;
    {
        SPMemoryPool pool("short", 16);
        slot = pool.allocateSlot();
    }
    slot.get()[15] = 1;
    slot.reset();
    EXPECT_FALSE(SPMemoryPool("empty", 0).allocateSlot());
}
