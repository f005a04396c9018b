/*
 * Turns a format number and a scale into an icon variant, and icon artwork into an image of that
 * variant. Both image makers take the variant and the adjusted scale from the same function, so
 * the pixels drawn and the scale the image reports agree. Precomposed data skips the variant
 * altogether.
 */
#include "toolkit/PWIconImages.h"

#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Point sides of the formats: small list and title sizes, the home screen (2), tablet sizes, the
// car display (8 and 9) and the large artwork sizes.
constexpr std::array<double, kPWIconImageFormatCount> kFormatPointSizes = {29, 40, 60, 76, 20, 83, 50,
                                                                          72, 60, 90, 120, 180, 24, 44};

} // namespace

TZIconVariant PWIconVariantForImageFormat(int format, double* scale)
{
    // Rounded before it is clamped: 2.4 becomes 2, 0 becomes 1 and 5 becomes 3. NaN passes through
    // both, hence the check after it.
    double adjusted = scale ? std::clamp(std::round(*scale), 1.0, 3.0) : 1.0;
    if (std::isnan(adjusted))
        adjusted = 1.0;
    // Written back before the format is checked, so the caller's scale is adjusted even when the
    // variant comes back empty.
    if (scale)
        *scale = adjusted;
    if (format < 0 || format >= kPWIconImageFormatCount)
        return {};
    return {kFormatPointSizes[std::size_t(format)], adjusted};
}

std::shared_ptr<PWImage> PWApplicationIconImage(const std::string& bundlePath, int format, double scale)
{
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    if (variant.pixelSize() == 0 || bundlePath.empty())
        return nullptr;
    std::shared_ptr<TZBitmap> artwork = TZCreateBestImageForVariantFromBundle(bundlePath, variant);
    return PWBitmapImage::imageWithBitmap(TZCreateIconFromImageForVariant(artwork, variant, 0), scale);
}

std::shared_ptr<PWImage> PWIconImageWithData(const FNData& data, int format, bool precomposed, double scale)
{
    std::shared_ptr<TZBitmap> picture = TZCreateBitmapFromPNGData(data, nullptr, kTZMaximumIconImagePixelCount);
    if (!picture)
        return nullptr;
    // The format is not looked at here and the scale is not rounded: 2.5 stays 2.5, while zero,
    // negative or non-finite scales become 1.
    if (precomposed)
        return PWBitmapImage::imageWithBitmap(std::move(picture), std::isfinite(scale) && scale > 0 ? scale : 1);
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    if (variant.pixelSize() == 0)
        return nullptr;
    return PWBitmapImage::imageWithBitmap(TZCreateIconFromImageForVariant(picture, variant, 0), scale);
}
