/*
 * Integrates the motion of the items and lets the animator's collision behaviours correct each
 * move. A Body holds the exact position and velocity; the item's centre is read once, at
 * construction, and from then on written by each step. Velocity carries over from step to step,
 * while acceleration is gathered between steps and used up by the next one. Pushes and pulls wake
 * the animator, and isActive lets it pause once both are zero for all bodies.
 */
#include "toolkit/PWDynamicItemBehavior.h"

#include "toolkit/PWCollisionBehavior.h"
#include "toolkit/PWScreen.h"

#include <cmath>
#include <utility>

namespace {

// Below this speed (points a second) an item rests.
constexpr double kRestingSpeed = 0.01;

// On a screen of scale 2, 10.3 becomes 20.6 pixels, rounds to 21 and returns as 10.5; without a
// main screen it rounds to whole points.
double onPixels(double value, int integralization)
{
    if (!integralization)
        return value;
    const double scale = PWScreen::mainScreen() ? PWScreen::mainScreen()->scale() : 1;
    return std::round(value * scale) / (scale > 0 ? scale : 1);
}

} // namespace

PWDynamicItemBehavior::PWDynamicItemBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items)
{
    // Null items are left out. A centre set on the item from outside later does not reach the
    // body, and the next step overwrites it.
    for (auto& item : items)
        if (item)
            bodies_.push_back(Body{item, item->center(), {}, {}, {}, false});
}

std::shared_ptr<PWDynamicItemBehavior> PWDynamicItemBehavior::forItemInAnimator(const std::shared_ptr<PWDynamicItem>& item,
                                                                                PWDynamicAnimator& animator)
{
    std::shared_ptr<PWDynamicItemBehavior> found;
    animator.forEachBehavior([&](PWDynamicBehavior& behavior) {
        auto* holder = dynamic_cast<PWDynamicItemBehavior*>(&behavior);
        // The walk cannot be broken off, so the first holder met is kept and later ones are
        // ignored.
        if (!found && holder && holder->holdsItem(item.get()))
            found = std::static_pointer_cast<PWDynamicItemBehavior>(holder->shared_from_this());
    });
    if (found)
        return found;
    // The new body has neither speed nor pull, so it is inactive until something acts on it.
    auto made = std::make_shared<PWDynamicItemBehavior>(std::vector{item});
    animator.addBehavior(made);
    return made;
}

PWDynamicItemBehavior::Body* PWDynamicItemBehavior::bodyFor(const PWDynamicItem& item)
{
    for (auto& body : bodies_)
        if (body.item.get() == &item)
            return &body;
    return nullptr;
}

const PWDynamicItemBehavior::Body* PWDynamicItemBehavior::bodyFor(const PWDynamicItem& item) const
{
    // Borrows the other lookup, which changes nothing, and hands its result back as const.
    return const_cast<PWDynamicItemBehavior*>(this)->bodyFor(item);
}

bool PWDynamicItemBehavior::holdsItem(const PWDynamicItem* item) const
{
    return item && bodyFor(*item);
}

double PWDynamicItemBehavior::massForItem(const PWDynamicItem& item) const
{
    const FNSize size = item.bounds().size;
    // At density 2, an item of 200 by 50 points weighs 2 * 200 * 50 / 10000 = 2.
    return density_ * size.width * size.height / 10000;
}

FNPoint PWDynamicItemBehavior::linearVelocityForItem(const PWDynamicItem& item) const
{
    const Body* body = bodyFor(item);
    return body ? body->velocity : FNPoint{};
}

void PWDynamicItemBehavior::addLinearVelocityForItem(FNPoint velocity, const PWDynamicItem& item)
{
    if (Body* body = bodyFor(item)) {
        body->velocity = {body->velocity.x + velocity.x, body->velocity.y + velocity.y};
        // Adding a zero velocity does not end the item's rest.
        if (velocity.x != 0 || velocity.y != 0)
            body->resting = false;
        setNeedsStep();
    }
}

void PWDynamicItemBehavior::addAccelerationForItem(FNPoint acceleration, const PWDynamicItem& item)
{
    if (Body* body = bodyFor(item)) {
        // Pulls from several behaviours add up until the next step takes their sum; the resting
        // flag is left as it is.
        body->acceleration = {body->acceleration.x + acceleration.x, body->acceleration.y + acceleration.y};
        setNeedsStep();
    }
}

