#include "tessera/TZBitmap.h"

#include "compositing/GXImage.h"
#include "foundation/FNFormat.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

TZBitmap::TZBitmap(std::size_t width, std::size_t height, std::shared_ptr<std::uint8_t> storage)
    : width_(width), height_(height), storage_(std::move(storage))
{
}

std::shared_ptr<TZBitmap> TZBitmap::create(std::size_t width, std::size_t height)
{
    return createCleared(width, height, true);
}

std::shared_ptr<TZBitmap> TZBitmap::createCleared(std::size_t width, std::size_t height, bool cleared)
{
    // A size from outside may overflow or ask for more than there is: nothing then, not an abort.
    if (width == 0 || height == 0 || width > kMaximumSide || height > kMaximumSide)
        return nullptr;
    const std::size_t bytes = bytesNeeded(width, height);
    std::uint8_t* pixels = cleared ? new (std::nothrow) std::uint8_t[bytes]() : new (std::nothrow) std::uint8_t[bytes];
    if (!pixels)
        return nullptr;
    std::shared_ptr<std::uint8_t> storage(pixels, std::default_delete<std::uint8_t[]>());
    return std::make_shared<TZBitmap>(width, height, std::move(storage));
}

std::shared_ptr<TZBitmap> TZBitmap::createWithStorage(std::size_t width, std::size_t height,
                                                      std::shared_ptr<std::uint8_t> storage)
{
    if (width == 0 || height == 0 || !storage)
        return nullptr;
    return std::make_shared<TZBitmap>(width, height, std::move(storage));
}

std::shared_ptr<TZBitmap> TZBitmap::createWithImage(const GXImage& image)
{
    // Rows of one byte a pixel are copied as the full-colour words they stand for.
    if (image.isAlphaOnly())
        return createWithImage(*image.imageWithScale(image.scale()));
    // Every row is copied over whole: clearing the storage first would only double the writes.
    std::shared_ptr<TZBitmap> bitmap =
        createCleared(std::size_t(image.pixelWidth()), std::size_t(image.pixelHeight()), false);
    if (!bitmap)
        return nullptr;
    cairo_surface_t* surface = image._surface();
    cairo_surface_flush(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::size_t row = 0; row < bitmap->height(); ++row)
        std::memcpy(bitmap->data() + row * bitmap->bytesPerRow(), source + row * std::size_t(stride),
                    bitmap->bytesPerRow());
    return bitmap;
}

std::shared_ptr<TZBitmap> TZBitmap::createTakingImage(std::shared_ptr<GXImage> image)
{
    if (!image)
        return nullptr;
    cairo_surface_t* surface = image->isAlphaOnly() ? nullptr : image->_surface();
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
        std::size_t(cairo_image_surface_get_stride(surface)) != std::size_t(image->pixelWidth()) * 4 ||
        image->pixelWidth() <= 0 || image->pixelHeight() <= 0 || std::size_t(image->pixelWidth()) > kMaximumSide ||
        std::size_t(image->pixelHeight()) > kMaximumSide)
        return createWithImage(*image);
    cairo_surface_flush(surface);
    std::uint8_t* pixels = cairo_image_surface_get_data(surface);
    if (!pixels)
        return createWithImage(*image);
    // A screen-sized picture read from a file is not copied again: the bitmap is its pixels.
    const auto width = std::size_t(image->pixelWidth()), height = std::size_t(image->pixelHeight());
    return createWithStorage(width, height, std::shared_ptr<std::uint8_t>(std::move(image), pixels));
}

std::shared_ptr<GXImage> TZBitmap::sharedImage(double scale, bool opaque) const
{
    return GXImage::imageWithStorage(storage_, int(width_), int(height_), scale, opaque);
}

std::uint32_t TZBitmap::pixelAt(std::size_t x, std::size_t y) const
{
    if (x >= width_ || y >= height_)
        return 0;
    std::uint32_t word;
    std::memcpy(&word, data() + y * bytesPerRow() + x * 4, 4);
    return (word << 8) | (word >> 24);
}

