#include "lockscreen/HTBounceBehavior.h"

#include "groundwork/GWCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBounceGravityUnit = 1000;
// Below this speed at the bottom boundary the item stays there.
constexpr double kBounceSettleSpeed = 20;
// The least upward speed of an item released past midway.
constexpr double kBounceThrowVelocity = -1600;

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

void HTBouncingItem::setBounds(const FNRect& bounds)
{
    bounds_ = bounds;
    center_ = {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
}

void HTBouncingItem::setCenter(FNPoint center)
{
    center_ = center;
    if (translateBlock_)
        translateBlock_(translation());
}

HTBounceBehavior::HTBounceBehavior(std::shared_ptr<PWDynamicItem> item, const FNRect& targetFrame)
    : item_(std::move(item)), targetFrame_(targetFrame)
{
    const FNRect bounds = item_->bounds();
    midwayPosition_ = -bounds.size.height / 2;
    completionThreshold_ = bounds.origin.y - bounds.size.height;
    setupCollisionBoundaries();
}

void HTBounceBehavior::setupCollisionBoundaries()
{
    ++boundaryBuilds_;
    const FNEdgeInsets& i = boundaryInsets_;
    topBoundary_ = targetFrame_.origin.y + i.top;
    bottomBoundary_ = targetFrame_.origin.y + targetFrame_.size.height - i.bottom;
}

void HTBounceBehavior::setBoundaryInsets(const FNEdgeInsets& insets)
{
    const FNEdgeInsets& old = boundaryInsets_;
    if (old.top == insets.top && old.left == insets.left && old.bottom == insets.bottom && old.right == insets.right)
        return;
    boundaryInsets_ = insets;
    setupCollisionBoundaries();
}

void HTBounceBehavior::setGravity(float gravity)
{
    const bool wasDown = gravity_ > 0;
    gravity_ = gravity;
    if (wasDown != (gravity > 0))
        setupCollisionBoundaries();
}

double HTBounceBehavior::itemOriginY() const
{
    return item_->center().y - item_->bounds().size.height / 2;
}

bool HTBounceBehavior::isPastMidway() const
{
    return GWFloatLessThanFloat(itemOriginY(), midwayPosition_);
}

bool HTBounceBehavior::isComplete() const
{
    return GWFloatLessThanFloat(itemOriginY(), completionThreshold_);
}

void HTBounceBehavior::beginInteraction()
{
    dragging_ = false;
    gravityApplied_ = true;
    stopped_ = false;
    previousLinearVelocity_ = DBL_MAX;
}

void HTBounceBehavior::push(double velocity)
{
    velocityY_ += velocity;
    stopped_ = false;
    setNeedsStep();
}

void HTBounceBehavior::bounce()
{
    beginInteraction();
    push(-velocity_);
}

void HTBounceBehavior::initiateInteractionFromPoint(FNPoint point)
{
    beginInteraction();
    dragging_ = true;
    velocityY_ = 0;
    dragOffset_ = item_->center().y - point.y;
    setNeedsStep();
}

void HTBounceBehavior::updateInteractionWithPoint(FNPoint point)
{
    if (!dragging_)
        return;
    item_->setCenter({item_->center().x, point.y + dragOffset_});
}

double HTBounceBehavior::adjustedVelocity(double velocity) const
{
    const double height = item_->bounds().size.height;
    const double remaining = height > 0 ? 1 - std::fabs(itemOriginY()) / height : 1;
    if (-(remaining * maxVelocityToAssist_) < velocity && velocity < -(remaining * minVelocityToAssist_))
        return velocity - remaining * maxVelocityAssistance_;
    return velocity;
}

void HTBounceBehavior::finishInteractionWithVelocityRemovingGravityAtMidway(FNPoint velocity, bool removeGravityAtMidway)
{
    dragging_ = false;
    velocityY_ = 0;
    if (removeGravityAtMidway && isPastMidway()) {
        gravityApplied_ = false;
        push(std::min(velocity.y, kBounceThrowVelocity));
        return;
    }
    push(adjustedVelocity(velocity.y));
}

void HTBounceBehavior::stepWithTimeInterval(double seconds)
{
    if (dragging_)
        return;
    const double height = item_->bounds().size.height;
    FNPoint center = item_->center();
    // Exact for constant gravity, so the peak does not depend on the step.
    const double acceleration = gravityApplied_ ? gravity_ * kBounceGravityUnit : 0;
    center.y += velocityY_ * seconds + acceleration * seconds * seconds / 2;
    velocityY_ += acceleration * seconds;
    if (center.y + height / 2 >= bottomBoundary_ && velocityY_ >= 0) {
        center.y = bottomBoundary_ - height / 2;
        // A rebound that gravity takes back within the step is rest.
        const double rebound = velocityY_ * elasticity_;
        velocityY_ = rebound < std::max(kBounceSettleSpeed, acceleration * seconds) ? 0 : -rebound;
    } else if (center.y - height / 2 <= topBoundary_ && velocityY_ < 0) {
        center.y = topBoundary_ + height / 2;
        velocityY_ = -velocityY_ * elasticity_;
    }
    item_->setCenter(center);
    // At rest: the speed no longer changes and is nought (moving at a steady speed is not rest).
    stopped_ = GWFloatIsZero(velocityY_ - previousLinearVelocity_) && GWFloatIsZero(velocityY_);
    previousLinearVelocity_ = velocityY_;
}
