/*
 * Converts a wallpaper description between its property list form and a list of layer objects. Raw
 * data is parsed first and then takes the same path as a ready list, and each layer class reads
 * and writes its own dictionary. Equality rests on the written form, so what the layers write out
 * also decides which specifications count as the same.
 */
#include "wallpaper/HTComposedWallpaperSpecification.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "wallpaper/HTComposedWallpaperSpecificationColorLayer.h"
#include "wallpaper/HTComposedWallpaperSpecificationImageLayer.h"

std::shared_ptr<HTComposedWallpaperSpecification> HTComposedWallpaperSpecification::specificationWithLayers(Layers layers)
{
    return std::make_shared<HTComposedWallpaperSpecification>(std::move(layers));
}

std::shared_ptr<HTComposedWallpaperSpecification> HTComposedWallpaperSpecification::withPropertyList(const FNValue& list)
{
    if (!list.isDictionary())
        return nullptr;
    // Only version 1 is read, the same number propertyListRepresentation writes, so the two must
    // change together.
    const FNValue& version = list["version"];
    if (!version.isNumber() || version.integerValue(0) != 1)
        return nullptr;
    Layers layers;
    // A missing or non-array entry yields a specification with no layers, not nullptr.
    if (const FNValue::Array* items = list["layers"].asArray()) {
        for (const FNValue& item : *items) {
            if (!item.isDictionary())
                continue;
            std::optional<std::string_view> type = item["type"].asString();
            std::shared_ptr<HTComposedWallpaperSpecificationLayer> layer;
            if (type && *type == "color")
                layer = HTComposedWallpaperSpecificationColorLayer::withLayerDictionary(item);
            else if (type && *type == "image")
                layer = HTComposedWallpaperSpecificationImageLayer::withLayerDictionary(item);
            // Unknown types and dictionaries the layer class turns down are dropped while the rest
            // keep their order: color, video, image is read as color, image.
            if (layer)
                layers.push_back(layer);
        }
    }
    return specificationWithLayers(std::move(layers));
}

std::shared_ptr<HTComposedWallpaperSpecification> HTComposedWallpaperSpecification::withPropertyListData(const FNData& data)
{
    std::string error;
    std::optional<FNValue> list = FNPropertyListSerialization::propertyListWithData(data, nullptr, &error);
    if (!list) {
        FNLog("Composed wallpaper description cannot be read: %@", error);
        return nullptr;
    }
    return withPropertyList(*list);
}

std::set<std::string> HTComposedWallpaperSpecification::allAssetURLs() const
{
    std::set<std::string> urls;
    // Repeats are dropped by the set, so an image used by two layers is listed, and later loaded,
    // once.
    for (const auto& layer : layers_)
        urls.merge(layer->referencedAssetURLs());
    return urls;
}

FNValue HTComposedWallpaperSpecification::propertyListRepresentation() const
{
    FNValue::Array layers;
    // A layer that has no written form is left out, so it does not survive writing and reading
    // back.
    for (const auto& layer : layers_)
        if (auto form = layer->propertyListRepresentation())
            layers.push_back(*form);
    return FNValue::dictionary({{"version", 1}, {"layers", FNValue(std::move(layers))}});
}

bool HTComposedWallpaperSpecification::isEqual(const FNObject* other) const
{
    // The cast gives null for a null or foreign object, which then compares unequal.
    const auto* specification = dynamic_cast<const HTComposedWallpaperSpecification*>(other);
    return specification && specification->propertyListRepresentation() == propertyListRepresentation();
}

std::string HTComposedWallpaperSpecification::description() const
{
    return FNFormat("<HTComposedWallpaperSpecification %p; layers = %d>", static_cast<const void*>(this),
                    static_cast<int>(layers_.size()));
}
