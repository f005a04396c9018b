#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class GXImage;
class HTFMappedImageCache;
class HTViewSnapshotProvider;
class PWView;

// One picture of the home screen and one of the lock screen over the current wallpaper, for other
// processes: kept in an image cache, marked stale (location bits 1 lock, 2 home) when what they
// show changes, and redrawn ahead while the screen is dark.
class HTWallpaperPreviewSnapshotCache : public FNObject {
public:
    explicit HTWallpaperPreviewSnapshotCache(std::shared_ptr<HTFMappedImageCache> imageCache);
    ~HTWallpaperPreviewSnapshotCache() override;
    // Starts observing the icon model's and the backlight's notifications.
    void startObserving();

    std::shared_ptr<GXImage> lockScreenSnapshot();
    std::shared_ptr<GXImage> homeScreenSnapshot();
    void invalidateSnapshotsForLocations(int locations);
    void regenerateSnapshotsForLocationsWithCompletion(int locations, std::function<void()> completion);
    int invalidatedLocations() const { return invalidatedLocations_; }

    // Icon model: an icon came or went on the home screen, or the model laid out again.
    void nodeDidAddContainedNodeIdentifiers() { invalidateSnapshotsForLocations(2); }
    void nodeDidRemoveContainedNodeIdentifiers() { invalidateSnapshotsForLocations(2); }
    void _modelWillLayout() {}
    void _modelDidLayout() { invalidateSnapshotsForLocations(2); }
    void _backlightFadeFinished();

    // The views drawn for each picture: the home screen's preview view (the home-screen wallpaper
    // alone while there is no home screen) and the lock screen's preview view.
    using PreviewViewFactory = std::function<std::shared_ptr<PWView>()>;
    static PreviewViewFactory& homeScreenPreviewFactory();
    static PreviewViewFactory& lockScreenPreviewFactory();
    std::shared_ptr<HTViewSnapshotProvider> _homeScreenSnapshotProvider();
    std::shared_ptr<HTViewSnapshotProvider> _lockScreenSnapshotProvider();

private:
    std::shared_ptr<GXImage> snapshotFor(const char* key, int bit,
                                         const std::function<std::shared_ptr<HTViewSnapshotProvider>()>& makeProvider);
    void store(const char* key, const std::shared_ptr<GXImage>& image);

    std::shared_ptr<HTFMappedImageCache> imageCache_;
    int invalidatedLocations_ = 0;
};
