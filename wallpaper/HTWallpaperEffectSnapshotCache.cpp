/*
 * Looks up derived pictures as PNG data in the shared session image cache and decodes them at the
 * screen scale on each request, with the caller's generator wrapped so that it runs when the cache
 * asks for missing data. The prefixed keys of the pictures given out are remembered in a set, so a
 * wallpaper change or the destructor removes those entries and leaves the rest of the session
 * cache alone.
 */
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"

#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "wallpaper/HTWallpaperController.h"

HTWallpaperEffectSnapshotCache::~HTWallpaperEffectSnapshotCache()
{
    forgetAll();
}

std::shared_ptr<HTWallpaperEffectSnapshotCache> HTWallpaperEffectSnapshotCache::sharedInstance()
{
    static FNProcessWide<HTWallpaperEffectSnapshotCache> cache([] {
        auto made = std::make_shared<HTWallpaperEffectSnapshotCache>();
        HTWallpaperController::sharedInstance()->addObserverForVariant(made, 1);
        return made;
    });
    return cache.get();
}

std::shared_ptr<GXImage> HTWallpaperEffectSnapshotCache::snapshotForKeyWithGenerationBlockIfNecessary(
    const std::string& key, const std::function<std::shared_ptr<GXImage>()>& generator)
{
    FN_ASSERT(!key.empty(), "key cannot be nil or empty");
    const std::string cacheKey = FNFormat("wallpaperEffectSnapshotCache-%@", key);
    const double scale = HTScreenScale() > 0 ? HTScreenScale() : 1;
    std::optional<FNData> data =
        HTFMappedImageCache::sessionCache()->imageDataForKeyGeneratingIfNecessary(cacheKey, [&]() -> std::optional<FNData> {
            // A missing generator and a null image both become "no data", which makes the whole
            // call return null and records no key.
            auto image = generator ? generator() : nullptr;
            return image ? std::optional<FNData>(image->pngData()) : std::nullopt;
        });
    if (!data)
        return nullptr;
    auto image = GXImage::imageWithData(*data, scale);
    if (image)
        mappedImageKeys_.insert(cacheKey);
    return image;
}

void HTWallpaperEffectSnapshotCache::wallpaperWillChangeForVariant(int)
{
    forgetAll();
}

void HTWallpaperEffectSnapshotCache::forgetAll()
{
    auto cache = HTFMappedImageCache::sessionCache();
    for (const std::string& key : mappedImageKeys_)
        cache->removeImageForKey(key);
    mappedImageKeys_.clear();
}
