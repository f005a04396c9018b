/*
 * Makes pictures by rendering windows, reading bundled PNGs or redrawing existing images, and
 * answers small questions about images, sizes and orientations. Snapshots go through the layer
 * renderer, while thumbnails and square crops are drawn into a new context. The context sizes are
 * in points, so pixel counts are divided by the scale before drawing. Functions that make an image
 * answer null when there is nothing to make it from.
 */
#include "core/HTImageHelpers.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

double imageHelpersScreenScale()
{
    // Without a main screen the scale falls back to 1, so the divisions by it below still work.
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

} // namespace

std::shared_ptr<PWImage> HTSnapshotImageOfWindowsBelowWindow(const std::shared_ptr<PWWindow>& window, bool includeWindow)
{
    // No window means no frame and no level to compare with, so the whole main screen is rendered
    // instead.
    if (!window) {
        auto screen = PWScreenRenderImage(imageHelpersScreenScale());
        return screen ? PWImage::imageWithBitmap(screen) : nullptr;
    }
    GXRenderNode below;
    // The window's frame becomes the bounds of the rendered node, which limits the picture to that
    // area.
    below.bounds = window->frame();
    for (const auto& other : PWScreenVisibleWindows(window->screen())) {
        // Only strictly higher levels are skipped: for a window at level 10, others at 10 stay in
        // and one at 11 is left out.
        if (other->windowLevel() > window->windowLevel() || (other == window && !includeWindow))
            continue;
        below.children.push_back(PWViewRenderNode(other));
    }
    if (below.children.empty())
        return nullptr;
    auto image = GXLayerRenderer::renderImage(below, window->screen()->scale());
    return image ? PWImage::imageWithBitmap(image) : nullptr;
}

std::shared_ptr<PWImage> HTScreenSnapshotImage()
{
    return HTSnapshotImageOfWindowsBelowWindow(nullptr, false);
}

std::shared_ptr<PWImage> HTCreateResourceImageWithoutCaching(const std::string& name)
{
    const double scale = imageHelpersScreenScale();
    // The suffix is added only above scale 1; the same name then tells the loader which scale to
    // give the bitmap.
    const std::string scaledName = scale > 1 ? name + HTScaleSuffixForScale(float(scale)) : name;
    auto bundle = FNBundle::mainBundle();
    const auto path = bundle ? bundle->pathForResource(scaledName, "png") : std::nullopt;
    auto bitmap = path ? GXImage::imageWithContentsOfFile(*path, HTScaleForImageName(scaledName)) : nullptr;
    if (!bitmap) {
        FNLogError("%s ERROR: Could not open image \"%s\" in the Hearth bundle.", __func__, scaledName);
        return nullptr;
    }
    return PWImage::imageWithBitmap(bitmap);
}

std::string HTInterfaceOrientationSuffix(long orientation)
{
    switch (orientation) {
    case 1:
        return "-Portrait";
    case 2:
        return "-PortraitUpsideDown";
    case 3:
        return "-LandscapeRight";
    case 4:
        return "-LandscapeLeft";
    default:
        return {};
    }
}

std::string HTStringFromSize(float width, float height)
{
    return FNFormat("{%0f,%0f}", width, height);
}

bool PWImage_hts_hasAlpha(const PWImage& image)
{
    const auto& bitmap = image.bitmap();
    // Judged by the surface's format, not its pixels: a fully opaque picture in a format with an
    // alpha channel still counts as having alpha.
    return bitmap && cairo_image_surface_get_format(bitmap->_paintedSurface()) != CAIRO_FORMAT_RGB24;
}

FNSize PWImage_pixelSize(const PWImage& image)
{
    const auto& bitmap = image.bitmap();
    return bitmap ? FNSize{double(bitmap->pixelWidth()), double(bitmap->pixelHeight())} : FNSize{};
}

std::shared_ptr<PWImage> PWImage_htg_thumbnailFitToSize(const PWImage& image, FNSize size)
{
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return nullptr;
    const double scale = imageHelpersScreenScale();
    const double maxPixels = scale * std::max(size.width, size.height);
    // Written as a negation so that a NaN is turned away along with zero, negative and sub-pixel
    // sizes.
    if (!(maxPixels >= 1))
        return nullptr;
    // Through a JPEG at full quality, as the stores keep thumbnails; the pixels themselves when
    // that cannot be read back.
    const FNData jpeg = bitmap->jpegData(100);
    std::shared_ptr<GXImage> source = jpeg.empty() ? nullptr : GXImage::imageWithData(jpeg);
    if (!source)
        source = bitmap;
    const double longer = std::max(source->pixelWidth(), source->pixelHeight());
    // The cap of 1 keeps small images from being enlarged. At scale 2, a size of 60 by 40 allows
    // 120 pixels, so a 400 by 300 bitmap gets a fit of 0.3.
    const double fit = std::min(1.0, maxPixels / longer);
    // Continuing that example, 120 by 90 pixels. At least one pixel is kept each way, since a very
    // thin image would otherwise round to nothing.
    const FNSize pixels{std::max(1.0, std::round(source->pixelWidth() * fit)), std::max(1.0, std::round(source->pixelHeight() * fit))};
    GXContext context({pixels.width / scale, pixels.height / scale}, scale);
    context.drawImage(*source, FNRect::make(0, 0, pixels.width / scale, pixels.height / scale));
    return PWImage::imageWithBitmap(context.image());
}

std::shared_ptr<PWImage> PWImage_htg_squareImage(const std::shared_ptr<PWImage>& image)
{
    if (!image)
        return nullptr;
    const FNSize size = image->size();
    if (size.width == size.height)
        return image;
    const double side = std::min(size.width, size.height);
    GXContext context({side, side}, image->scale());
    // Drawn at its full size from the origin, so whatever exceeds the square falls outside the
    // context: 300 by 200 loses the 100 points on the right.
    if (image->bitmap())
        context.drawImage(*image->bitmap(), FNRect::make(0, 0, size.width, size.height));
    return PWImage::imageWithBitmap(context.image());
}
