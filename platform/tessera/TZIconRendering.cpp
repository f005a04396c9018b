/*
 * Produces square icon bitmaps for a variant, either drawn from plain colours or scaled from a
 * picture, and finds that picture among the PNG files a bundle names. An icon from a bundle takes
 * two calls: one picks and decodes the best file at its own size, the other scales the result to
 * the variant's pixel side and cuts the corners. The drawn icons go through one helper that
 * allocates, paints and cuts in that order. Failures come back as a null pointer, and a variant
 * whose pixel side is zero yields no icon.
 */
#include "tessera/TZIconRendering.h"

#include "compositing/GXImage.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNLog.h"
#include "tessera/TZBitmap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

// Icon files past this size are not read.
constexpr std::size_t kMaximumIconFileBytes = 4 * 1024 * 1024;
// A bundle names a handful of icon files, one per size.
constexpr std::size_t kMaximumIconFilesTried = 16;
// Must stay at or below 0.5: insideShape clamps between radius and side - radius, and std::clamp
// needs the lower bound first.
constexpr double kCornerRadiusFraction = 0.225;

// Whether the pixel centre lies inside the rounded square of the side.
bool insideShape(std::size_t x, std::size_t y, double side)
{
    const double radius = side * kCornerRadiusFraction;
    const double px = x + 0.5;
    const double py = y + 0.5;
    // The nearest point of the inner square that holds the corner centres. With side 60 the radius
    // is 13.5: pixel (0, 0) lies 13 away on both axes, 338 against 182.25, so it is outside; pixel
    // (0, 30) is off on one axis only, 169, so it is inside.
    const double cx = std::clamp(px, radius, side - radius);
    const double cy = std::clamp(py, radius, side - radius);
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// Expects a square bitmap, since the width serves for both axes. The edge is hard: a pixel is kept
// as it is or cleared whole.
void applyShape(TZBitmap& bitmap)
{
    const double side = double(bitmap.width());
    for (std::size_t y = 0; y < bitmap.height(); ++y)
        for (std::size_t x = 0; x < bitmap.width(); ++x)
            if (!insideShape(x, y, side))
                bitmap.setPixel(x, y, 0);
}

// A bitmap of the variant's side, painted and then cut to the icon shape.
std::shared_ptr<TZBitmap> shapedSquareForVariant(TZIconVariant variant,
                                                 const std::function<void(TZBitmap&, std::size_t side)>& paint)
{
    const std::size_t side = variant.pixelSize();
    std::shared_ptr<TZBitmap> bitmap = TZBitmap::create(side, side);
    if (!bitmap)
        return nullptr;
    paint(*bitmap, side);
    // Cutting comes last, as paint fills the corners too.
    applyShape(*bitmap);
    return bitmap;
}

std::optional<FNData> readIconFile(const std::string& path)
{
    std::string error;
    std::optional<FNData> data = FNDataWithContentsOfFile(path, &error, kMaximumIconFileBytes);
    if (!data)
        FNLogDebug("Tessera: cannot read the icon file %@: %@", path, error);
    return data;
}

} // namespace

std::size_t TZIconVariant::pixelSize() const
{
    // 60 points at scale 2 give 120. Zero makes TZBitmap::create return nothing, which callers
    // pass on.
    return pointSize > 0 && scale > 0 ? std::size_t(std::lround(pointSize * scale)) : 0;
}

std::shared_ptr<TZBitmap> TZCreateDefaultIconForVariant(TZIconVariant variant)
{
    return shapedSquareForVariant(variant, [](TZBitmap& bitmap, std::size_t side) {
        bitmap.fillRect(FNRect::make(0, 0, side, side), 0xC7C7CCFF);
        // At side 120 this covers pixels 30 to 89 both ways; fractional edges are widened to whole
        // pixels by fillRect.
        bitmap.fillRect(FNRect::make(side * 0.25, side * 0.25, side * 0.5, side * 0.5), 0xE5E5EAFF);
    });
}

std::shared_ptr<TZBitmap> TZCreateIconOverlayForVariant(TZIconVariant variant)
{
    return shapedSquareForVariant(variant, [](TZBitmap& bitmap, std::size_t side) {
        bitmap.fillRect(FNRect::make(0, 0, side, side), 0x000000FF);
    });
}

FNRect TZVisibleImageBoundsForVariant(TZIconVariant variant)
{
    // In points, so the scale plays no part.
    return FNRect::make(0, 0, variant.pointSize, variant.pointSize);
}

