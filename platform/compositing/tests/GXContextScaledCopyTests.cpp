#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXPixelRows.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A picture of noise with see-through pixels, premultiplied, so that every weight shows.
std::shared_ptr<GXImage> noise(int width, int height, std::uint32_t seed)
{
    auto image = GXImage::imageWithPixelSize(width, height, 2);
    cairo_surface_t* surface = image->_surface();
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t alpha = (seed >> 24) | (x % 5 == 0 ? 0xffu : 0u);
            std::uint32_t word = alpha << 24;
            for (int channel = 0; channel < 3; ++channel)
                word |= (((seed >> (channel * 7)) & 0xff) * alpha / 255) << (channel * 8);
            row[x] = word;
        }
    }
    cairo_surface_mark_dirty(surface);
    return image;
}

// Where the picture goes: the target's size in points (at twice the pixels), the clip, and the
// rectangle it is drawn larger over.
struct ScaledCopyCase {
    const char* name;
    FNSize target;
    FNRect clip;
    FNRect drawn;
};

// The picture copied over the rectangle by the painter, stretched, its edges padded out.
void paintersScaledCopy(cairo_t* cr, const GXImage& picture, const FNRect& drawn)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, drawn.minX(), drawn.minY(), drawn.width(), drawn.height());
    cairo_clip(cr);
    cairo_translate(cr, drawn.minX(), drawn.minY());
    cairo_scale(cr, drawn.width() / picture.pixelWidth(), drawn.height() / picture.pixelHeight());
    cairo_set_source_surface(cr, picture._surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
}

// The same drawing made by the painter alone, as a zoom's copy was drawn before.
std::string paintersPixels(const GXImage& picture, const ScaledCopyCase& c)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(c.target.width * 2),
                                                          int(c.target.height * 2));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.8);
    cairo_paint(cr);
    cairo_scale(cr, 2, 2);
    cairo_rectangle(cr, c.clip.minX(), c.clip.minY(), c.clip.width(), c.clip.height());
    cairo_clip(cr);
    paintersScaledCopy(cr, picture, c.drawn);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string bytes(reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
                      std::size_t(cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface)));
    cairo_surface_destroy(surface);
    return bytes;
}

std::string contextPixels(const GXImage& picture, const ScaledCopyCase& c)
{
    GXContext context(c.target, 2);
    context.fillRect(FNRect::make(0, 0, c.target.width, c.target.height), {0.2, 0.4, 0.6, 0.8}, GXBlendMode::Copy);
    context.clipToRect(c.clip);
    context.drawImage(picture, c.drawn, GXBlendMode::Copy);
    cairo_surface_t* surface = context.target()->_surface();
    cairo_surface_flush(surface);
    return std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
                       std::size_t(cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface)));
}

