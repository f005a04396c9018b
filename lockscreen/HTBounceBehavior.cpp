#include "lockscreen/HTBounceBehavior.h"

#include "groundwork/GWCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBounceGravity = 4.0F;
constexpr double kBounceElasticity = 0.4;
// The least upward speed of an item released past midway.
constexpr double kBounceThrowVelocity = -1600;
constexpr const char* kTopCollisionBoundary = "TopCollisionBoundary";
constexpr const char* kBottomCollisionBoundary = "BottomCollisionBoundary";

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
    : item_(std::move(item)),
      targetFrame_(targetFrame),
      gravityBehavior_(std::make_shared<PWGravityBehavior>(std::vector{item_})),
      collisionBehavior_(std::make_shared<PWCollisionBehavior>(std::vector{item_})),
      bodyBehavior_(std::make_shared<PWDynamicItemBehavior>(std::vector{item_}))
{
    const FNRect bounds = item_->bounds();
    midwayPosition_ = -bounds.size.height / 2;
    completionThreshold_ = bounds.origin.y - bounds.size.height;
    gravityBehavior_->setGravityDirection({0, kBounceGravity});
    addChildBehavior(gravityBehavior_);
    setupCollisionBoundaries();
    addChildBehavior(collisionBehavior_);
    bodyBehavior_->setElasticity(kBounceElasticity);
    bodyBehavior_->setAllowsRotation(false);
    addChildBehavior(bodyBehavior_);
}

void HTBounceBehavior::setupCollisionBoundaries()
{
    ++boundaryBuilds_;
    collisionBehavior_->removeAllBoundaries();
    const FNEdgeInsets& i = boundaryInsets_;
    const double left = targetFrame_.origin.x + i.left;
    const double right = targetFrame_.origin.x + targetFrame_.size.width - i.right;
    const double top = targetFrame_.origin.y + i.top;
    const double bottom = targetFrame_.origin.y + targetFrame_.size.height - i.bottom;
    collisionBehavior_->addBoundaryWithIdentifierFromPointToPoint(kTopCollisionBoundary, {left, top}, {right, top});
    collisionBehavior_->addBoundaryWithIdentifierFromPointToPoint(kBottomCollisionBoundary, {left, bottom}, {right, bottom});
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
    const bool wasDown = this->gravity() > 0;
    gravityBehavior_->setGravityDirection({0, gravity});
    if (wasDown != (gravity > 0))
        setupCollisionBoundaries();
}

bool HTBounceBehavior::isGravityApplied() const
{
    const auto& children = childBehaviors();
    return std::find(children.begin(), children.end(), gravityBehavior_) != children.end();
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
    if (draggingBehavior_) {
        removeChildBehavior(draggingBehavior_);
        draggingBehavior_ = nullptr;
    }
    // Gravity pulls before anything moves the body.
    addChildBehavior(gravityBehavior_, childBehaviors().empty() ? nullptr : childBehaviors().front());
    stopped_ = false;
    previousLinearVelocity_ = DBL_MAX;
    setNeedsStep();
}

void HTBounceBehavior::push(double velocity)
{
    bodyBehavior_->addLinearVelocityForItem({0, velocity}, *item_);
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
    // The item pinned where the finger holds it, the pin pulling after gravity and before the body
    // moves, so the item follows the finger exactly.
    const FNPoint center = item_->center();
    draggingBehavior_ =
        std::make_shared<PWAttachmentBehavior>(item_, FNPoint{0, point.y - center.y}, FNPoint{center.x, point.y});
    addChildBehavior(draggingBehavior_, bodyBehavior_);
}

void HTBounceBehavior::updateInteractionWithPoint(FNPoint point)
{
    if (!draggingBehavior_)
        return;
    draggingBehavior_->setAnchorPoint({draggingBehavior_->anchorPoint().x, point.y});
    setNeedsStep();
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
    if (draggingBehavior_) {
        removeChildBehavior(draggingBehavior_);
        draggingBehavior_ = nullptr;
    }
    // The finger's own speed replaces what the rod gave the body.
    bodyBehavior_->addLinearVelocityForItem({0, -linearVelocity()}, *item_);
    if (removeGravityAtMidway && isPastMidway()) {
        removeChildBehavior(gravityBehavior_);
        push(std::min(velocity.y, kBounceThrowVelocity));
        return;
    }
    push(adjustedVelocity(velocity.y));
}

void HTBounceBehavior::stepWithTimeInterval(double)
{
    // At rest: the speed no longer changes and is nought, and no finger holds the item (moving at
    // a steady speed is not rest).
    const double velocity = linearVelocity();
    stopped_ = !draggingBehavior_ && GWFloatIsZero(velocity - previousLinearVelocity_) && GWFloatIsZero(velocity);
    previousLinearVelocity_ = velocity;
}
