#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "GXTestNodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A picture with soft colours and a see-through corner, for drawings that blend.
std::shared_ptr<GXImage> stripes()
{
    GXContext context({6, 4}, 2);
    context.fillRect(FNRect::make(0, 0, 3, 4), {0.9, 0.2, 0.1, 1});
    context.fillRect(FNRect::make(3, 0, 3, 4), {0.1, 0.3, 0.8, 0.6});
    context.fillRect(FNRect::make(0, 0, 1, 1), {0, 0, 0, 0}, GXBlendMode::Copy);
    return context.takeImage();
}

// Leaves freed memory of about a screen's size written, so that pixels left unset show it.
void dirtyTheHeap(std::size_t bytes)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(std::malloc(bytes));
        std::memset(blocks.back(), 0x5a, bytes);
    }
    for (void* block : blocks)
        std::free(block);
}

// Where a group goes down in a test picture: placed and clipped, inside another group or not.
struct GroupPlacement {
    FNAffineTransform placement;
    FNRect clip;
    bool nested;
};

// The digest of a picture of a ground with a group over it, begun and drawn as the caller asks
// and laid down at 0.6 with the blend, drawn over memory left written.
std::uint64_t groupOverGroundDigest(const GroupPlacement& at, const std::function<void(GXContext&)>& begin,
                                    const std::function<void(GXContext&)>& draw, GXBlendMode mode = GXBlendMode::Normal)
{
    dirtyTheHeap(40 * 40 * 4);
    GXContext context({20, 16}, 2);
    context.fillVerticalGradient(FNRect::make(0, 0, 20, 16), {0.8, 0.8, 0.2, 1}, {0.1, 0.5, 0.6, 0.7});
    context.save();
    if (at.nested) {
        context.clipToRect(FNRect::make(1, 1, 18, 14));
        context.beginTransparencyLayer();
        context.fillRect(FNRect::make(0, 0, 20, 16), {0.3, 0.2, 0.9, 0.5});
    }
    context.concatTransform(at.placement);
    context.clipToRect(at.clip);
    begin(context);
    draw(context);
    context.endTransparencyLayer(0.6, mode);
    if (at.nested)
        context.endTransparencyLayer(0.9);
    context.restore();
    return context.image()->pixelDigest();
}

// A group begun as the caller asks draws the same bytes as one begun cleared, where it goes down.
void expectSameBytesAsAClearedGroup(const GroupPlacement& at, const std::function<void(GXContext&)>& begin,
                                    const std::function<void(GXContext&)>& draw, GXBlendMode mode = GXBlendMode::Normal)
{
    const auto cleared = groupOverGroundDigest(at, [](GXContext& context) { context.beginTransparencyLayer(); }, draw, mode);
    EXPECT_EQ(cleared, groupOverGroundDigest(at, begin, draw, mode));
}