TEST(GXContextScaledCopy, APictureCopiedLargerHasThePaintersBytes)
{
    // A zoom's snapshot at many sizes and places: grown past every edge, inside, moved by parts
    // of pixels, larger across than down, under clips that cut it.
    const ScaledCopyCase cases[] = {
        {"zoom half-way", {375, 667}, FNRect::make(0, 0, 375, 667), FNRect::make(-366, -650.992, 1107, 1968.996)},
        {"zoom near its end", {375, 667}, FNRect::make(0, 0, 375, 667), FNRect::make(-12.3, -21.7, 399.6, 710.4)},
        {"zoom at its start", {375, 667}, FNRect::make(0, 0, 375, 667), FNRect::make(-750, -1334, 1875, 3335)},
        {"inside the screen", {120, 90}, FNRect::make(0, 0, 120, 90), FNRect::make(10.25, 7.125, 90.5, 70.75)},
        {"a corner out", {64, 48}, FNRect::make(0, 0, 64, 48), FNRect::make(30.3, -12.9, 77.7, 51.1)},
        {"wider than tall", {100, 100}, FNRect::make(0, 0, 100, 100), FNRect::make(-20, 5, 160, 61)},
        {"clipped to a band", {100, 80}, FNRect::make(0, 20, 100, 30), FNRect::make(-40.5, -33.3, 190, 150)},
        {"clipped to a box", {100, 80}, FNRect::make(13, 7, 41, 52), FNRect::make(-3.7, -1.1, 131, 97)},
        {"an odd clip", {101, 77}, FNRect::make(0.5, 1.5, 99, 74), FNRect::make(-60.1, -40.4, 222.2, 161.6)},
    };
    const auto picture = noise(46, 38, 7);
    for (const ScaledCopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string painted = paintersPixels(*picture, c);
        const std::string drawn = contextPixels(*picture, c);
        ASSERT_EQ(painted.size(), drawn.size());
        EXPECT_TRUE(painted == drawn);
    }
    // Pictures so small that every sample is an edge one, grown past the target.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}, std::pair{1, 5}}) {
        const auto small = noise(width, height, 3);
        const ScaledCopyCase c{"small", {40, 30}, FNRect::make(0, 0, 40, 30), FNRect::make(-5.5, -3.25, 51, 37)};
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        EXPECT_TRUE(paintersPixels(*small, c) == contextPixels(*small, c));
    }
    // The screen-sized snapshot the zoom grows, at sizes of every frame of a quarter second.
    const auto snapshot = noise(750, 1334, 11);
    for (int frame = 0; frame < 12; ++frame) {
        const double zoom = 1.02 + frame * 0.35;
        const ScaledCopyCase c{"snapshot", {375, 667}, FNRect::make(0, 0, 375, 667),
                               FNRect::make(187.5 - 187.5 * zoom, 333.5 - 333.5 * zoom, 375 * zoom, 667 * zoom)};
        SCOPED_TRACE(frame);
        EXPECT_TRUE(paintersPixels(*snapshot, c) == contextPixels(*snapshot, c));
    }
}

} // namespace

namespace {

std::string surfaceBytes(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    return std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
                       std::size_t(cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface)));
}

// A zoom's picture grown over a group that fades in over what lies beneath (see-through noise).
struct FadedCopyCase {
    const char* name;
    FNRect clip;
    FNRect drawn;
    double opacity;
    // The context's alpha as the group is laid down, which it takes too.
    double alpha = 1;
};

constexpr FNSize kFadeTarget{120, 90};

