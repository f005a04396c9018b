#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "compositing/LYMutableMeshTransform.h"
#include "testsupport/TSDirectories.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <jpeglib.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <cmath>

namespace {

void expectNear(const GXColor& actual, const GXColor& expected, double tolerance = 1.5 / 255)
{
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

// Left half red, right half blue, at 2x.
std::shared_ptr<GXImage> halves()
{
    GXContext context({10, 4}, 2);
    context.fillRect(FNRect::make(0, 0, 5, 4), {1, 0, 0, 1});
    context.fillRect(FNRect::make(5, 0, 5, 4), {0, 0, 1, 1});
    return context.image();
}

// A black root of the side that clips what it holds.
GXRenderNode clippingBlackSquare(double side)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, side, side);
    root.backgroundColor = GXColor{0, 0, 0, 1};
    root.clipsToBounds = true;
    return root;
}

} // namespace

// Drawing lands in real pixels at the context's scale.
TEST(GXImage, ContextDrawsPixelsAtScale)
{
    auto image = halves();
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixelHeight(), 8);
    EXPECT_EQ(image->size(), (FNSize{10, 4}));
    expectNear(image->pixelAt(9, 3), {1, 0, 0, 1});
    expectNear(image->pixelAt(10, 3), {0, 0, 1, 1});
    expectNear(image->pixelAt(-1, 0), {0, 0, 0, 0});
}

// A mirrored image is the same size and scale with its columns reversed.
TEST(GXImage, MirroredImageReversesItsColumns)
{
    auto mirrored = halves()->horizontallyMirroredImage();
    EXPECT_EQ(mirrored->pixelWidth(), 20);
    EXPECT_EQ(mirrored->scale(), 2);
    expectNear(mirrored->pixelAt(0, 0), {0, 0, 1, 1});
    expectNear(mirrored->pixelAt(9, 3), {0, 0, 1, 1});
    expectNear(mirrored->pixelAt(10, 3), {1, 0, 0, 1});
    expectNear(mirrored->pixelAt(19, 7), {1, 0, 0, 1});
}

// A taken image is what was drawn; an in-place context's image stays its maker's, so it is copied.
TEST(GXImage, TakenImageHoldsTheDrawing)
{
    auto taken = [] {
        GXContext context({10, 4}, 2);
        context.fillRect(FNRect::make(0, 0, 5, 4), {1, 0, 0, 1});
        context.fillRect(FNRect::make(5, 0, 5, 4), {0, 0, 1, 1});
        return context.takeImage();
    }();
    EXPECT_EQ(taken->pngData(), halves()->pngData());

    auto slot = GXImage::imageWithPixelSize(4, 4, 1);
    GXContext inPlace(slot, GXContext::InPlace{});
    inPlace.fill({0, 1, 0, 1});
    auto copy = inPlace.takeImage();
    EXPECT_NE(copy, slot);
    expectNear(copy->pixelAt(1, 1), {0, 1, 0, 1});
}

// The average is the mean of the covered pixels; a rectangle off the image has none.
TEST(GXImage, AverageColorOfRectangles)
{
    auto image = halves();
    expectNear(*image->averageColor(), {0.5, 0, 0.5, 1});
    expectNear(*image->averageColor(FNRect::make(0, 0, 5, 4)), {1, 0, 0, 1});
    EXPECT_FALSE(image->averageColor(FNRect::make(20, 0, 5, 4)).has_value());
}

// Encoding and decoding PNG keeps every pixel; damaged data is refused with a reason.
// A column holds ink where any one of its pixels is not clear, however faint or low it lies; a
// mask held as coverage alone reads the same.
TEST(GXImage, ColumnsWithInk)
{
    GXContext context({6, 3}, 2);
    context.fillRect(FNRect::make(1, 0, 1, 1), {0.2, 0.4, 0.6, 1});
    context.fillRect(FNRect::make(3.5, 2.5, 0.5, 0.5), {1, 1, 1, 1.0 / 255});
    context.fillRect(FNRect::make(5.5, 0, 0.5, 3), {0, 0, 0, 0.5});
    const auto image = context.takeImage();
    const std::vector<bool> expected = {false, false, true, true, false, false, false, true, false, false, false, true};
    EXPECT_EQ(expected, image->columnsWithInk());
    GXContext white({3, 2}, 1);
    white.fillRect(FNRect::make(1, 1, 1, 1), {1, 1, 1, 1});
    const auto mask = white.takeImage()->alphaOnlyImage();
    ASSERT_TRUE(mask && mask->isAlphaOnly());
    EXPECT_EQ((std::vector<bool>{false, true, false}), mask->columnsWithInk());
}

