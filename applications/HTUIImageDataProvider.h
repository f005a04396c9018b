#pragma once

#include "foundation/FNObject.h"
#include "framekeep/FKSnapshotDataProvider.h"

#include <memory>

class TZBitmap;

// Hands the snapshot service an image already in memory, scaled by a factor.
class HTUIImageDataProvider : public FNObject, public FKSnapshotDataProvider {
public:
    HTUIImageDataProvider(std::shared_ptr<TZBitmap> image, std::shared_ptr<FKSnapshotDataProviderContext> context, float scaleFactor);

    // FKSnapshotDataProvider
    std::shared_ptr<FKSnapshotDataProviderContext> context() const override { return context_; }
    // The image itself for a factor of 1.
    std::shared_ptr<TZBitmap> fetchImage() override;

private:
    const std::shared_ptr<TZBitmap> image_;
    const std::shared_ptr<FKSnapshotDataProviderContext> context_;
    const float scaleFactor_;
};
