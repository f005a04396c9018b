#include "compositing/GXImage.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"

#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include "TZIconPictureCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kNotesBundle = "/Applications/Notes.app";

class TZIconRenderingTest : public testing::Test {
protected:
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
};

} // namespace

// The bundle's artwork that suits a variant: the smallest at least as large, else the largest.
TEST_F(TZIconRenderingTest, BestImageOfABundle)
{
    struct Case {
        TZIconVariant variant;
        std::size_t width;
    };
    // The demo bundle has artwork for every format at 2x and its home size at 3x too.
    const Case cases[] = {{{60, 2}, 120}, {{40, 2}, 80}, {{60, 3}, 180}, {{70, 2}, 144}, {{100, 3}, 360}, {{200, 3}, 360}};
    for (const Case& c : cases) {
        auto image = TZCreateBestImageForVariantFromBundle(kNotesBundle, c.variant);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width) << c.variant.pointSize << "@" << c.variant.scale;
    }
    EXPECT_FALSE(TZCreateBestImageForVariantFromBundle("/Applications/Missing.app", {60, 2}));
}

// An icon is the artwork scaled to the variant and cut to the shape unless kept square.
TEST_F(TZIconRenderingTest, IconShapeAndSquareOption)
{
    auto artwork = TZBitmap::create(10, 10);
    artwork->fillRect(FNRect::make(0, 0, 10, 10), 0x336699FF);
    auto icon = TZCreateIconFromImageForVariant(artwork, {20, 2}, 0);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 40u);
    EXPECT_EQ(icon->pixelAt(0, 0), 0u);
    EXPECT_EQ(icon->pixelAt(20, 20), 0x336699FFu);
    auto square = TZCreateIconFromImageForVariant(artwork, {20, 2}, kTZIconOptionSquareUnmasked);
    EXPECT_EQ(square->pixelAt(0, 0), 0x336699FFu);
    EXPECT_FALSE(TZCreateIconFromImageForVariant(nullptr, {20, 2}, 0));
    EXPECT_FALSE(TZCreateDefaultIconForVariant({}));
}

