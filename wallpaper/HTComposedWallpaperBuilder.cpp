/*
 * Turns a wallpaper specification into one picture. The entry points settle the size, load the
 * layers' assets through the file cache and pass them to the painting method, which draws the
 * layers in order, so later ones lie over earlier ones. It calls one drawing helper per layer and
 * hands the picture and the painted results to the completion. A layer that cannot be drawn is
 * left out without an error, and the rest still appear.
 */
#include "wallpaper/HTComposedWallpaperBuilder.h"

#include "compositing/GXContext.h"
#include "core/HTCommon.h"
#include "foundation/FNQueue.h"
#include "hearthwallpaper/HTFFileCache.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTComposedWallpaperSpecification.h"
#include "wallpaper/HTComposedWallpaperSpecificationColorLayer.h"
#include "wallpaper/HTComposedWallpaperSpecificationImageLayer.h"
#include "wallpaper/HTWallpaperBackdrop.h"

#include <cmath>

namespace {


} // namespace

void HTComposedWallpaperBuilder::buildWallpaperFromSpecificationCompletionHandler(
    const std::shared_ptr<HTComposedWallpaperSpecification>& specification, Completion completion)
{
    buildWallpaperOfSizeFromSpecificationCompletionHandler(HTMainScreenBoundsForInterfaceOrientation(1).size, specification,
                                                           std::move(completion));
}

void HTComposedWallpaperBuilder::buildWallpaperOfSizeFromSpecificationCompletionHandler(
    FNSize size, const std::shared_ptr<HTComposedWallpaperSpecification>& specification, Completion completion)
{
    const std::set<std::string> urls = specification->allAssetURLs();
    // With nothing to load, or no cache to load from, painting happens at once and the completion
    // runs before this method returns; otherwise it runs later on the main queue.
    if (urls.empty() || !fileCache_) {
        buildWallpaperOfSizeFromSpecificationAssetsCompletionHandler(size, specification, {}, completion);
        return;
    }
    struct Build {
        Assets assets;
        std::size_t pending;
    };
    // Both fields change only in the blocks on the main queue, so the callbacks can share them
    // without a lock.
    auto build = std::make_shared<Build>(Build{{}, urls.size()});
    // The callbacks keep the builder alive through this pointer, so a shared_ptr must already own
    // it here.
    auto self = std::static_pointer_cast<HTComposedWallpaperBuilder>(shared_from_this());
    for (const std::string& url : urls) {
        fileCache_->loadFileWithIdentifierCompletionHandler(url, [=](std::shared_ptr<FNFileWrapper> wrapper) {
            // Results reach the assets on the main queue; painting starts when the last is in.
            FNQueue::main()->async([=] {
                if (wrapper)
                    build->assets[url] = wrapper;
                // A failed load counts down too, or the completion would never run: with three
                // URLs and one failure, painting starts with two assets.
                if (--build->pending == 0)
                    self->buildWallpaperOfSizeFromSpecificationAssetsCompletionHandler(size, specification, build->assets,
                                                                                      completion);
            });
        });
    }
}

void HTComposedWallpaperBuilder::buildWallpaperOfSizeFromSpecificationAssetsCompletionHandler(
    FNSize size, const std::shared_ptr<HTComposedWallpaperSpecification>& specification, const Assets& assets,
    const Completion& completion)
{
    GXContext context(size, HTScreenScaleOrOne(), true);
    std::vector<LayerResult> results;
    const FNRect bounds{{0, 0}, size};
    // Skipped layers add no result, so positions need not match: a colour, a missing image and a
    // good image give two results for three layers.
    for (const auto& layer : specification->layers()) {
        if (auto color = std::dynamic_pointer_cast<HTComposedWallpaperSpecificationColorLayer>(layer)) {
            if (auto painted = drawColorLayerInBounds(context, *color, bounds))
                results.emplace_back(painted);
        } else if (auto image = std::dynamic_pointer_cast<HTComposedWallpaperSpecificationImageLayer>(layer)) {
            if (auto rect = drawImageLayerInBoundsAssets(context, *image, bounds, assets))
                results.emplace_back(*rect);
        }
    }
    if (completion)
        completion(context.image(), results);
}

std::shared_ptr<PWColor> HTComposedWallpaperBuilder::drawColorLayerInBounds(
    GXContext& context, const HTComposedWallpaperSpecificationColorLayer& layer, const FNRect& bounds)
{
    if (!layer.color())
        return nullptr;
    context.fillRect(bounds, HTGXColorFromColor(layer.color()));
    return layer.color();
}

FNSize HTComposedWallpaperBuilder::drawnSizeForImageSizeInBoundsSizingMode(FNSize image, FNSize bounds, long mode)
{
    // The image's own shape picks which side is matched to the bounds. In bounds of 400 by 800, a
    // 200 by 100 image has aspect 2: fit gives 400 by 200, centre keeps 200 by 100, and the
    // default gives 1600 by 800. The height must not be zero, which the image drawing helper
    // checks first.
    const double aspect = image.width / image.height;
    switch (mode) {
    case HTComposedWallpaperSizingModeFit:
        return image.height > image.width ? FNSize{aspect * bounds.height, bounds.height}
                                          : FNSize{bounds.width, bounds.width / aspect};
    case HTComposedWallpaperSizingModeCenter:
        return image;
    default:
        return image.width > image.height ? FNSize{aspect * bounds.height, bounds.height}
                                          : FNSize{bounds.width, bounds.width / aspect};
    }
}

std::optional<FNRect> HTComposedWallpaperBuilder::drawImageLayerInBoundsAssets(
    GXContext& context, const HTComposedWallpaperSpecificationImageLayer& layer, const FNRect& bounds, const Assets& assets)
{
    auto found = assets.find(layer.imageURL());
    if (found == assets.end() || !found->second || !found->second->isRegularFile())
        return std::nullopt;
    auto image = GXImage::imageWithData(found->second->regularFileContents());
    if (!image || image->size().height <= 0)
        return std::nullopt;
    const FNSize size = drawnSizeForImageSizeInBoundsSizingMode(image->size(), bounds.size, layer.sizingMode());
    // Centred, then rounded to whole units: a 200 by 100 image fitted into 375 by 667 measures 375
    // by 187.5, so y goes from 239.75 to 240 and the height becomes 188.
    const FNRect rect = FNRect::make(std::round(bounds.midX() - size.width / 2), std::round(bounds.midY() - size.height / 2),
                                     std::round(size.width), std::round(size.height));
    context.drawImage(*image, rect, GXBlendMode::Copy, 1);
    return rect;
}
