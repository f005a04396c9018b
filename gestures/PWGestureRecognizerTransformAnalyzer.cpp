/*
 * Splits the movement of a set of touches between two events into translation, spread and
 * rotation, all as mean distances per touch. Each analysis returns the raw values to the caller
 * and blends them into a smoothed record kept between calls. The dominant component is then chosen
 * from that record using the weights, so a single jerky event rarely changes it. Results depend on
 * the calls before, and each event should be analyzed once.
 */
#include "gestures/PWGestureRecognizerTransformAnalyzer.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <cmath>

namespace {

// Starting from 0, two raw values of 10 give 4 and then 6.4.
constexpr double kNewShare = 0.4;
constexpr double kDominance = 1.4;

float smoothed(double raw, double previous)
{
    return static_cast<float>(kNewShare * raw + (1 - kNewShare) * previous);
}

// With nothing to compare against, the value stands for itself and must pass the dominance limit
// alone: a weighted 1.2 against two zeros is still no dominant component.
double ratio(double x, double y)
{
    return y > 0 ? x / y : x;
}

} // namespace

void PWGestureRecognizerTransformAnalyzerInfo::_reset()
{
    translation_ = {};
    translationMagnitude_ = 0;
    absoluteTranslation_ = {};
    scale_ = 0;
    rotation_ = 0;
}

std::string PWGestureRecognizerTransformAnalyzerInfo::description() const
{
    auto point = [](FNPoint p) { return FNFormat("{%g, %g}", p.x, p.y); };
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(point(translation_), "translation");
    builder->appendDouble(translationMagnitude_, "translationMagnitude");
    builder->appendString(point(absoluteTranslation_), "absoluteTranslation");
    builder->appendDouble(scale_, "scale");
    builder->appendDouble(rotation_, "rotation");
    return builder->build();
}

PWGestureRecognizerTransformAnalyzer::PWGestureRecognizerTransformAnalyzer()
    : smoothedInfo_(std::make_shared<PWGestureRecognizerTransformAnalyzerInfo>())
{
}

std::shared_ptr<PWGestureRecognizerTransformAnalyzerInfo> PWGestureRecognizerTransformAnalyzer::analyzeTouches(
    const PWTouchSet& touches)
{
    auto info = std::make_shared<PWGestureRecognizerTransformAnalyzerInfo>();
    const std::size_t n = touches.size();
    // A single touch has no centroid to spread from or turn about, so scale and rotation stay 0.
    // With no touches everything is 0, which still goes into the smoothing and lets the old values
    // fade.
    if (n == 1) {
        const FNPoint L = touches.front()->locationInSceneReferenceSpace();
        const FNPoint P = touches.front()->previousLocationInSceneReferenceSpace();
        info->_setTranslation({L.x - P.x, L.y - P.y});
        info->_setAbsoluteTranslation({std::fabs(L.x - P.x), std::fabs(L.y - P.y)});
    } else if (n >= 2) {
        const FNPoint C = HTTouchesCentroidInSceneReferenceSpace(touches, false);
        FNPoint translation, absolute;
        double rotation = 0, scale = 0;
        for (const auto& touch : touches) {
            const FNPoint L = touch->locationInSceneReferenceSpace();
            const FNPoint P = touch->previousLocationInSceneReferenceSpace();
            const FNPoint d{L.x - P.x, L.y - P.y};
            translation = {translation.x + d.x, translation.y + d.y};
            absolute = {absolute.x + std::fabs(d.x), absolute.y + std::fabs(d.y)};
            const FNPoint r{L.x - C.x, L.y - C.y};
            const double length = std::hypot(r.x, r.y);
            // A touch on the centroid has no direction from it: it moves the hand, nothing more.
            if (length == 0)
                continue;
            const FNPoint u{r.x / length, r.y / length};
            // The movement is split against the unit vector from the centroid: the cross product
            // is the part around it, the dot product the part away from it. Two touches each
            // moving 5 outwards give scale 5, rotation 0 and translation 0, while the absolute
            // translation keeps the 5. Scale is thus a distance, not a factor.
            rotation += d.x * u.y - d.y * u.x;
            scale += d.x * u.x + d.y * u.y;
        }
        // Touches skipped for lying on the centroid still count in the divisor.
        const double count = static_cast<double>(n);
        info->_setTranslation({translation.x / count, translation.y / count});
        info->_setAbsoluteTranslation({absolute.x / count, absolute.y / count});
        info->_setRotation(static_cast<float>(rotation / count));
        info->_setScale(static_cast<float>(scale / count));
    }
    const FNPoint t = info->translation();
    info->_setTranslationMagnitude(static_cast<float>(std::hypot(t.x, t.y)));
    // Smoothing comes first because the dominant component is read from the smoothed record.
    smooth(*info);
    updateDominantComponent();
    return info;
}

void PWGestureRecognizerTransformAnalyzer::smooth(const PWGestureRecognizerTransformAnalyzerInfo& raw)
{
    auto& s = *smoothedInfo_;
    // The magnitude is smoothed by itself, not derived from the smoothed vector. Moving 10 and
    // then back 10 leaves a magnitude of 6.4 but a translation of only -1.6.
    s._setTranslationMagnitude(smoothed(raw.translationMagnitude(), s.translationMagnitude()));
    s._setScale(smoothed(raw.scale(), s.scale()));
    s._setRotation(smoothed(raw.rotation(), s.rotation()));
    s._setTranslation({smoothed(raw.translation().x, s.translation().x), smoothed(raw.translation().y, s.translation().y)});
    s._setAbsoluteTranslation({smoothed(raw.absoluteTranslation().x, s.absoluteTranslation().x),
                               smoothed(raw.absoluteTranslation().y, s.absoluteTranslation().y)});
}

void PWGestureRecognizerTransformAnalyzer::updateDominantComponent()
{
    const double T = std::fabs(smoothedInfo_->translationMagnitude()) * translationWeight_;
    const double S = std::fabs(smoothedInfo_->scale()) * pinchingWeight_;
    const double R = std::fabs(smoothedInfo_->rotation()) * rotationWeight_;
    // A component must exceed both others by the factor, so at most one can win. With pinch
    // weights 0.5, 4 and 0.5, a movement of 3 and a scale of 2 weigh 1.5 and 8, and pinching wins.
    // Close values give None.
    if (ratio(T, S) > kDominance && ratio(T, R) > kDominance)
        dominantComponent_ = Translation;
    else if (ratio(S, T) > kDominance && ratio(S, R) > kDominance)
        dominantComponent_ = Pinching;
    else if (ratio(R, T) > kDominance && ratio(R, S) > kDominance)
        dominantComponent_ = Rotation;
    else
        dominantComponent_ = None;
}

FNPoint HTTouchesCentroidInSceneReferenceSpace(const PWTouchSet& touches, bool onlyActive)
{
    FNPoint sum;
    std::size_t counted = 0;
    for (const auto& touch : touches) {
        const PWTouchPhase phase = touch->phase();
        if (onlyActive && phase != PWTouchPhase::Began && phase != PWTouchPhase::Moved && phase != PWTouchPhase::Stationary)
            continue;
        const FNPoint point = touch->locationInSceneReferenceSpace();
        sum = {sum.x + point.x, sum.y + point.y};
        ++counted;
    }
    // When no touch qualifies, a default point is returned instead of dividing by zero.
    if (counted == 0)
        return {};
    return {sum.x / static_cast<double>(counted), sum.y / static_cast<double>(counted)};
}
