/*
 * Judges whether a hand of touch points has the shape of a reference pose. A copy of the candidate
 * is brought onto the template by the transforms the caller allows, and what distance remains is
 * averaged into one error and held against a tolerance. The candidate itself stays unchanged, and
 * the copy can be handed back to the caller.
 */
#include "gestures/HTTouchTemplate.h"

#include <algorithm>
#include <cmath>

std::optional<std::string> HTStringForTouchTemplateMatchState(unsigned state)
{
    switch (state) {
    case HTTouchTemplateMatchStatePossible:
        return "possible";
    case HTTouchTemplateMatchStateMatch:
        return "match";
    case HTTouchTemplateMatchStateNoMatch:
        return "noMatch";
    default:
        return std::nullopt;
    }
}

HTTouchTemplateMatchState HTTouchTemplate::matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
    const HTPolygon& candidate, unsigned transforms, float acceptanceFactor,
    std::shared_ptr<HTPolygon>* outMorphedCandidate) const
{
    // Both early returns leave outMorphedCandidate untouched, and past them the two polygons can
    // be compared index by index.
    if (candidate.pointCount() < pointCount())
        return HTTouchTemplateMatchStatePossible;
    if (candidate.pointCount() > pointCount())
        return HTTouchTemplateMatchStateNoMatch;
    auto morph = std::make_shared<HTPolygon>(candidate.points());
    if ((transforms & HTTouchTemplateMatchTransformHandedness) && morph->_isLeftHanded() != _isLeftHanded())
        morph->_flipHorizontally();
    if (transforms & HTTouchTemplateMatchTransformRotation)
        morph->_rotate(_meanFingertipRowAngle() - morph->_meanFingertipRowAngle());
    if (transforms & HTTouchTemplateMatchTransformScale) {
        const double radius = morph->_meanRadius();
        // A hand of no size takes the largest step, as any factor past the limit would.
        const double factor = radius > 0 ? _meanRadius() / radius : kMaximumScale;
        // With a template radius of 200 and a hand radius of 100 the factor 2 is cut to 1.5, so
        // the remaining difference in size still counts in the error.
        morph->_scale(std::clamp(factor, kMinimumScale, kMaximumScale));
    }
    if (transforms & HTTouchTemplateMatchTransformTranslation) {
        const FNPoint target = _weightedCentroid(), current = morph->_weightedCentroid();
        morph->_translate({target.x - current.x, target.y - current.y});
    }
    if (outMorphedCandidate)
        *outMorphedCandidate = morph;
    double weighted = 0, weights = 0;
    for (std::size_t index = 0; index < pointCount(); ++index) {
        const double w = _weights()[index];
        const FNPoint m = morph->_pointAtIndex(index), t = _pointAtIndex(index);
        weighted += w * w * ((m.x - t.x) * (m.x - t.x) + (m.y - t.y) * (m.y - t.y));
        weights += w * w;
    }
    // A weighted root mean square: four equally weighted points each 50 off give 50, a match at
    // factor 1, while exactly 55 is none.
    const double error = weights > 0 ? std::sqrt(weighted / weights) : 0;
    return error < kTolerance * acceptanceFactor ? HTTouchTemplateMatchStateMatch : HTTouchTemplateMatchStateNoMatch;
}