void TZBitmap::setPixel(std::size_t x, std::size_t y, std::uint32_t rgba)
{
    if (x >= width_ || y >= height_)
        return;
    const std::uint32_t word = (rgba >> 8) | (rgba << 24);
    std::memcpy(data() + y * bytesPerRow() + x * 4, &word, 4);
}

std::shared_ptr<TZBitmap> TZBitmap::copy() const
{
    // Every byte is written by the copy: the storage is not cleared first.
    std::shared_ptr<TZBitmap> copy = createCleared(width_, height_, false);
    if (copy)
        std::memcpy(copy->data(), data(), byteCount());
    return copy;
}

std::shared_ptr<TZBitmap> TZBitmap::copyOfRect(std::size_t x, std::size_t y, std::size_t width,
                                               std::size_t height) const
{
    if (x >= width_ || y >= height_)
        return nullptr;
    width = std::min(width, width_ - x);
    height = std::min(height, height_ - y);
    // Each row of the copy is written whole, so its storage is not cleared first.
    std::shared_ptr<TZBitmap> copy = createCleared(width, height, false);
    if (!copy)
        return nullptr;
    for (std::size_t row = 0; row < height; ++row)
        std::memcpy(copy->data() + row * copy->bytesPerRow(), data() + (y + row) * bytesPerRow() + x * 4, width * 4);
    return copy;
}

std::shared_ptr<TZBitmap> TZBitmap::copyWithStorage(std::shared_ptr<std::uint8_t> storage) const
{
    std::shared_ptr<TZBitmap> copy = createWithStorage(width_, height_, std::move(storage));
    if (copy)
        std::memcpy(copy->data(), data(), byteCount());
    return copy;
}

std::uint32_t TZBitmap::preheat() const
{
    std::uint32_t sum = 0;
    for (std::size_t offset = 0; offset < byteCount(); offset += 4096)
        sum += data()[offset];
    return sum;
}

bool TZBitmap::hasTransparentPixels() const
{
    // Alpha is the top byte of each word; the words are taken a block at a time, so a whole screen
    // of opaque pixels is read at memory speed.
    // Two pixels a word, four words a step.
    const std::uint8_t* pixels = data();
    const std::size_t count = width_ * height_;
    constexpr std::uint64_t kAlphas = 0xff000000ff000000u;
    constexpr std::size_t kBlock = 256;
    std::size_t start = 0;
    for (; start + kBlock <= count; start += kBlock) {
        std::uint64_t all[4] = {~0ull, ~0ull, ~0ull, ~0ull};
        for (std::size_t index = start; index < start + kBlock; index += 8)
            for (std::size_t lane = 0; lane < 4; ++lane) {
                std::uint64_t pair;
                std::memcpy(&pair, pixels + (index + 2 * lane) * 4, 8);
                all[lane] &= pair;
            }
        if ((all[0] & all[1] & all[2] & all[3] & kAlphas) != kAlphas)
            return true;
    }
    for (; start < count; ++start) {
        std::uint32_t word;
        std::memcpy(&word, pixels + start * 4, 4);
        if ((word >> 24) != 0xff)
            return true;
    }
    return false;
}

namespace {

// One source word over one destination word, each channel c + d * (255 - a) / 255 rounded, the
// way the slow form below writes it; lanes of two channels at a time, t / 255 taken exactly as
// (t + 1 + (t >> 8)) >> 8 (t never reaches 65535). An opaque word covers, a clear one leaves.
void slowBlend(std::uint8_t* destination, std::uint32_t over)
{
    std::uint32_t under;
    std::memcpy(&under, destination, 4);
    const unsigned inverse = 255 - (over >> 24);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned channel = ((over >> shift) & 0xff) + (((under >> shift) & 0xff) * inverse + 127) / 255;
        result |= std::uint32_t(channel) << shift;
    }
    std::memcpy(destination, &result, 4);
}