TEST(GXImage, PNGRoundTripAndDamagedData)
{
    auto image = halves();
    FNData png = image->pngData();
    auto decoded = GXImage::imageWithData(png, 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 20);
    expectNear(decoded->pixelAt(3, 3), {1, 0, 0, 1});
    expectNear(decoded->pixelAt(15, 3), {0, 0, 1, 1});

    png.resize(png.size() / 2);
    std::string error;
    EXPECT_FALSE(GXImage::imageWithData(png, 1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(GXImage::imageWithData(FNData{'G', 'I', 'F', '8'}, 1, &error));
    EXPECT_EQ(error, "neither PNG nor JPEG data");
    const FNData truncatedJPEG = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10};
    EXPECT_FALSE(GXImage::imageWithData(truncatedJPEG, 1, &error));
}

// Every degree of transparency, with colours up to it, comes back from its PNG as the same
// premultiplied words.
TEST(GXImage, PNGKeepsEveryPremultipliedWord)
{
    constexpr int kChannels[] = {0, 1, 37, 128, 200, 254, 255};
    auto image = GXImage::imageWithPixelSize(256, int(std::size(kChannels)));
    cairo_surface_t* surface = image->_surface();
    cairo_surface_flush(surface);
    for (int y = 0; y < int(std::size(kChannels)); ++y)
        for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
            const std::uint32_t c = std::min<std::uint32_t>(std::uint32_t(kChannels[y]), alpha);
            const std::uint32_t word = (alpha << 24) | (c << 16) | ((c / 2) << 8) | (alpha - c);
            std::memcpy(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + alpha * 4, &word, 4);
        }
    cairo_surface_mark_dirty(surface);
    auto decoded = GXImage::imageWithData(image->pngData(), 1);
    ASSERT_TRUE(decoded);
    cairo_surface_t* back = decoded->_surface();
    cairo_surface_flush(back);
    ASSERT_EQ(cairo_image_surface_get_format(back), CAIRO_FORMAT_ARGB32);
    for (int y = 0; y < int(std::size(kChannels)); ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint32_t wrote, read;
            std::memcpy(&wrote, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
            std::memcpy(&read, cairo_image_surface_get_data(back) + y * cairo_image_surface_get_stride(back) + x * 4, 4);
            ASSERT_EQ(read, wrote) << "at " << x << ", " << y;
        }

}

// A picture its maker knows opaque is written without reading it for alpha, to the same bytes as
// the same pixels whose opacity had to be found.
TEST(GXImage, AKnownOpaquePictureWritesTheSamePNG)
{
    constexpr int kWidth = 33, kHeight = 9;
    const auto opaquePixels = [] {
        std::shared_ptr<std::uint8_t> storage(new std::uint8_t[kWidth * kHeight * 4], std::default_delete<std::uint8_t[]>());
        for (int index = 0; index < kWidth * kHeight; ++index) {
            const std::uint32_t word = 0xff000000u | std::uint32_t(index * 2654435761u >> 8);
            std::memcpy(storage.get() + index * 4, &word, 4);
        }
        return storage;
    };
    const FNData found = GXImage::imageWithStorage(opaquePixels(), kWidth, kHeight)->pngData();
    const FNData known = GXImage::imageWithStorage(opaquePixels(), kWidth, kHeight, 1, true)->pngData();
    ASSERT_GT(found.size(), 26u);
    EXPECT_EQ(found[25], 2) << "an opaque picture is written without alpha";
    EXPECT_EQ(known, found);
}

// A PNG without alpha decodes to an opaque picture of its colours that lives on its own: drawn,
// blurred and encoded again after the decoder's buffer would have gone.
TEST(GXImage, OpaquePNGDecodesToAnOpaquePicture)
{
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 8);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 0, 0.5, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_rectangle(cr, 10, 0, 10, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    FNData png;
    cairo_surface_write_to_png_stream(
        rgb,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            auto* into = static_cast<FNData*>(closure);
            into->insert(into->end(), bytes, bytes + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(rgb);
    ASSERT_GT(png.size(), 26u);
    ASSERT_EQ(png[25], 2) << "the encoder wrote a picture with alpha";

    auto decoded = GXImage::imageWithData(png, 1);
    ASSERT_TRUE(decoded);
    expectNear(decoded->pixelAt(2, 2), {0, 128 / 255.0, 0, 1});
    expectNear(decoded->pixelAt(15, 5), {1, 1, 0, 1});
    const FNData again = decoded->pngData();
    ASSERT_GT(again.size(), 26u);
    EXPECT_EQ(again[25], 2) << "an opaque picture was written with alpha";
    png.clear();
    EXPECT_EQ(GXImage::imageWithData(again, 1)->pngData(), again);

    GXContext context(FNSize{20, 8}, 1);
    context.fill(GXColor{1, 0, 0, 1});
    context.drawImage(*decoded, FNRect::make(0, 0, 20, 8), GXBlendMode::Normal, 1);
    auto drawn = context.takeImage();
    expectNear(drawn->pixelAt(2, 2), {0, 128 / 255.0, 0, 1});
    expectNear(decoded->blurredImage(2)->pixelAt(2, 4), {0, 128 / 255.0, 0, 1});
}

// A blur spreads an edge over its radius, keeps flat regions and the overall average; a
// saturation factor of 0 turns the colours grey.
TEST(GXImage, BlurSpreadsEdgesAndKeepsFlatAreas)
{
    GXContext context({60, 10}, 1);
    context.fillRect(FNRect::make(0, 0, 30, 10), {1, 1, 1, 1});
    context.fillRect(FNRect::make(30, 0, 30, 10), {0, 0, 0, 1});
    auto image = context.image();
    auto blurred = image->blurredImage(8);
    expectNear(blurred->pixelAt(2, 5), {1, 1, 1, 1});
    expectNear(blurred->pixelAt(57, 5), {0, 0, 0, 1});
    const GXColor edge = blurred->pixelAt(30, 5);
    EXPECT_GT(edge.red, 0.2);
    EXPECT_LT(edge.red, 0.8);
    EXPECT_NEAR(blurred->averageColor()->red, image->averageColor()->red, 0.02);

    auto grey = halves()->blurredImage(0, 0);
    const GXColor red = grey->pixelAt(2, 2);
    EXPECT_NEAR(red.red, red.green, 1.5 / 255);
    EXPECT_NEAR(red.green, red.blue, 1.5 / 255);
}

// Copy replaces transparency too; destination-in keeps only what the mask covers.
TEST(GXImage, BlendModes)
{
    GXContext context({4, 4}, 1);
    context.fill({1, 0, 0, 1});
    context.fillRect(FNRect::make(0, 0, 2, 4), {0, 1, 0, 0.5}, GXBlendMode::Copy);
    expectNear(context.image()->pixelAt(0, 0), {0, 1, 0, 0.5});

    GXContext maskContext({4, 4}, 1);
    maskContext.fillRect(FNRect::make(0, 0, 4, 2), {0, 0, 0, 1});
    context.drawImage(*maskContext.image(), FNRect::make(0, 0, 4, 4), GXBlendMode::DestinationIn);
    auto result = context.image();
    expectNear(result->pixelAt(3, 0), {1, 0, 0, 1});
    expectNear(result->pixelAt(3, 3), {0, 0, 0, 0});
}

// Cropping takes a rectangle of points; a flat image keeps the alpha and takes the colour.
TEST(GXImage, CropAndFlatColour)
{
    auto cropped = halves()->croppedImage(FNRect::make(4, 0, 2, 4));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->pixelWidth(), 4);
    expectNear(cropped->pixelAt(0, 0), {1, 0, 0, 1});
    expectNear(cropped->pixelAt(3, 0), {0, 0, 1, 1});
    EXPECT_FALSE(halves()->croppedImage(FNRect::make(40, 0, 2, 2)));

    auto flat = halves()->flatImageWithColor({0, 1, 0, 1});
    expectNear(flat->pixelAt(1, 1), {0, 1, 0, 1});
}

// The digest tells pictures apart by any one pixel (in every lane of a row's words and in its
// tail), by their size, and keeps the same for the same pixels.
TEST(GXImage, DigestTellsEveryPixelApart)
{
    auto picture = [](int width, int height, std::optional<std::pair<int, int>> changed) {
        GXContext context({double(width), double(height)}, 1);
        context.fillRect(FNRect::make(0, 0, width, height), {0.2, 0.4, 0.6, 1});
        if (changed)
            context.fillRect(FNRect::make(changed->first, changed->second, 1, 1), {0.2, 0.4, 0.61, 1});
        return context.image();
    };
    // 13 pixels: a row of one 32-byte block, two words and a tail of four bytes.
    const std::uint64_t plain = picture(13, 3, std::nullopt)->pixelDigest();
    EXPECT_EQ(picture(13, 3, std::nullopt)->pixelDigest(), plain);
    std::vector<std::uint64_t> seen{plain};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
            seen.push_back(picture(13, 3, std::pair{x, y})->pixelDigest());
    seen.push_back(picture(3, 13, std::nullopt)->pixelDigest());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

// The ink's rectangle holds every pixel not clear and no more, wherever in a row the ink lies
// (13 pixels: a 32-byte block, two words and a tail), in full colour and as coverage alone.
TEST(GXImage, InkBoundsHoldEveryPixelNotClear)
{
    struct Row {
        std::vector<FNRect> inked;
        FNRect bounds;
    };
    const std::vector<Row> rows = {
        {{}, FNRect{}},
        {{FNRect::make(0, 0, 1, 1)}, FNRect::make(0, 0, 1, 1)},
        {{FNRect::make(12, 4, 1, 1)}, FNRect::make(12, 4, 1, 1)},
        {{FNRect::make(7, 2, 1, 1)}, FNRect::make(7, 2, 1, 1)},
        {{FNRect::make(1, 3, 2, 1), FNRect::make(9, 1, 3, 1)}, FNRect::make(1, 1, 11, 3)},
        {{FNRect::make(0, 0, 13, 5)}, FNRect::make(0, 0, 13, 5)},
    };
    for (const Row& row : rows) {
        GXContext context({13, 5}, 1);
        for (const FNRect& rect : row.inked)
            context.fillRect(rect, {1, 1, 1, 0.02});
        const auto picture = context.takeImage();
        EXPECT_EQ(picture->inkPixelBounds(), row.bounds) << row.inked.size();
        if (const auto coverage = picture->alphaOnlyImage()) {
            EXPECT_EQ(coverage->inkPixelBounds(), row.bounds) << row.inked.size();
        }
    }
}

// The ink's rectangle is read once, and again after the image's own pixels were drawn in place.
TEST(GXImage, InkBoundsFollowADrawingInPlace)
{
    const auto image = GXImage::imageWithPixelSize(16, 10, 1);
    EXPECT_EQ(image->inkPixelBounds(), FNRect{});
    {
        GXContext inPlace(image, GXContext::InPlace{});
        inPlace.fillRect(FNRect::make(3, 2, 4, 5), {0.5, 0.5, 0.5, 0.5});
    }
    EXPECT_EQ(image->inkPixelBounds(), FNRect::make(3, 2, 4, 5));
    EXPECT_EQ(image->inkPixelBounds(), FNRect::make(3, 2, 4, 5));
    {
        GXContext inPlace(image, GXContext::InPlace{});
        inPlace.fillRect(FNRect::make(12, 8, 2, 1), {1, 0, 0, 1});
    }
    EXPECT_EQ(image->inkPixelBounds(), FNRect::make(3, 2, 11, 7));
}

// The renderer draws backgrounds, contents and children in place, with opacity and clipping.
TEST(GXLayerRenderer, RendersTreeWithOpacityAndClipping)
{
    GXRenderNode root = clippingBlackSquare(20);
    GXRenderNode child;
    child.bounds = FNRect::make(0, 0, 10, 10);
    child.center = {15, 15};
    child.backgroundColor = GXColor{1, 1, 1, 1};
    child.opacity = 0.5;
    GXRenderNode hidden = child;
    hidden.center = {5, 5};
    hidden.hidden = true;
    root.children = {child, hidden};

    auto image = GXLayerRenderer::renderImage(root, 2);
    EXPECT_EQ(image->pixelWidth(), 40);
    expectNear(image->pixelAt(35, 35), {0.5, 0.5, 0.5, 1}, 3.0 / 255);
    expectNear(image->pixelAt(5, 5), {0, 0, 0, 1});
    expectNear(image->pixelAt(39, 0), {0, 0, 0, 1});
}

// A fading subtree fades as one picture, however its drawings lie: overlapping squares show the
// top one at the opacity (not the two laid over each other), a square placed outside its empty
// parent shows, a clear background and a square outside the clip change nothing.
TEST(GXLayerRenderer, FadingSubtreeFadesAsOnePicture)
{
    auto square = [](FNPoint center, GXColor colour) {
        GXRenderNode node;
        node.bounds = FNRect::make(0, 0, 4, 4);
        node.center = center;
        node.backgroundColor = colour;
        return node;
    };
    const GXColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* name;
        std::vector<GXRenderNode> drawings;
        FNPoint probe;
        GXColor expected; // over black, the parent at half opacity
    };
    const std::vector<Case> cases = {
        {"one square", {square({5, 5}, red)}, {5, 5}, {0.5, 0, 0, 1}},
        {"two overlapping", {square({5, 5}, red), square({6, 6}, blue)}, {6, 6}, {0, 0, 0.5, 1}},
        {"the lower one where only it lies", {square({5, 5}, red), square({6, 6}, blue)}, {3.5, 3.5}, {0.5, 0, 0, 1}},
        {"outside the empty parent", {square({15, 15}, red), square({16, 16}, blue)}, {16, 16}, {0, 0, 0.5, 1}},
        {"one square and one off the picture", {square({5, 5}, red), square({60, 60}, blue)}, {5, 5}, {0.5, 0, 0, 1}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        GXRenderNode root = clippingBlackSquare(20);
        GXRenderNode fading;
        fading.bounds = FNRect::make(0, 0, 10, 10);
        fading.center = {5, 5};
        fading.opacity = 0.5;
        fading.backgroundColor = GXColor{1, 1, 1, 0};
        fading.children = testCase.drawings;
        root.children = {fading};
        auto image = GXLayerRenderer::renderImage(root, 2);
        expectNear(image->pixelAt(int(testCase.probe.x * 2), int(testCase.probe.y * 2)), testCase.expected, 3.0 / 255);
        expectNear(image->pixelAt(39, 1), {0, 0, 0, 1});
    }
}

// A node's contents fill its bounds, scaled, and a mask limits its subtree.
TEST(GXLayerRenderer, ContentsAndMask)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 10, 4);
    root.contents = halves();
    GXContext mask({10, 4}, 1);
    mask.fillRect(FNRect::make(0, 0, 10, 2), {0, 0, 0, 1});
    root.mask = mask.image();
    auto image = GXLayerRenderer::renderImage(root, 1);
    expectNear(image->pixelAt(1, 1), {1, 0, 0, 1});
    expectNear(image->pixelAt(8, 1), {0, 0, 1, 1});
    expectNear(image->pixelAt(8, 3), {0, 0, 0, 0});
}

// A wide blur (worked at a smaller size) still keeps flat areas, the average and the image's size.
TEST(GXImage, WideBlurKeepsSizeAndFlatAreas)
{
    GXContext context({200, 100}, 2);
    context.fillRect(FNRect::make(0, 0, 100, 100), {1, 1, 1, 1});
    context.fillRect(FNRect::make(100, 0, 100, 100), {0, 0, 0, 1});
    auto image = context.image();
    auto blurred = image->blurredImage(30);
    EXPECT_EQ(blurred->pixelWidth(), 400);
    EXPECT_EQ(blurred->scale(), 2);
    expectNear(blurred->pixelAt(4, 100), {1, 1, 1, 1}, 3.0 / 255);
    expectNear(blurred->pixelAt(396, 100), {0, 0, 0, 1}, 3.0 / 255);
    EXPECT_GT(blurred->pixelAt(200, 100).red, 0.3);
    EXPECT_LT(blurred->pixelAt(200, 100).red, 0.7);
    EXPECT_NEAR(blurred->averageColor()->red, 0.5, 0.02);
}

namespace {

// A JPEG of one colour (three samples, or four for CMYK), made with the library the decoder uses.
FNData jpegOfSamples(int width, int height, std::vector<JSAMPLE> samples, bool progressive = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    const int components = static_cast<int>(samples.size());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    for (std::size_t at = 0; at < row.size(); ++at)
        row[at] = samples[at % components];
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    FNData data(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return data;
}

FNData jpegOfColour(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return jpegOfSamples(width, height, {r, g, b});
}

FNData corpusPicture(const std::string& name)
{
    const std::string path = std::string(HEARTH_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_wallpaper_picture/" + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    FNData data;
    for (int c; file && (c = std::fgetc(file)) != EOF;)
        data.push_back(static_cast<std::uint8_t>(c));
    if (file)
        std::fclose(file);
    return data;
}

} // namespace

// JPEG pictures (the form stored wallpapers come in) decode to their pixels at the given scale.
TEST(GXImage, DecodesJPEG)
{
    auto image = GXImage::imageWithData(jpegOfColour(16, 8, 200, 40, 90), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->size(), (FNSize{8, 4}));
    expectNear(image->pixelAt(5, 5), {200 / 255.0, 40 / 255.0, 90 / 255.0, 1}, 4.0 / 255);
}

// JPEG out and back keeps the colours (near enough) and the size; the scale is the reader's.
TEST(GXImage, JPEGRoundTrip)
{
    GXContext context({10, 8}, 2, true);
    context.fillRect(FNRect::make(0, 0, 5, 8), {1, 0, 0, 1});
    context.fillRect(FNRect::make(5, 0, 5, 8), {0, 0, 1, 1});
    const FNData jpeg = context.image()->jpegData(95);
    ASSERT_GT(jpeg.size(), 100u);
    auto back = GXImage::imageWithData(jpeg, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 20);
    EXPECT_EQ(back->scale(), 2);
    EXPECT_NEAR(back->pixelAt(2, 8).red, 1, 0.08);
    EXPECT_NEAR(back->pixelAt(18, 8).blue, 1, 0.08);
}

// A PNG whose header claims a huge picture is refused before anything is decoded.
TEST(GXImage, RefusesHugePNGFromItsHeader)
{
    FNData png = GXImage::imageWithPixelSize(2, 2)->pngData();
    ASSERT_TRUE(GXImage::headerOfData(png));
    EXPECT_EQ(GXImage::headerOfData(png)->pixelWidth, 2);
    png[16] = 0x7f;
    std::string error;
    EXPECT_FALSE(GXImage::imageWithData(png, 1, &error));
    EXPECT_NE(error.find("is larger than the"), std::string::npos) << error;
}

// An image over storage kept elsewhere shows and receives those very pixels.
TEST(GXImage, ImageOverStorageSharesPixels)
{
    std::shared_ptr<std::uint8_t> storage(new std::uint8_t[4 * 4 * 4](), std::default_delete<std::uint8_t[]>());
    auto image = GXImage::imageWithStorage(storage, 4, 4, 2);
    ASSERT_TRUE(image);
    {
        GXContext context(image, GXContext::InPlace{});
        context.fillRect(FNRect::make(0, 0, 1, 1), {0, 1, 0, 1});
    }
    std::uint32_t word;
    std::memcpy(&word, storage.get(), 4);
    EXPECT_EQ(word, 0xff00ff00u);
    EXPECT_EQ(image->pixelAt(1, 1).green, 1);
    EXPECT_EQ(image->pixelAt(3, 3).alpha, 0);
}

// A clipping node with a corner radius cuts its corners off its background and its children, and
// the tree writes to a PNG a person can open.
TEST(GXLayerRenderer, RoundedCornersMaskTheSubtree)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 40, 40);
    root.backgroundColor = GXColor{0, 0, 1, 1};
    root.clipsToBounds = true;
    root.cornerRadius = 10;
    GXRenderNode child;
    child.bounds = FNRect::make(0, 0, 40, 40);
    child.center = {20, 20};
    child.backgroundColor = GXColor{1, 0, 0, 1};
    child.opacity = 0.5;
    root.children.push_back(child);
    const std::string path = TSBinaryDirectory() + "/gx-rounded-corners.png";
    std::string error;
    ASSERT_TRUE(GXLayerRenderer::writePNGToHostPath(root, 2, path, &error)) << error;
    auto image = GXLayerRenderer::renderImage(root, 2);
    EXPECT_EQ(image->pixelAt(1, 1).alpha, 0);
    const GXColor middle = image->pixelAt(40, 40);
    EXPECT_NEAR(middle.red, 0.5, 0.02);
    EXPECT_NEAR(middle.blue, 0.5, 0.02);
    EXPECT_EQ(image->pixelAt(40, 1).alpha, 1);
}

// A shadow lies under its node in its outline: a one-pixel outline grown past a card darkens only
// that pixel ring, a rounded outline leaves its corners clear, and an opacity of 0 draws none.
TEST(GXLayerRenderer, ShadowsLieUnderTheirNode)
{
    struct Case {
        const char* name;
        double opacity;
        double cornerRadius;
        bool ringDark;     // the pixel just outside the card's edge
        bool cornerDark;   // the pixel just outside the card's corner
    };
    const std::vector<Case> cases = {
        {"plain outline", 1, 0, true, true},
        {"rounded outline", 1, 12, true, false},
        {"no opacity", 0, 0, false, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        GXRenderNode root;
        root.bounds = FNRect::make(0, 0, 60, 60);
        root.backgroundColor = GXColor{1, 1, 1, 1};
        GXRenderNode card;
        card.bounds = FNRect::make(0, 0, 40, 40);
        card.center = {30, 30};
        card.backgroundColor = GXColor{0, 0, 1, 1};
        card.shadowOpacity = testCase.opacity;
        card.shadowColor = GXColor{0, 0, 0, 0.5};
        card.shadowRect = FNRect::make(-1, -1, 42, 42);
        card.shadowCornerRadius = testCase.cornerRadius;
        root.children.push_back(card);
        if (testCase.cornerRadius > 0) {
            std::string error;
            ASSERT_TRUE(GXLayerRenderer::writePNGToHostPath(root, 2, TSBinaryDirectory() + "/gx-rounded-shadow.png", &error)) << error;
        }
        auto image = GXLayerRenderer::renderImage(root, 1);
        EXPECT_EQ(image->pixelAt(9, 30).red < 0.9, testCase.ringDark);
        EXPECT_NEAR(image->pixelAt(8, 30).red, 1, 0.01);
        EXPECT_EQ(image->pixelAt(9, 9).red < 0.9, testCase.cornerDark);
        EXPECT_NEAR(image->pixelAt(30, 30).blue, 1, 0.01);
    }
}

// A border is a line of its width just inside the node's edge, drawn over its children and round
// with its corners: the corner's outside stays clear, the middle keeps what lies under it.
TEST(GXLayerRenderer, BorderLiesInsideTheEdgeOverChildren)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 40, 30);
    root.backgroundColor = GXColor{0, 0, 1, 1};
    root.cornerRadius = 8;
    root.borderWidth = 2;
    root.borderColor = GXColor{1, 1, 1, 1};
    GXRenderNode child;
    child.bounds = FNRect::make(0, 0, 40, 30);
    child.center = {20, 15};
    child.backgroundColor = GXColor{1, 0, 0, 1};
    root.children.push_back(child);
    std::string error;
    ASSERT_TRUE(GXLayerRenderer::writePNGToHostPath(root, 2, TSBinaryDirectory() + "/gx-border.png", &error)) << error;
    auto image = GXLayerRenderer::renderImage(root, 2);
    // Left edge, middle row: two points (four pixels) of white over the red child, then red.
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(image->pixelAt(x, 30).green, 1, 0.02) << x;
    EXPECT_NEAR(image->pixelAt(5, 30).green, 0, 0.02);
    EXPECT_NEAR(image->pixelAt(5, 30).red, 1, 0.02);
    // The top edge too; the rounded corner's outside is not stroked.
    EXPECT_NEAR(image->pixelAt(40, 1).green, 1, 0.02);
    EXPECT_LT(image->pixelAt(0, 0).green, 0.1);
    EXPECT_NEAR(image->pixelAt(40, 30).red, 1, 0.02);
    EXPECT_NEAR(image->pixelAt(40, 30).green, 0, 0.02);

    root.borderWidth = 0;
    EXPECT_NEAR(GXLayerRenderer::renderImage(root, 2)->pixelAt(1, 30).green, 0, 0.02);
}

