#pragma once

#include "animations/HTDosidoAnimatorProtocol.h"
#include "compositing/LYAnimationDelegate.h"
#include "foundation/FNObject.h"

#include <array>
#include <memory>
#include <vector>

class HTStretchTransformerView;

// The key of the spring-back animation on the host view's layer.
inline constexpr const char* kHTStretchTransformerMeshAnimationKey = "Mesh";
class LYMutableMeshTransform;
class PWView;

// Rubber-bands a picture toward a side where there is nothing to swipe to: a mesh of five
// vertical bands (four narrow ones on the trailing side) stretches in the finger's direction with
// a resistance that grows until it stops, and on release springs back to rest through keyframes
// sampled every 1/30 s from a damped spring. It answers the swap-animator protocol, always
// stepped. The spring-back is a keyframe animation of the host view layer's mesh, under "Mesh".
// Main thread only.
class HTStretchTransformer : public FNObject, public HTDosidoAnimatorProtocol, public LYAnimationDelegate {
public:
    // One keyframe of the spring-back: a mesh at a fraction of the duration.
    struct Keyframe {
        std::shared_ptr<LYMutableMeshTransform> mesh;
        double keyTime = 0;
    };

    HTStretchTransformer(std::shared_ptr<PWView> parentView, std::uint32_t anchorEdge, int orientation);
    ~HTStretchTransformer() override;

    // The six band edges for a stretch factor (mirrored for anchor edges 1 and 3).
    std::array<float, 6> bandPositionsForStretchFactor(float factor) const;
    void updateMeshTransformStretchFactor(LYMutableMeshTransform& mesh, float factor) const;

    // HTDosidoAnimatorProtocol
    void animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
    void cancelDosido() override;
    bool isStepped() const override { return true; }
    float stepPercentage() const override { return percentage_; }
    void setStepPercentage(float percentage) override;
    void finishSteppingForwardToEnd() override { _animateToZeroStretchFactor(); }
    void finishSteppingBackwardToStart() override { _animateToZeroStretchFactor(); }

    const std::shared_ptr<PWView>& view() const { return view_; }
    void setView(std::shared_ptr<PWView> view) { view_ = std::move(view); }
    std::uint32_t anchorEdge() const { return anchorEdge_; }
    int orientation() const { return orientation_; }
    float stretchFactor() const { return stretchFactor_; }
    const std::shared_ptr<HTStretchTransformerView>& transformView() const { return transformView_; }
    const std::shared_ptr<LYMutableMeshTransform>& mesh() const { return mesh_; }
    // The spring-back's keyframes and duration, once it began.
    const std::vector<Keyframe>& springBackKeyframes() const { return springBack_; }
    double springBackDuration() const { return springBackDuration_; }

    // LYAnimationDelegate: the spring-back stopped.
    void animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished) override;

private:
    void _setStretchFactor(float factor);
    void _animateToZeroStretchFactor();

    float percentage_ = 0;
    std::shared_ptr<LYMutableMeshTransform> mesh_;
    Completion completionBlock_;
    float stretchFactor_ = 1.0f;
    std::shared_ptr<PWView> parentView_;
    std::shared_ptr<HTStretchTransformerView> transformView_;
    std::shared_ptr<PWView> view_;
    const std::uint32_t anchorEdge_;
    const int orientation_;
    std::vector<Keyframe> springBack_;
    double springBackDuration_ = 0;
};
