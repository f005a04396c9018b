#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class GXImage;

// The keyed archive of a picture that processes hand one another: a binary property list naming
// its class, its scale and its PNG pixels. Reading one is reading outside input: only the image
// class is accepted, and the picture is decoded within the images' pixel bound.
class GXImageArchiver : public FNObject {
public:
    // The name the archive gives the picture's class, the one class it may name.
    static constexpr const char* kImageClassName = "GXImage";
    // Archives larger than this are refused unread.
    static constexpr std::size_t kMaximumArchiveBytes = 64u << 20;

    // For no image, an archive that holds none (an empty dictionary).
    static FNData archivedDataWithImage(const std::shared_ptr<GXImage>& image);
    // nullptr for anything but a well-formed archive of an image, with the reason in error.
    static std::shared_ptr<GXImage> unarchivedImageWithData(std::span<const std::uint8_t> data, std::string* error = nullptr);
};