// The painter alone: the group pushed under the clip, the picture copied larger onto it, the
// group laid down at the opacity.
std::string paintersFade(const GXImage& beneath, const GXImage& picture, const FadedCopyCase& c, bool alsoFilled)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, beneath.pixelWidth(), beneath.pixelHeight());
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, beneath._surface(), 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, 2, 2);
    cairo_rectangle(cr, c.clip.minX(), c.clip.minY(), c.clip.width(), c.clip.height());
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_save(cr);
    paintersScaledCopy(cr, picture, c.drawn);
    cairo_restore(cr);
    if (alsoFilled) {
        cairo_set_source_rgba(cr, 0.9, 0.1, 0.3, 0.5);
        cairo_rectangle(cr, 10, 10, 20, 15);
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    // Clear outside the clip, the group is laid down without it, so that a part-covered pixel
    // at its edge takes its coverage once.
    cairo_reset_clip(cr);
    cairo_paint_with_alpha(cr, c.opacity * c.alpha);
    cairo_destroy(cr);
    const std::string bytes = surfaceBytes(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string contextFade(const std::shared_ptr<GXImage>& beneath, const GXImage& picture, const FadedCopyCase& c,
                        bool alsoFilled)
{
    GXContext context(beneath);
    context.clipToRect(c.clip);
    context.beginCoveredTransparencyLayer();
    context.drawImage(picture, c.drawn, GXBlendMode::Copy);
    // A drawing the clip lets nothing of through changes nothing.
    context.save();
    context.clipToRect(FNRect::make(-50, -50, 10, 10));
    context.drawImage(picture, FNRect::make(-50, -50, 10, 10));
    context.restore();
    if (alsoFilled)
        context.fillRect(FNRect::make(10, 10, 20, 15), {0.9, 0.1, 0.3, 0.5});
    context.setAlpha(c.alpha);
    context.endTransparencyLayer(c.opacity);
    return surfaceBytes(context.target()->_surface());
}

TEST(GXContextScaledCopy, APictureCopiedLargerOntoAFadingGroupHasThePaintersBytes)
{
    // Opacities the painter lays down through a mask, and near their ends where it does not;
    // clips of whole pixels and not; the context's alpha taken in too.
    const FadedCopyCase cases[] = {
        {"half-way", FNRect::make(0, 0, 120, 90), FNRect::make(-60.3, -45.7, 250.1, 181.9), 0.54},
        {"faint", FNRect::make(0, 0, 120, 90), FNRect::make(-20.5, -10.25, 160, 120), 0.076},
        {"nearly clear", FNRect::make(0, 0, 120, 90), FNRect::make(-20.5, -10.25, 160, 120), 0.003},
        {"just not clear", FNRect::make(0, 0, 120, 90), FNRect::make(-20.5, -10.25, 160, 120), 0.0041},
        {"nearly opaque", FNRect::make(0, 0, 120, 90), FNRect::make(-20.5, -10.25, 160, 120), 0.997},
        {"opaque", FNRect::make(0, 0, 120, 90), FNRect::make(-20.5, -10.25, 160, 120), 1},
        {"a band", FNRect::make(0, 20.5, 120, 30), FNRect::make(-40.5, -33.3, 210, 170), 0.5},
        {"a box of odd pixels", FNRect::make(13.5, 7, 41, 52.5), FNRect::make(-3.7, -1.1, 131, 97), 0.31},
        {"an odd clip", FNRect::make(0.25, 1.75, 99, 74), FNRect::make(-60.1, -40.4, 222.2, 161.6), 0.62},
        {"under an alpha", FNRect::make(5, 5, 100, 70), FNRect::make(-30, -20, 180, 130), 0.8, 0.5},
        {"grown on one side only", FNRect::make(0, 0, 120, 90), FNRect::make(-10, 0, 200, 90), 0.45},
    };
    const auto beneath = noise(int(kFadeTarget.width * 2), int(kFadeTarget.height * 2), 5);
    const auto picture = noise(46, 38, 9);
    for (const FadedCopyCase& c : cases)
        for (bool alsoFilled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (alsoFilled ? ", with more drawn on the group" : ""));
            const std::string painted = paintersFade(*beneath, *picture, c, alsoFilled);
            const std::string drawn = contextFade(beneath, *picture, c, alsoFilled);
            ASSERT_EQ(painted.size(), drawn.size());
            EXPECT_TRUE(painted == drawn);
        }
}

// The wide steps and the plain ones give the same bytes, copying and laying over, at every
// width of a row's tail and at every opacity's kind.
TEST(GXContextScaledCopy, TheWideAndPlainRowStepsWriteTheSameBytes)
{
    const auto picture = noise(37, 23, 13);
    const auto* words = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(picture->_surface()));
    const std::size_t rowWords = std::size_t(cairo_image_surface_get_stride(picture->_surface())) / 4;
    const auto beneath = noise(64, 20, 17);
    const auto* under = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(beneath->_surface()));
    const std::size_t underRowWords = std::size_t(cairo_image_surface_get_stride(beneath->_surface())) / 4;
    for (long columns = 1; columns <= 41; ++columns)
        for (double grown : {1.3, 2.85, 7.0})
            for (int opacity : {-1, 0, 1, 128, 137, 255}) {
                SCOPED_TRACE(std::to_string(columns) + " columns, grown " + std::to_string(grown) + ", opacity " +
                             std::to_string(opacity));
                const GXPixelRows::ScaledSampling sampling =
                    GXPixelRows::scaledSampling(1 / grown, 1 / grown, -3.3 / grown, -1.7 / grown, 2, 1, 2 + columns, 19);
                std::vector<std::uint32_t> wide(under, under + underRowWords * 20), plain = wide;
                for (const auto& [target, steps] : {std::pair{&wide, GXPixelRows::RowSteps::Widest},
                                                    std::pair{&plain, GXPixelRows::RowSteps::Narrow}}) {
                    if (opacity < 0)
                        GXPixelRows::copyScaledBilinear(target->data(), underRowWords, 2, 1, 2 + columns, 19, words, rowWords,
                                                        37, 23, sampling, steps);
                    else
                        GXPixelRows::blendScaledBilinear(target->data(), underRowWords, 2, 1, 2 + columns, 19, words,
                                                         rowWords, 37, 23, sampling, std::uint32_t(opacity), steps);
                }
                EXPECT_TRUE(wide == plain);
                if (opacity != 0) {
                    EXPECT_FALSE(wide == std::vector<std::uint32_t>(under, under + underRowWords * 20));
                }
            }
}

} // namespace
