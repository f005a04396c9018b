#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "GXTestNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

GXRenderNode backdrop(const FNRect& frame, double radius, std::vector<GXColor> tints = {})
{
    GXRenderNode node;
    node.bounds = FNRect::make(0, 0, frame.width(), frame.height());
    node.center = {frame.midX(), frame.midY()};
    node.backdrop = GXBackdrop{};
    node.backdrop->radius = radius;
    node.backdrop->tints.assign(tints.begin(), tints.end());
    return node;
}

// A 40 x 20 screen: a lower window painted white on its left half and black on its right, and an
// upper window, clear, for what a test puts over it.
struct Screen {
    GXRenderNode root;
    Screen()
    {
        root.bounds = FNRect::make(0, 0, 40, 20);
        GXRenderNode lower;
        lower.bounds = root.bounds;
        lower.center = {20, 10};
        lower.children = {GXTestPlate(FNRect::make(0, 0, 20, 20), {1, 1, 1, 1}), GXTestPlate(FNRect::make(20, 0, 20, 20), {0, 0, 0, 1})};
        GXRenderNode upper;
        upper.bounds = root.bounds;
        upper.center = {20, 10};
        root.children = {lower, upper};
    }
    GXRenderNode& upper() { return root.children[1]; }
};

double grey(const GXImage& image, double x, double y)
{
    const GXColor pixel = image.pixelAt(int(x), int(y));
    return pixel.red * pixel.alpha;
}

} // namespace

// A backdrop in another window shows the lower window blurred under its tints: white far inside
// the white half (to the screen's edge, which does not darken it), black far inside the black half,
// a mix across the seam; a tint goes over the picture.
TEST(GXLayerRendererBackdrop, ShowsWhatLowerWindowsPaintedBlurred)
{
    Screen screen;
    screen.upper().children = {backdrop(FNRect::make(0, 0, 40, 10), 4),
                               backdrop(FNRect::make(0, 10, 40, 10), 4, {{0, 0, 0, 0.5}})};
    const auto image = GXLayerRenderer::renderImage(screen.root, 1);
    EXPECT_NEAR(grey(*image, 0, 0), 1, 0.02);
    EXPECT_NEAR(grey(*image, 8, 5), 1, 0.02);
    EXPECT_NEAR(grey(*image, 32, 5), 0, 0.02);
    EXPECT_GT(grey(*image, 20, 5), 0.2);
    EXPECT_LT(grey(*image, 20, 5), 0.8);
    EXPECT_NEAR(grey(*image, 8, 15), 0.5, 0.02) << "the tint darkens the white";
    EXPECT_NEAR(image->pixelAt(32, 15).alpha, 1, 0.01);
}

// Inside a half-transparent group the backdrop sees the screen below it, the group's own
// half-shown content included, not only what the group drew; the group then shows at its opacity.
TEST(GXLayerRendererBackdrop, InsideAGroupSeesTheWholeScreenBelow)
{
    Screen screen;
    GXRenderNode group;
    group.bounds = FNRect::make(0, 0, 20, 20);
    group.center = {10, 10};
    group.opacity = 0.5;
    group.children = {GXTestPlate(FNRect::make(0, 0, 20, 20), {0, 0, 1, 1}), backdrop(FNRect::make(0, 0, 20, 20), 1)};
    screen.upper().children = {group};
    const auto image = GXLayerRenderer::renderImage(screen.root, 1);
    // Below the backdrop: blue at half over white. The group shows that at half over white.
    const GXColor pixel = image->pixelAt(10, 10);
    EXPECT_NEAR(pixel.red, 0.75, 0.03);
    EXPECT_NEAR(pixel.blue, 1, 0.03);
}

