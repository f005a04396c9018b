#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "GXTestNodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture of two soft colours, drawn into pixels of its own.
std::shared_ptr<GXImage> twoTone(GXColor left, GXColor right)
{
    GXContext context({6, 4}, 2);
    context.fillRect(FNRect::make(0, 0, 3, 4), left);
    context.fillRect(FNRect::make(3, 0, 3, 4), right);
    return context.takeImage();
}

// A screen whose fading layer (a lock screen over a zoom) holds a plate, a picture of its own
// pixels, a picture over pixels its maker keeps and a blurred backdrop of the ground below.
struct FadingScreen {
    std::shared_ptr<std::uint8_t> kept{new std::uint8_t[8 * 6 * 4], std::default_delete<std::uint8_t[]>()};
    std::shared_ptr<GXImage> own = twoTone({0.9, 0.2, 0.1, 1}, {0.1, 0.3, 0.8, 0.6});
    std::shared_ptr<GXImage> borrowed;
    GXRenderNode root;
    int layer = 0;

    FadingScreen()
    {
        std::memset(kept.get(), 0x80, 8 * 6 * 4);
        borrowed = GXImage::imageWithStorage(kept, 8, 6, 2, false);
        root.bounds = FNRect::make(0, 0, 24, 20);
        GXRenderNode ground = GXTestPlate(root.bounds, {0.2, 0.4, 0.6, 1});
        ground.children = {GXTestPlate(FNRect::make(14, 12, 6, 5), {0.9, 0.9, 0.1, 1})};
        GXRenderNode fading;
        fading.bounds = root.bounds;
        fading.center = {12, 10};
        fading.opacity = 0.3;
        fading.identity = &layer;
        GXRenderNode picture = GXTestPlate(FNRect::make(1.5, 1.5, 9.25, 6), {0, 0, 0, 0});
        picture.backgroundColor.reset();
        picture.contents = own;
        GXRenderNode other = GXTestPlate(FNRect::make(12, 2, 8, 6), {0, 0, 0, 0});
        other.backgroundColor.reset();
        other.contents = borrowed;
        GXRenderNode frosted = GXTestPlate(FNRect::make(13, 11, 8, 7), {1, 1, 1, 0.2});
        frosted.backdrop = GXBackdrop{};
        frosted.backdrop->radius = 2;
        fading.children = {GXTestPlate(FNRect::make(2, 12, 7, 5), {0.1, 0.8, 0.3, 1}), picture, other, frosted};
        root.children = {ground, fading};
    }

    GXRenderNode& fading() { return root.children[1]; }

    // The screen drawn afresh: the same tree with no layer named, so nothing kept stands in.
    std::uint64_t drawnAfresh() const
    {
        GXRenderNode afresh = root;
        afresh.children[1].identity = nullptr;
        return GXLayerRenderer::renderImage(afresh, 2)->pixelDigest();
    }
};

// Frames of a fading layer whose opacity moves: while its drawing stays as it was, and after each
// kind of change to it (its nodes, a picture's pixels redrawn, pixels kept by their maker changed
// behind the picture, a picture swapped for a copy, what its backdrop shows), every frame holds
// the bytes of the same screen drawn afresh.
TEST(GXLayerRendererKeptGroups, FadingLayerFramesMatchFreshDrawings)
{
    struct Row {
        std::string name;
        std::function<void(FadingScreen&)> change;
    };
    const std::vector<Row> rows = {
        {"nothing but the opacity", [](FadingScreen&) {}},
        {"a child moved", [](FadingScreen& screen) { screen.fading().children[0].center.x += 0.5; }},
        {"a child recoloured", [](FadingScreen& screen) { screen.fading().children[0].backgroundColor = GXColor{1, 0, 1, 1}; }},
        {"a picture redrawn in place",
         [](FadingScreen& screen) {
             GXContext inPlace(screen.own, GXContext::InPlace{});
             inPlace.fillRect(FNRect::make(0, 0, 2, 2), {0, 1, 0, 1});
         }},
        {"pixels changed behind their picture", [](FadingScreen& screen) { std::memset(screen.kept.get(), 0x30, 8 * 6 * 2); }},
        {"a picture swapped for a copy",
         [](FadingScreen& screen) { screen.fading().children[1].contents = twoTone({0.9, 0.2, 0.1, 1}, {0.1, 0.3, 0.8, 0.6}); }},
        {"the ground under the backdrop",
         [](FadingScreen& screen) { screen.root.children[0].children[0].backgroundColor = GXColor{0.1, 0.1, 0.9, 1}; }},
        {"the layer placed elsewhere", [](FadingScreen& screen) { screen.fading().center.y += 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FadingScreen screen;
        // A few frames alike, so that whatever is kept of them is in use by the last.
        for (const double opacity : {0.3, 0.35, 0.4, 0.45}) {
            screen.fading().opacity = opacity;
            const auto shown = GXLayerRenderer::renderImage(screen.root, 2)->pixelDigest();
            EXPECT_EQ(shown, screen.drawnAfresh()) << opacity;
        }
        row.change(screen);
        for (const double opacity : {0.5, 0.55, 0.6}) {
            screen.fading().opacity = opacity;
            const auto shown = GXLayerRenderer::renderImage(screen.root, 2)->pixelDigest();
            EXPECT_EQ(shown, screen.drawnAfresh()) << opacity;
        }
    }
}

// A kept layer shows its new opacity, not the one it was drawn at.
TEST(GXLayerRendererKeptGroups, KeptLayerShowsItsNewOpacity)
{
    FadingScreen screen;
    const auto pixel = [&](double opacity) {
        screen.fading().opacity = opacity;
        return GXLayerRenderer::renderImage(screen.root, 2)->pixelAt(8, 28);
    };
    for (const double opacity : {0.2, 0.2, 0.2})
        pixel(opacity);
    // The green plate at (2, 12) over the blue ground.
    EXPECT_NEAR(pixel(0.8).green, 0.4 + (0.8 - 0.4) * 0.8, 0.01);
    EXPECT_NEAR(pixel(0.1).green, 0.4 + (0.8 - 0.4) * 0.1, 0.01);
}

} // namespace
