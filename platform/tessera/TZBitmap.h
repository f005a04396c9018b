#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class GXImage;

// Pixels in memory: rows of premultiplied 32-bit words, alpha in the top byte then red, green and
// blue, in the machine's byte order (the graphics layer's own layout, so it draws into them
// directly), top row first. The storage is the bitmap's own or lent by its maker (a pool slot);
// the bitmap keeps it alive.
class TZBitmap : public FNObject {
public:
    static constexpr std::size_t kMaximumSide = 32768;
    // A transparent bitmap with storage of its own; nothing for an empty size, a side past the
    // maximum or when the memory cannot be had.
    static std::shared_ptr<TZBitmap> create(std::size_t width, std::size_t height);
    // On storage of at least bytesNeeded(width, height) bytes; nothing when it is missing.
    static std::shared_ptr<TZBitmap> createWithStorage(std::size_t width, std::size_t height,
                                                      std::shared_ptr<std::uint8_t> storage);
    static std::size_t bytesNeeded(std::size_t width, std::size_t height) { return width * height * 4; }

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    std::size_t bytesPerRow() const { return width_ * 4; }
    std::size_t byteCount() const { return bytesPerRow() * height_; }
    std::uint8_t* data() { return storage_.get(); }
    const std::uint8_t* data() const { return storage_.get(); }
    const std::shared_ptr<std::uint8_t>& storage() const { return storage_; }

    // A copy of an image's pixels.
    static std::shared_ptr<TZBitmap> createWithImage(const GXImage& image);
    // The image's very pixels, for an image nobody else holds (one just decoded): the bitmap keeps
    // the image alive and writes into it. A copy when its rows are not laid out as a bitmap's.
    static std::shared_ptr<TZBitmap> createTakingImage(std::shared_ptr<GXImage> image);
    // The source scaled to the size, each pixel its nearest source pixel: the pixels a new bitmap
    // of the size holds once the source is drawn over all of it.
    static std::shared_ptr<TZBitmap> createScaled(const TZBitmap& source, std::size_t width, std::size_t height);
    // The graphics layer's image over these very pixels (the bitmap's storage is kept alive by it);
    // opaque when the caller knows every pixel is (the renderer then skips what it hides).
    std::shared_ptr<GXImage> sharedImage(double scale, bool opaque = false) const;

    // 0xRRGGBBAA of the pixel; 0 outside the bitmap.
    std::uint32_t pixelAt(std::size_t x, std::size_t y) const;
    void setPixel(std::size_t x, std::size_t y, std::uint32_t rgba);

    // A copy of every pixel on storage of its own; nothing when the memory cannot be had.
    std::shared_ptr<TZBitmap> copy() const;
    // A copy of the rectangle of pixels (clipped to the bitmap); nothing when nothing is left.
    std::shared_ptr<TZBitmap> copyOfRect(std::size_t x, std::size_t y, std::size_t width, std::size_t height) const;
    // The same pixels on other storage.
    std::shared_ptr<TZBitmap> copyWithStorage(std::shared_ptr<std::uint8_t> storage) const;
    // Reads every row once, so the pages are in memory before the main thread draws them.
    std::uint32_t preheat() const;
    // Whether any pixel lets what lies below show through (its alpha below full).
    bool hasTransparentPixels() const;

    // Draws the source scaled into the destination rectangle (pixels), over what is there.
    void drawBitmapInRect(const TZBitmap& source, const FNRect& destination);
    // The same, changing only the pixels within the clip (pixels).
    void drawBitmapInRect(const TZBitmap& source, const FNRect& destination, const FNRect& clip);
    // Every pixel as a black fill with the source then drawn over it would leave, in one pass.
    void drawBitmapOverBlackInRect(const TZBitmap& source, const FNRect& destination);
    void fillRect(const FNRect& rect, std::uint32_t rgba);

    std::string description() const override;

    TZBitmap(std::size_t width, std::size_t height, std::shared_ptr<std::uint8_t> storage);

private:
    // Storage left uncleared is for a caller that writes every byte.
    static std::shared_ptr<TZBitmap> createCleared(std::size_t width, std::size_t height, bool cleared);
    const std::size_t width_;
    const std::size_t height_;
    const std::shared_ptr<std::uint8_t> storage_;
};