// A masked backdrop shows its picture only where the mask covers; a turned window's backdrop
// shows what lies below it where it stands on the screen.
TEST(GXLayerRendererBackdrop, FollowsMasksAndTurnedWindows)
{
    Screen screen;
    GXRenderNode masked = backdrop(FNRect::make(0, 0, 40, 20), 1, {{1, 0, 0, 1}});
    GXContext mask({40, 20}, 1);
    mask.fillRect(FNRect::make(0, 0, 40, 10), {0, 0, 0, 1});
    masked.mask = mask.image();
    screen.upper().children = {masked};
    auto image = GXLayerRenderer::renderImage(screen.root, 1);
    EXPECT_NEAR(image->pixelAt(8, 5).red, 1, 0.02);
    EXPECT_NEAR(image->pixelAt(8, 5).green, 0, 0.02);
    EXPECT_NEAR(grey(*image, 8, 15), 1, 0.02) << "unmasked, the white below shows";
    EXPECT_NEAR(grey(*image, 32, 15), 0, 0.02);

    // A window 20 x 40 turned a quarter about the screen's centre, its backdrop over its top half:
    // on the screen that is the right half, over black.
    Screen turned;
    GXRenderNode window;
    window.bounds = FNRect::make(0, 0, 20, 40);
    window.center = {20, 10};
    window.transform = FNAffineTransform::rotation(std::numbers::pi / 2);
    window.children = {backdrop(FNRect::make(0, 0, 20, 20), 1, {{0, 0, 1, 0.5}})};
    turned.upper() = window;
    image = GXLayerRenderer::renderImage(turned.root, 1);
    const GXColor overBlack = image->pixelAt(32, 10), overWhite = image->pixelAt(8, 10);
    EXPECT_NEAR(overBlack.red, 0, 0.02);
    EXPECT_NEAR(overBlack.blue, 0.5, 0.03);
    EXPECT_NEAR(overWhite.red, 1, 0.02) << "the other half of the window shows no backdrop";
}

// What draws over a backdrop as an overlay blends with the backdrop's picture: a mid grey comes
// out white over the white half and black over the black half.
TEST(GXLayerRendererBackdrop, OverlaysBlendWithThePicture)
{
    Screen screen;
    GXRenderNode over = backdrop(FNRect::make(0, 0, 40, 20), 1);
    GXRenderNode text = GXTestPlate(FNRect::make(0, 0, 40, 20), {0.5, 0.5, 0.5, 1});
    text.blendMode = GXBlendMode::Overlay;
    over.children = {text};
    screen.upper().children = {over};
    const auto image = GXLayerRenderer::renderImage(screen.root, 1);
    EXPECT_NEAR(grey(*image, 6, 10), 1, 0.02);
    EXPECT_NEAR(grey(*image, 34, 10), 0, 0.02);
}

// What lies below named nodes is what the tree paints before the first of them, over the area
// asked for; an area off the picture gives nothing.
TEST(GXLayerRendererBackdrop, RendersWhatLiesBelowNamedNodes)
{
    Screen screen;
    int first = 0, second = 0;
    GXRenderNode red = GXTestPlate(FNRect::make(0, 0, 40, 20), {1, 0, 0, 1});
    red.identity = &second;
    GXRenderNode named = GXTestPlate(FNRect::make(0, 0, 10, 10), {0, 1, 0, 1});
    named.identity = &first;
    screen.upper().children = {named, red};
    const auto below = GXLayerRenderer::renderImageBelow(screen.root, {&second, &first}, FNRect::make(10, 0, 20, 10), 1);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->pixelWidth(), 20);
    EXPECT_EQ(below->pixelHeight(), 10);
    EXPECT_NEAR(grey(*below, 2, 5), 1, 0.01) << "white, not the green node nor the red one";
    EXPECT_NEAR(below->pixelAt(2, 5).green, 1, 0.01);
    EXPECT_NEAR(grey(*below, 18, 5), 0, 0.01);
    EXPECT_FALSE(GXLayerRenderer::renderImageBelow(screen.root, {}, FNRect::make(50, 0, 10, 10), 1));
}

// A backdrop over the black half, its left side on the seam: a soft blur takes the white in over
// that side; with hard edges its sides keep the black it stands over, at full and shrunk scales.
TEST(GXLayerRendererBackdrop, HardEdgesKeepWhatLiesBesideFromBleedingIn)
{
    for (const double share : {1.0, 0.25}) {
        for (const bool hard : {false, true}) {
            Screen screen;
            GXRenderNode shown = backdrop(FNRect::make(20, 0, 20, 20), 4);
            shown.backdrop->scale = share;
            shown.backdrop->hardEdges = hard;
            screen.upper().children = {shown};
            const auto image = GXLayerRenderer::renderImage(screen.root, 2);
            if (hard) {
                EXPECT_NEAR(grey(*image, 40, 20), 0, 0.02) << share;
                EXPECT_NEAR(image->pixelAt(40, 20).alpha, 1, 0.01) << share;
            } else {
                EXPECT_GT(grey(*image, 40, 20), 0.2) << share;
            }
            EXPECT_NEAR(grey(*image, 79, 39), 0, 0.02) << share << hard;
        }
    }
}