// A covered group draws the same bytes as a cleared one wherever it goes down: placed at whole
// and part pixels, scaled, inside another group, summing darkness, turned (where it falls back
// to a cleared group), under a clip that is not whole pixels.
TEST(GXContextCovered, GroupDrawsTheSameBytesAsAClearedOne)
{
    struct Row {
        std::string name;
        GroupPlacement at;
        GXBlendMode mode;
    };
    const std::vector<Row> rows = {
        {"whole pixels", {FNAffineTransform::translation(3, 2), FNRect::make(0, 0, 10, 8), false}, GXBlendMode::Normal},
        {"half points", {FNAffineTransform::translation(2.5, 1.5), FNRect::make(0.5, 0.5, 9, 7), false}, GXBlendMode::Normal},
        {"scaled", {FNAffineTransform::scale(1.5, 1.5), FNRect::make(2, 2, 8, 6), false}, GXBlendMode::Normal},
        {"nested", {FNAffineTransform::translation(4, 3), FNRect::make(1, 1, 9, 7), true}, GXBlendMode::Normal},
        {"summing darkness", {FNAffineTransform::translation(1, 1), FNRect::make(0, 0, 12, 9), true}, GXBlendMode::PlusDarker},
        {"turned", {FNAffineTransform::rotation(0.3), FNRect::make(2, 0, 8, 6), false}, GXBlendMode::Normal},
        {"part pixels clip", {FNAffineTransform::translation(2, 2), FNRect::make(0.3, 0.2, 8.1, 6.6), false}, GXBlendMode::Normal},
    };
    const auto picture = stripes();
    const auto draw = [&](GXContext& context) {
        context.fillRect(FNRect::make(-5, -5, 30, 30), {0.2, 0.7, 0.4, 1});
        context.drawImage(*picture, FNRect::make(1.25, 0.75, 6.5, 4.5), GXBlendMode::Normal, 0.8);
        context.fillRoundedRect(FNRect::make(4.5, 3.5, 3, 3), 1, {1, 1, 1, 0.5});
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        expectSameBytesAsAClearedGroup(row.at, [](GXContext& context) { context.beginCoveredTransparencyLayer(); }, draw, row.mode);
    }
}

// A tree that paints every pixel opaquely renders the same over whatever memory its picture
// gets; one with a see-through corner still starts clear.
TEST(GXContextCovered, RenderedPictureDoesNotShowItsFirstPixels)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 20, 10);
    const GXRenderNode ground = GXTestPlate(root.bounds, {0.2, 0.4, 0.6, 1});
    // A fading layer whose own ground covers it, half a point (a whole pixel) off the point grid.
    GXRenderNode fading;
    fading.bounds = FNRect::make(0, 0, 8, 6);
    fading.center = {6.5, 4.5};
    fading.opacity = 0.5;
    GXRenderNode cover = fading;
    cover.center = {4, 3};
    cover.opacity = 1;
    cover.backgroundColor = GXColor{1, 0, 0, 1};
    fading.children.push_back(cover);
    root.children = {ground, fading};

    for (int render = 0; render < 2; ++render) {
        SCOPED_TRACE(render);
        dirtyTheHeap(40 * 20 * 4);
        const auto image = GXLayerRenderer::renderImage(root, 2);
        EXPECT_TRUE(image->isOpaque());
        const GXColor outside = image->pixelAt(1, 1);
        EXPECT_NEAR(outside.red, 0.2, 0.01);
        EXPECT_NEAR(outside.blue, 0.6, 0.01);
        const GXColor inside = image->pixelAt(12, 10);
        EXPECT_NEAR(inside.red, 0.6, 0.01);
        EXPECT_NEAR(inside.green, 0.2, 0.01);
        EXPECT_NEAR(inside.alpha, 1, 0.001);
    }

    root.children.front().bounds = FNRect::make(0, 0, 19, 10);
    root.children.front().center = {9.5, 5};
    dirtyTheHeap(40 * 20 * 4);
    const auto open = GXLayerRenderer::renderImage(root, 2);
    EXPECT_EQ(open->pixelAt(39, 1).alpha, 0) << "the uncovered column stays clear";
}

