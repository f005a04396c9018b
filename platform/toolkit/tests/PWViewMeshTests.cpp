#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMutableMeshTransform.h"
#include "compositing/LYTransform3D.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// A one-face mesh over the whole layer, each corner where it stands, at the depth, with the
// weights.
std::shared_ptr<LYMutableMeshTransform> wholeFace(double depth, std::array<float, 4> weights, const char* normalization)
{
    auto mesh = LYMutableMeshTransform::meshTransform();
    mesh->setDepthNormalization(normalization);
    for (const FNPoint corner : {FNPoint{0, 0}, FNPoint{1, 0}, FNPoint{1, 1}, FNPoint{0, 1}})
        mesh->addVertex({corner, corner.x, corner.y, depth});
    mesh->addFace({{0, 1, 2, 3}, weights});
    return mesh;
}

// The columns of the middle row that show the layer's white.
int whiteColumns(const std::shared_ptr<GXImage>& image)
{
    int count = 0;
    for (int x = 0; x < image->pixelWidth(); ++x)
        count += image->pixelAt(x, image->pixelHeight() / 2).red > 0.5 ? 1 : 0;
    return count;
}

// A white layer of the size centred in a black 300-point square whose sublayer transform has the
// perspective, drawn through the mesh.
std::shared_ptr<GXImage> drawn(FNSize size, const std::shared_ptr<LYMutableMeshTransform>& mesh, double m34)
{
    auto container = std::make_shared<PWView>(FNRect::make(0, 0, 300, 300));
    container->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
    container->layer()->setSublayerTransform(LYTransform3D::perspective(m34));
    auto layer = std::make_shared<PWView>(FNRect::make(150 - size.width / 2, 150 - size.height / 2, size.width, size.height));
    layer->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    layer->layer()->setMeshTransform(mesh);
    container->addSubview(layer);
    return PWViewRenderImage(container, 1);
}

} // namespace

// Depth shows through a perspective: vertices brought towards the viewer by half the layer's
// height (or width, as the normalisation says) are drawn larger, by 1 / (1 - depth / 500) under a
// perspective of 1/500; without perspective depth shows nothing.
TEST(PWViewMesh, DepthIsSeenThroughThePerspective)
{
    const std::array<float, 4> even = {1, 1, 1, 1};
    const struct {
        const char* name;
        FNSize size;
        const char* normalization;
        double m34;
        int columns;
    } cases[] = {
        {"flat", {100, 100}, kLYDepthNormalizationHeight, -1.0 / 500, 100},
        {"no perspective", {100, 50}, kLYDepthNormalizationHeight, 0, 100},
        {"by height", {100, 50}, kLYDepthNormalizationHeight, -1.0 / 500, 105},
        {"by width", {100, 50}, kLYDepthNormalizationWidth, -1.0 / 500, 111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double depth = std::string(c.name) == "flat" ? 0 : 0.5;
        EXPECT_NEAR(whiteColumns(drawn(c.size, wholeFace(depth, even, c.normalization), c.m34)), c.columns, 1);
    }
}

// A face's weights bend its inside towards its heavier corners: with the right-hand corners
// heavier, the layer's left half (drawn red) reaches past the middle; even weights, however
// large, keep it at the middle.
TEST(PWViewMesh, FaceWeightsPullTheInsideTowardsHeavyCorners)
{
    const struct {
        const char* name;
        std::array<float, 4> weights;
        int redColumns;
    } cases[] = {
        {"even", {1, 1, 1, 1}, 50},
        {"largest finite", {3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, 50},
        {"heavy right", {1, 3, 3, 1}, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
        auto left = std::make_shared<PWView>(FNRect::make(0, 0, 50, 100));
        left->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
        layer->addSubview(left);
        auto mesh = wholeFace(0, c.weights, kLYDepthNormalizationHeight);
        mesh->setSubdivisionSteps(2);
        layer->layer()->setMeshTransform(mesh);
        auto image = PWViewRenderImage(layer, 1);
        int red = 0;
        for (int x = 0; x < 100; ++x)
            red += image->pixelAt(x, 50).red > 0.5 ? 1 : 0;
        EXPECT_NEAR(red, c.redColumns, 2);
    }
}
