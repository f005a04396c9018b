#pragma once

#include "gestures/HTPolygon.h"

#include <memory>
#include <optional>
#include <string>

// What matching a hand against a template found.
enum HTTouchTemplateMatchState : unsigned {
    HTTouchTemplateMatchStatePossible = 0, // fewer fingers than the template: more may come
    HTTouchTemplateMatchStateMatch = 1,
    HTTouchTemplateMatchStateNoMatch = 2,
};

// The transforms a match may use to bring the hand onto the template.
enum HTTouchTemplateMatchTransform : unsigned {
    HTTouchTemplateMatchTransformRotation = 1,
    HTTouchTemplateMatchTransformScale = 2,
    HTTouchTemplateMatchTransformTranslation = 4,
    HTTouchTemplateMatchTransformHandedness = 8,
    HTTouchTemplateMatchTransformAll = 15,
};

// "possible", "match", "noMatch"; none for any other number.
std::optional<std::string> HTStringForTouchTemplateMatchState(unsigned state);

// A hand pose the multi-finger gestures begin from: reference finger positions, weighted, that a
// candidate hand is morphed onto (mirrored, turned, scaled within limits, moved) and then
// compared with point by point.
class HTTouchTemplate : public HTPolygon {
public:
    using HTPolygon::HTPolygon;

    static constexpr double kTolerance = 55;
    static constexpr double kMinimumScale = 0.6666667;
    static constexpr double kMaximumScale = 1.5;

    // The morphed candidate goes to outMorphedCandidate, when given, once the counts agree.
    HTTouchTemplateMatchState matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
        const HTPolygon& candidate, unsigned transforms, float acceptanceFactor,
        std::shared_ptr<HTPolygon>* outMorphedCandidate = nullptr) const;
};

// A template and the morph of the candidate it matched.
class HTTemplateAndMorph : public FNObject {
public:
    HTTemplateAndMorph(std::shared_ptr<HTTouchTemplate> touchTemplate, std::shared_ptr<HTPolygon> morph)
        : touchTemplate_(std::move(touchTemplate)), morphedCandidate_(std::move(morph))
    {
    }

    const std::shared_ptr<HTTouchTemplate>& touchTemplate() const { return touchTemplate_; }
    const std::shared_ptr<HTPolygon>& morphedCandidate() const { return morphedCandidate_; }

private:
    const std::shared_ptr<HTTouchTemplate> touchTemplate_;
    const std::shared_ptr<HTPolygon> morphedCandidate_;
};
