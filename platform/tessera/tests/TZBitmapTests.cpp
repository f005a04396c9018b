#include "tessera/TZBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>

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
