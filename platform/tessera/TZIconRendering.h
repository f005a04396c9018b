#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>

class TZBitmap;

// The icon-rendering library: the artwork of application icons at each variant, the shared
// default icon, and the icon shape. A variant is a square of points at a pixel scale.
struct TZIconVariant {
    double pointSize = 0;
    double scale = 1;

    std::size_t pixelSize() const;
    bool operator==(const TZIconVariant&) const = default;
};

// Option of TZCreateIconFromImageForVariant: keep the square artwork, without the icon shape.
inline constexpr unsigned kTZIconOptionSquareUnmasked = 32;

// The generic icon of the variant: a grey rounded square. Nothing for an empty variant.
std::shared_ptr<TZBitmap> TZCreateDefaultIconForVariant(TZIconVariant variant);
// The icon shape of the variant in opaque black, clear outside it: what darkens an icon.
std::shared_ptr<TZBitmap> TZCreateIconOverlayForVariant(TZIconVariant variant);
// The part of a variant's image (in points) that the icon shape covers.
FNRect TZVisibleImageBoundsForVariant(TZIconVariant variant);
// The application bundle's image that suits the variant best: of the files its information names
// under "FCBundleIconFiles", the smallest at least as large as the variant, else the largest.
// Each file named is read once, only the first few are tried, and artwork past the icon maximum is
// refused. Nothing when the bundle names none that decodes.
std::shared_ptr<TZBitmap> TZCreateBestImageForVariantFromBundle(const std::string& bundlePath, TZIconVariant variant);
// The image scaled to the variant and, unless the options keep it square, cut to the icon shape.
std::shared_ptr<TZBitmap> TZCreateIconFromImageForVariant(const std::shared_ptr<TZBitmap>& image,
                                                         TZIconVariant variant, unsigned options);
// Icon artwork is never larger than this; larger files are refused from their header.
inline constexpr double kTZMaximumIconImagePixelCount = 1024.0 * 1024.0;
// A PNG file's pixels; nothing (and the reason, when asked) for data that does not decode or whose
// header claims more pixels than the maximum.
std::shared_ptr<TZBitmap> TZCreateBitmapFromPNGData(const FNData& data, std::string* error = nullptr,
                                                    double maximumPixelCount = 4096.0 * 4096.0);
