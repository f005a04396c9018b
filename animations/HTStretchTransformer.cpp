/*
 * Warps a hosted view with a five-band mesh while a step percentage changes, then plays the mesh
 * back to rest as one keyframe animation. The start call puts the views in place and keeps the
 * completion, each changed percentage becomes a damped stretch factor and a newly installed mesh
 * copy, and the finish calls sample the return from the last factor. The view has to be set before
 * the start call, since it is hosted only there. The completion runs when the spring-back stops,
 * unless a cancel drops it first.
 */
#include "animations/HTStretchTransformer.h"

#include "animations/HTHarmonicOscillator.h"
#include "animations/HTStretchTransformerView.h"
#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMutableMeshTransform.h"
#include "foundation/FNAssert.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <cmath>
#include <limits>
#include <utility>

HTStretchTransformer::HTStretchTransformer(std::shared_ptr<PWView> parentView, std::uint32_t anchorEdge, int orientation)
    : parentView_(std::move(parentView)), anchorEdge_(anchorEdge), orientation_(orientation)
{
    // Reads the member because the parameter has already been moved from; a null parent gives an
    // empty host rectangle.
    transformView_ = std::make_shared<HTStretchTransformerView>(parentView_ ? parentView_->bounds() : FNRect{});
    if (auto screen = PWScreen::mainScreen())
        transformView_->layer()->setRasterizationScale(screen->scale());
    mesh_ = LYMutableMeshTransform::meshTransform();
    mesh_->setDepthNormalization(orientation_ == 1 || orientation_ == 2 ? kLYDepthNormalizationHeight : kLYDepthNormalizationWidth);
    mesh_->setSubdivisionSteps(0);
}

HTStretchTransformer::~HTStretchTransformer()
{
    transformView_->layer()->removeAnimationForKey(kHTStretchTransformerMeshAnimationKey);
    transformView_->layer()->setMeshTransform(nullptr);
    transformView_->removeFromSuperview();
}

// The factory is ignored, as nothing moves until a percentage arrives. Only a stop or a cancel
// empties completionBlock_, so a second start before either trips the assertion.
void HTStretchTransformer::animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>&, Completion completion)
{
    FN_ASSERT(!completionBlock_, FNFormat("Trying to call %s, but we already have a completion block (so this has already been called one time",
                                          "-[HTStretchTransformer animateDosidoWithFactory:completion:]"));
    completionBlock_ = std::move(completion);
    if (view_) {
        FNRect frame = view_->frame();
        frame.origin = FNPoint{0, 0};
        view_->setFrame(frame);
        view_->setHidden(false);
    }
    if (parentView_)
        parentView_->addSubview(transformView_);
    if (view_)
        transformView_->addSubview(view_);
}

void HTStretchTransformer::setStepPercentage(float percentage)
{
    // percentage_ begins at 0, so a first call with 0 returns here and installs no mesh.
    if (percentage == percentage_)
        return;
    percentage_ = percentage;
    _setStretchFactor(percentage + 1.0f);
}

void HTStretchTransformer::_setStretchFactor(float factor)
{
    // The arctangent follows small steps almost one to one and then flattens, which keeps the
    // factor within about 0.098 of 1 on either side. A percentage of 0.5 arrives as 1.5, gives the
    // argument 8 and ends as a factor of about 1.090.
    const float argument = 16.0f * factor - 16.0f;
    stretchFactor_ = static_cast<float>(1.0 + 0.0625 * std::atan(static_cast<double>(argument)));
    updateMeshTransformStretchFactor(*mesh_, stretchFactor_);
    // The layer gets a copy because the next step rewrites mesh_ in place.
    transformView_->layer()->setMeshTransform(mesh_->mutableCopy());
}

std::array<float, 6> HTStretchTransformer::bandPositionsForStretchFactor(float factor) const
{
    std::array<float, 6> positions{};
    // At factor 1, k is 0 and e is 1, so the edges are 0, 0.1, 0.2, 0.3, 0.4 and, once the last is
    // moved by 0.5, 1.0. The exponent falls from 1.6 at edge 0 to 1.1 at edge 5, so the bands do
    // not stretch evenly.
    const float k = (factor - 1.0f) * 0.7f;
    for (int i = 0; i < 6; ++i) {
        const float exponent = static_cast<float>(1.0 + 0.1 * (6 - i));
        const float e = std::pow(factor, exponent);
        positions[i] = k + (0.1f * static_cast<float>(i)) * e;
    }
    positions[5] = positions[5] - 0.5f + 1.0f;
    if (anchorEdge_ == 1 || anchorEdge_ == 3)
        for (float& x : positions)
            x = 1.0f - x;
    return positions;
}

