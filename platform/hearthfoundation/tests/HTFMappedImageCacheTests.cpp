#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTFMappedImageCache.h"

#include <gtest/gtest.h>

class HTFMappedImageCacheTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
};

// Entries survive a new cache object of the same name; emptying removes them from disk too.
TEST_F(HTFMappedImageCacheTest, EntriesPersistUntilEmptied)
{
    const FNData pixels{1, 2, 3};
    HTFMappedImageCache::withName("Icons")->setImageDataForKey(pixels, "com.example.app@2x");
    auto reopened = HTFMappedImageCache::withName("Icons");
    EXPECT_EQ(reopened->imageDataForKey("com.example.app@2x"), pixels);
    EXPECT_FALSE(reopened->imageDataForKey("other"));
    reopened->removeAllObjects();
    EXPECT_FALSE(HTFMappedImageCache::withName("Icons")->imageDataForKey("com.example.app@2x"));
    EXPECT_FALSE(device_.exists("/home/Library/Caches/MappedImageCache/Icons"));
}

// The generator runs only for a missing key, and a key can never name a path outside the cache.
TEST_F(HTFMappedImageCacheTest, GeneratesOnceAndKeepsKeysInside)
{
    auto cache = HTFMappedImageCache::sessionCache();
    EXPECT_EQ(cache, HTFMappedImageCache::sessionCache());
    int made = 0;
    auto generator = [&]() -> std::optional<FNData> {
        ++made;
        return FNData{9};
    };
    EXPECT_EQ(cache->imageDataForKeyGeneratingIfNecessary("../../escape", generator), FNData{9});
    EXPECT_EQ(cache->imageDataForKeyGeneratingIfNecessary("../../escape", generator), FNData{9});
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(device_.exists("/home/Library/escape"));
    EXPECT_TRUE(device_.exists("/home/Library/Caches/MappedImageCache/Session/%2E.%2F..%2Fescape"));
    EXPECT_FALSE(cache->imageDataForKeyGeneratingIfNecessary("none", [] { return std::optional<FNData>(); }));
}
