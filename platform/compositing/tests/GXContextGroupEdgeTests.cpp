#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "GXTestNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A clip whose edge falls on the pixel at the column and row (one point a pixel), covering it so far.
struct ClipEdge {
    std::string name;
    FNRect clip;
    int x, y;
    double coverage;
};

const std::vector<ClipEdge>& clipEdges()
{
    static const std::vector<ClipEdge> edges = {
        {"whole pixel", FNRect::make(2, 1, 4, 3), 2, 2, 1},
        {"half pixel on the left", FNRect::make(2.5, 1, 3.5, 3), 2, 2, 0.5},
        {"half pixel on the right", FNRect::make(2, 1, 3.5, 3), 5, 2, 0.5},
        {"half pixel on the top", FNRect::make(2, 1.5, 4, 2.5), 3, 1, 0.5},
        {"quarter pixel on the left", FNRect::make(2.75, 1, 3.25, 3), 2, 2, 0.25},
    };
    return edges;
}

// The ways a group's drawing goes down.
struct GroupPath {
    std::string name;
    std::function<void(GXContext&)> begin;
    // Lays the group down a second time, from its kept pixels, on a fresh picture.
    bool again;
};

const std::vector<GroupPath>& groupPaths()
{
    static const std::vector<GroupPath> paths = {
        {"whole group", [](GXContext& context) { context.beginTransparencyLayer(); }, false},
        {"covered", [](GXContext& context) { context.beginCoveredTransparencyLayer(); }, false},
        {"ink pieces", [](GXContext& context) { context.beginTransparencyLayer({FNRect::make(0, 0, 2, 2), FNRect::make(4, 3, 4, 3)}); }, false},
        {"kept pixels", [](GXContext& context) { context.beginTransparencyLayer(); }, true},
    };
    return paths;
}

// An opaque rectangle reaching past the clip on every side, on a clear picture, through a group
// laid down at the opacity (none: drawn straight on the picture).
std::shared_ptr<GXImage> clippedRectangle(const ClipEdge& edge, const GroupPath* path, double opacity,
                                          GXBlendMode mode = GXBlendMode::Normal, GXColor ground = {0, 0, 0, 0})
{
    GXContext context({8, 6}, 1);
    context.fill(ground);
    context.save();
    context.clipToRect(edge.clip);
    if (!path) {
        context.setAlpha(opacity);
        context.fillRect(FNRect::make(0, 0, 8, 6), {0, 0, 0, 1}, mode);
        context.restore();
        return context.takeImage();
    }
    path->begin(context);
    context.fillRect(FNRect::make(0, 0, 8, 6), {0, 0, 0, 1});
    const auto kept = context.endTransparencyLayerKeeping(opacity, mode);
    context.restore();
    if (!path->again)
        return context.takeImage();
    GXContext again({8, 6}, 1);
    again.fill(ground);
    again.save();
    again.clipToRect(edge.clip);
    again.layDownKeptTransparencyLayer(*kept, opacity, mode);
    again.restore();
    return again.takeImage();
}

// Every pixel of the two pictures alike, to a step of rounding.
void expectAlike(const GXImage& one, const GXImage& other)
{
    for (int y = 0; y < one.pixelHeight(); ++y)
        for (int x = 0; x < one.pixelWidth(); ++x) {
            const GXColor a = one.pixelAt(x, y), b = other.pixelAt(x, y);
            EXPECT_NEAR(a.alpha, b.alpha, 1.5 / 255) << x << "," << y;
            EXPECT_NEAR(a.red, b.red, 1.5 / 255) << x << "," << y;
        }
}

// A group clipped at a part pixel applies that pixel's coverage once, on every path that lays it
// down: at opacity 1 it draws as the rectangle drawn without a group, at 0.5 the edge pixel holds
// half its coverage and nothing shows outside the clip.
TEST(GXContextGroupEdge, PartPixelTakesItsCoverageOnce)
{
    for (const ClipEdge& edge : clipEdges())
        for (const GroupPath& path : groupPaths()) {
            SCOPED_TRACE(edge.name + ", " + path.name);
            expectAlike(*clippedRectangle(edge, &path, 1), *clippedRectangle(edge, nullptr, 1));
            const auto faded = clippedRectangle(edge, &path, 0.5);
            EXPECT_NEAR(faded->pixelAt(edge.x, edge.y).alpha, 0.5 * edge.coverage, 1.5 / 255);
            EXPECT_NEAR(faded->pixelAt(4, 3).alpha, 0.5, 1.5 / 255) << "inside the clip";
            EXPECT_EQ(faded->pixelAt(0, 0).alpha, 0) << "outside the clip";
            EXPECT_EQ(faded->pixelAt(7, 5).alpha, 0) << "outside the clip";
        }
}

// A group summing its darkness onto a white ground darkens the edge pixel by its coverage once,
// and leaves what lies outside the clip white.
TEST(GXContextGroupEdge, SummedDarknessTakesTheCoverageOnce)
{
    for (const ClipEdge& edge : clipEdges())
        for (const GroupPath& path : groupPaths()) {
            if (path.name == "ink pieces")
                continue;
            SCOPED_TRACE(edge.name + ", " + path.name);
            const auto summed = clippedRectangle(edge, &path, 0.5, GXBlendMode::PlusDarker, {1, 1, 1, 1});
            EXPECT_NEAR(summed->pixelAt(edge.x, edge.y).red, 1 - 0.5 * edge.coverage, 1.5 / 255);
            EXPECT_NEAR(summed->pixelAt(4, 3).red, 0.5, 1.5 / 255);
            EXPECT_EQ(summed->pixelAt(0, 0).red, 1);
            EXPECT_EQ(summed->pixelAt(7, 5).red, 1);
        }
}

// A fading layer of two drawings (so drawn on a group) standing at part pixels shows its edge
// pixels at their coverage times its opacity.
TEST(GXContextGroupEdge, FadingLayerAtPartPixelsShowsItsEdgesOnce)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 10, 6);
    GXRenderNode fading = GXTestPlate(FNRect::make(2.5, 1, 4.75, 4), {1, 1, 1, 1});
    fading.opacity = 0.5;
    fading.children = {GXTestPlate(FNRect::make(1, 1, 2, 2), {1, 0, 0, 1})};
    root.children = {fading};
    const auto image = GXLayerRenderer::renderImage(root, 1);
    EXPECT_NEAR(image->pixelAt(2, 2).alpha, 0.25, 1.5 / 255) << "half covered on the left";
    EXPECT_NEAR(image->pixelAt(7, 2).alpha, 0.125, 1.5 / 255) << "a quarter covered on the right";
    EXPECT_NEAR(image->pixelAt(5, 2).alpha, 0.5, 1.5 / 255);
    EXPECT_NEAR(image->pixelAt(4, 2).green, 0, 1.5 / 255) << "the child over the layer's ground";
    EXPECT_EQ(image->pixelAt(1, 2).alpha, 0);
    EXPECT_EQ(image->pixelAt(8, 2).alpha, 0);
}

} // namespace
