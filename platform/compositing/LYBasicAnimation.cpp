#include "compositing/LYBasicAnimation.h"

double LYBasicAnimation::valueAtFraction(double fraction, double modelValue) const
{
    const double from = fromValue_.value_or(modelValue);
    const double to = toValue_.value_or(modelValue);
    return from + (to - from) * fraction;
}

std::shared_ptr<LYAnimation> LYBasicAnimation::copy() const
{
    auto other = std::make_shared<LYBasicAnimation>(keyPath_);
    copyTimingInto(*other);
    other->fromValue_ = fromValue_;
    other->toValue_ = toValue_;
    return other;
}