// The header tells the format, the size and whether the whole picture is held while decoding,
// before anything is decoded; data without a whole header tells nothing.
TEST(GXImage, HeaderOfPictures)
{
    struct Case {
        FNData data;
        std::optional<GXImage::Header> header;
    };
    using Format = GXImage::Header::Format;
    FNData cutShort = jpegOfColour(8, 8, 1, 2, 3);
    cutShort.resize(100);
    const Case cases[] = {
        {GXImage::imageWithPixelSize(3, 2)->pngData(), GXImage::Header{Format::PNG, 3, 2, false}},
        {corpusPicture("interlaced.png"), GXImage::Header{Format::PNG, 16, 12, true}},
        {jpegOfColour(17, 9, 1, 2, 3), GXImage::Header{Format::JPEG, 17, 9, false}},
        {jpegOfSamples(5, 6, {1, 2, 3}, true), GXImage::Header{Format::JPEG, 5, 6, true}},
        {corpusPicture("progressive-huge-claim.jpg"), GXImage::Header{Format::JPEG, 16384, 16384, true}},
        {cutShort, std::nullopt},
        {FNData{0xff, 0xd8, 0xff}, std::nullopt},
        {FNData{'G', 'I', 'F', '8', '9', 'a'}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto header = GXImage::headerOfData(c.data);
        ASSERT_EQ(header.has_value(), c.header.has_value());
        if (!header)
            continue;
        EXPECT_EQ(header->format, c.header->format);
        EXPECT_EQ(header->pixelWidth, c.header->pixelWidth);
        EXPECT_EQ(header->pixelHeight, c.header->pixelHeight);
        EXPECT_EQ(header->incremental, c.header->incremental);
    }
}

// A JPEG larger than its reader allows decodes at the largest eighth of its size within the bound,
// its scale shrunk alike so its size in points stays; a PNG is refused.
TEST(GXImage, PicturesPastTheBoundShrinkOrAreRefused)
{
    auto image = GXImage::imageWithData(jpegOfColour(64, 48, 200, 40, 90), 2, nullptr, 300);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 12);
    EXPECT_EQ(image->size(), (FNSize{32, 24}));
    expectNear(image->pixelAt(8, 6), {200 / 255.0, 40 / 255.0, 90 / 255.0, 1}, 4.0 / 255);

    std::string error;
    EXPECT_FALSE(GXImage::imageWithData(GXImage::imageWithPixelSize(20, 20)->pngData(), 1, &error, 300));
    EXPECT_EQ(error, "PNG picture of 20x20 pixels is larger than the 300 pixels allowed");
    // Even an eighth of it is too large.
    EXPECT_FALSE(GXImage::imageWithData(jpegOfColour(160, 160, 1, 2, 3), 1, &error, 300));
    EXPECT_EQ(error, "JPEG picture of 160x160 pixels is larger than the 300 pixels allowed");
}

