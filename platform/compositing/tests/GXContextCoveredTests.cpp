#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

// A covered group draws the same bytes as a cleared one wherever it goes down: placed at whole
// and part pixels, scaled, inside another group, summing darkness, turned (where it falls back
// to a cleared group), under a clip that is not whole pixels.
TEST(GXContextCovered, GroupDrawsTheSameBytesAsAClearedOne)
{
    struct Row {
        std::string name;
        FNAffineTransform placement;
        FNRect clip;
        bool nested;
        GXBlendMode mode;
    };
    const std::vector<Row> rows = {
        {"whole pixels", FNAffineTransform::translation(3, 2), FNRect::make(0, 0, 10, 8), false, GXBlendMode::Normal},
        {"half points", FNAffineTransform::translation(2.5, 1.5), FNRect::make(0.5, 0.5, 9, 7), false, GXBlendMode::Normal},
        {"scaled", FNAffineTransform::scale(1.5, 1.5), FNRect::make(2, 2, 8, 6), false, GXBlendMode::Normal},
        {"nested", FNAffineTransform::translation(4, 3), FNRect::make(1, 1, 9, 7), true, GXBlendMode::Normal},
        {"summing darkness", FNAffineTransform::translation(1, 1), FNRect::make(0, 0, 12, 9), true, GXBlendMode::PlusDarker},
        {"turned", FNAffineTransform::rotation(0.3), FNRect::make(2, 0, 8, 6), false, GXBlendMode::Normal},
        {"part pixels clip", FNAffineTransform::translation(2, 2), FNRect::make(0.3, 0.2, 8.1, 6.6), false, GXBlendMode::Normal},
    };
    const auto picture = stripes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint64_t> digests;
        for (const bool covered : {false, true}) {
            dirtyTheHeap(40 * 40 * 4);
            GXContext context({20, 16}, 2);
            context.fillVerticalGradient(FNRect::make(0, 0, 20, 16), {0.8, 0.8, 0.2, 1}, {0.1, 0.5, 0.6, 0.7});
            context.save();
            if (row.nested) {
                context.clipToRect(FNRect::make(1, 1, 18, 14));
                context.beginTransparencyLayer();
                context.fillRect(FNRect::make(0, 0, 20, 16), {0.3, 0.2, 0.9, 0.5});
            }
            context.concatTransform(row.placement);
            context.clipToRect(row.clip);
            if (covered)
                context.beginCoveredTransparencyLayer();
            else
                context.beginTransparencyLayer();
            context.fillRect(FNRect::make(-5, -5, 30, 30), {0.2, 0.7, 0.4, 1});
            context.drawImage(*picture, FNRect::make(1.25, 0.75, 6.5, 4.5), GXBlendMode::Normal, 0.8);
            context.fillRoundedRect(FNRect::make(4.5, 3.5, 3, 3), 1, {1, 1, 1, 0.5});
            context.endTransparencyLayer(0.6, row.mode);
            if (row.nested)
                context.endTransparencyLayer(0.9);
            context.restore();
            digests.push_back(context.image()->pixelDigest());
        }
        EXPECT_EQ(digests[0], digests[1]);
    }
}

// A tree that paints every pixel opaquely renders the same over whatever memory its picture
// gets; one with a see-through corner still starts clear.
TEST(GXContextCovered, RenderedPictureDoesNotShowItsFirstPixels)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 20, 10);
    GXRenderNode ground;
    ground.bounds = root.bounds;
    ground.center = {10, 5};
    ground.backgroundColor = GXColor{0.2, 0.4, 0.6, 1};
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

} // namespace
