#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <mutex>

class SHSceneSnapshotContext;
class TZBitmap;

// A picture of a scene: the pixels of its layers within the context's frame, back to front, over
// black when the context is opaque. The layers are taken when the snapshot is made; their pixels
// are put together by capture, on whichever queue calls it. The surface is the pixels' storage;
// whoever shows the picture holds it.
class SHSceneSnapshot : public FNObject {
public:
    using Maker = std::function<std::shared_ptr<TZBitmap>()>;

    // Captured already.
    SHSceneSnapshot(std::shared_ptr<SHSceneSnapshotContext> context, std::shared_ptr<TZBitmap> surface)
        : context_(std::move(context)), surface_(std::move(surface)), captured_(true)
    {
    }
    // Captured when capture is called.
    SHSceneSnapshot(std::shared_ptr<SHSceneSnapshotContext> context, Maker maker)
        : context_(std::move(context)), maker_(std::move(maker))
    {
    }

    const std::shared_ptr<SHSceneSnapshotContext>& context() const { return context_; }
    // Puts the pixels together once; any thread. Whether there is a picture.
    bool capture();
    bool isCaptured() const;
    // None until captured.
    std::shared_ptr<TZBitmap> surface() const;

private:
    const std::shared_ptr<SHSceneSnapshotContext> context_;
    mutable std::mutex mutex_;
    Maker maker_;
    std::shared_ptr<TZBitmap> surface_;
    bool captured_ = false;
};
