#include "compositing/GXContext.h"
#include "compositing/GXImage.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A ground of every kind of pixel a blend meets: opaque and see-through colours, clear pixels,
// soft edges, steps of every byte.
void paintGround(GXContext& context)
{
    context.fillVerticalGradient(FNRect::make(0, 0, 24, 18), {0.9, 0.1, 0.6, 1}, {0.05, 0.8, 0.3, 0.35});
    context.fillRect(FNRect::make(2, 2, 6, 5), {0, 0, 0, 0}, GXBlendMode::Copy);
    context.fillRect(FNRect::make(12, 3, 8, 9), {1, 1, 1, 1});
    context.fillRoundedRect(FNRect::make(3.3, 8.2, 14.1, 7.4), 2.5, {0.2, 0.3, 1, 0.7});
}

// The same drawing made with the painter's own calls under the context's state, for the bytes
// the context must match.
void paintersFill(GXContext& context, const FNRect& rect, const GXColor& color)
{
    cairo_t* cairo = context._cairo();
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha * context.alpha());
    cairo_rectangle(cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(cairo);
    cairo_restore(cairo);
}

struct Placement {
    std::string name;
    FNAffineTransform transform;
    std::optional<FNRect> clip;
    // Drawn inside a group: the painter's own (cleared), or one of the context's over set pixels.
    enum class Group { None, Painters, Covered } group;
    double alpha;
};

std::uint64_t digestOf(const Placement& at, const std::function<void(GXContext&)>& draw)
{
    GXContext context({24, 18}, 2);
    paintGround(context);
    context.save();
    context.concatTransform(at.transform);
    if (at.clip)
        context.clipToRect(*at.clip);
    if (at.group == Placement::Group::Painters)
        context.beginTransparencyLayer();
    if (at.group == Placement::Group::Covered) {
        context.beginCoveredTransparencyLayer();
        context.fillRect(FNRect::make(-40, -40, 100, 100), {0.4, 0.6, 0.1, 1});
    }
    context.setAlpha(at.alpha);
    draw(context);
    context.setAlpha(1);
    if (at.group != Placement::Group::None)
        context.endTransparencyLayer(0.7);
    context.restore();
    return context.image()->pixelDigest();
}

} // namespace

// A see-through colour laid over whole pixels by hand gives the painter's bytes wherever it goes:
// colours of every strength, under clips, inside groups, off the pixel grid (where the painter
// lays it itself), at the context's alpha.
TEST(GXContextBlendByHand, ColorOverGivesThePaintersBytes)
{
    const std::vector<GXColor> colors = {
        {0, 0, 0, 0.4}, {1, 1, 1, 0.5}, {0.3, 0.217, 0.333, 0.02}, {0.65, 0.609, 0.666, 0.999},
        {0.5, 0.25, 0.75, 0.003}, {1.4, -0.2, 0.5, 0.6}, {0.1, 0.9, 0.2, 0.9961},
    };
    using Group = Placement::Group;
    const std::vector<Placement> placements = {
        {"whole frame", FNAffineTransform::identity(), std::nullopt, Group::None, 1},
        {"moved by whole pixels", FNAffineTransform::translation(1.5, -2), FNRect::make(1, 1, 15, 12), Group::None, 1},
        {"clipped", FNAffineTransform::identity(), FNRect::make(2.5, 1, 13, 9.5), Group::None, 0.8},
        {"painter's group", FNAffineTransform::translation(3, 2), FNRect::make(0, 0, 12, 9), Group::Painters, 1},
        {"covered group", FNAffineTransform::translation(2, 1), FNRect::make(1, 0.5, 14, 11), Group::Covered, 0.6},
        {"off the grid", FNAffineTransform::translation(0.3, 0.2), std::nullopt, Group::None, 1},
        {"scaled", FNAffineTransform::scale(1.25, 1.5), FNRect::make(1, 1, 10, 8), Group::None, 1},
        {"turned", FNAffineTransform::rotation(0.2), std::nullopt, Group::None, 1},
    };
    const std::vector<FNRect> rects = {FNRect::make(-10, -10, 60, 60), FNRect::make(1, 2, 9.5, 6), FNRect::make(4, 3, 0.5, 8)};
    for (const Placement& at : placements)
        for (const GXColor& color : colors)
            for (const FNRect& rect : rects) {
                SCOPED_TRACE(at.name + " " + std::to_string(color.alpha) + " " + std::to_string(rect.minX()));
                const auto ours = digestOf(at, [&](GXContext& context) { context.fillRect(rect, color); });
                const auto painters = digestOf(at, [&](GXContext& context) { paintersFill(context, rect, color); });
                EXPECT_EQ(painters, ours);
            }
}