// Pictures whose headers claim far more than their data holds, or nothing, are refused with a
// reason and without the memory their claims would take (under the bound of a few screens).
TEST(GXImage, HostileClaimsAreRefused)
{
    constexpr double kFewScreens = 4.0 * 750 * 1334;
    for (const char* name : {"huge-claim.jpg", "huge-claim.png", "progressive-huge-claim.jpg", "zero-size.jpg",
                             "zero-size.png", "truncated.png", "truncated.jpg"}) {
        std::string error;
        EXPECT_FALSE(GXImage::imageWithData(corpusPicture(name), 1, &error, kFewScreens)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// CMYK pictures (inverted, as the usual application marker says) show their colours; progressive
// ones decode as baseline ones do.
TEST(GXImage, DecodesCMYKAndProgressiveJPEG)
{
    auto red = GXImage::imageWithData(jpegOfSamples(16, 16, {255, 0, 0, 255}));
    ASSERT_TRUE(red);
    expectNear(red->pixelAt(8, 8), {1, 0, 0, 1}, 6.0 / 255);
    auto progressive = GXImage::imageWithData(jpegOfSamples(16, 16, {20, 200, 90}, true));
    ASSERT_TRUE(progressive);
    expectNear(progressive->pixelAt(8, 8), {20 / 255.0, 200 / 255.0, 90 / 255.0, 1}, 4.0 / 255);
}

namespace {

// A soft disc and a ramp of coverage in one colour, at 2x: a mask as the shell ships them.
std::shared_ptr<GXImage> coveragePicture(const GXColor& colour)
{
    GXContext context({23, 17}, 2);
    context.fillEllipse(FNRect::make(1.3, 0.7, 15.1, 14.6), colour);
    for (int step = 0; step < 8; ++step)
        context.fillRect(FNRect::make(16 + step * 0.8, 0, 0.8, 17), {colour.red, colour.green, colour.blue, step / 7.5},
                         GXBlendMode::Copy);
    return context.image();
}

// A coloured, partly transparent ground to draw over.
std::shared_ptr<GXImage> groundPicture()
{
    GXContext context({23, 17}, 2);
    context.fillVerticalGradient(FNRect::make(0, 0, 23, 17), {0.9, 0.2, 0.1, 1}, {0.1, 0.3, 0.8, 0.6});
    context.fillRect(FNRect::make(6, 3, 5, 9), {0.2, 0.9, 0.4, 0.35});
    return context.image();
}

} // namespace

// A one-colour picture kept as coverage alone reads, codes and derives exactly as the full one;
// a picture with any other colour, or with white and black both, stays as it is.
TEST(GXImage, AlphaOnlyImageReadsAsTheFullPicture)
{
    for (const GXColor& colour : {GXColor{1, 1, 1, 1}, GXColor{0, 0, 0, 1}}) {
        SCOPED_TRACE(colour.red);
        const auto full = coveragePicture(colour);
        const auto alpha = full->alphaOnlyImage();
        ASSERT_TRUE(alpha);
        EXPECT_TRUE(alpha->isAlphaOnly());
        EXPECT_FALSE(full->isAlphaOnly());
        EXPECT_EQ(alpha->alphaOnlyImage(), alpha);
        EXPECT_EQ(alpha->pixelWidth(), full->pixelWidth());
        EXPECT_EQ(alpha->pixelHeight(), full->pixelHeight());
        EXPECT_EQ(alpha->scale(), full->scale());
        for (int y = -1; y <= full->pixelHeight(); ++y)
            for (int x = -1; x <= full->pixelWidth(); ++x)
                ASSERT_EQ(alpha->pixelAt(x, y), full->pixelAt(x, y)) << x << "," << y;
        EXPECT_EQ(alpha->pngData(), full->pngData());
        EXPECT_EQ(alpha->jpegData(), full->jpegData());
        EXPECT_EQ(alpha->averageColor(FNRect::make(2, 1, 9.5, 7)), full->averageColor(FNRect::make(2, 1, 9.5, 7)));
        EXPECT_EQ(alpha->luminanceDeviation(), full->luminanceDeviation());
        EXPECT_EQ(alpha->blurredImage(3)->pngData(), full->blurredImage(3)->pngData());
        EXPECT_EQ(alpha->monochromeImage(0.5, 0.2)->pngData(), full->monochromeImage(0.5, 0.2)->pngData());
        EXPECT_EQ(alpha->croppedImage(FNRect::make(3, 2, 9, 8))->pngData(), full->croppedImage(FNRect::make(3, 2, 9, 8))->pngData());
        EXPECT_EQ(alpha->imageWithScale(1)->pngData(), full->imageWithScale(1)->pngData());
        EXPECT_EQ(alpha->flatImageWithColor({0.3, 0.6, 0.9, 0.7})->pngData(),
                  full->flatImageWithColor({0.3, 0.6, 0.9, 0.7})->pngData());
        GXImage::DistanceFieldStyle style;
        style.stroke = true;
        style.lineWidth = 2;
        EXPECT_EQ(alpha->distanceFieldImage(style)->pngData(), full->distanceFieldImage(style)->pngData());
        // Drawing into a copy works on full colours.
        GXContext over(alpha);
        over.fillRect(FNRect::make(0, 0, 4, 4), {0.5, 0.1, 0.2, 1});
        GXContext overFull(full);
        overFull.fillRect(FNRect::make(0, 0, 4, 4), {0.5, 0.1, 0.2, 1});
        EXPECT_EQ(over.image()->pngData(), overFull.image()->pngData());
    }
    EXPECT_FALSE(groundPicture()->alphaOnlyImage());
    EXPECT_FALSE(halves()->alphaOnlyImage());
    GXContext both({4, 4}, 1);
    both.fillRect(FNRect::make(0, 0, 2, 4), {1, 1, 1, 0.5});
    both.fillRect(FNRect::make(2, 0, 2, 4), {0, 0, 0, 0.5});
    EXPECT_FALSE(both.image()->alphaOnlyImage());
    // Nothing drawn: coverage of nothing, transparent either way.
    const auto empty = GXImage::imageWithPixelSize(3, 3)->alphaOnlyImage();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pixelAt(1, 1), (GXColor{0, 0, 0, 0}));
}

// Drawn in any blend, over any part, shrunk, grown or shifted, at any alpha, and as a layer's mask
// under a transform, a coverage-only picture leaves the same bytes as the full one.
TEST(GXImage, AlphaOnlyImageDrawsTheSameBytes)
{
    struct Draw {
        GXBlendMode mode;
        FNRect unitRect;
        FNRect rect;
        double alpha;
    };
    const FNRect whole = FNRect::make(0, 0, 1, 1);
    const std::vector<Draw> draws = {
        {GXBlendMode::Normal, whole, FNRect::make(0, 0, 23, 17), 1},
        {GXBlendMode::Normal, whole, FNRect::make(1.25, 0.5, 13.3, 9.1), 0.6},
        {GXBlendMode::Copy, whole, FNRect::make(-2.5, 1, 31, 22), 1},
        {GXBlendMode::DestinationIn, whole, FNRect::make(0, 0, 23, 17), 1},
        {GXBlendMode::DestinationIn, whole, FNRect::make(0.3, 0.7, 11.7, 8.2), 1},
        {GXBlendMode::DestinationIn, whole, FNRect::make(-3, -1, 40, 29), 0.5},
        {GXBlendMode::DestinationIn, FNRect::make(0.2, 0.1, 0.5, 0.7), FNRect::make(0, 0, 23, 17), 1},
        {GXBlendMode::SourceAtop, whole, FNRect::make(2, 2, 17, 12), 0.8},
        {GXBlendMode::Overlay, whole, FNRect::make(0, 0, 23, 17), 1},
        {GXBlendMode::ColorDodge, whole, FNRect::make(0, 0, 23, 17), 1},
        {GXBlendMode::PlusDarker, FNRect::make(0.5, 0, 0.5, 1), FNRect::make(0, 0, 23, 17), 1},
        {GXBlendMode::PlusLighter, whole, FNRect::make(0, 0, 23, 17), 0.4},
    };
    for (const GXColor& colour : {GXColor{1, 1, 1, 1}, GXColor{0, 0, 0, 1}}) {
        const auto full = coveragePicture(colour);
        const auto alpha = full->alphaOnlyImage();
        ASSERT_TRUE(alpha);
        for (std::size_t index = 0; index < draws.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "colour " << colour.red << " draw " << index);
            const Draw& draw = draws[index];
            GXContext withAlpha(groundPicture());
            withAlpha.drawImagePart(*alpha, draw.unitRect, draw.rect, draw.mode, draw.alpha);
            GXContext withFull(groundPicture());
            withFull.drawImagePart(*full, draw.unitRect, draw.rect, draw.mode, draw.alpha);
            EXPECT_EQ(withAlpha.image()->pngData(), withFull.image()->pngData());
        }
        for (const FNAffineTransform& transform :
             {FNAffineTransform::identity(), FNAffineTransform::scale(0.61, 0.73), FNAffineTransform::scale(1.9, 1.4),
              FNAffineTransform::rotation(0.3)}) {
            auto tree = [&](const std::shared_ptr<GXImage>& mask) {
                GXRenderNode root;
                root.bounds = FNRect::make(0, 0, 40, 30);
                root.center = {20, 15};
                root.backgroundColor = GXColor{0.2, 0.2, 0.2, 1};
                GXRenderNode child;
                child.bounds = FNRect::make(0, 0, 23, 17);
                child.center = {19.3, 14.1};
                child.transform = transform;
                child.contents = groundPicture();
                child.mask = mask;
                root.children.push_back(child);
                return GXLayerRenderer::renderImage(root, 2)->pngData();
            };
            EXPECT_EQ(tree(alpha), tree(full));
        }
    }
}

// The shell's folder masks are one colour: each is kept as coverage alone.
TEST(GXImage, ShippedFolderMasksAreCoverageOnly)
{
    for (const char* name : {"FolderMask", "FolderMask@2x", "FolderMask@3x", "FolderMask-RFB", "FolderMask-RFB@2x"}) {
        SCOPED_TRACE(name);
        std::ifstream file(TSDemoDevicePath() + "/System/Library/Hearth.app/" + name + ".png", std::ifstream::binary);
        auto image = GXImage::imageWithData(FNData(std::istreambuf_iterator<char>(file), {}));
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->alphaOnlyImage());
    }
}

