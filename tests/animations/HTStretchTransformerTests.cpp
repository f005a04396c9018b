#include "animations/HTAnimationTestCase.h"

#include "animations/HTHarmonicOscillator.h"
#include "animations/HTStretchTransformer.h"
#include "animations/HTStretchTransformerView.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMutableMeshTransform.h"
#include "foundation/FNAssert.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class HTStretchTransformerTest : public HTAnimationTestCase {
protected:
    std::shared_ptr<HTStretchTransformer> make(std::uint32_t edge, int orientation = 1)
    {
        auto transformer = std::make_shared<HTStretchTransformer>(parent_, edge, orientation);
        transformer->setView(picture_);
        transformer->animateDosidoWithFactoryCompletion(nullptr, [this](bool finished) { completions_.push_back(finished); });
        return transformer;
    }
    std::shared_ptr<PWView> parent_ = std::make_shared<PWView>(FNRect::make(0, 0, 375, 667));
    std::shared_ptr<PWView> picture_ = std::make_shared<PWView>(FNRect::make(10, 0, 375, 667));
    std::vector<bool> completions_;
};

} // namespace

// The band edges for chosen stretch factors, and mirrored for anchor edge 3.
TEST_F(HTStretchTransformerTest, BandPositionsByStretchFactor)
{
    struct Row {
        std::uint32_t edge;
        float factor;
        std::array<float, 6> expected;
    };
    const Row rows[] = {
        {2, 1.0f, {0, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f}},
        {2, 1.05f, {0.035f, 0.1426f, 0.2491f, 0.3546f, 0.4591f, 1.0626f}},
        {2, 1.098f, {0.0686f, 0.1837f, 0.2966f, 0.4074f, 0.5161f, 1.1228f}},
        {3, 1.0f, {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.factor);
        auto transformer = std::make_shared<HTStretchTransformer>(parent_, row.edge, 1);
        const auto positions = transformer->bandPositionsForStretchFactor(row.factor);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(positions[i], row.expected[i], 1e-4) << i;
    }
}

// Steps: a first fraction of 0 sets no mesh; 0.05 gives 1 + atan(0.8)/16; the stretch never passes
// 1 + pi/32; the same fraction twice keeps the mesh; back to 0 is the rest mesh, 20 vertices in 5
// faces of the largest weights.
TEST_F(HTStretchTransformerTest, StepsStretchTheMesh)
{
    auto transformer = make(2);
    EXPECT_EQ(transformer->transformView()->superview(), parent_);
    EXPECT_EQ(picture_->superview(), std::static_pointer_cast<PWView>(transformer->transformView()));
    EXPECT_DOUBLE_EQ(picture_->frame().origin.x, 0);
    const auto& layer = transformer->transformView()->layer();
    transformer->setStepPercentage(0);
    EXPECT_FALSE(layer->meshTransform());

    transformer->setStepPercentage(0.05f);
    EXPECT_NEAR(transformer->stretchFactor(), 1.0 + std::atan(0.8) / 16, 1e-6);
    const auto first = layer->meshTransform();
    ASSERT_TRUE(first);
    transformer->setStepPercentage(0.05f);
    EXPECT_EQ(layer->meshTransform(), first);

    transformer->setStepPercentage(1000.0f);
    EXPECT_LT(transformer->stretchFactor(), 1.0 + std::numbers::pi / 32 + 1e-6);
    EXPECT_GT(transformer->stretchFactor(), 1.098f);

    transformer->setStepPercentage(0);
    const auto mesh = layer->meshTransform();
    ASSERT_EQ(mesh->vertexCount(), 20u);
    ASSERT_EQ(mesh->faceCount(), 5u);
    const float rest[] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 1.0f};
    for (std::size_t band = 0; band < 5; ++band) {
        EXPECT_NEAR(mesh->vertexAtIndex(4 * band).from.x, rest[band], 1e-6);
        EXPECT_NEAR(mesh->vertexAtIndex(4 * band).toX, rest[band], 1e-6);
        EXPECT_NEAR(mesh->vertexAtIndex(4 * band + 2).toX, rest[band + 1], 1e-6);
        EXPECT_DOUBLE_EQ(mesh->vertexAtIndex(4 * band + 2).toY, 1.0);
        EXPECT_EQ(mesh->faceAtIndex(band).weights[0], std::numeric_limits<float>::max());
    }
    EXPECT_EQ(mesh->depthNormalization(), kLYDepthNormalizationHeight);
    EXPECT_EQ(std::make_shared<HTStretchTransformer>(parent_, 2, 3)->mesh()->depthNormalization(), kLYDepthNormalizationWidth);
    EXPECT_THROW(transformer->animateDosidoWithFactoryCompletion(nullptr, nullptr), FNInternalInconsistencyException);
}

