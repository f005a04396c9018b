/*
 * Declares the layer that wraps one toolkit colour and converts it to and from a dictionary;
 * parsing is split so that the colour can be had without making a layer.
 */
#pragma once

#include "wallpaper/HTComposedWallpaperSpecificationLayer.h"

class PWColor;

// A layer of one solid colour.
class HTComposedWallpaperSpecificationColorLayer : public HTComposedWallpaperSpecificationLayer {
public:
    explicit HTComposedWallpaperSpecificationColorLayer(std::shared_ptr<PWColor> color);
    static std::shared_ptr<HTComposedWallpaperSpecificationColorLayer> layerWithColor(std::shared_ptr<PWColor> color);
    // None when the dictionary holds no usable colour.
    static std::shared_ptr<HTComposedWallpaperSpecificationColorLayer> withLayerDictionary(const FNValue& dictionary);
    static std::shared_ptr<PWColor> colorForLayerDictionary(const FNValue& dictionary);

    const std::shared_ptr<PWColor>& color() const { return color_; }
    std::optional<FNValue> propertyListRepresentation() const override;

private:
    // May be null when made through layerWithColor or the constructor, as neither checks;
    // withLayerDictionary never makes such a layer.
    std::shared_ptr<PWColor> color_;
};
