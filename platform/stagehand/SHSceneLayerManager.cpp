/*
 * Keeps a scene's client layers in drawing order and gives out their pixels, either ready-made or
 * made on first look. Both simulate calls share one path, which finds or creates the layer, sets
 * its frame and contents and then calls the change handler. Observers hear when the list is about
 * to leave empty and when a removal empties it.
 */
#include "stagehand/SHSceneLayerManager.h"

#include "tessera/TZBitmap.h"

#include <algorithm>

std::shared_ptr<SHSceneLayer> SHSceneLayerManager::layerWithContextID(std::uint32_t contextID) const
{
    for (const auto& layer : layers_)
        if (layer->contextID() == contextID)
            return layer;
    return nullptr;
}

std::shared_ptr<const SHSceneLayerContents> SHSceneLayerContents::withBitmap(std::shared_ptr<TZBitmap> bitmap)
{
    auto contents = std::make_shared<SHSceneLayerContents>();
    // Spending the flag here makes a later bitmap() skip its own block and return this bitmap.
    std::call_once(contents->made_, [&] { contents->bitmap_ = std::move(bitmap); });
    return contents;
}

std::shared_ptr<const SHSceneLayerContents> SHSceneLayerContents::withMaker(std::function<std::shared_ptr<TZBitmap>()> maker)
{
    auto contents = std::make_shared<SHSceneLayerContents>();
    contents->maker_ = std::move(maker);
    return contents;
}

std::shared_ptr<TZBitmap> SHSceneLayerContents::bitmap() const
{
    // Callers that arrive together wait for the first one and get the same bitmap. If the maker
    // throws, the flag stays unspent and the next call tries again.
    std::call_once(made_, [this] {
        if (maker_)
            bitmap_ = maker_();
        // Lets go of what the maker captured.
        maker_ = nullptr;
    });
    return bitmap_;
}

std::shared_ptr<SHSceneLayer> SHSceneLayerManager::simulateContentsForContextID(std::uint32_t contextID, const FNRect& frame,
                                                                                std::shared_ptr<TZBitmap> contents)
{
    return simulateLayerContentsForContextID(contextID, frame,
                                             contents ? SHSceneLayerContents::withBitmap(std::move(contents)) : nullptr);
}

std::shared_ptr<SHSceneLayer> SHSceneLayerManager::simulateLayerContentsForContextID(
    std::uint32_t contextID, const FNRect& frame, std::shared_ptr<const SHSceneLayerContents> contents)
{
    auto layer = layerWithContextID(contextID);
    if (!layer) {
        // Told before the push, so isTrackingLayers() still answers false to the observer.
        if (layers_.empty())
            tellObservers([this](SHSceneLayerManagerObserver& observer) { observer.sceneLayerManagerWillStartTrackingLayers(*this); });
        layer = std::make_shared<SHSceneLayer>(contextID, frame);
        layers_.push_back(layer);
    }
    layer->setFrame(frame);
    layer->setContents(std::move(contents));
    layersDidChange();
    return layer;
}

void SHSceneLayerManager::removeLayerWithContextID(std::uint32_t contextID)
{
    const bool removed = std::erase_if(layers_, [contextID](const auto& layer) { return layer->contextID() == contextID; }) > 0;
    // The handler runs even when no layer had this ID; the stop notice also needs a real removal.
    layersDidChange();
    if (removed && layers_.empty())
        tellObservers([this](SHSceneLayerManagerObserver& observer) { observer.sceneLayerManagerDidStopTrackingLayers(*this); });
}

template <typename Call> void SHSceneLayerManager::tellObservers(const Call& call)
{
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    // A copy, because an observer may add another one while it is told.
    const auto observers = observers_;
    for (const auto& weak : observers)
        if (auto observer = weak.lock())
            call(*observer);
}