namespace {

// An opaque picture with a different colour at every pixel.
std::shared_ptr<GXImage> opaquePicture(int width, int height, double scale)
{
    GXContext context({width / scale, height / scale}, scale, true);
    context.fillVerticalGradient(FNRect::make(0, 0, width / scale, height / scale), {0.1, 0.9, 0.4, 1}, {0.8, 0.2, 0.7, 1});
    context.fillEllipse(FNRect::make(1, 1, width / scale - 3, height / scale - 2), {0.9, 0.8, 0.1, 1});
    return context.takeImage();
}

void paintersCopy(GXContext& context, const GXImage& image, const FNRect& rect)
{
    cairo_t* cairo = context._cairo();
    cairo_save(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo);
    cairo_translate(cairo, rect.minX(), rect.minY());
    cairo_scale(cairo, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_set_source_surface(cairo, image._surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_paint(cairo);
    cairo_restore(cairo);
}

} // namespace

// An opaque picture copied pixel for pixel, then drawn over, gives the painter's bytes whatever
// follows it: a see-through colour over all of it (blended on the way), over part of it, beside
// it, other drawings between, a group begun over it.
TEST(GXContextBlendByHand, CopiedPictureThenDrawingsGiveThePaintersBytes)
{
    const auto picture = opaquePicture(20, 14, 2);
    const FNRect whole = FNRect::make(2, 1, 10, 7);
    struct Step {
        std::string name;
        std::function<void(GXContext&, bool ours)> draw;
    };
    const auto fill = [](GXContext& context, bool ours, const FNRect& rect, const GXColor& color) {
        ours ? context.fillRect(rect, color) : paintersFill(context, rect, color);
    };
    const std::vector<Step> steps = {
        {"colour over all of it", [&](GXContext& c, bool ours) { fill(c, ours, FNRect::make(0, 0, 30, 30), {0, 0, 0, 0.4}); }},
        {"colour over it exactly", [&](GXContext& c, bool ours) { fill(c, ours, whole, {0.9, 0.3, 0.2, 0.55}); }},
        {"colour over part of it", [&](GXContext& c, bool ours) { fill(c, ours, FNRect::make(4, 2, 3, 9), {0.2, 0.3, 0.9, 0.5}); }},
        {"colour beside it, then over it",
         [&](GXContext& c, bool ours) {
             fill(c, ours, FNRect::make(13, 0, 5, 6), {1, 1, 1, 0.3});
             fill(c, ours, FNRect::make(0, 0, 30, 30), {0, 0, 0, 0.25});
         }},
        {"gradient, then colour",
         [&](GXContext& c, bool ours) {
             c.fillVerticalGradient(FNRect::make(3, 2, 4, 4), {1, 0, 0, 0.5}, {0, 0, 1, 0.2});
             fill(c, ours, FNRect::make(0, 0, 30, 30), {0, 0, 0, 0.4});
         }},
        {"group over it",
         [&](GXContext& c, bool ours) {
             c.beginTransparencyLayer();
             fill(c, ours, FNRect::make(0, 0, 30, 30), {0.3, 0.8, 0.2, 0.6});
             c.endTransparencyLayer(0.5);
         }},
        {"nothing more", [](GXContext&, bool) {}},
    };
    using Group = Placement::Group;
    const std::vector<Placement> placements = {
        {"whole frame", FNAffineTransform::identity(), std::nullopt, Group::None, 1},
        {"clipped, moved", FNAffineTransform::translation(0.5, 1), FNRect::make(3, 2, 7, 5), Group::None, 1},
        {"covered group", FNAffineTransform::translation(1, 0.5), FNRect::make(1, 1, 14, 9), Group::Covered, 1},
        {"scaled", FNAffineTransform::scale(1.5, 1.5), std::nullopt, Group::None, 1},
    };
    for (const Placement& at : placements)
        for (const Step& step : steps) {
            SCOPED_TRACE(at.name + ", " + step.name);
            const auto ours = digestOf(at, [&](GXContext& context) {
                context.drawImage(*picture, whole, GXBlendMode::Copy);
                step.draw(context, true);
            });
            const auto painters = digestOf(at, [&](GXContext& context) {
                paintersCopy(context, *picture, whole);
                step.draw(context, false);
            });
            EXPECT_EQ(painters, ours);
        }
}

namespace {

// A see-through picture of 40 × 30 pixels with ink only where the drawing puts it.
std::shared_ptr<GXImage> inkedPicture(const std::function<void(GXContext&)>& ink)
{
    GXContext context({20, 15}, 2);
    ink(context);
    return context.takeImage();
}

void paintersDraw(GXContext& context, const GXImage& image, const FNRect& unitRect, const FNRect& rect)
{
    cairo_t* cairo = context._cairo();
    cairo_save(cairo);
    cairo_rectangle(cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo);
    cairo_translate(cairo, rect.minX(), rect.minY());
    cairo_scale(cairo, rect.width() / (unitRect.width() * image.pixelWidth()), rect.height() / (unitRect.height() * image.pixelHeight()));
    cairo_set_source_surface(cairo, image._surface(), -unitRect.minX() * image.pixelWidth(), -unitRect.minY() * image.pixelHeight());
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cairo, context.alpha());
    cairo_restore(cairo);
}

} // namespace

// A see-through picture laid over is drawn only where its ink can land, with the painter's bytes
// wherever it goes: off the pixel grid, grown and shrunk, flipped, a part of it, under clips,
// inside groups, at the context's alpha; its ink in the middle, at its edges (padded on past
// them), or nowhere (nothing changes).
TEST(GXContextBlendByHand, PictureDrawnWhereItsInkLandsGivesThePaintersBytes)
{
    struct Picture {
        std::string name;
        std::shared_ptr<GXImage> image;
    };
    const std::vector<Picture> pictures = {
        {"ink in the middle",
         inkedPicture([](GXContext& c) { c.fillRoundedRect(FNRect::make(7.3, 5.1, 4.2, 3.6), 1.5, {0.9, 0.8, 0.2, 0.9}); })},
        {"ink at the right and bottom edges",
         inkedPicture([](GXContext& c) { c.fillEllipse(FNRect::make(14, 10, 8, 7), {0.2, 0.5, 1, 0.7}); })},
        {"ink at the left and top edges",
         inkedPicture([](GXContext& c) { c.fillRect(FNRect::make(0, 0, 3.5, 2.5), {1, 1, 1, 1}); })},
        {"a thin line of ink", inkedPicture([](GXContext& c) { c.fillRect(FNRect::make(9, 7.2, 1, 0.3), {0, 0, 0, 0.8}); })},
        {"no ink", inkedPicture([](GXContext&) {})},
    };
    using Group = Placement::Group;
    const std::vector<Placement> placements = {
        {"whole frame", FNAffineTransform::identity(), std::nullopt, Group::None, 1},
        {"off the grid", FNAffineTransform::translation(0.37, 0.81), std::nullopt, Group::None, 1},
        {"clipped", FNAffineTransform::translation(0.2, 0.45), FNRect::make(2.5, 1, 9, 7.5), Group::None, 0.8},
        {"painter's group", FNAffineTransform::translation(1.3, 0.6), FNRect::make(0, 0, 12, 9), Group::Painters, 1},
        {"covered group", FNAffineTransform::translation(0.7, 1.1), FNRect::make(1, 0.5, 14, 11), Group::Covered, 0.6},
        {"flipped", FNAffineTransform{-1, 0, 0, 1, 22.3, 0.4}, std::nullopt, Group::None, 1},
        {"upside down", FNAffineTransform{1, 0, 0, -1, 0.2, 17.7}, std::nullopt, Group::None, 1},
        {"turned", FNAffineTransform::rotation(0.2), std::nullopt, Group::None, 1},
    };
    struct Draw {
        std::string name;
        FNRect unitRect;
        FNRect rect;
    };
    const std::vector<Draw> draws = {
        {"pixel for pixel", FNRect::make(0, 0, 1, 1), FNRect::make(1.25, 0.75, 20, 15)},
        {"grown", FNRect::make(0, 0, 1, 1), FNRect::make(-3.1, -2.3, 33.7, 24.9)},
        {"shrunk", FNRect::make(0, 0, 1, 1), FNRect::make(2.2, 1.6, 7.3, 5.1)},
        {"a part of it", FNRect::make(0.25, 0.2, 0.6, 0.7), FNRect::make(0.9, 1.3, 14, 11)},
    };
    for (const Picture& picture : pictures)
        for (const Placement& at : placements)
            for (const Draw& draw : draws) {
                SCOPED_TRACE(picture.name + ", " + at.name + ", " + draw.name);
                const auto ours = digestOf(at, [&](GXContext& context) { context.drawImagePart(*picture.image, draw.unitRect, draw.rect); });
                const auto painters = digestOf(at, [&](GXContext& context) { paintersDraw(context, *picture.image, draw.unitRect, draw.rect); });
                EXPECT_EQ(painters, ours);
            }
}

// A screen's picture copied and dimmed alike frame after frame is laid down as the frames before
// dimmed it, with the painter's bytes each frame; after another colour, another picture of the
// same size, or the picture drawn over in place, it is dimmed anew.
TEST(GXContextBlendByHand, PictureDimmedAgainGivesThePaintersBytes)
{
    const auto picture = opaquePicture(320, 240, 1);
    const auto other = opaquePicture(320, 240, 1);
    {
        GXContext inPlace(other, GXContext::InPlace{});
        inPlace.fillRect(FNRect::make(40, 30, 100, 50), {0.1, 0.2, 0.9, 1});
    }
    const FNRect whole = FNRect::make(0, 0, 320, 240);
    const GXColor dimming{0, 0, 0, 0.4}, darker{0, 0, 0, 0.6};
    const auto frame = [&](const GXImage& image, const GXColor& color, bool ours) {
        GXContext context({320, 240}, 1, GXContext::Covered{});
        if (ours) {
            context.drawImage(image, whole, GXBlendMode::Copy);
            context.fillRect(whole, color);
        } else {
            paintersCopy(context, image, whole);
            paintersFill(context, whole, color);
        }
        return context.image()->pixelDigest();
    };
    struct Step {
        std::string name;
        std::function<void()> change;
        const GXImage* image;
        GXColor color;
    };
    const std::vector<Step> steps = {
        {"the first frames", [] {}, picture.get(), dimming},
        {"another colour", [] {}, picture.get(), darker},
        {"the colour before", [] {}, picture.get(), dimming},
        {"another picture", [] {}, other.get(), dimming},
        {"the picture drawn over in place",
         [&] {
             GXContext inPlace(picture, GXContext::InPlace{});
             inPlace.fillEllipse(FNRect::make(100, 60, 90, 70), {0.9, 0.9, 0.2, 1});
         },
         picture.get(), dimming},
    };
    for (const Step& step : steps) {
        step.change();
        for (int again = 0; again < 3; ++again) {
            SCOPED_TRACE(step.name + ", frame " + std::to_string(again));
            EXPECT_EQ(frame(*step.image, step.color, true), frame(*step.image, step.color, false));
        }
    }
}
