#include "foundation/FNBlockCache.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// A freed block is made again for a size of its own step, never for a larger one.
TEST(FNBlockCacheTest, FreedBlockServesOnlySizesItHolds)
{
#if !FN_BLOCK_CACHE
    GTEST_SKIP() << "this build uses the C allocator alone";
#else
    struct Case {
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    const Case cases[] = {
        {1, 8, true},     {8, 1, true},     {9, 24, true},    {24, 9, true},    {24, 25, false},
        {25, 40, true},   {40, 41, false},  {100, 104, true}, {489, 504, true}, {504, 505, false}, {512, 513, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.freed << " then " << each.asked);
        void* freed = ::operator new(each.freed);
        ::operator delete(freed, each.freed);
        void* made = ::operator new(each.asked);
        EXPECT_EQ(made == freed, each.reused);
        EXPECT_GE(malloc_usable_size(made), each.asked);
        ::operator delete(made, each.asked);
    }
#endif
}

// A thread that freed many blocks keeps a bounded few, and its end gives them back.
TEST(FNBlockCacheTest, ThreadEndGivesItsBlocksBack)
{
    if (!kFNBlockCacheEnabled)
        GTEST_SKIP() << "this build uses the C allocator alone";
    // What a thread leaves behind in any case (its arena's own records).
    const auto leftAfter = [](int blockCount, std::size_t* keptWhileRunning) {
        const std::size_t before = mallinfo2().uordblks;
        std::thread([blockCount, keptWhileRunning, before] {
            std::vector<std::unique_ptr<std::array<char, 64>>> blocks;
            blocks.reserve(std::size_t(blockCount));
            for (int index = 0; index < blockCount; ++index)
                blocks.push_back(std::make_unique<std::array<char, 64>>());
            blocks.clear();
            if (keptWhileRunning)
                *keptWhileRunning = mallinfo2().uordblks - before;
        }).join();
        return mallinfo2().uordblks - before;
    };
    leftAfter(0, nullptr);
    const std::size_t idle = leftAfter(0, nullptr);
    std::size_t keptWhileRunning = 0;
    const std::size_t busy = leftAfter(2000, &keptWhileRunning);
    EXPECT_LT(keptWhileRunning, 2000u * 64 / 4);
    EXPECT_EQ(busy, idle);
}

} // namespace