FNPoint PWDynamicItemBehavior::accelerationForItem(const PWDynamicItem& item) const
{
    const Body* body = bodyFor(item);
    return body ? body->acceleration : FNPoint{};
}

bool PWDynamicItemBehavior::isItemResting(const PWDynamicItem& item) const
{
    const Body* body = bodyFor(item);
    return body && body->resting;
}

void PWDynamicItemBehavior::wakeItem(const PWDynamicItem& item)
{
    // Clears the flag without starting the animator; that takes a velocity or an acceleration.
    if (Body* body = bodyFor(item))
        body->resting = false;
}

bool PWDynamicItemBehavior::isItemRestingInAnimator(const PWDynamicItem& item, const PWDynamicAnimator& animator)
{
    bool resting = false;
    animator.forEachBehavior([&](PWDynamicBehavior& behavior) {
        if (auto* holder = dynamic_cast<PWDynamicItemBehavior*>(&behavior); holder && holder->isItemResting(item))
            resting = true;
    });
    return resting;
}

FNPoint PWDynamicItemBehavior::positionForItem(const PWDynamicItem& item) const
{
    const Body* body = bodyFor(item);
    // For an item not held here, its own centre stands in.
    return body ? body->position : item.center();
}

void PWDynamicItemBehavior::stepWithTimeInterval(double seconds)
{
    const int integralization = dynamicAnimator() ? dynamicAnimator()->animatorIntegralization() : 0;
    // Resistance 3 over a step of 1/60 s keeps 0.95 of the speed. The floor at 0 matters from
    // resistance 60 up, where the factor would otherwise turn negative and reverse the motion.
    const double keep = std::max(0.0, 1 - resistance_ * seconds);
    std::vector<const PWCollisionBehavior*> collisions;
    if (auto* animator = dynamicAnimator())
        animator->forEachBehavior([&](PWDynamicBehavior& behavior) {
            if (auto* collision = dynamic_cast<PWCollisionBehavior*>(&behavior))
                collisions.push_back(collision);
        });
    for (auto& body : bodies_) {
        body.velocity = {body.velocity.x * keep, body.velocity.y * keep};
        // Damping by a factor shrinks the speed without bringing it promptly to zero, and isActive
        // compares with exact zero, so the last crawl is cut off here to let the animator pause.
        if (std::hypot(body.velocity.x, body.velocity.y) < kRestingSpeed)
            body.velocity = {};
        const FNPoint from = body.position;
        // Takes the pull and clears it in one go, so a lasting force such as gravity has to be
        // added again for every step.
        const FNPoint a = std::exchange(body.acceleration, FNPoint{});
        const double half = seconds * seconds / 2;
        const FNPoint velocity{body.velocity.x + a.x * seconds, body.velocity.y + a.y * seconds};
        // Position gains v * t + a * t * t / 2: from rest, a pull of 600 over 1/60 s moves the
        // item 1/12 point and leaves it at 10 points a second. The third member is the change of
        // velocity since the last step ended, with pushes, pull and resistance together.
        PWCollisionBehavior::Body move{{from.x + body.velocity.x * seconds + a.x * half, from.y + body.velocity.y * seconds + a.y * half},
                                       velocity,
                                       {velocity.x - body.settledVelocity.x, velocity.y - body.settledVelocity.y},
                                       elasticity_,
                                       friction_};
        bool rests = false;
        // Each collision gets the same move in turn, so a later one works on what an earlier one
        // left. The |= does not short-circuit, so all are asked even after one reports rest.
        for (const auto* collision : collisions)
            rests |= collision->_resolveMoveOfItem(*body.item, from, move);
        body.position = move.center;
        body.velocity = move.velocity;
        body.settledVelocity = move.velocity;
        body.resting = rests;
        // Rounding is applied to the item's centre alone. Were the body's position rounded too, a
        // slow move of 0.1 points a step would be rounded away each time on a screen of scale 2.
        body.item->setCenter({onPixels(body.position.x, integralization), onPixels(body.position.y, integralization)});
    }
}

bool PWDynamicItemBehavior::isActive() const
{
    // The resting flag is not consulted: a resting item with a pull waiting still counts as
    // active.
    for (const auto& body : bodies_)
        if (body.velocity.x != 0 || body.velocity.y != 0 || body.acceleration.x != 0 || body.acceleration.y != 0)
            return true;
    return false;
}
