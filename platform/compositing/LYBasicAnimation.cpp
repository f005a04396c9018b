/*
 * Blends between the two ends, the value under standing in for a missing one, and gives that value
 * back unchanged when an end is of another kind.
 */
#include "compositing/LYBasicAnimation.h"

LYAnimationValue LYBasicAnimation::valueAtFractionOver(double fraction, const LYAnimationValue& under) const
{
    const LYAnimationValue& from = fromValue_ ? *fromValue_ : under;
    const LYAnimationValue& to = toValue_ ? *toValue_ : under;
    if (from.index() != under.index() || to.index() != under.index())
        return under;
    return LYAnimationValueMix(from, to, fraction);
}

std::shared_ptr<LYAnimation> LYBasicAnimation::copy() const
{
    // The key path is const, so the copy must get it on construction.
    auto other = std::make_shared<LYBasicAnimation>(keyPath_);
    copyTimingInto(*other);
    other->fromValue_ = fromValue_;
    other->toValue_ = toValue_;
    return other;
}
