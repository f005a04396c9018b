/*
 * Turns a push direction into velocity added to each item's body in the animator, once or in
 * proportion to the elapsed time.
 */
#include "toolkit/PWPushBehavior.h"

#include "toolkit/PWDynamicItemBehavior.h"

PWPushBehavior::PWPushBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items, int mode)
    : items_(std::move(items)), mode_(mode)
{
}

void PWPushBehavior::setActive(bool active)
{
    active_ = active;
    if (active)
        setNeedsStep();
}

void PWPushBehavior::stepWithTimeInterval(double seconds)
{
    auto* animator = dynamicAnimator();
    if (!animator)
        return;
    // A direction of (1, 0) on mass 2 over 0.01 seconds adds 0.5 points a second; an instantaneous
    // push adds 50 whatever the interval.
    const double share = mode_ == Instantaneous ? 1 : seconds;
    for (const auto& item : items_) {
        if (!item)
            continue;
        auto body = PWDynamicItemBehavior::forItemInAnimator(item, *animator);
        const double mass = body->massForItem(*item);
        if (mass <= 0)
            continue;
        body->addLinearVelocityForItem({direction_.x * 100 * share / mass, direction_.y * 100 * share / mass}, *item);
    }
    // Without an animator the method has already returned, so the impulse stays pending.
    if (mode_ == Instantaneous)
        active_ = false;
}
