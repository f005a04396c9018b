#include "toolkit/PWDynamicItemBehavior.h"

#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

// Below this speed (points a second) an item rests.
constexpr double kRestingSpeed = 0.01;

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
    for (auto& item : items)
        if (item)
            bodies_.push_back(Body{item, item->center(), {}});
}

std::shared_ptr<PWDynamicItemBehavior> PWDynamicItemBehavior::forItemInAnimator(const std::shared_ptr<PWDynamicItem>& item,
                                                                                PWDynamicAnimator& animator)
{
    for (const auto& behavior : animator.behaviors())
        if (auto holder = std::dynamic_pointer_cast<PWDynamicItemBehavior>(behavior); holder && holder->holdsItem(item.get()))
            return holder;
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
    return const_cast<PWDynamicItemBehavior*>(this)->bodyFor(item);
}

bool PWDynamicItemBehavior::holdsItem(const PWDynamicItem* item) const
{
    return item && bodyFor(*item);
}

double PWDynamicItemBehavior::massForItem(const PWDynamicItem& item) const
{
    const FNSize size = item.bounds().size;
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
        setNeedsStep();
    }
}

FNPoint PWDynamicItemBehavior::positionForItem(const PWDynamicItem& item) const
{
    const Body* body = bodyFor(item);
    return body ? body->position : item.center();
}

void PWDynamicItemBehavior::stepWithTimeInterval(double seconds)
{
    const int integralization = dynamicAnimator() ? dynamicAnimator()->animatorIntegralization() : 0;
    const double keep = std::max(0.0, 1 - resistance_ * seconds);
    for (auto& body : bodies_) {
        body.velocity = {body.velocity.x * keep, body.velocity.y * keep};
        if (std::hypot(body.velocity.x, body.velocity.y) < kRestingSpeed)
            body.velocity = {};
        body.position = {body.position.x + body.velocity.x * seconds, body.position.y + body.velocity.y * seconds};
        body.item->setCenter({onPixels(body.position.x, integralization), onPixels(body.position.y, integralization)});
    }
}

bool PWDynamicItemBehavior::isActive() const
{
    for (const auto& body : bodies_)
        if (body.velocity.x != 0 || body.velocity.y != 0)
            return true;
    return false;
}
