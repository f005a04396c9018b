/*
 * Declares the sizing constants and the layer that pairs an image URL with one of them. The two
 * static parsers each read one key, and withLayerDictionary combines them.
 */
#pragma once

#include "wallpaper/HTComposedWallpaperSpecificationLayer.h"

// How an image layer is fitted to the bounds.
inline constexpr long HTComposedWallpaperSizingModeFill = 0;
// These numbers stay in memory; the property list holds the words "fill", "fit" and "center"
// instead.
inline constexpr long HTComposedWallpaperSizingModeFit = 1;
inline constexpr long HTComposedWallpaperSizingModeCenter = 2;

// A layer of an image fetched from a URL.
class HTComposedWallpaperSpecificationImageLayer : public HTComposedWallpaperSpecificationLayer {
public:
    // Takes the URL and mode unchecked; only the dictionary route tests that the URL is absolute.
    HTComposedWallpaperSpecificationImageLayer(std::string imageURL, long sizingMode);
    static std::shared_ptr<HTComposedWallpaperSpecificationImageLayer> layerWithImageURLSizingMode(std::string imageURL,
                                                                                                   long sizingMode);
    // None without a usable URL.
    static std::shared_ptr<HTComposedWallpaperSpecificationImageLayer> withLayerDictionary(const FNValue& dictionary);
    static std::optional<std::string> imageURLForLayerDictionary(const FNValue& dictionary);
    static long sizingModeForLayerDictionary(const FNValue& dictionary);

    const std::string& imageURL() const { return imageURL_; }
    long sizingMode() const { return sizingMode_; }
    // Has one entry even if the URL is empty, unlike the base layer, which references nothing.
    std::set<std::string> referencedAssetURLs() const override { return {imageURL_}; }
    std::optional<FNValue> propertyListRepresentation() const override;

private:
    std::string imageURL_;
    // Kept as a plain long, so a value outside the constants can be held; it is written out as
    // "fill".
    long sizingMode_;
};
