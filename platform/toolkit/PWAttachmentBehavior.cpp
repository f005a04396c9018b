#include "toolkit/PWAttachmentBehavior.h"

#include "toolkit/PWDynamicItemBehavior.h"

#include <cmath>
#include <numbers>

PWAttachmentBehavior::PWAttachmentBehavior(std::shared_ptr<PWDynamicItem> item, FNPoint offsetFromCenter, FNPoint anchor)
    : item_(std::move(item)), offset_(offsetFromCenter), anchor_(anchor)
{
}

void PWAttachmentBehavior::stepWithTimeInterval(double seconds)
{
    auto* animator = dynamicAnimator();
    if (!animator || !item_)
        return;
    auto body = PWDynamicItemBehavior::forItemInAnimator(item_, *animator);
    const FNPoint centre = body->positionForItem(*item_);
    const FNPoint attached{centre.x + offset_.x, centre.y + offset_.y};
    const double dx = attached.x - anchor_.x;
    const double dy = attached.y - anchor_.y;
    const double distance = std::hypot(dx, dy);
    // The stretch beyond the rest length, along the line to the anchor.
    const double stretch = distance - length_;
    const FNPoint unit = distance > 0 ? FNPoint{dx / distance, dy / distance} : FNPoint{};
    const FNPoint velocity = body->linearVelocityForItem(*item_);
    if (frequency_ <= 0 && length_ == 0) {
        // A pin: the item's point is on the anchor after this step, whatever pulls on it.
        const FNPoint a = body->accelerationForItem(*item_);
        const double half = seconds / 2;
        body->addLinearVelocityForItem({-dx / seconds - a.x * half - velocity.x, -dy / seconds - a.y * half - velocity.y}, *item_);
        return;
    }
    if (frequency_ <= 0) {
        // A rod: the item keeps the length at once and loses its speed along it.
        const double along = velocity.x * unit.x + velocity.y * unit.y;
        body->addLinearVelocityForItem({-unit.x * (along + stretch / seconds), -unit.y * (along + stretch / seconds)},
                                       *item_);
        return;
    }
    const double omega = 2 * std::numbers::pi * frequency_;
    const double along = velocity.x * unit.x + velocity.y * unit.y;
    const double acceleration = -omega * omega * stretch - 2 * damping_ * omega * along;
    FNPoint change{unit.x * acceleration * seconds, unit.y * acceleration * seconds};
    if (distance == 0)
        change = {-2 * damping_ * omega * velocity.x * seconds, -2 * damping_ * omega * velocity.y * seconds};
    body->addLinearVelocityForItem(change, *item_);
}
