#include "tessera/TZBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A 4 x 2 bitmap whose pixels are all the one colour.
std::shared_ptr<TZBitmap> filledBitmap(std::uint32_t rgba)
{
    auto bitmap = TZBitmap::create(4, 2);
    for (std::size_t y = 0; y < 2; ++y)
        for (std::size_t x = 0; x < 4; ++x)
            bitmap->setPixel(x, y, rgba);
    return bitmap;
}

} // namespace

// A fill covers every pixel the rectangle touches, clipped to the bitmap: an opaque colour
// replaces what is there, a clear one leaves it, a translucent one blends over it.
TEST(TZBitmapTest, FillsBlendOverWhatIsThere)
{
    struct Case {
        std::uint32_t under;
        std::uint32_t fill;
        std::uint32_t inside;
    };
    const Case cases[] = {
        {0x80402080, 0x336699FF, 0x336699FF},
        {0x80402080, 0x00000000, 0x80402080},
        {0x80402080, 0x40404080, 0x806050C0},
        {0x00000000, 0x40404080, 0x40404080},
    };
    for (const Case& c : cases) {
        auto bitmap = filledBitmap(c.under);
        bitmap->fillRect(FNRect::make(0.5, -3, 2, 4), c.fill);
        for (std::size_t x = 0; x < 4; ++x) {
            EXPECT_EQ(bitmap->pixelAt(x, 0), x < 3 ? c.inside : c.under) << std::hex << c.fill << " x " << x;
            EXPECT_EQ(bitmap->pixelAt(x, 1), c.under) << std::hex << c.fill << " x " << x;
        }
    }
}

// A source drawn into a larger rectangle repeats its nearest pixel, and its clear pixels let
// what is below show.
TEST(TZBitmapTest, DrawsTheNearestSourcePixel)
{
    auto source = TZBitmap::create(2, 1);
    source->setPixel(0, 0, 0x112233FF);
    auto bitmap = filledBitmap(0x445566FF);
    bitmap->drawBitmapInRect(*source, FNRect::make(0, 0, 4, 2));
    const std::uint32_t expected[] = {0x112233FF, 0x112233FF, 0x445566FF, 0x445566FF};
    for (std::size_t y = 0; y < 2; ++y)
        for (std::size_t x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap->pixelAt(x, y), expected[x]) << x << ", " << y;
}

// Every alpha, drawn at its own size, moved and scaled, blends as c + d * (255 - a) / 255 rounded,
// channel by channel; runs of opaque pixels among translucent ones cover, clear ones leave.
TEST(TZBitmapTest, BlendsEveryAlphaExactlyAtAnySize)
{
    constexpr std::size_t kWidth = 256 + 8;
    std::vector<std::uint32_t> over(kWidth);
    for (std::size_t index = 0; index < 256; ++index) {
        const std::uint32_t alpha = std::uint32_t(index);
        over[index] = ((alpha * 3 / 4) << 24) | ((alpha / 2) << 16) | ((alpha * 9 / 10) << 8) | alpha;
    }
    // A run of opaque pixels, a clear one, and a colour brighter than its alpha.
    for (std::size_t index = 256; index < 262; ++index)
        over[index] = 0x10203040 * std::uint32_t(index % 3) | 0xff;
    over[262] = 0;
    over[263] = 0xf0e0d040;
    auto source = TZBitmap::create(kWidth, 1);
    for (std::size_t x = 0; x < kWidth; ++x)
        source->setPixel(x, 0, over[x]);
    const std::uint32_t under = 0xc08040ff;
    // Taken on the words as they lie in memory, alpha on top, as a channel that overflows spills.
    const auto expected = [&](std::uint32_t rgba) {
        const auto word = [](std::uint32_t value) { return (value >> 8) | (value << 24); };
        const std::uint32_t top = word(rgba), bottom = word(under);
        const unsigned inverse = 255 - (top >> 24);
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned channel = ((top >> shift) & 0xff) + (((bottom >> shift) & 0xff) * inverse + 127) / 255;
            result |= std::uint32_t(channel) << shift;
        }
        return (result << 8) | (result >> 24);
    };
    struct Case {
        const char* name;
        double left;
        double scale;
    };
    const Case cases[] = {{"at its size", 0, 1}, {"moved", 3, 1}, {"scaled", 0, 2}};
    for (const Case& c : cases) {
        auto bitmap = TZBitmap::create(std::size_t(kWidth * c.scale) + 3, 1);
        bitmap->fillRect(FNRect::make(0, 0, double(bitmap->width()), 1), under);
        bitmap->drawBitmapInRect(*source, FNRect::make(c.left, 0, kWidth * c.scale, 1));
        for (std::size_t x = 0; x < kWidth; ++x) {
            const std::size_t at = std::size_t(c.left) + std::size_t(double(x) * c.scale);
            ASSERT_EQ(bitmap->pixelAt(at, 0), expected(over[x])) << c.name << ", source pixel " << x;
        }
    }
}

