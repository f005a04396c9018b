#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TZBitmap;

// Pixels a client drew, or draws only when they are first looked at (a draw, a snapshot), which
// may be on any queue: the maker runs once, reads nothing that changes, and what it answers stays.
class SHSceneLayerContents {
public:
    static std::shared_ptr<const SHSceneLayerContents> withBitmap(std::shared_ptr<TZBitmap> bitmap);
    static std::shared_ptr<const SHSceneLayerContents> withMaker(std::function<std::shared_ptr<TZBitmap>()> maker);

    std::shared_ptr<TZBitmap> bitmap() const;

private:
    mutable std::once_flag made_;
    mutable std::function<std::shared_ptr<TZBitmap>()> maker_;
    mutable std::shared_ptr<TZBitmap> bitmap_;
};

// One layer a scene's client draws into: the layer of one of its window contexts, at a frame in
// the scene's coordinates, with the pixels it drew last.
class SHSceneLayer : public FNObject {
public:
    SHSceneLayer(std::uint32_t contextID, const FNRect& frame) : contextID_(contextID), frame_(frame) {}

    std::uint32_t contextID() const { return contextID_; }
    const FNRect& frame() const { return frame_; }
    void setFrame(const FNRect& frame) { frame_ = frame; }
    // The pixels, drawn now if they wait to be.
    std::shared_ptr<TZBitmap> contents() const { return contents_ ? contents_->bitmap() : nullptr; }
    // Whether the client gave the layer pixels, drawn or not yet.
    bool hasContents() const { return contents_ != nullptr; }
    const std::shared_ptr<const SHSceneLayerContents>& layerContents() const { return contents_; }
    void setContents(std::shared_ptr<const SHSceneLayerContents> contents) { contents_ = std::move(contents); }

private:
    const std::uint32_t contextID_;
    FNRect frame_;
    std::shared_ptr<const SHSceneLayerContents> contents_;
};

class SHSceneLayerManager;

// Told when a scene gets its first layer (tracking starts) and loses its last one (it stops).
class SHSceneLayerManagerObserver {
public:
    virtual ~SHSceneLayerManagerObserver() = default;
    virtual void sceneLayerManagerWillStartTrackingLayers(SHSceneLayerManager&) {}
    virtual void sceneLayerManagerDidStopTrackingLayers(SHSceneLayerManager&) {}
};

// The layers of a scene, back to front, as its (simulated) client draws them. Main thread only.
class SHSceneLayerManager : public FNObject {
public:
    // Held weakly; a dead observer is skipped.
    void addObserver(const std::shared_ptr<SHSceneLayerManagerObserver>& observer) { observers_.push_back(observer); }
    bool isTrackingLayers() const { return !layers_.empty(); }
    const std::vector<std::shared_ptr<SHSceneLayer>>& layers() const { return layers_; }
    std::shared_ptr<SHSceneLayer> layerWithContextID(std::uint32_t contextID) const;
    // What the client draws: the context's layer gets the pixels (made in front on first use).
    std::shared_ptr<SHSceneLayer> simulateContentsForContextID(std::uint32_t contextID, const FNRect& frame,
                                                               std::shared_ptr<TZBitmap> contents);
    // The same with pixels that may be drawn only when first looked at.
    std::shared_ptr<SHSceneLayer> simulateLayerContentsForContextID(std::uint32_t contextID, const FNRect& frame,
                                                                    std::shared_ptr<const SHSceneLayerContents> contents);
    void removeLayerWithContextID(std::uint32_t contextID);
    // Called after every change of the layers or their pixels.
    void setLayersDidChangeHandler(std::function<void()> handler) { layersDidChange_ = std::move(handler); }

private:
    void layersDidChange() const
    {
        if (layersDidChange_)
            layersDidChange_();
    }

    template <typename Call> void tellObservers(const Call& call);

    std::vector<std::shared_ptr<SHSceneLayer>> layers_;
    std::function<void()> layersDidChange_;
    std::vector<std::weak_ptr<SHSceneLayerManagerObserver>> observers_;
};