std::shared_ptr<TZBitmap> TZCreateBestImageForVariantFromBundle(const std::string& bundlePath, TZIconVariant variant)
{
    std::shared_ptr<FNBundle> bundle = FNBundle::bundleWithPath(bundlePath);
    if (!bundle)
        return nullptr;
    // Kept in a local to the end, because the names in tried and candidates are views that own no
    // text.
    const FNValue info = bundle->infoDictionary();
    const FNValue& names = info["FCBundleIconFiles"];
    const std::size_t wanted = variant.pixelSize();
    // Files are ranked by what their headers say, so only the chosen one is inflated; a file
    // whose picture turns out damaged gives way to the next in rank.
    struct Candidate {
        std::string_view name;
        std::size_t width;
        FNData data;
    };
    std::vector<Candidate> candidates;
    // Each file is read once, however often it is named, and only so many are tried.
    std::set<std::string_view> tried;
    for (std::size_t index = 0; index < names.count(); ++index) {
        std::optional<std::string_view> name = names[index].asString();
        if (!name || name->empty() || name->find('/') != std::string::npos || !tried.insert(*name).second)
            continue;
        // The name is already inserted, so the seventeenth distinct one stops the loop. Unreadable
        // files count towards the limit, repeated names do not.
        if (tried.size() > kMaximumIconFilesTried) {
            FNLog("Tessera: %@ names more than %zu icon files; the rest are not tried", bundlePath, kMaximumIconFilesTried);
            break;
        }
        std::optional<FNData> data = readIconFile(bundlePath + "/" + std::string(*name));
        if (!data)
            continue;
        const auto header = GXImage::headerOfData(*data);
        if (!header || header->format != GXImage::Header::Format::PNG || header->pixelWidth <= 0) {
            FNLog("Tessera: the icon file %@ of %@ does not decode: %@", *name, bundlePath, "not PNG data");
            continue;
        }
        // The bytes are kept so that decoding needs no second read.
        candidates.push_back({*name, std::size_t(header->pixelWidth), std::move(*data)});
    }
    // The smallest at least as wide as wanted, else the widest; ties go to the first named.
    std::stable_sort(candidates.begin(), candidates.end(), [wanted](const Candidate& a, const Candidate& b) {
        const bool aBigEnough = a.width >= wanted;
        const bool bBigEnough = b.width >= wanted;
        if (aBigEnough != bBigEnough)
            return aBigEnough;
        // With 120 wanted, widths 60, 180, 120 and 87 are tried as 120, 180, 87, 60.
        return aBigEnough ? a.width < b.width : a.width > b.width;
    });
    for (const Candidate& candidate : candidates) {
        std::string error;
        std::shared_ptr<TZBitmap> image = TZCreateBitmapFromPNGData(candidate.data, &error, kTZMaximumIconImagePixelCount);
        if (image)
            return image;
        FNLog("Tessera: the icon file %@ of %@ does not decode: %@", candidate.name, bundlePath, error);
    }
    return nullptr;
}

std::shared_ptr<TZBitmap> TZCreateIconFromImageForVariant(const std::shared_ptr<TZBitmap>& image,
                                                         TZIconVariant variant, unsigned options)
{
    const std::size_t side = variant.pixelSize();
    std::shared_ptr<TZBitmap> icon = TZBitmap::create(side, side);
    if (!icon || !image)
        return nullptr;
    // Width and height are scaled separately, so a picture that is not square is stretched to fill
    // the icon.
    icon->drawBitmapInRect(*image, FNRect::make(0, 0, side, side));
    if (!(options & kTZIconOptionSquareUnmasked))
        applyShape(*icon);
    return icon;
}

std::shared_ptr<TZBitmap> TZCreateBitmapFromPNGData(const FNData& data, std::string* error, double maximumPixelCount)
{
    // Checked before decoding, so data in another format is refused whatever the image decoder
    // accepts.
    const auto header = GXImage::headerOfData(data);
    if (!header || header->format != GXImage::Header::Format::PNG) {
        if (error)
            *error = "not PNG data";
        return nullptr;
    }
    std::shared_ptr<GXImage> image = GXImage::imageWithData(data, 1, error, maximumPixelCount);
    if (!image)
        return nullptr;
    // The only reference is handed over, because the bitmap may go on to write into the image's
    // own pixels.
    std::shared_ptr<TZBitmap> bitmap = TZBitmap::createTakingImage(std::move(image));
    if (!bitmap && error)
        *error = "no memory for the image";
    return bitmap;
}