// A picture scaled up covers its rows with the source's where the source row is opaque; a row with
// a clear pixel among opaque ones leaves what each destination row held there.
TEST(TZBitmapTest, ScaledRowsKeepWhatTheirClearPixelsShow)
{
    const std::uint32_t source[3][3] = {{0x102030ff, 0x405060ff, 0x708090ff},
                                        {0xa0b0c0ff, 0x00000000, 0xc0b0a0ff},
                                        {0x302010ff, 0x605040ff, 0x908070ff}};
    auto picture = TZBitmap::create(3, 3);
    for (std::size_t y = 0; y < 3; ++y)
        for (std::size_t x = 0; x < 3; ++x)
            picture->setPixel(x, y, source[y][x]);
    auto bitmap = TZBitmap::create(6, 6);
    const auto background = [](std::size_t y) { return 0x11000000u * std::uint32_t(y + 1) | 0xff; };
    for (std::size_t y = 0; y < 6; ++y)
        bitmap->fillRect(FNRect::make(0, double(y), 6, 1), background(y));
    bitmap->drawBitmapInRect(*picture, FNRect::make(0, 0, 6, 6));
    for (std::size_t y = 0; y < 6; ++y)
        for (std::size_t x = 0; x < 6; ++x) {
            const std::uint32_t over = source[y / 2][x / 2];
            EXPECT_EQ(bitmap->pixelAt(x, y), over ? over : background(y)) << x << ", " << y;
        }
}

// A picture scaled into a bitmap of its own holds the very bytes of a new bitmap with the picture
// drawn over all of it, up or down, at any size, clear and translucent pixels included.
TEST(TZBitmapTest, ScaledCopiesHoldTheBytesOfADrawOverClearPixels)
{
    auto source = TZBitmap::create(23, 17);
    for (std::size_t y = 0; y < 17; ++y)
        for (std::size_t x = 0; x < 23; ++x) {
            // Opaque, clear, translucent and brighter than their alpha, mixed along each row.
            const std::uint32_t kinds[] = {0x336699ff, 0x00000000, 0x20304080, 0xff80ff40};
            source->setPixel(x, y, kinds[(x + y) % 4] ^ std::uint32_t((x * 7 + y) << 8));
        }
    const std::pair<std::size_t, std::size_t> sizes[] = {{23, 17}, {11, 8}, {46, 34}, {1, 1}, {5, 40}, {60, 3}};
    for (const auto& [width, height] : sizes) {
        auto scaled = TZBitmap::createScaled(*source, width, height);
        auto drawn = TZBitmap::create(width, height);
        drawn->drawBitmapInRect(*source, FNRect::make(0, 0, double(width), double(height)));
        ASSERT_TRUE(scaled);
        ASSERT_EQ(scaled->width(), width);
        ASSERT_EQ(scaled->height(), height);
        EXPECT_EQ(std::memcmp(scaled->data(), drawn->data(), drawn->byteCount()), 0) << width << " x " << height;
    }
    EXPECT_FALSE(TZBitmap::createScaled(*source, 0, 4));
}

// One pixel short of opaque anywhere (in a whole block, the block's tail, the first or the last
// pixel) makes a picture transparent; a wholly opaque one is not.
TEST(TZBitmapTest, FindsATransparentPixelAnywhere)
{
    for (const std::size_t side : {1u, 7u, 16u, 17u, 40u}) {
        auto bitmap = TZBitmap::create(side, side);
        bitmap->fillRect(FNRect::make(0, 0, double(side), double(side)), 0x336699ff);
        EXPECT_FALSE(bitmap->hasTransparentPixels()) << side;
        const std::size_t count = side * side;
        for (const std::size_t index : {std::size_t(0), count / 2, std::min(count / 2 + 1, count - 1), count - 1}) {
            bitmap->setPixel(index % side, index / side, 0x336699fe);
            EXPECT_TRUE(bitmap->hasTransparentPixels()) << side << ", pixel " << index;
            bitmap->setPixel(index % side, index / side, 0x336699ff);
        }
    }
}

