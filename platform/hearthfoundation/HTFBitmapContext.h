#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <functional>
#include <memory>

class GXContext;
class PWBitmapImage;
class PWImage;
class SPMemoryPool;
class TZBitmap;

// A bitmap being drawn, in points: what a drawing block of the image factories below is given.
class HTFBitmapContext : public FNObject {
public:
    HTFBitmapContext(std::shared_ptr<TZBitmap> bitmap, double scale);

    const std::shared_ptr<TZBitmap>& bitmap() const { return bitmap_; }
    double scale() const { return scale_; }
    // Draws the image (its bitmap, when it has one) into the rectangle of points.
    void drawImageInRect(const std::shared_ptr<PWImage>& image, const FNRect& rect);
    // Fills the rectangle of points with a premultiplied 0xRRGGBBAA colour.
    void fillRect(const FNRect& rect, std::uint32_t rgba);
    // The graphics layer's context over the same pixels, for text, paths and blending (in points).
    GXContext& graphics();

    ~HTFBitmapContext() override;

private:
    const std::shared_ptr<TZBitmap> bitmap_;
    const double scale_;
    std::unique_ptr<GXContext> graphics_;
};

using HTFDrawingBlock = std::function<void(HTFBitmapContext& context)>;

// Bytes a bitmap context of the size (points) at the scale needs; context type 0 is 32-bit RGBA.
std::size_t HTFBitmapContextBytesNeeded(FNSize size, double scale, int contextType);
// An image of the block's drawing into a context of the size, scale and type; its pixels live in a
// slot of the pool when one is given. Nothing for an empty size, an unknown type, or pixels that
// do not fit a slot of the pool.
std::shared_ptr<PWBitmapImage> HTFCreateImageFromBitmapContext(FNSize size, double scale, int contextType,
                                                                SPMemoryPool* pool, const HTFDrawingBlock& drawing);
