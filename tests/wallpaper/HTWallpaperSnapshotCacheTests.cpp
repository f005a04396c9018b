#include "compositing/GXContext.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTViewSnapshotProvider.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HTWallpaperSnapshotCacheTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
        HTWallpaperPreviewSnapshotCache::homeScreenPreviewFactory() = [this] {
            ++homeRenders_;
            order_.push_back("home");
            return square({0, 1, 0, 1});
        };
        HTWallpaperPreviewSnapshotCache::lockScreenPreviewFactory() = [this] {
            order_.push_back("lock");
            return square({1, 0, 0, 1});
        };
        cache_ = std::make_shared<HTWallpaperPreviewSnapshotCache>(HTFMappedImageCache::withName("PreviewTest"));
        cache_->startObserving();
    }
    static std::shared_ptr<PWView> square(const GXColor& color)
    {
        auto view = std::make_shared<PWView>(FNRect::make(0, 0, 20, 20));
        view->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(color.red, color.green, color.blue, 1));
        return view;
    }
    int homeRenders_ = 0;
    std::vector<std::string> order_;
    std::shared_ptr<HTWallpaperPreviewSnapshotCache> cache_;
};

} // namespace

// A view renders synchronously into its picture, and the completion block runs after it.
TEST_F(HTWallpaperSnapshotCacheTest, ViewSnapshotProviderRendersTheView)
{
    auto provider = std::make_shared<HTViewSnapshotProvider>(square({0, 0, 1, 1}));
    int completions = 0;
    provider->setCompletionBlock([&] { ++completions; });
    auto image = provider->snapshot();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(3, 3), (GXColor{0, 0, 1, 1}));
    EXPECT_EQ(completions, 1);
    bool called = false;
    std::make_shared<HTViewSnapshotProvider>(nullptr)->snapshotWithImageBlock([&](const auto&) { called = true; });
    runUntilIdle();
    EXPECT_FALSE(called);
}

// Pictures are made once until invalidated; invalidating twice removes once; an icon change marks
// the home screen stale.
TEST_F(HTWallpaperSnapshotCacheTest, PreviewPicturesRenderOnceUntilStale)
{
    auto first = cache_->homeScreenSnapshot();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelAt(1, 1), (GXColor{0, 1, 0, 1}));
    cache_->homeScreenSnapshot();
    EXPECT_EQ(homeRenders_, 1);
    cache_->invalidateSnapshotsForLocations(2);
    cache_->invalidateSnapshotsForLocations(2);
    EXPECT_EQ(cache_->invalidatedLocations(), 2);
    cache_->homeScreenSnapshot();
    EXPECT_EQ(homeRenders_, 2);
    EXPECT_EQ(cache_->invalidatedLocations(), 0);
    FNNotificationCenter::defaultCenter()->postNotificationName("HTIconModelDidLayoutIconStateNotification");
    EXPECT_EQ(cache_->invalidatedLocations(), 2);
}

// Regenerating both renders the home screen, then the lock screen, then completes once; a fade
// that leaves the screen off regenerates what is stale ahead of time.
TEST_F(HTWallpaperSnapshotCacheTest, RegenerationOrderAndScreenOff)
{
    int completions = 0;
    cache_->regenerateSnapshotsForLocationsWithCompletion(3, [&] { ++completions; });
    runUntilIdle();
    EXPECT_EQ(order_, (std::vector<std::string>{"home", "lock"}));
    EXPECT_EQ(completions, 1);
    order_.clear();
    cache_->lockScreenSnapshot();
    EXPECT_TRUE(order_.empty());

    cache_->nodeDidAddContainedNodeIdentifiers();
    // With the screen on a fade changes nothing.
    FNNotificationCenter::defaultCenter()->postNotificationName("HTBacklightFadeFinishedNotification");
    EXPECT_EQ(cache_->invalidatedLocations(), 2);
    // Turning the screen off ends with a fade: the stale home picture is drawn ahead, once.
    order_.clear();
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    runUntilIdle();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(cache_->invalidatedLocations(), 0);
    EXPECT_NE(std::find(order_.begin(), order_.end(), "home"), order_.end());
    const int renders = homeRenders_;
    cache_->homeScreenSnapshot();
    EXPECT_EQ(homeRenders_, renders);
}

// Effect pictures are kept per key until the home wallpaper is about to change; a generator that
// answers none leaves nothing; an empty key is a programming error.
TEST_F(HTWallpaperSnapshotCacheTest, EffectSnapshotsForgetOnHomeChange)
{
    auto cache = HTWallpaperEffectSnapshotCache::sharedInstance();
    int made = 0;
    auto generate = [&] {
        ++made;
        GXContext context({4, 4}, 1, true);
        return context.image();
    };
    EXPECT_TRUE(cache->snapshotForKeyWithGenerationBlockIfNecessary("dock", generate));
    EXPECT_TRUE(cache->snapshotForKeyWithGenerationBlockIfNecessary("dock", generate));
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(cache->snapshotForKeyWithGenerationBlockIfNecessary("folder", [] { return nullptr; }));
    EXPECT_EQ(cache->mappedImageKeys().size(), 1u);
    HTWallpaperController::sharedInstance()->_handleWallpaperChangedForVariant(1);
    EXPECT_TRUE(cache->mappedImageKeys().empty());
    cache->snapshotForKeyWithGenerationBlockIfNecessary("dock", generate);
    EXPECT_EQ(made, 2);
    EXPECT_THROW(cache->snapshotForKeyWithGenerationBlockIfNecessary("", generate), FNInternalInconsistencyException);
}
