#include "applications/HTSceneSnapshotDataProvider.h"

#include "applications/HTSnapshotDataProviderContext.h"
#include "core/HTSharesurfFunctions.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "tessera/TZBitmap.h"

#include <cmath>

HTSceneSnapshotDataProvider::HTSceneSnapshotDataProvider(std::shared_ptr<SHSceneSnapshot> snapshot, float scaleFactor)
    : snapshot_(std::move(snapshot)), scaleFactor_(scaleFactor)
{
    FN_PARAMETER_ASSERT_TEXT(snapshot_ != nullptr, "snapshot");
    context_ = std::make_shared<HTSnapshotDataProviderContext>();
    if (const auto& source = snapshot_->context()) {
        context_->setSceneID(source->sceneID());
        context_->setScale(source->scale());
        context_->setOpaque(source->isOpaque());
    }
}

std::shared_ptr<FKSnapshotDataProviderContext> HTSceneSnapshotDataProvider::context() const
{
    std::lock_guard lock(mutex_);
    return context_;
}

std::shared_ptr<TZBitmap> HTSceneSnapshotDataProvider::Sharesurf()
{
    std::lock_guard lock(mutex_);
    // Captured here, on the queue that writes the picture, if no one has yet.
    auto surface = snapshot_ && snapshot_->capture() ? snapshot_->surface() : nullptr;
    if (!surface || std::fabs(scaleFactor_ - 1.0f) <= 1e-4f)
        return surface;
    if (!processedSurface_)
        processedSurface_ = HTCreateScaledSharesurf(surface, scaleFactor_);
    return processedSurface_;
}

std::shared_ptr<TZBitmap> HTSceneSnapshotDataProvider::fetchImage()
{
    if (cachedImage_)
        return cachedImage_;
    // The scene snapshot's pixels are never drawn into once made, so its surface itself is the
    // image: a screen-sized copy for every save would only cost memory and its traffic. A scaled
    // surface is the provider's own already.
    if (auto surface = Sharesurf()) {
        cachedImage_ = surface;
        std::lock_guard lock(mutex_);
        // Scaled from an opaque picture pixel by pixel, the smaller one is opaque too.
        knownOpaque_ = snapshot_ && snapshot_->isOpaque();
    }
    _invalidateSnapshotData();
    return cachedImage_;
}

bool HTSceneSnapshotDataProvider::fetchedImageIsKnownOpaque() const
{
    std::lock_guard lock(mutex_);
    return cachedImage_ && knownOpaque_;
}

void HTSceneSnapshotDataProvider::_invalidateSnapshotData()
{
    std::lock_guard lock(mutex_);
    processedSurface_.reset();
    snapshot_.reset();
    context_.reset();
}
