#include "lockscreen/HTBounceBehavior.h"

#include <cmath>

namespace {

constexpr double kGravityUnit = 1000;
// Below this speed at the resting place the item stays there.
constexpr double kSettleSpeed = 20;

} // namespace

HTBouncingItem::HTBouncingItem(const FNRect& bounds)
    : bounds_(bounds), center_{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2}
{
}

float HTBouncingItem::translation() const
{
    const double rest = bounds_.origin.y + bounds_.size.height / 2;
    return static_cast<float>((rest - center_.y) * multiplier_);
}

void HTBouncingItem::setCenter(FNPoint center)
{
    center_ = center;
    if (translateBlock_)
        translateBlock_(translation());
}

HTBounceBehavior::HTBounceBehavior(std::shared_ptr<HTBouncingItem> item) : item_(std::move(item)) {}

void HTBounceBehavior::bounce()
{
    velocityY_ = -velocity_;
    active_ = true;
    setNeedsStep();
}

void HTBounceBehavior::stepWithTimeInterval(double seconds)
{
    const FNRect bounds = item_->bounds();
    const double rest = bounds.origin.y + bounds.size.height / 2;
    FNPoint center = item_->center();
    // Exact for constant gravity, so the peak does not depend on the step.
    const double acceleration = gravity_ * kGravityUnit;
    center.y += velocityY_ * seconds + acceleration * seconds * seconds / 2;
    velocityY_ += acceleration * seconds;
    if (center.y >= rest && velocityY_ > 0) {
        center.y = rest;
        velocityY_ = -velocityY_ * elasticity_;
        if (std::fabs(velocityY_) < kSettleSpeed) {
            velocityY_ = 0;
            active_ = false;
        }
    }
    // An item thrown out of the top of its frame has left; the simulation ends there.
    if (center.y <= bounds.origin.y) {
        velocityY_ = 0;
        active_ = false;
    }
    item_->setCenter(center);
}
