#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWTouch.h"

#include <memory>
#include <string>

// How a set of touches moved since the event before: the mean movement, its length, the mean
// movement per axis, and the mean movement away from (scale) and across (rotation) the
// direction from their centroid.
class PWGestureRecognizerTransformAnalyzerInfo : public FNObject {
public:
    FNPoint translation() const { return translation_; }
    float translationMagnitude() const { return translationMagnitude_; }
    FNPoint absoluteTranslation() const { return absoluteTranslation_; }
    float scale() const { return scale_; }
    float rotation() const { return rotation_; }

    void _setTranslation(FNPoint value) { translation_ = value; }
    void _setTranslationMagnitude(float value) { translationMagnitude_ = value; }
    void _setAbsoluteTranslation(FNPoint value) { absoluteTranslation_ = value; }
    void _setScale(float value) { scale_ = value; }
    void _setRotation(float value) { rotation_ = value; }
    void _reset();

    std::string description() const override;

private:
    FNPoint translation_;
    float translationMagnitude_ = 0;
    FNPoint absoluteTranslation_;
    float scale_ = 0;
    float rotation_ = 0;
};

// Follows a multi-finger gesture event by event: the raw movement, spreading and turning of each
// event, a smoothed record carried across events, and which of the three dominates so far. Each
// template recognizer owns one and resets it when its gesture ends. Main thread.
class PWGestureRecognizerTransformAnalyzer : public FNObject {
public:
    enum Component : int { None = 0, Translation = 1, Pinching = 2, Rotation = 3 };

    PWGestureRecognizerTransformAnalyzer();

    float translationWeight() const { return translationWeight_; }
    void setTranslationWeight(float weight) { translationWeight_ = weight; }
    float pinchingWeight() const { return pinchingWeight_; }
    void setPinchingWeight(float weight) { pinchingWeight_ = weight; }
    float rotationWeight() const { return rotationWeight_; }
    void setRotationWeight(float weight) { rotationWeight_ = weight; }
    const std::shared_ptr<PWGestureRecognizerTransformAnalyzerInfo>& smoothedInfo() const { return smoothedInfo_; }
    int dominantComponent() const { return dominantComponent_; }

    // This event's raw values; the smoothed record and the dominant component follow them.
    std::shared_ptr<PWGestureRecognizerTransformAnalyzerInfo> analyzeTouches(const PWTouchSet& touches);
    // The smoothed record starts from zero again.
    void reset() { smoothedInfo_->_reset(); }

private:
    void smooth(const PWGestureRecognizerTransformAnalyzerInfo& raw);
    void updateDominantComponent();

    float translationWeight_ = 1;
    float pinchingWeight_ = 1;
    float rotationWeight_ = 1;
    std::shared_ptr<PWGestureRecognizerTransformAnalyzerInfo> smoothedInfo_;
    int dominantComponent_ = None;
};

// The mean place of the touches in the scene's space; with onlyActive, of those still down
// (began, moved or stationary). The zero point for none.
FNPoint HTTouchesCentroidInSceneReferenceSpace(const PWTouchSet& touches, bool onlyActive);
