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
    // Puts the pixels together: a snapshot captured already, or none.
    using Maker = std::function<std::shared_ptr<SHSceneSnapshot>()>;

    // Captured already; opaque when every pixel of the surface is (it was filled over black).
    SHSceneSnapshot(std::shared_ptr<SHSceneSnapshotContext> context, std::shared_ptr<TZBitmap> surface, bool opaque = false)
        : context_(std::move(context)), surface_(std::move(surface)), captured_(true), opaque_(opaque && surface_)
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
    // Whether every pixel of the surface is opaque, so whoever shows it may say so; false until
    // captured. The context may change after the picture was taken: the answer is the picture's.
    bool isOpaque() const;

private:
    const std::shared_ptr<SHSceneSnapshotContext> context_;
    mutable std::mutex mutex_;
    Maker maker_;
    std::shared_ptr<TZBitmap> surface_;
    bool captured_ = false;
    bool opaque_ = false;
};
