/*
 * Makes images from a bundle's PNG files, and flat, mirrored or blurred images from the bitmap of
 * an existing one. Each result goes through imageWithBitmap, which takes size and scale from the
 * new bitmap, so cap insets are not carried over. A missing bitmap gives no image rather than an
 * empty one.
 */
#include "toolkit/PWImage.h"

#include "compositing/GXImage.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>

namespace {

// How far the legibility shadow spreads, in points.
constexpr double kLegibilityShadowRadius = 2;

} // namespace

std::shared_ptr<PWImage> PWImage::_flatImageWithColor(const std::shared_ptr<PWColor>& color) const
{
    // Empty when the colour gives no paint, which is why it is checked along with the bitmap.
    const auto paint = PWColorToGXColor(color);
    if (!bitmap_ || !paint)
        return nullptr;
    return imageWithBitmap(bitmap_->flatImageWithColor(*paint));
}

std::shared_ptr<PWImage> PWImage::horizontallyMirroredImage() const
{
    return bitmap_ ? imageWithBitmap(bitmap_->horizontallyMirroredImage()) : nullptr;
}

std::shared_ptr<PWImage>
PWImage::_imageForLegibilitySettingsStrength(const std::shared_ptr<_PWLegibilitySettings>& settings, double strength) const
{
    if (!bitmap_ || !settings)
        return nullptr;
    auto paint = PWColorToGXColor(settings->shadowColor()).value_or(GXColor{0, 0, 0, 0.25});
    // A shadow colour of alpha 0.5 is already opaque at strength 0.5, and stays so above it.
    paint.alpha = std::clamp(paint.alpha * strength * 4, 0.0, 1.0);
    // A shadow that cannot be seen (no strength, a clear colour) is none: nothing to blur.
    if (paint.alpha <= 0)
        return nullptr;
    return imageWithBitmap(bitmap_->flatImageWithColor(paint)->blurredImage(kLegibilityShadowRadius));
}

std::shared_ptr<PWImage> PWImage::imageNamedInBundle(const std::string& name, const std::shared_ptr<FNBundle>& bundle)
{
    if (!bundle || name.empty())
        return nullptr;
    // A name may carry the file's extension.
    if (name.size() > 4 && name.ends_with(".png"))
        return imageNamedInBundle(name.substr(0, name.size() - 4), bundle);
    const double scale = PWScreen::mainScreen()->scale();
    // %g drops trailing zeros, so scale 2 looks for "name@2x" and then "name". The second is
    // tagged 1 whatever the screen's scale, so its size in points equals its size in pixels.
    const std::vector<std::pair<std::string, double>> candidates = {
        {name + FNFormat("@%gx", scale), scale}, {name, 1.0}};
    // A file that is found but can't be read doesn't end the search; the next candidate is still
    // tried.
    for (const auto& [file, fileScale] : candidates)
        if (auto path = bundle->pathForResource(file, "png"))
            if (auto bitmap = GXImage::imageWithContentsOfFile(*path, fileScale))
                return imageWithBitmap(std::move(bitmap));
    return nullptr;
}
