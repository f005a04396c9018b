#pragma once

#include "foundation/FNObject.h"
#include "framekeep/FKSnapshotDataProvider.h"

#include <memory>
#include <mutex>

class HTSnapshotDataProviderContext;
class SHSceneSnapshot;
class TZBitmap;

// Hands the snapshot service the pixels of a scene snapshot, scaled by a factor: at factor 1 the
// scene snapshot's own surface, which is never drawn into. It holds the scene snapshot until the
// image is fetched and only the image afterwards.
class HTSceneSnapshotDataProvider : public FNObject, public FKSnapshotDataProvider {
public:
    HTSceneSnapshotDataProvider(std::shared_ptr<SHSceneSnapshot> snapshot, float scaleFactor);

    // The surface to read: the scene snapshot's, or its scaled copy (made once) for a factor not 1.
    std::shared_ptr<TZBitmap> Sharesurf();
    void _invalidateSnapshotData();

    // FKSnapshotDataProvider
    // None once the image has been fetched.
    std::shared_ptr<FKSnapshotDataProviderContext> context() const override;
    std::shared_ptr<TZBitmap> fetchImage() override;
    bool fetchedImageIsKnownOpaque() const override;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<SHSceneSnapshot> snapshot_;
    std::shared_ptr<HTSnapshotDataProviderContext> context_;
    const float scaleFactor_;
    std::shared_ptr<TZBitmap> cachedImage_;
    std::shared_ptr<TZBitmap> processedSurface_;
    bool knownOpaque_ = false;
};
