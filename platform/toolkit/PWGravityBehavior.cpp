/*
 * Pulls a set of items along one direction. At each step the behavior looks up an item's body in
 * the animator and adds the same acceleration to it, unless that body is at rest. Changing the
 * direction wakes the bodies and asks for a new step, so resting items are pulled again. Without
 * an animator nothing is moved.
 */
#include "toolkit/PWGravityBehavior.h"

#include "toolkit/PWDynamicItemBehavior.h"

PWGravityBehavior::PWGravityBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items) : items_(std::move(items)) {}

void PWGravityBehavior::setGravityDirection(FNPoint direction)
{
    // Setting the same direction again must not wake bodies that have come to rest.
    if (direction.x == direction_.x && direction.y == direction_.y)
        return;
    direction_ = direction;
    // A new pull may lift a body off the boundary it rested on.
    if (auto* animator = dynamicAnimator())
        for (const auto& item : items_)
            if (item)
                PWDynamicItemBehavior::forItemInAnimator(item, *animator)->wakeItem(*item);
    setNeedsStep();
}

void PWGravityBehavior::stepWithTimeInterval(double)
{
    auto* animator = dynamicAnimator();
    if (!animator)
        return;
    // The default direction {0, 1} gives {0, 1000}; the step's length plays no part here.
    const FNPoint pull{direction_.x * kAccelerationUnit, direction_.y * kAccelerationUnit};
    for (const auto& item : items_) {
        if (!item)
            continue;
        auto body = PWDynamicItemBehavior::forItemInAnimator(item, *animator);
        if (!body->isItemResting(*item))
            body->addAccelerationForItem(pull, *item);
    }
}

bool PWGravityBehavior::isActive() const
{
    // With no direction there is no pull, so even moving items don't keep it active.
    if (direction_.x == 0 && direction_.y == 0)
        return false;
    auto* animator = dynamicAnimator();
    if (!animator)
        return false;
    for (const auto& item : items_)
        if (item && !PWDynamicItemBehavior::isItemRestingInAnimator(*item, *animator))
            return true;
    return false;
}