// Masks cut a backdrop to a shape: the filter mask limits where the blurred picture shows (the
// sharp screen shows elsewhere), a tint's mask where that tint lies. The masks cover the right
// half of the screen, the black one; the tint is half-transparent red.
TEST(GXLayerRendererBackdrop, MasksLimitTheBlurAndTheTints)
{
    GXContext rightHalf({40, 20}, 1);
    rightHalf.fillRect(FNRect::make(20, 0, 20, 20), {1, 1, 1, 1});
    const auto mask = rightHalf.takeImage();
    const struct {
        const char* name;
        bool filterMask;
        bool tintMask;
    } cases[] = {{"no masks", false, false}, {"filter mask", true, false}, {"tint mask", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        GXRenderNode node = backdrop(FNRect::make(0, 0, 40, 20), 6);
        node.backdrop->tints = {GXBackdropTint({1, 0, 0, 0.5}, c.tintMask ? mask : nullptr)};
        if (c.filterMask)
            node.backdrop->filterMask = mask;
        screen.upper().children = {node};
        const auto image = GXLayerRenderer::renderImage(screen.root, 1);
        // Left of the seam the white is sharp only where the blur is masked away.
        const GXColor nearSeam = image->pixelAt(18, 10);
        EXPECT_EQ(nearSeam.red > 0.99 && nearSeam.blue > (c.tintMask ? 0.99 : 0.49), c.filterMask);
        // Right of the seam the blur reaches in from the white whatever the masks.
        EXPECT_GT(image->pixelAt(22, 10).blue, 0.05);
        // Far into the white the tint shows only without its mask; far into the black always.
        EXPECT_NEAR(image->pixelAt(3, 10).green, c.tintMask ? 1 : 0.5, 0.02);
        EXPECT_NEAR(image->pixelAt(37, 10).red, 0.5, 0.02);
        EXPECT_NEAR(image->pixelAt(37, 10).green, 0, 0.02);
    }
}

// What lies below a node is what the screen paints before it, a window that covers another
// hiding it only with what it paints before the node: a cover drawn first hides the window under
// it; a cover that comes after the node, or a node inside the covered window, leaves that window
// showing.
TEST(GXLayerRendererBackdrop, BelowANodeCoversHideOnlyWhatTheyPaintBeforeIt)
{
    const FNRect screen = FNRect::make(0, 0, 40, 20);
    const GXColor red{1, 0, 0, 1}, green{0, 1, 0, 1};
    int mark = 0;
    const auto marked = [&](GXRenderNode node) {
        node.identity = &mark;
        return node;
    };
    const auto window = [&](std::vector<GXRenderNode> children) {
        GXRenderNode node = GXTestPlate(screen, {0, 0, 0, 0});
        node.backgroundColor.reset();
        node.children = std::move(children);
        return node;
    };
    const GXRenderNode spot = GXTestPlate(FNRect::make(10, 5, 8, 6), {0, 0, 1, 1});
    struct Row {
        std::string name;
        std::vector<GXRenderNode> windows;
        GXColor below;
    };
    const std::vector<Row> rows = {
        {"cover before the node", {window({GXTestPlate(screen, red)}), window({GXTestPlate(screen, green), marked(spot)})}, green},
        {"cover after the node", {window({GXTestPlate(screen, red)}), window({marked(spot), GXTestPlate(screen, green)})}, red},
        {"node in the covered window", {window({GXTestPlate(screen, red), marked(spot)}), window({GXTestPlate(screen, green)})}, red},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GXRenderNode root;
        root.bounds = screen;
        root.children = row.windows;
        const auto below = GXLayerRenderer::renderImageBelow(root, {&mark}, screen, 1);
        ASSERT_TRUE(below);
        for (const FNPoint at : {FNPoint{2, 2}, FNPoint{14, 8}, FNPoint{38, 18}}) {
            const GXColor pixel = below->pixelAt(int(at.x), int(at.y));
            EXPECT_NEAR(row.below.red, pixel.red, 0.01);
            EXPECT_NEAR(row.below.green, pixel.green, 0.01);
            EXPECT_NEAR(1, pixel.alpha, 0.01);
        }
    }
}
