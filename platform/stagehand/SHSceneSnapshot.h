#pragma once

#include "foundation/FNObject.h"

#include <memory>

class SHSceneSnapshotContext;
class TZBitmap;

// A picture of a scene taken now: the pixels of its layers within the context's frame, back to
// front, over black when the context is opaque. The surface is the pixels' storage; whoever shows
// the picture holds it.
class SHSceneSnapshot : public FNObject {
public:
    SHSceneSnapshot(std::shared_ptr<SHSceneSnapshotContext> context, std::shared_ptr<TZBitmap> surface)
        : context_(std::move(context)), surface_(std::move(surface))
    {
    }

    const std::shared_ptr<SHSceneSnapshotContext>& context() const { return context_; }
    const std::shared_ptr<TZBitmap>& surface() const { return surface_; }

private:
    const std::shared_ptr<SHSceneSnapshotContext> context_;
    const std::shared_ptr<TZBitmap> surface_;
};
