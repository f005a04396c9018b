/*
 * Declares the builder that paints a wallpaper specification. The two build calls that take no
 * assets load them first and then go through the third, which paints from assets already at hand
 * and can also be called directly. The drawing and sizing helpers are static and work only on
 * their arguments; the cache is the one thing the builder itself keeps between builds.
 */
#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class FNFileWrapper;
class GXContext;
class GXImage;
class HTComposedWallpaperSpecification;
class HTComposedWallpaperSpecificationColorLayer;
class HTComposedWallpaperSpecificationImageLayer;
class HTFFileCache;
class PWColor;

// Paints a composed wallpaper into a picture, loading its image assets through the asset cache.
class HTComposedWallpaperBuilder : public FNObject {
public:
    // What was painted for a layer: its colour, or the rectangle its image went into.
    using LayerResult = std::variant<std::shared_ptr<PWColor>, FNRect>;
    using Completion = std::function<void(const std::shared_ptr<GXImage>&, const std::vector<LayerResult>&)>;
    using Assets = std::map<std::string, std::shared_ptr<FNFileWrapper>>;

    // A null cache is accepted: builds then load nothing, and image layers are skipped while
    // colour layers are still painted.
    explicit HTComposedWallpaperBuilder(std::shared_ptr<HTFFileCache> assetCache) : fileCache_(std::move(assetCache)) {}

    void buildWallpaperFromSpecificationCompletionHandler(const std::shared_ptr<HTComposedWallpaperSpecification>& specification,
                                                          Completion completion);
    void buildWallpaperOfSizeFromSpecificationCompletionHandler(FNSize size,
                                                                const std::shared_ptr<HTComposedWallpaperSpecification>& specification,
                                                                Completion completion);
    // Calls the completion, if there is one, before returning. Assets are keyed by the URL that
    // the layer's imageURL gives.
    void buildWallpaperOfSizeFromSpecificationAssetsCompletionHandler(
        FNSize size, const std::shared_ptr<HTComposedWallpaperSpecification>& specification, const Assets& assets,
        const Completion& completion);
    static std::shared_ptr<PWColor> drawColorLayerInBounds(GXContext& context,
                                                           const HTComposedWallpaperSpecificationColorLayer& layer,
                                                           const FNRect& bounds);
    // Returns nullopt, with nothing drawn, when the asset is missing, is not a regular file or
    // does not decode to an image with a positive height.
    static std::optional<FNRect> drawImageLayerInBoundsAssets(GXContext& context,
                                                              const HTComposedWallpaperSpecificationImageLayer& layer,
                                                              const FNRect& bounds, const Assets& assets);
    // The size an image of the size takes in the bounds for a sizing mode.
    static FNSize drawnSizeForImageSizeInBoundsSizingMode(FNSize image, FNSize bounds, long mode);

    const std::shared_ptr<HTFFileCache>& fileCache() const { return fileCache_; }

private:
    std::shared_ptr<HTFFileCache> fileCache_;
};
