#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

class GXImage;

// An image as views show it: its size in points, the scale of its pixels to points, and the
// cap insets that say which edges keep their size when it is drawn larger. Immutable; the
// resizable form is a new image.
class PWImage : public FNObject {
public:
    PWImage(FNSize size, double scale, FNEdgeInsets capInsets = {});

    static std::shared_ptr<PWImage> imageWithSizeScale(FNSize size, double scale);
    // An image over real pixels: its size and scale are the bitmap's.
    static std::shared_ptr<PWImage> imageWithBitmap(std::shared_ptr<GXImage> bitmap);

    // The pixels, when the image has them (nullptr for a size-only image).
    const std::shared_ptr<GXImage>& bitmap() const { return bitmap_; }

    FNSize size() const { return size_; }
    double scale() const { return scale_; }
    FNEdgeInsets capInsets() const { return capInsets_; }
    // Stretches only between the caps; zero insets stretch the whole image.
    std::shared_ptr<PWImage> resizableImageWithCapInsets(FNEdgeInsets capInsets) const;

protected:
    // For images whose pixels live elsewhere (a bitmap's storage): the graphics image over them.
    void _setBitmap(std::shared_ptr<GXImage> bitmap) { bitmap_ = std::move(bitmap); }

private:
    const FNSize size_;
    const double scale_;
    const FNEdgeInsets capInsets_;
    std::shared_ptr<GXImage> bitmap_;
};