// An opaque picture laid over a clip of whole pixels that it covers replaces them; one that
// sees through, fades, falls short of the clip or meets it at part pixels still blends there.
TEST(GXContextCovered, OpaquePictureReplacesOnlyWhatItCoversWhole)
{
    GXContext opaque({4, 4}, 2);
    opaque.fill({1, 0, 0, 1});
    const auto red = opaque.takeImage();
    GXContext halfClear({4, 4}, 2);
    halfClear.fill({1, 0, 0, 0.5});
    const auto seeThrough = halfClear.takeImage();
    struct Row {
        std::string name;
        std::shared_ptr<GXImage> picture;
        FNRect clip;
        FNRect rect;
        double alpha;
        bool replaces;
    };
    const std::vector<Row> rows = {
        {"covers whole pixels", red, FNRect::make(1, 1, 6, 6), FNRect::make(0.75, 0.25, 7, 7), 1, true},
        {"sees through", seeThrough, FNRect::make(1, 1, 6, 6), FNRect::make(0, 0, 8, 8), 1, false},
        {"fades", red, FNRect::make(1, 1, 6, 6), FNRect::make(0, 0, 8, 8), 0.5, false},
        {"short of the clip", red, FNRect::make(1, 1, 6, 6), FNRect::make(1.25, 1, 5.75, 6), 1, false},
        {"part pixels", red, FNRect::make(1.25, 1, 5.5, 6), FNRect::make(0, 0, 8, 8), 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GXContext context({8, 8}, 2);
        context.fill({0.1, 0.2, 0.9, 0.5});
        context.save();
        context.clipToRect(row.clip);
        context.drawImage(*row.picture, row.rect, GXBlendMode::Normal, row.alpha);
        context.restore();
        // Where the clip begins: the first whole pixel inside it, or the part pixel at its edge.
        const GXColor edge = context.image()->pixelAt(int(row.clip.minX() * 2), int(row.clip.minY() * 2) + 4);
        const GXColor inside = context.image()->pixelAt(6, 6);
        EXPECT_GT(inside.red, 0.05) << "the picture shows inside the clip";
        EXPECT_EQ(context.image()->pixelAt(0, 0).blue > 0.5, true) << "nothing changes outside the clip";
        if (row.replaces) {
            EXPECT_NEAR(edge.red, 1, 0.01);
            EXPECT_EQ(edge.blue, 0);
            EXPECT_NEAR(edge.alpha, 1, 0.001);
        } else {
            EXPECT_GT(edge.blue, 0.05) << "what lay there still shows through";
        }
    }
}

// A group told where its ink lies draws the same bytes as one cleared whole, over whatever memory
// it gets: pieces at whole and part pixels, scaled, inside another group, turned or under a clip
// of part pixels (where it clears the whole group), and pieces filling most of it.
TEST(GXContextCovered, GroupClearedOnlyWhereItsInkLiesDrawsTheSameBytes)
{
    struct Row {
        std::string name;
        GroupPlacement at;
        std::vector<FNRect> pieces;
    };
    const std::vector<FNRect> apart = {FNRect::make(0.75, 0.5, 3.5, 2.25), FNRect::make(6.25, 4.5, 3, 2.5)};
    const std::vector<Row> rows = {
        {"whole pixels", {FNAffineTransform::translation(3, 2), FNRect::make(0, 0, 10, 8), false}, apart},
        {"half points", {FNAffineTransform::translation(2.5, 1.5), FNRect::make(0.5, 0.5, 9, 7), false}, apart},
        {"scaled", {FNAffineTransform::scale(1.5, 1.5), FNRect::make(0, 0, 10, 8), false}, apart},
        {"nested", {FNAffineTransform::translation(4, 3), FNRect::make(0, 0, 10, 8), true}, apart},
        {"turned", {FNAffineTransform::rotation(0.3), FNRect::make(0, 0, 10, 8), false}, apart},
        {"part pixels clip", {FNAffineTransform::translation(2, 2), FNRect::make(0.3, 0.2, 9.1, 7.6), false}, apart},
        {"filling most of it", {FNAffineTransform::translation(2, 2), FNRect::make(0, 0, 10, 8), false},
         {FNRect::make(0, 0, 10, 7.5), FNRect::make(6.25, 4.5, 3, 2.5)}},
    };
    const auto picture = stripes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Ink only inside the pieces, to their part pixels.
        const auto draw = [&](GXContext& context) {
            context.drawImage(*picture, row.pieces[0], GXBlendMode::Normal, 0.8);
            context.fillRoundedRect(row.pieces[1], 1, {1, 1, 1, 0.5});
            context.fillRect(FNRect::make(row.pieces[1].minX() + 0.5, row.pieces[1].minY() + 0.5, 2, 1.5), {0.2, 0.7, 0.4, 1});
        };
        expectSameBytesAsAClearedGroup(row.at, [&](GXContext& context) { context.beginTransparencyLayer(row.pieces); }, draw);
    }
}