// Data that is not a PNG is refused with a reason.
TEST(TZPNG, CorruptDataIsRefused)
{
    std::string error;
    EXPECT_FALSE(TZCreateBitmapFromPNGData(FNData{0x89, 'P', 'N', 'G', 0, 1, 2}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(TZCreateBitmapFromPNGData(FNData{}, &error));
}

// A picture read from PNG data holds the pixels written, opaque or see-through, at any width,
// and can be drawn into like any bitmap.
TEST(TZPNG, ReadPicturesHoldThePixelsWritten)
{
    struct Case {
        std::size_t width, height;
        bool opaque;
    };
    const Case cases[] = {{1, 1, true}, {7, 3, true}, {33, 9, false}, {64, 2, false}};
    for (const Case& c : cases) {
        auto original = TZBitmap::create(c.width, c.height);
        for (std::size_t y = 0; y < c.height; ++y)
            for (std::size_t x = 0; x < c.width; ++x) {
                const std::uint32_t alpha = c.opaque ? 0xff : std::uint32_t((x * 37 + y * 11) % 256);
                // Premultiplied: no channel above the alpha.
                const std::uint32_t red = alpha * (x % 5) / 4, green = alpha * (y % 3) / 2, blue = alpha / 2;
                original->setPixel(x, y, (red << 24) | (green << 16) | (blue << 8) | alpha);
            }
        const FNData png = original->sharedImage(1, c.opaque)->pngData();
        std::string error;
        auto read = TZCreateBitmapFromPNGData(png, &error);
        ASSERT_TRUE(read) << error;
        ASSERT_EQ(read->width(), c.width);
        ASSERT_EQ(read->height(), c.height);
        auto decoded = GXImage::imageWithData(png, 1);
        ASSERT_TRUE(decoded);
        auto copied = TZBitmap::createWithImage(*decoded);
        for (std::size_t y = 0; y < c.height; ++y)
            for (std::size_t x = 0; x < c.width; ++x) {
                ASSERT_EQ(read->pixelAt(x, y), copied->pixelAt(x, y)) << c.width << " at " << x << ", " << y;
                if (c.opaque) {
                    ASSERT_EQ(read->pixelAt(x, y), original->pixelAt(x, y)) << c.width << " at " << x << ", " << y;
                }
            }
        read->fillRect(FNRect::make(0, 0, 1, 1), 0x102030ff);
        EXPECT_EQ(read->pixelAt(0, 0), 0x102030ffu);
    }
}

// Every committed fuzz input decodes or is refused, and what decodes becomes an icon.
TEST(TZPNG, CommittedFuzzInputs)
{
    const std::filesystem::path corpus = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_icon_png";
    std::size_t decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream stream(entry.path(), std::fstream::binary);
        const FNData data{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        std::string error;
        if (auto bitmap = TZCreateBitmapFromPNGData(data, &error)) {
            ++decoded;
            EXPECT_TRUE(TZCreateIconFromImageForVariant(bitmap, {29, 2}, 0));
        } else {
            EXPECT_FALSE(error.empty()) << entry.path();
        }
    }
    EXPECT_EQ(decoded, 1u);
}

// Every committed fuzz input of the artwork a bundle names (fifty times over): the artwork is taken
// within the icon bound or refused with a log line, and an icon is made either way.
TEST(TZIconPictures, CommittedFuzzInputs)
{
    const std::filesystem::path corpus = std::filesystem::path(HEARTH_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_icon_picture";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        FNTemporaryDevice device;
        std::ifstream stream(entry.path(), std::fstream::binary);
        device.write(kTZIconPictureCheckPath,
                     std::string{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()});
        FNLogCapture log;
        EXPECT_EQ(TZIconPictureFailure(), "");
        const bool taken = entry.path().filename() == "icon.png" || entry.path().filename() == "interlaced.png";
        // Named fifty times, the file is read (and, when bad, refused) once.
        EXPECT_EQ(log.countContaining("does not decode"), taken ? 0u : 1u) << log.lines().size();
    }
}

// A bundle that names more files than an application has sizes is tried for the first few only.
TEST(TZIconPictures, OnlySoManyFilesAreTried)
{
    FNTemporaryDevice device;
    std::string names;
    for (int index = 0; index < 40; ++index)
        names += "<string>Icon" + std::to_string(index) + ".png</string>";
    device.write("/Applications/Many.app/Info.plist",
                 "<plist version=\"1.0\"><dict><key>FCBundleIconFiles</key><array>" + names + "</array></dict></plist>");
    for (int index = 0; index < 40; ++index)
        device.write("/Applications/Many.app/Icon" + std::to_string(index) + ".png", "not a picture");
    FNLogCapture log;
    EXPECT_FALSE(TZCreateBestImageForVariantFromBundle("/Applications/Many.app", {60, 2}));
    EXPECT_EQ(log.countContaining("does not decode"), 16u);
    EXPECT_TRUE(log.contains("names more than 16 icon files; the rest are not tried"));
}

namespace {

// A PNG of the width whose header is sound; damaged, its picture data is cut off after the header.
std::string iconPNG(int width, bool damaged)
{
    auto image = GXImage::imageWithPixelSize(width, width);
    const FNData data = image->pngData();
    const std::size_t kept = damaged ? 40 : data.size();
    return std::string(data.begin(), data.begin() + std::ptrdiff_t(std::min(kept, data.size())));
}

} // namespace

// The best file is chosen from the headers and only it is decoded; a damaged best file gives way
// to the next best by the same rule.
TEST(TZIconPictures, OnlyTheChosenFileIsDecoded)
{
    struct Case {
        const char* name;
        bool damaged[4]; // of the files 80, 120, 180 and 360 wide, named in this order
        std::size_t width;
        std::size_t complaints;
    };
    const Case cases[] = {
        {"all sound", {false, false, false, false}, 120, 0},
        {"the unchosen ones damaged", {true, false, true, true}, 120, 0},
        {"the best damaged", {false, true, false, false}, 180, 1},
        {"every big enough one damaged", {false, true, true, true}, 80, 3},
        {"all damaged", {true, true, true, true}, 0, 4},
    };
    const int widths[] = {80, 120, 180, 360};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FNTemporaryDevice device;
        std::string names;
        for (int index = 0; index < 4; ++index) {
            const std::string name = "Icon" + std::to_string(widths[index]) + ".png";
            names += "<string>" + name + "</string>";
            device.write("/Applications/Sizes.app/" + name, iconPNG(widths[index], c.damaged[index]));
        }
        device.write("/Applications/Sizes.app/Info.plist",
                     "<plist version=\"1.0\"><dict><key>FCBundleIconFiles</key><array>" + names + "</array></dict></plist>");
        FNLogCapture log;
        auto image = TZCreateBestImageForVariantFromBundle("/Applications/Sizes.app", {60, 2});
        EXPECT_EQ(image ? image->width() : 0u, c.width);
        EXPECT_EQ(log.countContaining("does not decode"), c.complaints);
    }
}
