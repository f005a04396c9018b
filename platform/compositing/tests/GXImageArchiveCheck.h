#pragma once

#include "compositing/GXImage.h"
#include "compositing/GXImageArchiver.h"

#include <span>
#include <string>

// What the picture-archive reader must hold to for any bytes: a picture within the pixel bound,
// which archives and reads back alike, or nothing with a reason. Empty when it holds.
inline std::string GXImageArchiveFailure(std::span<const std::uint8_t> bytes)
{
    std::string error;
    auto image = GXImageArchiver::unarchivedImageWithData(bytes, &error);
    if (!image)
        return error.empty() ? "refused without a reason" : "";
    if (image->pixelWidth() * double(image->pixelHeight()) > GXImage::kDefaultMaximumPixelCount)
        return "a picture past the pixel bound";
    auto again = GXImageArchiver::unarchivedImageWithData(GXImageArchiver::archivedDataWithImage(image));
    if (!again || again->pixelWidth() != image->pixelWidth() || again->pixelHeight() != image->pixelHeight() ||
        again->scale() != image->scale())
        return "the picture does not archive and read back alike";
    return "";
}