// A fading layer whose children lie far apart shows them at its opacity and leaves what lies
// between them as it was, over whatever memory its group gets.
TEST(GXContextCovered, FadingLayerOfPiecesApartShowsOnlyThem)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 40, 40);
    const GXRenderNode ground = GXTestPlate(root.bounds, {0.2, 0.4, 0.6, 1});
    GXRenderNode fading;
    fading.bounds = root.bounds;
    fading.center = {20, 20};
    fading.opacity = 0.5;
    // Two overlapping pieces fade as one at the top, one alone at the bottom a part point off the grid.
    GXRenderNode top;
    top.bounds = FNRect::make(0, 0, 30, 6);
    top.center = {20, 5};
    top.children = {GXTestPlate(FNRect::make(0, 0, 20, 6), {1, 0, 0, 1}), GXTestPlate(FNRect::make(10, 0, 20, 6), {0, 1, 0, 1})};
    fading.children = {top, GXTestPlate(FNRect::make(4.25, 32.5, 10, 4), {1, 1, 1, 1})};
    root.children = {ground, fading};

    dirtyTheHeap(80 * 80 * 4);
    const auto image = GXLayerRenderer::renderImage(root, 2);
    const auto at = [&](double x, double y) { return image->pixelAt(int(x * 2), int(y * 2)); };
    EXPECT_NEAR(at(18, 4).green, 0.5 + 0.4 * 0.5, 0.01) << "the later piece over the earlier one, faded as one";
    EXPECT_NEAR(at(18, 4).red, 0.1, 0.01) << "the earlier piece does not show through the later one";
    EXPECT_NEAR(at(6, 4).red, 0.6, 0.01);
    EXPECT_NEAR(at(8, 34).blue, 0.8, 0.01);
    // Between the pieces, and just left of the part pixel the lone piece starts on.
    for (const FNPoint between : {FNPoint{20, 20}, FNPoint{2, 30}, FNPoint{38, 38}, FNPoint{3.75, 34}}) {
        const GXColor shown = at(between.x, between.y);
        EXPECT_NEAR(shown.red, 0.2, 0.01) << between.x << "," << between.y;
        EXPECT_NEAR(shown.blue, 0.6, 0.01) << between.x << "," << between.y;
        EXPECT_NEAR(shown.alpha, 1, 0.001);
    }
    EXPECT_GT(at(4.25, 34).red, 0.25) << "the part pixel it starts on shows some of it";
}

// A fading picture drawn larger than its pixels goes down through a group where the group lies
// on whole pixels: the same bytes as the picture faded in place.
TEST(GXContextCovered, FadingResampledPictureShowsAsFadedInPlace)
{
    const auto picture = stripes();
    for (const FNRect frame : {FNRect::make(2, 1.5, 9, 6), FNRect::make(3.25, 2, 8.5, 5.75)}) {
        SCOPED_TRACE(frame.minX());
        GXRenderNode root;
        root.bounds = FNRect::make(0, 0, 20, 16);
        GXRenderNode fading = GXTestPlate(frame, {0, 0, 0, 0});
        fading.contents = picture;
        fading.opacity = 0.55;
        root.children = {GXTestPlate(root.bounds, {0.2, 0.4, 0.6, 1}), fading};
        GXContext inPlace({20, 16}, 2);
        inPlace.fillRect(root.bounds, {0.2, 0.4, 0.6, 1});
        inPlace.drawImage(*picture, frame, GXBlendMode::Normal, 0.55);
        EXPECT_EQ(GXLayerRenderer::renderImage(root, 2)->pixelDigest(), inPlace.image()->pixelDigest());
    }
}

} // namespace
