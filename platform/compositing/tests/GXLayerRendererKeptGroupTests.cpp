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

// A screen of a ground with a plate on it and, over them, an empty fading layer named by the identity.
GXRenderNode screenWithFadingLayer(const FNRect& plate, const void* identity)
{
    GXRenderNode root;
    root.bounds = FNRect::make(0, 0, 24, 20);
    GXRenderNode ground = GXTestPlate(root.bounds, {0.2, 0.4, 0.6, 1});
    ground.children = {GXTestPlate(plate, {0.9, 0.9, 0.1, 1})};
    GXRenderNode fading;
    fading.bounds = root.bounds;
    fading.center = {12, 10};
    fading.opacity = 0.3;
    fading.identity = identity;
    root.children = {ground, fading};
    return root;
}

// A node showing the picture over the frame.
GXRenderNode pictureNode(const FNRect& frame, std::shared_ptr<GXImage> image)
{
    GXRenderNode node = GXTestPlate(frame, {0, 0, 0, 0});
    node.backgroundColor.reset();
    node.contents = std::move(image);
    return node;
}

// The screen drawn afresh: the same tree with no layer named, so nothing kept stands in.
std::uint64_t drawnAfresh(GXRenderNode root)
{
    root.children[1].identity = nullptr;
    return GXLayerRenderer::renderImage(root, 2)->pixelDigest();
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
        root = screenWithFadingLayer(FNRect::make(14, 12, 6, 5), &layer);
        GXRenderNode picture = pictureNode(FNRect::make(1.5, 1.5, 9.25, 6), own);
        GXRenderNode other = pictureNode(FNRect::make(12, 2, 8, 6), borrowed);
        GXRenderNode frosted = GXTestPlate(FNRect::make(13, 11, 8, 7), {1, 1, 1, 0.2});
        frosted.backdrop = GXBackdrop{};
        frosted.backdrop->radius = 2;
        fading().children = {GXTestPlate(FNRect::make(2, 12, 7, 5), {0.1, 0.8, 0.3, 1}), picture, other, frosted};
    }

    GXRenderNode& fading() { return root.children[1]; }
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
            EXPECT_EQ(shown, drawnAfresh(screen.root)) << opacity;
        }
        row.change(screen);
        for (const double opacity : {0.5, 0.55, 0.6}) {
            screen.fading().opacity = opacity;
            const auto shown = GXLayerRenderer::renderImage(screen.root, 2)->pixelDigest();
            EXPECT_EQ(shown, drawnAfresh(screen.root)) << opacity;
        }
    }
}

// A band of soft alpha across a picture the size given, its left edge at x (points): a glint's
// mask, of as many pixels a point as the scale.
std::shared_ptr<GXImage> bandAt(FNSize size, double x, double scale = 2)
{
    GXContext context(size, scale);
    context.fillRect(FNRect::make(x, 0, 1.5, size.height), {1, 1, 1, 0.5});
    context.fillRect(FNRect::make(x + 1.5, 0, 1.25, size.height), {1, 1, 1, 1});
    return context.takeImage();
}

// A fading layer (a lock screen going out over a zoom) whose drawing holds still but for some of
// its pictures, changed every frame: a caption swept by a moving glint (its mask), a picture
// drawn into in place, one seen through a clip, one under a blur, and a backdrop over a ground
// that moves.
struct SweptScreen {
    std::shared_ptr<GXImage> caption = twoTone({0.9, 0.9, 0.9, 0.8}, {0.2, 0.9, 0.4, 1});
    GXRenderNode root;
    int layer = 0;

