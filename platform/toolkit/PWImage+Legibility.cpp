/*
 * Derives images from an image's bitmap: its shape in a flat colour, or that shape blurred into a
 * legibility shadow. Both give a new image and leave this one as it is.
 */
#include "toolkit/PWImage.h"

#include "compositing/GXImage.h"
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
    const auto paint = PWColorToGXColor(color);
    if (!bitmap_ || !paint)
        return nullptr;
    return imageWithBitmap(bitmap_->flatImageWithColor(*paint));
}

std::shared_ptr<PWImage>
PWImage::_imageForLegibilitySettingsStrength(const std::shared_ptr<_PWLegibilitySettings>& settings, double strength) const
{
    if (!bitmap_ || !settings)
        return nullptr;
    auto paint = PWColorToGXColor(settings->shadowColor()).value_or(GXColor{0, 0, 0, 0.25});
    // The default shadow's alpha of 0.25 gives 0.5 at strength 0.5 and full opacity at strength 1;
    // the clamp holds stronger ones at 1.
    paint.alpha = std::clamp(paint.alpha * strength * 4, 0.0, 1.0);
    return imageWithBitmap(bitmap_->flatImageWithColor(paint)->blurredImage(kLegibilityShadowRadius));
}
