/*
 * Keeps rendered previews of the lock and home screens as PNG data in a mapped image cache, one
 * entry per screen. A bit mask records which entries have been invalidated: 1 stands for the lock
 * screen and 2 for the home screen. A snapshot is made either on demand, when a getter finds no
 * data, or ahead of time, when a backlight fade ends with the screen off. Both ways take a view
 * from a replaceable factory, render it through a snapshot provider, clear the screen's bit and
 * put the result in the cache.
 */
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"

#include "foundation/FNLargePageHeap.h"
#include "lockscreen/HTLockScreenPreviewView.h"

#include "compositing/GXImage.h"
#include "core/HTCommon.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "homescreen/root/HTHomeScreenPreviewView.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWImage.h"
#include "wallpaper/HTViewSnapshotProvider.h"
#include "wallpaper/HTWallpaperController.h"


namespace {

constexpr const char* kLockScreenSnapshotKey = "LockScreenSnapshot";
constexpr const char* kHomeScreenSnapshotKey = "HomeScreenSnapshot";

std::shared_ptr<PWView> wallpaperPreview(int variant)
{
    auto view = std::make_shared<PWImageView>(HTMainScreenBoundsForInterfaceOrientation(1));
    // Without a controller or a wallpaper view the image view is still returned, just without an
    // image.
    if (auto controller = HTWallpaperController::sharedInstanceIfExists())
        if (auto wallpaper = controller->_wallpaperViewForVariant(variant))
            view->setImage(PWImage::imageWithBitmap(wallpaper->displayedImage()));
    return view;
}

// The home screen's own preview, or the wallpaper alone while there is no home screen.
std::shared_ptr<PWView> homeScreenPreview()
{
    if (auto preview = HTHomeScreenPreviewView::preview())
        return preview;
    return wallpaperPreview(1);
}

std::shared_ptr<PWView> lockScreenPreview() { return HTLockScreenPreviewView::preview(); }

double scale()
{
    return HTScreenScale() > 0 ? HTScreenScale() : 1;
}

} // namespace

HTWallpaperPreviewSnapshotCache::HTWallpaperPreviewSnapshotCache(std::shared_ptr<HTFMappedImageCache> imageCache)
    : imageCache_(std::move(imageCache))
{
}

HTWallpaperPreviewSnapshotCache::~HTWallpaperPreviewSnapshotCache()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

void HTWallpaperPreviewSnapshotCache::startObserving()
{
    auto center = FNNotificationCenter::defaultCenter();
    // Needs an existing shared pointer, so this cannot be done in the constructor. The handlers
    // hold the cache weakly, and a notification that comes after its end does nothing.
    std::weak_ptr<HTWallpaperPreviewSnapshotCache> weak =
        std::static_pointer_cast<HTWallpaperPreviewSnapshotCache>(shared_from_this());
    auto on = [&](const char* name, void (HTWallpaperPreviewSnapshotCache::*handler)()) {
        center->addObserverForName(weak, name, nullptr, nullptr, [weak, handler](const auto&) {
            if (auto cache = weak.lock())
                ((*cache).*handler)();
        });
    };
    on("HTIconModelWillLayoutIconStateNotification", &HTWallpaperPreviewSnapshotCache::_modelWillLayout);
    on("HTIconModelDidLayoutIconStateNotification", &HTWallpaperPreviewSnapshotCache::_modelDidLayout);
    on(HTBacklightFadeFinishedNotification, &HTWallpaperPreviewSnapshotCache::_backlightFadeFinished);
}

HTWallpaperPreviewSnapshotCache::PreviewViewFactory& HTWallpaperPreviewSnapshotCache::homeScreenPreviewFactory()
{
    // Returned by reference so that a caller can put another factory in its place; the reset
    // object's function puts the default back.
    static PreviewViewFactory factory = homeScreenPreview;
    static const FNProcessStateReset reset([] { factory = homeScreenPreview; });
    return factory;
}

HTWallpaperPreviewSnapshotCache::PreviewViewFactory& HTWallpaperPreviewSnapshotCache::lockScreenPreviewFactory()
{
    static PreviewViewFactory factory = lockScreenPreview;
    static const FNProcessStateReset reset([] { factory = lockScreenPreview; });
    return factory;
}

std::shared_ptr<HTViewSnapshotProvider> HTWallpaperPreviewSnapshotCache::_homeScreenSnapshotProvider()
{
    auto view = homeScreenPreviewFactory()();
    auto provider = std::make_shared<HTViewSnapshotProvider>(view);
    // The factory may also return the plain wallpaper view or a replacement, and the cleanup
    // belongs to the home screen's own preview, so the type is checked first.
    if (std::dynamic_pointer_cast<HTHomeScreenPreviewView>(view))
        provider->setCompletionBlock([] { HTHomeScreenPreviewView::cleanupPreview(); });
    return provider;
}