namespace {

// One colour a row, none repeating, so that a draw shows which rows it sampled.
void paintBandRows(cairo_surface_t* surface, int first, int end)
{
    cairo_t* cr = cairo_create(surface);
    for (int y = first; y < end; ++y) {
        cairo_set_source_rgba(cr, y / 200.0, (y % 7) / 7.0, 1 - y / 400.0, 0.5 + (y % 3) / 6.0);
        cairo_rectangle(cr, 0, y, cairo_image_surface_get_width(surface), 1);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

bool sameImageBytes(const GXImage& a, const GXImage& b)
{
    const int stride = cairo_image_surface_get_stride(a._surface());
    return a.pixelHeight() == b.pixelHeight() && stride == cairo_image_surface_get_stride(b._surface()) &&
           std::memcmp(cairo_image_surface_get_data(a._surface()), cairo_image_surface_get_data(b._surface()),
                       std::size_t(stride) * std::size_t(a.pixelHeight())) == 0;
}

} // namespace

// A row-painted image paints each row once and only the rows a draw samples; the draw, clipped,
// shrunk or past the picture's edge, gives the bytes the picture painted whole gives; any other
// read paints every row.
TEST(GXImage, RowPaintedImagePaintsOnlyWhatADrawSamples)
{
    auto whole = GXImage::imageWithPixelSize(30, 200, 2);
    paintBandRows(whole->_surface(), 0, 200);
    cairo_surface_mark_dirty(whole->_surface());
    struct Case {
        const char* name;
        FNRect part;
        FNRect into;
        FNSize canvas;
        double scale;
        bool paintsAll;
    };
    const Case cases[] = {
        {"a band at its size", FNRect::make(0, 0.4, 1, 0.1), FNRect::make(0, 0, 15, 10), {15, 10}, 2, false},
        {"a band shrunk", FNRect::make(0.2, 0.4, 0.5, 0.1), FNRect::make(0, 0, 3, 2), {3, 2}, 1, false},
        {"the whole under a clip", FNRect::make(0, 0, 1, 1), FNRect::make(0, -40, 15, 100), {15, 20}, 2, false},
        {"past the bottom edge", FNRect::make(0, 0.9, 1, 0.3), FNRect::make(0, 0, 15, 30), {15, 30}, 2, false},
        {"the whole", FNRect::make(0, 0, 1, 1), FNRect::make(0, 0, 15, 100), {15, 100}, 2, true},
    };
    for (const Case& c : cases) {
        std::vector<int> paints(200, 0);
        auto lazy = GXImage::imageWithRowPainter(30, 200, 2, [&paints](GXImage& target, int first, int end) {
            for (int y = first; y < end; ++y)
                ++paints[std::size_t(y)];
            paintBandRows(target._surface(), first, end);
        });
        ASSERT_TRUE(lazy);
        EXPECT_TRUE(lazy->paintsRowsWhenRead());
        GXContext fromWhole(c.canvas, c.scale, false), fromLazy(c.canvas, c.scale, false);
        for (int draw = 0; draw < 2; ++draw) {
            fromWhole.drawImagePart(*whole, c.part, c.into);
            fromLazy.drawImagePart(*lazy, c.part, c.into);
        }
        EXPECT_TRUE(sameImageBytes(*fromWhole.target(), *fromLazy.target())) << c.name;
        EXPECT_EQ(std::count(paints.begin(), paints.end(), 0) == 0, c.paintsAll) << c.name;
        EXPECT_EQ(std::count_if(paints.begin(), paints.end(), [](int n) { return n > 1; }), 0) << c.name;
        EXPECT_EQ(lazy->paintsRowsWhenRead(), !c.paintsAll) << c.name;

        // Its pixels change unseen while rows are left to paint, and hold still once all are.
        EXPECT_EQ(lazy->pixelStamp() == 0, !c.paintsAll) << c.name;
        lazy->pixelAt(0, 0);
        EXPECT_EQ(std::count(paints.begin(), paints.end(), 1), 200) << c.name;
        EXPECT_FALSE(lazy->paintsRowsWhenRead());
        EXPECT_TRUE(sameImageBytes(*whole, *lazy)) << c.name;
        const std::uint64_t stamp = lazy->pixelStamp();
        EXPECT_NE(stamp, 0u) << c.name;
        lazy->pixelAt(3, 7);
        EXPECT_EQ(lazy->pixelStamp(), stamp) << c.name;
    }
}

// Each blend mode combines a colour with the grey beneath by its own formula, whether drawn
// straight, through a transform, or as a group at an opacity; plus-darker adds the two's darkness
// (clamped at black) and leaves the grey as it is where nothing is drawn.
TEST(GXImage, BlendModesCombineByTheirFormulas)
{
    struct Row {
        GXBlendMode mode;
        GXColor colour;
        double expected; // the red channel over grey 0.6
    };
    const std::vector<Row> rows = {
        {GXBlendMode::Normal, {0.7, 0.7, 0.7, 1}, 0.7},
        {GXBlendMode::PlusDarker, {0.7, 0.7, 0.7, 1}, 0.3},
        {GXBlendMode::PlusDarker, {0.2, 0.2, 0.2, 0.5}, 0.2},
        {GXBlendMode::PlusDarker, {0.1, 0.1, 0.1, 1}, 0},
        {GXBlendMode::PlusLighter, {0.7, 0.7, 0.7, 1}, 1},
        {GXBlendMode::PlusLighter, {0.2, 0.2, 0.2, 1}, 0.8},
        {GXBlendMode::ColorBurn, {0.7, 0.7, 0.7, 1}, 1 - 0.4 / 0.7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << int(row.mode) << " colour " << row.colour.red);
        GXContext straight({8, 8}, 2);
        straight.fill({0.6, 0.6, 0.6, 1});
        straight.fillRect(FNRect::make(2, 2, 4, 4), row.colour, row.mode);
        EXPECT_NEAR(straight.image()->pixelAt(8, 8).red, row.expected, 0.01);
        EXPECT_NEAR(straight.image()->pixelAt(1, 1).red, 0.6, 0.01) << "untouched outside the drawing";

        // Turned and shifted, in a group of its own at half opacity: the colour's alpha halves.
        GXContext grouped({8, 8}, 2);
        grouped.fill({0.6, 0.6, 0.6, 1});
        grouped.save();
        grouped.concatTransform(FNAffineTransform::translation(4, 4));
        grouped.concatTransform(FNAffineTransform::rotation(0.5));
        grouped.clipToRect(FNRect::make(-2, -2, 4, 4));
        grouped.beginTransparencyLayer();
        grouped.fillRect(FNRect::make(-2, -2, 4, 4), row.colour);
        grouped.endTransparencyLayer(0.5, row.mode);
        grouped.restore();
        GXContext halved({8, 8}, 2);
        halved.fill({0.6, 0.6, 0.6, 1});
        GXColor half = row.colour;
        half.alpha /= 2;
        halved.fillRect(FNRect::make(2, 2, 4, 4), half, row.mode);
        EXPECT_NEAR(grouped.image()->pixelAt(8, 8).red, halved.image()->pixelAt(8, 8).red, 0.01);
        EXPECT_NEAR(grouped.image()->pixelAt(0, 0).red, 0.6, 0.01);
    }
}

// A mesh face is drawn where its corners go: a face that turns a quarter shows the picture's
// left half at the top, one that shears slants the halves' edge, and a stretch stays exact.
TEST(GXImage, MeshFacesShearAndTurnWithTheirCorners)
{
    // Left half red, right half blue, 20 by 20 points.
    GXContext picture({20, 20}, 1);
    picture.fillRect(FNRect::make(0, 0, 10, 20), {1, 0, 0, 1});
    picture.fillRect(FNRect::make(10, 0, 10, 20), {0, 0, 1, 1});
    auto render = [&](const std::array<FNPoint, 4>& to) {
        auto mesh = LYMutableMeshTransform::meshTransform();
        const FNPoint from[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int corner = 0; corner < 4; ++corner)
            mesh->addVertex(LYMeshVertex{from[corner], to[corner].x, to[corner].y, 0});
        mesh->addFace(LYMeshFace{{0, 1, 2, 3}, {1, 1, 1, 1}});
        GXRenderNode root;
        root.bounds = FNRect::make(0, 0, 40, 40);
        root.center = {20, 20};
        root.backgroundColor = GXColor{1, 1, 1, 1};
        GXRenderNode child;
        child.bounds = FNRect::make(0, 0, 20, 20);
        child.center = {20, 20};
        child.contents = picture.image();
        child.meshTransform = mesh;
        root.children.push_back(child);
        return GXLayerRenderer::renderImage(root, 1);
    };
    const GXColor red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};

    // A quarter turn clockwise about the face's centre: the left (red) half goes to the top.
    auto turned = render({FNPoint{1, 0}, {1, 1}, {0, 1}, {0, 0}});
    expectNear(turned->pixelAt(20, 13), red);
    expectNear(turned->pixelAt(20, 27), blue);
    expectNear(turned->pixelAt(12, 13), red); // the halves' edge lies across
    expectNear(turned->pixelAt(27, 13), red);

    // Sheared: the top edge moved half a width right. In the root the face's corners are (20, 10),
    // (40, 10), (30, 30) and (10, 30); the halves' edge runs from (30, 10) down to (20, 30).
    auto sheared = render({FNPoint{0.5, 0}, {1.5, 0}, {1, 1}, {0, 1}});
    expectNear(sheared->pixelAt(24, 12), red);
    expectNear(sheared->pixelAt(34, 12), blue);
    expectNear(sheared->pixelAt(14, 28), red);
    expectNear(sheared->pixelAt(26, 28), blue);
    expectNear(sheared->pixelAt(15, 12), white); // nothing outside the slanted face
    expectNear(sheared->pixelAt(35, 28), white);

    // Squeezed into a trapezoid (no parallelogram): still red left, blue right, white outside it.
    auto narrowed = render({FNPoint{0.25, 0}, {0.75, 0}, {1, 1}, {0, 1}});
    expectNear(narrowed->pixelAt(17, 11), red);
    expectNear(narrowed->pixelAt(23, 11), blue);
    expectNear(narrowed->pixelAt(11, 11), white);
    expectNear(narrowed->pixelAt(11, 29), red);

    // Only stretched: drawn as the picture scaled, the same bytes as before.
    auto stretched = render({FNPoint{0, 0}, {1.5, 0}, {1.5, 1}, {0, 1}});
    expectNear(stretched->pixelAt(23, 20), red);
    expectNear(stretched->pixelAt(27, 20), blue);
}

// An image knows it is opaque when every pixel is: its own pixels are read, pixels kept elsewhere
// are opaque only when their maker says so, and drawing into the image in place forgets the answer.
TEST(GXImage, KnowsWhetherEveryPixelIsOpaque)
{
    GXContext filled({5, 3}, 2);
    filled.fill({0.2, 0.4, 0.6, 1});
    auto opaque = filled.takeImage();
    EXPECT_TRUE(opaque->isOpaque());
    GXContext holed(opaque);
    holed.fillRect(FNRect::make(4.5, 2.5, 0.5, 0.5), {0, 0, 0, 0.5}, GXBlendMode::Copy);
    EXPECT_FALSE(holed.takeImage()->isOpaque()) << "the last pixel lets through";
    {
        GXContext inPlace(opaque, GXContext::InPlace{});
        inPlace.fillRect(FNRect::make(0, 0, 0.5, 0.5), {0, 0, 0, 0}, GXBlendMode::Copy);
    }
    EXPECT_FALSE(opaque->isOpaque()) << "drawn clear in place after it was asked";
    EXPECT_FALSE(GXImage::imageWithPixelSize(3, 3)->isOpaque());

    const std::size_t bytes = 4 * 4 * 4;
    std::shared_ptr<std::uint8_t> storage(new std::uint8_t[bytes], std::default_delete<std::uint8_t[]>());
    std::memset(storage.get(), 0xff, bytes);
    EXPECT_FALSE(GXImage::imageWithStorage(storage, 4, 4, 1)->isOpaque());
    EXPECT_TRUE(GXImage::imageWithStorage(storage, 4, 4, 1, true)->isOpaque());
}

// A decoded picture without alpha (JPEG, or PNG with no alpha channel) is opaque as decoded; one
// with a see-through pixel is not; drawn clear in place, the decoded one no longer is.
TEST(GXImage, DecodedPicturesKnowTheirOpacity)
{
    GXContext filled({6, 4}, 1);
    filled.fill({0.2, 0.4, 0.6, 1});
    const auto opaque = filled.takeImage();
    GXContext holed(opaque);
    holed.fillRect(FNRect::make(5, 3, 1, 1), {0, 0, 0, 0.5}, GXBlendMode::Copy);
    const auto seeThrough = holed.takeImage();
    struct Case {
        const char* name;
        FNData data;
        bool opaque;
    };
    const Case cases[] = {
        {"a JPEG", opaque->jpegData(), true},
        {"a PNG without alpha", opaque->pngData(), true},
        {"a PNG with a see-through pixel", seeThrough->pngData(), false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto decoded = GXImage::imageWithData(testCase.data, 1);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->isOpaque(), testCase.opaque);
        {
            GXContext inPlace(decoded, GXContext::InPlace{});
            inPlace.fillRect(FNRect::make(0, 0, 1, 1), {0, 0, 0, 0}, GXBlendMode::Copy);
        }
        EXPECT_FALSE(decoded->isOpaque()) << "drawn clear in place";
    }
}

// The digest of an image's own pixels is worked once, yet follows them when they are drawn in
// place; pixels kept elsewhere (a pool slot) are digested as they are each time.
TEST(GXImage, DigestFollowsPixelsDrawnInPlace)
{
    const auto digestOfFill = [](const GXColor& color) {
        GXContext context({4, 4}, 1);
        context.fill(color);
        return context.takeImage()->pixelDigest();
    };
    GXContext filled({4, 4}, 1);
    filled.fill({1, 0, 0, 1});
    const auto image = filled.takeImage();
    const std::uint64_t red = image->pixelDigest();
    EXPECT_EQ(image->pixelDigest(), red);
    {
        GXContext inPlace(image, GXContext::InPlace{});
        inPlace.fill({0, 0, 1, 1});
    }
    EXPECT_NE(image->pixelDigest(), red);
    EXPECT_EQ(image->pixelDigest(), digestOfFill({0, 0, 1, 1}));

    const std::size_t bytes = 4 * 4 * 4;
    std::shared_ptr<std::uint8_t> storage(new std::uint8_t[bytes], std::default_delete<std::uint8_t[]>());
    std::memset(storage.get(), 0, bytes);
    const auto slot = GXImage::imageWithStorage(storage, 4, 4, 1);
    const std::uint64_t clear = slot->pixelDigest();
    std::memset(storage.get(), 0xff, bytes);
    EXPECT_NE(slot->pixelDigest(), clear) << "the slot was filled by its keeper";
    EXPECT_EQ(slot->pixelDigest(), digestOfFill({1, 1, 1, 1}));
}

// A clip lets whole pixels through when it is made of whole-pixel rectangles at the context's
// scale; a clip on part pixels or with rounded corners does not.
TEST(GXContext, TellsAClipOfWholePixels)
{
    struct Case {
        const char* name;
        std::function<void(GXContext&)> clip;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"no clip", [](GXContext&) {}, true},
        {"half points at 2x", [](GXContext& c) { c.clipToRect(FNRect::make(0.5, 1.5, 4, 3)); }, true},
        {"a quarter point at 2x", [](GXContext& c) { c.clipToRect(FNRect::make(0.25, 0, 4, 3)); }, false},
        {"rounded", [](GXContext& c) { c.clipToRoundedRect(FNRect::make(0, 0, 8, 8), 2); }, false},
        {"part pixels past the edge", [](GXContext& c) { c.clipToRect(FNRect::make(-3.3, -3.3, 20, 20)); }, true},
    };
    for (const Case& testCase : cases) {
        GXContext context({10, 10}, 2);
        testCase.clip(context);
        EXPECT_EQ(context.clipsToWholePixels(), testCase.whole) << testCase.name;
    }
}