// The spring: the first sample is taken after the mass has shrunk once.
TEST_F(HTStretchTransformerTest, OscillatorFirstSample)
{
    HTHarmonicOscillator oscillator;
    oscillator.setStartingAmplitude(1.05f);
    EXPECT_NEAR(oscillator.amplitudeForElapsedTime(1.0 / 30.0), 0.849, 0.001);
    EXPECT_NEAR(oscillator.mass(), 3.9f, 1e-6);
}

// Letting go springs back through keyframes spread evenly to the rest mesh, about 33 of them
// from a stretch of 1.05, and then reports; cancelling during the spring-back drops the completion.
TEST_F(HTStretchTransformerTest, SpringBackAndCancel)
{
    auto transformer = make(2);
    transformer->setStepPercentage(static_cast<float>(std::tan(0.8) / 16));
    EXPECT_NEAR(transformer->stretchFactor(), 1.05f, 1e-4);
    transformer->finishSteppingForwardToEnd();
    const auto& frames = transformer->springBackKeyframes();
    ASSERT_GE(frames.size(), 30u);
    EXPECT_LE(frames.size(), 37u);
    EXPECT_NEAR(transformer->springBackDuration(), 1.13, 0.1);
    EXPECT_DOUBLE_EQ(frames.front().keyTime, 0.0);
    EXPECT_DOUBLE_EQ(frames.back().keyTime, 1.0);
    EXPECT_NEAR(frames.back().mesh->vertexAtIndex(0).toX, 0.0, 1e-6);
    advance(transformer->springBackDuration() + 0.01);
    runUntilIdle();
    EXPECT_EQ(completions_, std::vector<bool>{true});
    // The spring-back holds the rest mesh once it has run out.
    auto layer = transformer->transformView()->layer();
    ASSERT_TRUE(layer->animationForKey(kHTStretchTransformerMeshAnimationKey));
    auto shown = layer->presentationMeshTransform();
    ASSERT_TRUE(shown);
    for (std::size_t i = 0; i < shown->vertexCount(); ++i)
        EXPECT_EQ(shown->vertexAtIndex(i), frames.back().mesh->vertexAtIndex(i)) << i;

    auto cancelled = make(3);
    cancelled->setStepPercentage(0.1f);
    cancelled->finishSteppingBackwardToStart();
    cancelled->cancelDosido();
    EXPECT_FALSE(cancelled->transformView()->layer()->meshTransform());
    EXPECT_FALSE(cancelled->transformView()->layer()->animationForKey(kHTStretchTransformerMeshAnimationKey));
    EXPECT_TRUE(cancelled->transformView()->isHidden());
    advance(4);
    runUntilIdle();
    EXPECT_EQ(completions_.size(), 1u);
}

// The renderer draws the mesh: a picture whose left half is dark, stretched toward the right,
// shows its dark edge moved right by the mesh's shift of that band edge.
TEST_F(HTStretchTransformerTest, MeshIsDrawn)
{
    auto dark = std::make_shared<PWView>(FNRect::make(0, 0, 187.5, 667));
    dark->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
    picture_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    picture_->addSubview(dark);
    auto transformer = make(2);
    const auto edgeAt = [&](const char* name) {
        auto image = PWViewRenderImage(transformer->transformView(), 1);
        HTWriteTestImage(image, name);
        int x = 0;
        while (x < image->pixelWidth() && image->pixelAt(x, 300).red < 0.5)
            ++x;
        return x;
    };
    const int rest = edgeAt("stretch-transformer-at-rest");
    transformer->setStepPercentage(1.0f);
    const int stretched = edgeAt("stretch-transformer-stretched");
    // The half-way point lies in the wide band (0.4 to 1.0 at rest), a sixth of the way across.
    const auto band = transformer->bandPositionsForStretchFactor(transformer->stretchFactor());
    EXPECT_NEAR(rest, 188, 1);
    EXPECT_NEAR(stretched, 375 * (band[4] + (band[5] - band[4]) / 6), 2);
}

