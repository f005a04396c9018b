/*
 * Wraps a pixel bitmap as a toolkit image, sized in points, and hands the same pixels on to the
 * compositor. An image can be copied into a memory pool's slot, and the copy carries the pool's
 * label so that it is not copied there twice. The free functions at the end find the pixels behind
 * an image of either kind.
 */
#include "toolkit/PWBitmapImage.h"

#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"
#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"

namespace {

FNSize pointSize(const std::shared_ptr<TZBitmap>& bitmap, double scale)
{
    // 200 by 100 pixels at scale 2 make 100 by 50 points; the check also keeps the division from a
    // zero scale.
    if (!bitmap || scale <= 0)
        return {};
    return {double(bitmap->width()) / scale, double(bitmap->height()) / scale};
}

} // namespace

// The base is initialised before the members, so pointSize reads the bitmap before bitmap_ takes
// it over.
PWBitmapImage::PWBitmapImage(std::shared_ptr<TZBitmap> bitmap, double scale, PWImageOrientation orientation,
                             std::string poolLabel, bool opaque)
    : PWImage(pointSize(bitmap, scale), scale), bitmap_(std::move(bitmap)), orientation_(orientation),
      poolLabel_(std::move(poolLabel)), opaque_(opaque)
{
    // Layers and renderers see the same pixels through the graphics layer.
    if (bitmap_ && scale > 0)
        _setBitmap(bitmap_->sharedImage(scale, opaque_));
}

std::shared_ptr<PWBitmapImage> PWBitmapImage::imageWithBitmap(std::shared_ptr<TZBitmap> bitmap, double scale,
                                                              PWImageOrientation orientation, bool opaque)
{
    if (!bitmap || scale <= 0)
        return nullptr;
    return std::make_shared<PWBitmapImage>(std::move(bitmap), scale, orientation, std::string(), opaque);
}

std::shared_ptr<PWBitmapImage> PWBitmapImage::memoryMappedCopyInPool(SPMemoryPool& pool) const
{
    // Pools are told apart by label alone, and an empty label never matches.
    if (!poolLabel_.empty() && poolLabel_ == pool.label())
        return std::static_pointer_cast<PWBitmapImage>(std::const_pointer_cast<FNObject>(shared_from_this()));
    // Checked before a slot is asked for, so a bitmap that is too large takes none.
    if (!bitmap_ || bitmap_->byteCount() > pool.slotLength())
        return nullptr;
    std::shared_ptr<std::uint8_t> slot = pool.allocateSlot();
    std::shared_ptr<TZBitmap> copy = slot ? bitmap_->copyWithStorage(std::move(slot)) : nullptr;
    if (!copy)
        return nullptr;
    return std::make_shared<PWBitmapImage>(std::move(copy), scale(), orientation_, pool.label(), opaque_);
}

std::string PWBitmapImage::description() const
{
    return FNFormat("<%@: %p; %gx%g @%gx; pool = %@>", className(), this, size().width, size().height, scale(),
                    poolLabel_.empty() ? std::string("none") : poolLabel_);
}

std::shared_ptr<TZBitmap> PWImageBitmap(const std::shared_ptr<PWImage>& image)
{
    auto bitmapImage = std::dynamic_pointer_cast<PWBitmapImage>(image);
    return bitmapImage ? bitmapImage->bitmap() : nullptr;
}

std::shared_ptr<GXImage> PWImageDisplayBitmap(const std::shared_ptr<PWImage>& image)
{
    if (!image)
        return nullptr;
    if (image->bitmap())
        return image->bitmap();
    // Reached when the image has no compositing bitmap; one is then made from the drawn pixels, if
    // it has those.
    auto bitmapImage = std::dynamic_pointer_cast<PWBitmapImage>(image);
    const std::shared_ptr<TZBitmap>& pixels = bitmapImage ? bitmapImage->bitmap() : nullptr;
    if (!pixels)
        return nullptr;
    return pixels->sharedImage(image->scale(), bitmapImage->isOpaque());
}