namespace {

// A picture of one colour over the size at 2x, one pixel of it clear when asked; over pixels kept
// elsewhere (not said opaque) when asked.
std::shared_ptr<GXImage> flatPicture(FNSize size, GXColor colour, bool clearPixel = false, bool keptElsewhere = false)
{
    GXContext context(size, 2);
    context.fill(colour);
    if (clearPixel)
        context.fillRect(FNRect::make(3, 3, 0.5, 0.5), {0, 0, 0, 0}, GXBlendMode::Copy);
    auto own = context.takeImage();
    if (!keptElsewhere)
        return own;
    const std::size_t bytes = std::size_t(own->pixelWidth()) * std::size_t(own->pixelHeight()) * 4;
    std::shared_ptr<std::uint8_t> storage(new std::uint8_t[bytes], std::default_delete<std::uint8_t[]>());
    std::memcpy(storage.get(), cairo_image_surface_get_data(own->_surface()), bytes);
    return GXImage::imageWithStorage(storage, own->pixelWidth(), own->pixelHeight(), 2);
}

GXRenderNode viewWithPicture(FNRect bounds, FNPoint center, std::shared_ptr<GXImage> picture)
{
    GXRenderNode node;
    node.bounds = bounds;
    node.center = center;
    node.contents = std::move(picture);
    return node;
}

} // namespace

