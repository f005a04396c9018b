#include "hearthfoundation/HTFBitmapContext.h"

#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <gtest/gtest.h>

// Bytes of a context: 4 per pixel of the size at the scale, rounded up; unknown types need none.
TEST(HTFBitmapContext, BytesNeeded)
{
    EXPECT_EQ(HTFBitmapContextBytesNeeded({60, 60}, 2, 0), 120u * 120u * 4u);
    EXPECT_EQ(HTFBitmapContextBytesNeeded({10.2, 1}, 1, 0), 11u * 4u);
    EXPECT_EQ(HTFBitmapContextBytesNeeded({60, 60}, 2, 1), 0u);
    EXPECT_EQ(HTFBitmapContextBytesNeeded({60, 60}, 0, 0), 0u);
}

// A drawing lands in a pool slot when it fits, and is refused by the pool when it does not.
TEST(HTFBitmapContext, ImagesInAPool)
{
    SPMemoryPool pool("pool", 20 * 20 * 4);
    auto image = HTFCreateImageFromBitmapContext({10, 10}, 2, 0, &pool, [](HTFBitmapContext& context) {
        context.fillRect(FNRect::make(5, 5, 5, 5), 0x000000FF);
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->memoryPoolLabel(), "pool");
    EXPECT_EQ(image->bitmap()->pixelAt(15, 15), 0x000000FFu);
    EXPECT_EQ(image->bitmap()->pixelAt(5, 5), 0u);
    EXPECT_EQ(pool.slotsInUse(), 1u);
    EXPECT_FALSE(HTFCreateImageFromBitmapContext({11, 10}, 2, 0, &pool, nullptr));
    auto unpooled = HTFCreateImageFromBitmapContext({11, 10}, 2, 0, nullptr, nullptr);
    ASSERT_TRUE(unpooled);
    EXPECT_TRUE(unpooled->memoryPoolLabel().empty());
}