// The copies write every pixel of storage they do not clear first: each one reads back exactly the
// source's pixels, a rectangle clipped to the source, and a new blank bitmap is still clear.
TEST(TZBitmapTest, CopiesHoldExactlyTheSourcePixels)
{
    // Small enough to come from reused heap memory, not fresh pages the system hands out zeroed.
    constexpr std::size_t kWidth = 67, kHeight = 41;
    auto source = TZBitmap::create(kWidth, kHeight);
    auto pixel = [](std::size_t x, std::size_t y) { return std::uint32_t(0x01020300u * (x + 1) + y * 7 + 1) | 0xFFu; };
    for (std::size_t y = 0; y < kHeight; ++y)
        for (std::size_t x = 0; x < kWidth; ++x)
            source->setPixel(x, y, pixel(x, y));

    struct Case {
        std::size_t x, y, width, height;
        std::size_t copiedWidth, copiedHeight;
    };
    const Case cases[] = {
        {0, 0, kWidth, kHeight, kWidth, kHeight},
        {5, 3, 10, 4, 10, 4},
        {60, 38, 100, 100, 7, 3},
        {kWidth - 1, kHeight - 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        auto copy = source->copyOfRect(c.x, c.y, c.width, c.height);
        ASSERT_TRUE(copy) << c.x << ", " << c.y;
        ASSERT_EQ(copy->width(), c.copiedWidth);
        ASSERT_EQ(copy->height(), c.copiedHeight);
        for (std::size_t y = 0; y < c.copiedHeight; ++y)
            for (std::size_t x = 0; x < c.copiedWidth; ++x)
                ASSERT_EQ(copy->pixelAt(x, y), pixel(c.x + x, c.y + y)) << c.x << ", " << c.y << " at " << x << ", " << y;
    }
    EXPECT_FALSE(source->copyOfRect(kWidth, 0, 1, 1));

    auto whole = source->copy();
    auto fromImage = TZBitmap::createWithImage(*source->sharedImage(1, true));
    ASSERT_TRUE(whole && fromImage);
    for (std::size_t y = 0; y < kHeight; ++y)
        for (std::size_t x = 0; x < kWidth; ++x) {
            ASSERT_EQ(whole->pixelAt(x, y), pixel(x, y)) << x << ", " << y;
            ASSERT_EQ(fromImage->pixelAt(x, y), pixel(x, y)) << x << ", " << y;
        }

    auto blank = TZBitmap::create(kWidth, kHeight);
    for (std::size_t y = 0; y < kHeight; ++y)
        for (std::size_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(blank->pixelAt(x, y), 0u) << x << ", " << y;
}

// Drawn over black in one pass, a picture leaves the very bytes of a black fill with it drawn over:
// see-through pixels (clear, translucent, brighter than their alpha) show black below them, and
// where the picture does not reach, the fill stays.
TEST(TZBitmapTest, DrawingOverBlackLeavesTheBytesOfAFillThenADraw)
{
    constexpr std::size_t kWidth = 7, kHeight = 5;
    const std::uint32_t kinds[] = {0x336699ff, 0x00000000, 0x40404080, 0xf0e0d040, 0x10203001, 0xffffffff};
    auto source = TZBitmap::create(kWidth, kHeight);
    for (std::size_t y = 0; y < kHeight; ++y)
        for (std::size_t x = 0; x < kWidth; ++x)
            source->setPixel(x, y, kinds[(x + 2 * y) % std::size(kinds)]);
    struct Case {
        const char* name;
        FNRect destination;
    };
    const Case cases[] = {
        {"the whole picture at its size", FNRect::make(0, 0, 7, 5)},
        {"the whole picture scaled up", FNRect::make(0, 0, 14, 10)},
        {"beyond every edge", FNRect::make(-2.5, -1.5, 12, 9)},
        {"inside, on half pixels", FNRect::make(1.5, 0.5, 3.2, 2.4)},
        {"moved off to one side", FNRect::make(3, 1, 7, 5)},
        {"outside", FNRect::make(40, 0, 7, 5)},
        {"empty", FNRect::make(1, 1, 0, 3)},
    };
    for (std::size_t scale = 1; scale <= 2; ++scale)
        for (const Case& c : cases) {
            const std::size_t width = kWidth * scale, height = kHeight * scale;
            const FNRect at = FNRect::make(c.destination.minX() * double(scale), c.destination.minY() * double(scale),
                                           c.destination.width() * double(scale), c.destination.height() * double(scale));
            auto twoPasses = TZBitmap::create(width, height);
            twoPasses->fillRect(FNRect::make(0, 0, double(width), double(height)), 0x000000ff);
            twoPasses->drawBitmapInRect(*source, at);
            auto onePass = TZBitmap::create(width, height);
            // Whatever the storage held before is written over.
            onePass->fillRect(FNRect::make(0, 0, double(width), double(height)), 0x12345678);
            onePass->drawBitmapOverBlackInRect(*source, at);
            for (std::size_t y = 0; y < height; ++y)
                for (std::size_t x = 0; x < width; ++x)
                    ASSERT_EQ(onePass->pixelAt(x, y), twoPasses->pixelAt(x, y)) << c.name << " x" << scale << " at " << x << ", " << y;
            EXPECT_EQ(std::memcmp(onePass->data(), twoPasses->data(), onePass->byteCount()), 0) << c.name;
        }
}
