#pragma once

#include "toolkit/PWImage.h"

#include <memory>

class GXImage;
class SPMemoryPool;
class TZBitmap;

enum PWImageOrientation : int { PWImageOrientationUp = 0 };

// An image drawn into real pixels: a bitmap, its scale and orientation. The pixels may live in a
// slot of a memory pool, shared by every image of that kind the process keeps. Opaque when its
// maker knows every pixel is (then whatever lies under it is not drawn).
class PWBitmapImage : public PWImage {
public:
    PWBitmapImage(std::shared_ptr<TZBitmap> bitmap, double scale, PWImageOrientation orientation = PWImageOrientationUp,
                  std::string poolLabel = {}, bool opaque = false);

    // Nothing for no bitmap or a scale that is not positive.
    static std::shared_ptr<PWBitmapImage> imageWithBitmap(std::shared_ptr<TZBitmap> bitmap, double scale,
                                                          PWImageOrientation orientation = PWImageOrientationUp,
                                                          bool opaque = false);

    const std::shared_ptr<TZBitmap>& bitmap() const { return bitmap_; }
    PWImageOrientation imageOrientation() const { return orientation_; }
    // The label of the pool whose slot holds the pixels; empty for pixels of their own.
    const std::string& memoryPoolLabel() const { return poolLabel_; }
    // Whether its maker said every pixel is opaque.
    bool isOpaque() const { return opaque_; }

    // A copy whose pixels live in a slot of the pool (the image itself when they already do);
    // nothing when they do not fit a slot or no slot can be had.
    std::shared_ptr<PWBitmapImage> memoryMappedCopyInPool(SPMemoryPool& pool) const;

    std::string description() const override;

private:
    const std::shared_ptr<TZBitmap> bitmap_;
    const PWImageOrientation orientation_;
    const std::string poolLabel_;
    const bool opaque_;
};

// The pixels a layer shows for the image: its compositing bitmap, or one made from the bitmap of a
// drawn image; nullptr for an image without pixels.
std::shared_ptr<GXImage> PWImageDisplayBitmap(const std::shared_ptr<PWImage>& image);

// The image's bitmap when it has one.
std::shared_ptr<TZBitmap> PWImageBitmap(const std::shared_ptr<PWImage>& image);