void HTStretchTransformer::updateMeshTransformStretchFactor(LYMutableMeshTransform& mesh, float factor) const
{
    const auto rest = bandPositionsForStretchFactor(1.0f);
    const auto stretched = bandPositionsForStretchFactor(factor);
    // A mesh with faces already holds its 20 vertices, so they are overwritten and the faces stay.
    // Bands do not share vertices: band 2 owns 8 to 11, and the faces below rely on that
    // numbering.
    const bool replace = mesh.faceCount() > 0;
    for (std::size_t band = 0; band < 5; ++band)
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const std::size_t j = corner == 0 || corner == 3 ? band : band + 1;
            const double y = corner < 2 ? 0.0 : 1.0;
            const LYMeshVertex vertex{FNPoint{rest[j], y}, stretched[j], y, 0};
            if (replace)
                mesh.replaceVertexAtIndexWithVertex(4 * band + corner, vertex);
            else
                mesh.addVertex(vertex);
        }
    if (replace)
        return;
    const float weight = std::numeric_limits<float>::max();
    for (std::size_t band = 0; band < 5; ++band)
        mesh.addFace(LYMeshFace{{4 * band, 4 * band + 1, 4 * band + 2, 4 * band + 3}, {weight, weight, weight, weight}});
}

void HTStretchTransformer::_animateToZeroStretchFactor()
{
    auto layer = transformView_->layer();
    // The animation is kept on the layer after it ends, so a further finish call does nothing
    // until cancelDosido has removed it.
    if (layer->animationForKey(kHTStretchTransformerMeshAnimationKey))
        return;
    HTHarmonicOscillator oscillator;
    const float s0 = stretchFactor_;
    oscillator.setStartingAmplitude(s0);
    std::vector<std::shared_ptr<LYMutableMeshTransform>> values{mesh_->mutableCopy()};
    const float step = 1.0f / 30.0f;
    float t = step;
    // Both exits leave t one step past the last sample. With 14 samples t is 15/30 s, and the 16
    // values, counting the current mesh and the rest mesh, span 15 equal intervals of 1/30 s.
    do {
        const float a = oscillator.amplitudeForElapsedTime(t);
        if (std::fabs(a) < 0.001f)
            break;
        auto frame = mesh_->mutableCopy();
        updateMeshTransformStretchFactor(*frame, (s0 - 1.0f) * a + 1.0f);
        values.push_back(frame);
        t += step;
    } while (t < 3.0f);
    auto rest = mesh_->mutableCopy();
    updateMeshTransformStretchFactor(*rest, 1.0f);
    values.push_back(rest);

    springBackDuration_ = t;
    springBack_.clear();
    std::vector<LYAnimationValue> meshes;
    std::vector<double> keyTimes;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double keyTime = values.size() > 1 ? static_cast<double>(i) / static_cast<double>(values.size() - 1) : 0.0;
        springBack_.push_back({values[i], keyTime});
        meshes.emplace_back(LYMeshTransformValue(values[i]));
        keyTimes.push_back(keyTime);
    }
    auto animation = LYKeyframeAnimation::animationWithKeyPath(kLYLayerMeshTransformKeyPath);
    animation->setFillMode(kLYFillModeForwards);
    animation->setRemovedOnCompletion(false);
    // shared_from_this needs the transformer to be owned by a shared_ptr by the time a finish call
    // arrives.
    animation->setDelegate(std::static_pointer_cast<HTStretchTransformer>(shared_from_this()));
    animation->setValues(std::move(meshes));
    animation->setKeyTimes(std::move(keyTimes));
    animation->setDuration(springBackDuration_);
    layer->addAnimationForKey(animation, kHTStretchTransformerMeshAnimationKey);
}

void HTStretchTransformer::animationDidStop(const std::shared_ptr<LYAnimation>&, bool finished)
{
    // The member is emptied before the call, so the completion runs once and may itself start the
    // transformer again.
    if (auto completion = std::exchange(completionBlock_, nullptr))
        completion(finished);
}

void HTStretchTransformer::cancelDosido()
{
    // The completion goes first, so the stop of the removed spring-back reaches nobody.
    completionBlock_ = nullptr;
    transformView_->layer()->removeAnimationForKey(kHTStretchTransformerMeshAnimationKey);
    transformView_->layer()->setMeshTransform(nullptr);
    transformView_->setHidden(true);
}