std::shared_ptr<HTViewSnapshotProvider> HTWallpaperPreviewSnapshotCache::_lockScreenSnapshotProvider()
{
    return std::make_shared<HTViewSnapshotProvider>(lockScreenPreviewFactory()());
}

void HTWallpaperPreviewSnapshotCache::invalidateSnapshotsForLocations(int locations)
{
    // An entry is removed just when its bit is newly set, so repeated invalidations do not go to
    // the image cache again. With the mask at 2 and a call for 3, the lock screen entry alone is
    // removed and the mask becomes 3.
    if ((locations & 2) && !(invalidatedLocations_ & 2))
        imageCache_->removeImageForKey(kHomeScreenSnapshotKey);
    if ((locations & 1) && !(invalidatedLocations_ & 1))
        imageCache_->removeImageForKey(kLockScreenSnapshotKey);
    invalidatedLocations_ |= locations;
}

std::shared_ptr<GXImage> HTWallpaperPreviewSnapshotCache::snapshotFor(
    const char* key, int bit, const std::function<std::shared_ptr<HTViewSnapshotProvider>()>& makeProvider)
{
    std::optional<FNData> data = imageCache_->imageDataForKeyGeneratingIfNecessary(key, [&]() -> std::optional<FNData> {
        // Runs just when the cache has no data and asks for it. The bit is cleared before
        // rendering, so an invalidation that arrives while the snapshot is drawn sets it again and
        // is not lost. For the home screen a mask of 3 becomes 3 & ~2 = 1.
        invalidatedLocations_ &= ~bit;
        auto image = makeProvider()->snapshot();
        return image ? std::optional<FNData>(image->pngData()) : std::nullopt;
    });
    return data ? GXImage::imageWithData(*data, scale()) : nullptr;
}

std::shared_ptr<GXImage> HTWallpaperPreviewSnapshotCache::homeScreenSnapshot()
{
    return snapshotFor(kHomeScreenSnapshotKey, 2, [this] { return _homeScreenSnapshotProvider(); });
}

std::shared_ptr<GXImage> HTWallpaperPreviewSnapshotCache::lockScreenSnapshot()
{
    return snapshotFor(kLockScreenSnapshotKey, 1, [this] { return _lockScreenSnapshotProvider(); });
}

void HTWallpaperPreviewSnapshotCache::store(const char* key, const std::shared_ptr<GXImage>& image)
{
    // A failed rendering stores nothing and leaves the entry as it is.
    if (image)
        imageCache_->setImageDataForKey(image->pngData(), key);
}

void HTWallpaperPreviewSnapshotCache::regenerateSnapshotsForLocationsWithCompletion(int locations,
                                                                                   std::function<void()> completion)
{
    std::weak_ptr<HTWallpaperPreviewSnapshotCache> weak =
        std::static_pointer_cast<HTWallpaperPreviewSnapshotCache>(shared_from_this());
    // The work is chained from the back: the lock screen step wraps the completion, and the home
    // screen step then runs whatever stands here. For 3 the order is home screen, lock screen,
    // completion; for 0 the completion runs at once.
    std::function<void()> continuation = completion;
    if (locations & 1) {
        continuation = [weak, completion] {
            auto cache = weak.lock();
            if (!cache)
                return;
            // The provider is made inside the step, so the lock screen preview is not built until
            // the home screen rendering has finished.
            cache->_lockScreenSnapshotProvider()->snapshotWithImageBlock([weak, completion](const auto& image) {
                if (auto cache = weak.lock()) {
                    cache->invalidatedLocations_ &= ~1;
                    cache->store(kLockScreenSnapshotKey, image);
                }
                if (completion)
                    completion();
            });
        };
    }
    if (locations & 2) {
        auto provider = _homeScreenSnapshotProvider();
        provider->snapshotWithImageBlock([weak, continuation](const auto& image) {
            if (auto cache = weak.lock()) {
                cache->invalidatedLocations_ &= ~2;
                cache->store(kHomeScreenSnapshotKey, image);
            }
            if (continuation)
                continuation();
        });
        // The callback above runs the continuation, so falling through would run it twice.
        return;
    }
    if (continuation)
        continuation();
}

void HTWallpaperPreviewSnapshotCache::_backlightFadeFinished()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // Rendering waits for a dark screen. Without a backlight controller it goes ahead.
    if (backlight && backlight->screenIsOn())
        return;
    // The preview views and their full-screen drawings are let go once the renderings are done;
    // the memory they took goes back to the system rather than staying resident while idle.
    regenerateSnapshotsForLocationsWithCompletion(invalidatedLocations_, invalidatedLocations_ ? [] {
        // Queued on the main queue and not called directly, so that the current call can unwind
        // and release what it holds before the heap is trimmed. With no bits set an empty function
        // is passed and no trimming takes place.
        FNQueue::main()->async([] { FNReturnFreeHeapMemory(); });
    } : std::function<void()>());
    // Cleared at once, so a further fade does not start the same renderings again.
    invalidatedLocations_ = 0;
}