inline std::uint32_t scaledLanes(std::uint32_t lanes, std::uint32_t inverse)
{
    const std::uint32_t t = lanes * inverse + 0x007f007f;
    return ((t + 0x00010001 + ((t >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
}

inline bool isOpaque(const std::uint8_t* pixel)
{
    std::uint32_t word;
    std::memcpy(&word, pixel, 4);
    return (word >> 24) == 0xff;
}

inline void blend(std::uint8_t* destination, const std::uint8_t* source)
{
    std::uint32_t over;
    std::memcpy(&over, source, 4);
    if ((over >> 24) == 0xff) {
        std::memcpy(destination, &over, 4);
        return;
    }
    if (over == 0)
        return;
    std::uint32_t under;
    std::memcpy(&under, destination, 4);
    const std::uint32_t inverse = 255 - (over >> 24);
    const std::uint32_t low = (over & 0x00ff00ff) + scaledLanes(under & 0x00ff00ff, inverse);
    const std::uint32_t high = ((over >> 8) & 0x00ff00ff) + scaledLanes((under >> 8) & 0x00ff00ff, inverse);
    // A colour brighter than its alpha (not premultiplied) overflows a channel: the slow form
    // keeps what such words have always drawn.
    if ((low | high) & 0x01000100) {
        slowBlend(destination, over);
        return;
    }
    const std::uint32_t result = low | (high << 8);
    std::memcpy(destination, &result, 4);
}

} // namespace

namespace {

// The byte offset in a source row that each destination column from x0 to x1 samples: every row
// samples the same ones.
std::vector<std::size_t> sampledColumns(const TZBitmap& source, const FNRect& destination, std::ptrdiff_t x0,
                                        std::ptrdiff_t x1)
{
    const double scaleX = double(source.width()) / destination.width();
    std::vector<std::size_t> columns(std::size_t(x1 - x0));
    for (std::ptrdiff_t x = x0; x < x1; ++x)
        columns[std::size_t(x - x0)] =
            4 * std::min(source.width() - 1, std::size_t(std::max(0.0, (x + 0.5 - destination.minX()) * scaleX)));
    return columns;
}

// Columns taken one after another: a picture drawn at its own size, or only moved.
bool inOrder(const std::vector<std::size_t>& columns)
{
    return std::adjacent_find(columns.begin(), columns.end(), [](std::size_t a, std::size_t b) { return b != a + 4; }) ==
           columns.end();
}

} // namespace

void TZBitmap::drawBitmapInRect(const TZBitmap& source, const FNRect& destination)
{
    drawBitmapInRect(source, destination, FNRect::make(0, 0, double(width_), double(height_)));
}

void TZBitmap::drawBitmapInRect(const TZBitmap& source, const FNRect& destination, const FNRect& clip)
{
    if (destination.isEmpty() || clip.isEmpty())
        return;
    const double left = destination.minX();
    const double top = destination.minY();
    // Each pixel samples the source by its place in the destination alone, so a clipped draw
    // leaves the same pixels as the whole one within the clip.
    const std::ptrdiff_t x0 = std::max({std::ptrdiff_t(0), std::ptrdiff_t(std::floor(left)), std::ptrdiff_t(std::floor(clip.minX()))});
    const std::ptrdiff_t y0 = std::max({std::ptrdiff_t(0), std::ptrdiff_t(std::floor(top)), std::ptrdiff_t(std::floor(clip.minY()))});
    const std::ptrdiff_t x1 = std::min({std::ptrdiff_t(width_), std::ptrdiff_t(std::ceil(destination.maxX())),
                                        std::ptrdiff_t(std::ceil(clip.maxX()))});
    const std::ptrdiff_t y1 = std::min({std::ptrdiff_t(height_), std::ptrdiff_t(std::ceil(destination.maxY())),
                                        std::ptrdiff_t(std::ceil(clip.maxY()))});
    if (x0 >= x1 || y0 >= y1)
        return;
    const double scaleY = double(source.height()) / destination.height();
    const std::vector<std::size_t> sourceColumns = sampledColumns(source, destination, x0, x1);
    // Columns taken one after another (a picture drawn at its own size, or only moved) read a run
    // of the source row: opaque runs of it are copied whole.
    const bool consecutive = inOrder(sourceColumns);
    const std::size_t count = sourceColumns.size();
    // A row whose every sampled pixel is opaque holds the source alone: a row scaled from the same
    // source row is a copy of it.
    std::size_t copiedSourceY = SIZE_MAX;
    for (std::ptrdiff_t y = y0; y < y1; ++y) {
        const std::size_t sourceY = std::min(source.height() - 1, std::size_t(std::max(0.0, (y + 0.5 - top) * scaleY)));
        const std::uint8_t* sourceRow = source.data() + sourceY * source.bytesPerRow();
        std::uint8_t* row = data() + std::size_t(y) * bytesPerRow() + std::size_t(x0) * 4;
        if (sourceY == copiedSourceY) {
            std::memcpy(row, row - bytesPerRow(), count * 4);
            continue;
        }
        copiedSourceY = SIZE_MAX;
        if (consecutive) {
            const std::uint8_t* from = sourceRow + sourceColumns.front();
            std::size_t index = 0;
            while (index < count) {
                std::size_t opaque = index;
                while (opaque < count && isOpaque(from + opaque * 4))
                    ++opaque;
                if (opaque > index) {
                    std::memcpy(row + index * 4, from + index * 4, (opaque - index) * 4);
                    index = opaque;
                    continue;
                }
                blend(row + index * 4, from + index * 4);
                ++index;
            }
            continue;
        }
        bool allOpaque = true;
        for (const std::size_t column : sourceColumns) {
            allOpaque = allOpaque && isOpaque(sourceRow + column);
            blend(row, sourceRow + column);
            row += 4;
        }
        if (allOpaque)
            copiedSourceY = sourceY;
    }
}

std::shared_ptr<TZBitmap> TZBitmap::createScaled(const TZBitmap& source, std::size_t width, std::size_t height)
{
    // Drawn over clear pixels a source pixel is left as it is, so each is written once, as it
    // comes: the storage is not cleared first.
    std::shared_ptr<TZBitmap> scaled = createCleared(width, height, false);
    if (!scaled)
        return nullptr;
    const FNRect destination = FNRect::make(0, 0, double(width), double(height));
    const double scaleY = double(source.height()) / destination.height();
    const std::vector<std::size_t> sourceColumns = sampledColumns(source, destination, 0, std::ptrdiff_t(width));
    std::size_t lastSourceY = SIZE_MAX;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* const row = scaled->data() + y * scaled->bytesPerRow();
        const std::size_t sourceY = std::min(source.height() - 1, std::size_t(std::max(0.0, (double(y) + 0.5) * scaleY)));
        if (sourceY == lastSourceY) {
            std::memcpy(row, row - scaled->bytesPerRow(), scaled->bytesPerRow());
            continue;
        }
        lastSourceY = sourceY;
        const std::uint8_t* const sourceRow = source.data() + sourceY * source.bytesPerRow();
        for (std::size_t index = 0; index < width; ++index)
            std::memcpy(row + index * 4, sourceRow + sourceColumns[index], 4);
    }
    return scaled;
}

void TZBitmap::drawBitmapOverBlackInRect(const TZBitmap& source, const FNRect& destination)
{
    const std::ptrdiff_t width = std::ptrdiff_t(width_), height = std::ptrdiff_t(height_);
    std::ptrdiff_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!destination.isEmpty()) {
        x0 = std::max<std::ptrdiff_t>(0, std::ptrdiff_t(std::floor(destination.minX())));
        y0 = std::max<std::ptrdiff_t>(0, std::ptrdiff_t(std::floor(destination.minY())));
        x1 = std::min<std::ptrdiff_t>(width, std::ptrdiff_t(std::ceil(destination.maxX())));
        y1 = std::min<std::ptrdiff_t>(height, std::ptrdiff_t(std::ceil(destination.maxY())));
    }
    if (x0 >= x1 || y0 >= y1) {
        fillRect(FNRect::make(0, 0, double(width_), double(height_)), 0x000000ff);
        return;
    }
    static constexpr std::uint32_t kBlack = 0xff000000;
    const auto black = [](std::uint8_t* from, std::ptrdiff_t pixels) {
        for (std::ptrdiff_t index = 0; index < pixels; ++index)
            std::memcpy(from + index * 4, &kBlack, 4);
    };
    const double scaleY = double(source.height()) / destination.height();
    const std::vector<std::size_t> sourceColumns = sampledColumns(source, destination, x0, x1);
    const bool consecutive = inOrder(sourceColumns);
    const std::size_t count = sourceColumns.size();
    std::size_t lastSourceY = SIZE_MAX;
    for (std::ptrdiff_t y = 0; y < height; ++y) {
        std::uint8_t* const row = data() + std::size_t(y) * bytesPerRow();
        if (y < y0 || y >= y1) {
            black(row, width);
            continue;
        }
        black(row, x0);
        black(row + x1 * 4, width - x1);
        std::uint8_t* const out = row + x0 * 4;
        // Over black a source pixel keeps its colour and its alpha becomes full, whatever it was.
        const std::size_t sourceY = std::min(source.height() - 1, std::size_t(std::max(0.0, (y + 0.5 - destination.minY()) * scaleY)));
        if (sourceY == lastSourceY) {
            std::memcpy(out, out - bytesPerRow(), count * 4);
            continue;
        }
        lastSourceY = sourceY;
        const std::uint8_t* const sourceRow = source.data() + sourceY * source.bytesPerRow();
        const auto put = [out](std::size_t index, const std::uint8_t* pixel) {
            std::uint32_t word;
            std::memcpy(&word, pixel, 4);
            word |= kBlack;
            std::memcpy(out + index * 4, &word, 4);
        };
        if (consecutive) {
            const std::uint8_t* const from = sourceRow + sourceColumns.front();
            for (std::size_t index = 0; index < count; ++index)
                put(index, from + index * 4);
        } else {
            for (std::size_t index = 0; index < count; ++index)
                put(index, sourceRow + sourceColumns[index]);
        }
    }
}

void TZBitmap::fillRect(const FNRect& rect, std::uint32_t rgba)
{
    const std::uint32_t word = (rgba >> 8) | (rgba << 24);
    // A clear colour leaves every pixel as it was.
    if (word == 0)
        return;
    if ((word >> 24) != 0xff) {
        std::shared_ptr<TZBitmap> colour = create(1, 1);
        colour->setPixel(0, 0, rgba);
        drawBitmapInRect(*colour, rect);
        return;
    }
    // An opaque colour covers what is there: the pixels become the colour itself.
    if (rect.isEmpty())
        return;
    const std::ptrdiff_t x0 = std::max<std::ptrdiff_t>(0, std::ptrdiff_t(std::floor(rect.minX())));
    const std::ptrdiff_t y0 = std::max<std::ptrdiff_t>(0, std::ptrdiff_t(std::floor(rect.minY())));
    const std::ptrdiff_t x1 = std::min<std::ptrdiff_t>(std::ptrdiff_t(width_), std::ptrdiff_t(std::ceil(rect.maxX())));
    const std::ptrdiff_t y1 = std::min<std::ptrdiff_t>(std::ptrdiff_t(height_), std::ptrdiff_t(std::ceil(rect.maxY())));
    if (x0 >= x1 || y0 >= y1)
        return;
    // One row is filled word by word, the others copied from it.
    const std::size_t rowBytes = std::size_t(x1 - x0) * 4;
    std::uint8_t* const first = data() + std::size_t(y0) * bytesPerRow() + std::size_t(x0) * 4;
    for (std::uint8_t* pixel = first; pixel < first + rowBytes; pixel += 4)
        std::memcpy(pixel, &word, 4);
    for (std::ptrdiff_t y = y0 + 1; y < y1; ++y)
        std::memcpy(data() + std::size_t(y) * bytesPerRow() + std::size_t(x0) * 4, first, rowBytes);
}

std::string TZBitmap::description() const
{
    return FNFormat("<%@: %p; %lu x %lu>", className(), this, width_, height_);
}
