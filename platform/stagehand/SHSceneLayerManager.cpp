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

std::shared_ptr<SHSceneLayer> SHSceneLayerManager::simulateContentsForContextID(std::uint32_t contextID, const FNRect& frame,
                                                                                std::shared_ptr<TZBitmap> contents)
{
    auto layer = layerWithContextID(contextID);
    if (!layer) {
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
    std::erase_if(layers_, [contextID](const auto& layer) { return layer->contextID() == contextID; });
    layersDidChange();
}
