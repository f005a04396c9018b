/*
 * Turns a picture into a binary property list and reads one back. Both directions share the three
 * dictionary keys below, so a changed key makes archives already written unreadable. Reading goes
 * from cheap checks to costly ones: byte count, parsing, class, scale, and only then the decoding
 * of the pixels.
 */
#include "compositing/GXImageArchiver.h"

#include "compositing/GXImage.h"
#include "foundation/FNPropertyListSerialization.h"

#include <cmath>

namespace {

constexpr const char* kGXImageArchiverClassKey = "$class";
constexpr const char* kGXImageArchiverScaleKey = "scale";
constexpr const char* kGXImageArchiverPixelsKey = "pixels";

// Returns nullptr so that a caller can set the reason and leave in one statement. The error string
// is written only on refusal; a successful read leaves its old text in place.
std::shared_ptr<GXImage> gxImageArchiverRefuse(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return nullptr;
}

} // namespace

FNData GXImageArchiver::archivedDataWithImage(const std::shared_ptr<GXImage>& image)
{
    if (!image)
        return FNPropertyListSerialization::dataWithPropertyList(FNValue::dictionary(), FNPropertyListFormat::Binary).value_or(FNData());
    const FNValue archive = FNValue::dictionary({{kGXImageArchiverClassKey, kImageClassName},
                                                 {kGXImageArchiverScaleKey, image->scale()},
                                                 {kGXImageArchiverPixelsKey, image->pngData()}});
    return FNPropertyListSerialization::dataWithPropertyList(archive, FNPropertyListFormat::Binary).value_or(FNData());
}

std::shared_ptr<GXImage> GXImageArchiver::unarchivedImageWithData(std::span<const std::uint8_t> data, std::string* error)
{
    // Measured before parsing, so an oversized archive costs no parser work; exactly 67108864
    // bytes still passes.
    if (data.size() > kMaximumArchiveBytes)
        return gxImageArchiverRefuse(error, "the archive is larger than " + std::to_string(kMaximumArchiveBytes) + " bytes");
    std::string reason;
    auto archive = FNPropertyListSerialization::propertyListWithData(data, nullptr, &reason);
    if (!archive)
        return gxImageArchiverRefuse(error, "not an archive: " + reason);
    if (!archive->isDictionary())
        return gxImageArchiverRefuse(error, "the archive holds no object");
    // This is what archiving a null image yields, so that round trip ends in nullptr with a reason
    // of its own.
    if (archive->asDictionary()->empty())
        return gxImageArchiverRefuse(error, "the archive holds no image");
    const FNValue& className = (*archive)[kGXImageArchiverClassKey];
    if (!className.isString())
        return gxImageArchiverRefuse(error, "the archive names no class");
    if (className.stringValue() != kImageClassName)
        return gxImageArchiverRefuse(error, "class " + className.stringValue() + " is not an image class");
    const std::optional<double> scale = (*archive)[kGXImageArchiverScaleKey].asReal();
    // NaN compares false with both bounds, so only the isfinite test stops it; 1 and 4 themselves
    // are accepted.
    if (!scale || !std::isfinite(*scale) || *scale < 1 || *scale > 4)
        return gxImageArchiverRefuse(error, "the image's scale is missing or out of range");
    const FNData* pixels = (*archive)[kGXImageArchiverPixelsKey].asData();
    if (!pixels)
        return gxImageArchiverRefuse(error, "the image has no pixels");
    std::string decodeError;
    // No maximum is passed, so the default of 4096 × 4096 pixels applies.
    auto image = GXImage::imageWithData(*pixels, *scale, &decodeError);
    if (!image)
        return gxImageArchiverRefuse(error, "the image's pixels do not decode: " + decodeError);
    return image;
}