    SweptScreen()
    {
        root = screenWithFadingLayer(FNRect::make(15, 12, 4, 4), &layer);
        GXRenderNode plate = GXTestPlate(FNRect::make(1, 1, 22, 8), {0.1, 0.1, 0.1, 0.5});
        // The caption placed between pixels, its glint a group of its own (masked) over it.
        GXRenderNode text = pictureNode(FNRect::make(2.4, 2.3, 12, 4), caption);
        GXRenderNode glint = text;
        glint.mask = bandAt({12, 4}, 1);
        // A later sibling over part of the caption.
        GXRenderNode over = GXTestPlate(FNRect::make(10, 3, 3, 5), {0.8, 0.1, 0.1, 0.7});
        // A picture larger than the clip it is seen through.
        GXRenderNode window = GXTestPlate(FNRect::make(16, 2, 5, 5), {0, 0, 0, 0});
        window.backgroundColor.reset();
        window.clipsToBounds = true;
        window.children = {pictureNode(FNRect::make(-4, -4, 16, 14), twoTone({0.1, 0.2, 0.9, 1}, {0.9, 0.6, 0.1, 1}))};
        // A small picture softened by a blur over more than it.
        GXRenderNode soft = GXTestPlate(FNRect::make(1, 10, 9, 9), {0, 0, 0, 0});
        soft.backgroundColor.reset();
        soft.blurRadius = 2;
        soft.children = {pictureNode(FNRect::make(3.5, 3.5, 2, 2), twoTone({0.9, 0.2, 0.1, 1}, {0.1, 0.3, 0.8, 0.6}))};
        GXRenderNode frosted = GXTestPlate(FNRect::make(14, 11, 7, 7), {1, 1, 1, 0.2});
        frosted.backdrop = GXBackdrop{};
        frosted.backdrop->radius = 1.5;
        fading().children = {plate, text, glint, over, window, soft, frosted};
    }

    GXRenderNode& fading() { return root.children[1]; }
    GXRenderNode& glint() { return fading().children[2]; }
};

// Frames of a fading layer in which one kind of picture changes each frame, and in which several
// do at once: every frame holds the bytes of the same screen drawn afresh, however little of the
// layer is drawn again (the glint sweeping on, off the caption and back, pictures redrawn in
// place, a picture behind a clip, one under a blur, a backdrop whose ground moves, and the layer
// scaled between pixels).
TEST(GXLayerRendererKeptGroups, LayerWhosePicturesChangeEachFrameMatchesFreshDrawings)
{
    const auto redraw = [](const std::shared_ptr<GXImage>& image, int frame) {
        GXContext inPlace(image, GXContext::InPlace{});
        inPlace.fillRect(FNRect::make(frame % 5, 0.5 * (frame % 3), 1.25, 1.5), {0.1 * frame, 1, 0.2, 1});
    };
    struct Row {
        std::string name;
        std::function<void(SweptScreen&, int)> frame;
    };
    const std::vector<Row> rows = {
        {"the glint sweeps on", [](SweptScreen& screen, int frame) { screen.glint().mask = bandAt({12, 4}, 0.3 + 0.7 * frame); }},
        {"the glint leaves the caption and comes back",
         [](SweptScreen& screen, int frame) { screen.glint().mask = bandAt({12, 4}, frame % 4 < 2 ? 20.0 : 3.0 + frame); }},
        {"the caption redrawn in place", [&](SweptScreen& screen, int frame) { redraw(screen.caption, frame); }},
        {"a picture seen through a clip",
         [&](SweptScreen& screen, int frame) { redraw(screen.fading().children[4].children[0].contents, frame); }},
        {"a picture under a blur",
         [&](SweptScreen& screen, int frame) { redraw(screen.fading().children[5].children[0].contents, frame); }},
        {"a coarse glint stretched over the caption",
         [](SweptScreen& screen, int frame) { screen.glint().mask = bandAt({12, 4}, 0.5 + 1.5 * frame, 1); }},
        {"the ground under the backdrop",
         [](SweptScreen& screen, int frame) { screen.root.children[0].children[0].center.x = 16 + 0.5 * frame; }},
        {"everything at once",
         [&](SweptScreen& screen, int frame) {
             screen.glint().mask = bandAt({12, 4}, 0.5 * frame);
             redraw(screen.caption, frame);
             redraw(screen.fading().children[4].children[0].contents, frame + 1);
             screen.root.children[0].children[0].center.y = 13 + 0.25 * frame;
         }},
        {"the glint sweeps a layer scaled between pixels",
         [](SweptScreen& screen, int frame) {
             screen.fading().transform = FNAffineTransform::scale(0.83, 0.83);
             screen.glint().mask = bandAt({12, 4}, 0.6 * frame);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SweptScreen screen;
        for (int frame = 0; frame < 8; ++frame) {
            row.frame(screen, frame);
            screen.fading().opacity = 0.3 + 0.05 * frame;
            const auto shown = GXLayerRenderer::renderImage(screen.root, 2)->pixelDigest();
            EXPECT_EQ(shown, drawnAfresh(screen.root)) << frame;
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
