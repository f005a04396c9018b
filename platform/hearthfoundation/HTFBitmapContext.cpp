/*
 * Draws into a TZBitmap, either directly or through a GXContext over the same pixels, and wraps
 * the result as an image. HTFCreateImageFromBitmapContext gets the bitmap, from a pool slot if
 * there is a pool, and lends the drawing block a context over it. Rectangles come in points and
 * are scaled to pixels.
 */
#include "hearthfoundation/HTFBitmapContext.h"

#include "compositing/GXContext.h"
#include "support/SPMemoryPool.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWBitmapImage.h"

#include <cmath>

namespace {

std::size_t pixels(double points, double scale)
{
    const double value = std::ceil(points * scale);
    // Rounds up, so 10.25 points at scale 2 are 21 pixels. Negative, NaN and huge values give 0,
    // and the range is checked before the cast, which is undefined for values that do not fit.
    return value > 0 && value < 1e6 ? std::size_t(value) : 0;
}

FNRect scaled(const FNRect& rect, double scale)
{
    return FNRect::make(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                        rect.size.height * scale);
}

} // namespace

HTFBitmapContext::HTFBitmapContext(std::shared_ptr<TZBitmap> bitmap, double scale)
    : bitmap_(std::move(bitmap)), scale_(scale)
{
}

HTFBitmapContext::~HTFBitmapContext() = default;

void HTFBitmapContext::drawImageInRect(const std::shared_ptr<PWImage>& image, const FNRect& rect)
{
    // Finish what the graphics context drew before touching the pixels directly.
    graphics_.reset();
    if (std::shared_ptr<TZBitmap> source = PWImageBitmap(image))
        bitmap_->drawBitmapInRect(*source, scaled(rect, scale_));
}

void HTFBitmapContext::fillRect(const FNRect& rect, std::uint32_t rgba)
{
    graphics_.reset();
    bitmap_->fillRect(scaled(rect, scale_), rgba);
}

GXContext& HTFBitmapContext::graphics()
{
    // Made on first use and dropped by the next drawImageInRect or fillRect, so a caller must not
    // keep the reference across those calls.
    if (!graphics_)
        graphics_ = std::make_unique<GXContext>(bitmap_->sharedImage(scale_), GXContext::InPlace{});
    return *graphics_;
}

std::size_t HTFBitmapContextBytesNeeded(FNSize size, double scale, int contextType)
{
    if (contextType != 0 || scale <= 0)
        return 0;
    return TZBitmap::bytesNeeded(pixels(size.width, scale), pixels(size.height, scale));
}

std::shared_ptr<PWBitmapImage> HTFCreateImageFromBitmapContext(FNSize size, double scale, int contextType,
                                                                SPMemoryPool* pool, const HTFDrawingBlock& drawing)
{
    const std::size_t bytes = HTFBitmapContextBytesNeeded(size, scale, contextType);
    if (bytes == 0)
        return nullptr;
    const std::size_t width = pixels(size.width, scale);
    const std::size_t height = pixels(size.height, scale);
    std::shared_ptr<TZBitmap> bitmap;
    if (pool) {
        // Checked before a slot is taken, so an image that is too large uses none.
        if (bytes > pool->slotLength())
            return nullptr;
        bitmap = TZBitmap::createWithStorage(width, height, pool->allocateSlot());
    } else {
        bitmap = TZBitmap::create(width, height);
    }
    if (!bitmap)
        return nullptr;
    {
        // The context finishes its drawing when it goes.
        HTFBitmapContext context(bitmap, scale);
        if (drawing)
            drawing(context);
    }
    // The bitmap is handed over after the context is gone, when its drawing is finished.
    return std::make_shared<PWBitmapImage>(std::move(bitmap), scale, PWImageOrientationUp,
                                           pool ? pool->label() : std::string());
}