// What a later opaque drawing hides is not painted: a lower view's picture (painted only when
// read) under a picture or background that covers what the clip shows is never read, unless the
// upper one lets anything through or the clip has part-covered pixels at its edges.
TEST(GXLayerRenderer, WhatAnOpaqueDrawingHidesIsNotPainted)
{
    const FNRect square = FNRect::make(0, 0, 20, 20);
    const FNPoint middle{10, 10};
    const GXColor red{1, 0, 0, 1};
    struct Case {
        const char* name;
        std::function<GXRenderNode()> upper;
        double clipSide;
        bool lowerRead;
    };
    const std::vector<Case> cases = {
        {"an opaque picture", [&] { return viewWithPicture(square, middle, flatPicture(square.size, red)); }, 20, false},
        {"an opaque background",
         [&] {
             GXRenderNode node = viewWithPicture(square, middle, nullptr);
             node.backgroundColor = red;
             return node;
         },
         20, false},
        {"an opaque picture in a view inside a view",
         [&] {
             GXRenderNode outer = viewWithPicture(square, middle, nullptr);
             GXRenderNode inner = viewWithPicture(square, middle, nullptr);
             inner.clipsToBounds = true;
             inner.children = {viewWithPicture(square, middle, flatPicture(square.size, red))};
             outer.children = {inner};
             return outer;
         },
         20, false},
        {"a picture with a clear pixel",
         [&] { return viewWithPicture(square, middle, flatPicture(square.size, red, true)); }, 20, true},
        {"a picture not known to be opaque",
         [&] { return viewWithPicture(square, middle, flatPicture(square.size, red, false, true)); }, 20, true},
        {"an opaque picture fading",
         [&] {
             GXRenderNode node = viewWithPicture(square, middle, flatPicture(square.size, red));
             node.opacity = 0.5;
             return node;
         },
         20, true},
        {"an opaque picture short of an edge",
         [&] { return viewWithPicture(FNRect::make(0, 0, 20, 19), {10, 9.5}, flatPicture(square.size, red)); }, 20, true},
        {"an opaque picture under a clip of part pixels",
         [&] { return viewWithPicture(square, middle, flatPicture(square.size, red)); }, 19.8, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool read = false;
        auto lower = GXImage::imageWithRowPainter(40, 40, 2, [&read](GXImage&, int, int) { read = true; });
        GXRenderNode root = clippingBlackSquare(testCase.clipSide);
        root.children = {viewWithPicture(square, middle, lower), testCase.upper()};
        GXLayerRenderer::renderImage(root, 2, FNSize{20, 20});
        EXPECT_EQ(read, testCase.lowerRead);
    }
}

// Knowing a picture is opaque changes no pixel, wherever what it hides would have shown: the same
// trees drawn with the picture known to be opaque and not known give the same bytes.
TEST(GXLayerRenderer, KnowingAPictureIsOpaqueChangesNoPixel)
{
    const FNRect square = FNRect::make(0, 0, 20, 20);
    const GXColor green{0, 1, 0, 1};
    struct Case {
        const char* name;
        std::function<GXRenderNode(std::shared_ptr<GXImage>)> tree;
    };
    // A view with an opaque background and the picture over it, as an application's live view.
    const auto liveView = [&](std::shared_ptr<GXImage> picture, double opacity, FNAffineTransform transform) {
        GXRenderNode view = viewWithPicture(square, {10, 10}, nullptr);
        view.clipsToBounds = true;
        view.opacity = opacity;
        view.transform = transform;
        GXRenderNode background = viewWithPicture(square, {10, 10}, nullptr);
        background.backgroundColor = green;
        view.children = {background, viewWithPicture(square, {10, 10}, std::move(picture))};
        return view;
    };
    const std::vector<Case> cases = {
        {"a live view fading", [&](auto picture) { return liveView(picture, 0.5, FNAffineTransform::identity()); }},
        {"a live view zoomed and fading",
         [&](auto picture) { return liveView(picture, 0.3, FNAffineTransform::scale(2.7, 2.7)); }},
        {"a live view shrunk to part pixels",
         [&](auto picture) { return liveView(picture, 1, FNAffineTransform::scale(0.63, 0.63)); }},
        {"a live view turned", [&](auto picture) { return liveView(picture, 0.8, FNAffineTransform::rotation(0.3)); }},
        {"a window over a fading one",
         [&](auto picture) {
             GXRenderNode screen = viewWithPicture(square, {10, 10}, nullptr);
             GXRenderNode lower = liveView(flatPicture(square.size, {0, 0, 1, 1}), 0.6, FNAffineTransform::identity());
             screen.children = {lower, liveView(picture, 1, FNAffineTransform::translation(0.3, 0))};
             return screen;
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto known = flatPicture(square.size, {0.9, 0.3, 0.1, 1});
        ASSERT_TRUE(known->isOpaque());
        const auto unknown = flatPicture(square.size, {0.9, 0.3, 0.1, 1}, false, true);
        GXRenderNode withKnown = clippingBlackSquare(20), withUnknown = clippingBlackSquare(20);
        withKnown.children = {testCase.tree(known)};
        withUnknown.children = {testCase.tree(unknown)};
        EXPECT_TRUE(sameImageBytes(*GXLayerRenderer::renderImage(withKnown, 2), *GXLayerRenderer::renderImage(withUnknown, 2)));
    }
}
