#include "toolkit/PWCollisionBehavior.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kContactTolerance = 1e-6;

// One axis of a contact: the item's extent along it meets a boundary at `line`, coming from the
// side `from` was on; the velocity's normal part rebounds, its tangent part loses the friction.
bool resolveAxis(double line, double halfExtent, double from, double& centre, double& normal, double& tangent, double gained,
                 const PWCollisionBehavior::Body& body)
{
    const bool fromBefore = from + halfExtent <= line + kContactTolerance;
    const bool fromAfter = from - halfExtent >= line - kContactTolerance;
    double contact = 0;
    if (fromBefore && centre + halfExtent > line)
        contact = line - halfExtent;
    else if (fromAfter && centre - halfExtent < line)
        contact = line + halfExtent;
    else
        return false;
    centre = contact;
    const double impact = std::fabs(normal);
    const double rebound = impact * body.elasticity;
    // The push of the contact takes the tangent speed down by the friction, never past nought.
    const double slowed = std::min(std::fabs(tangent), body.friction * impact * (1 + body.elasticity));
    tangent = tangent > 0 ? tangent - slowed : tangent + slowed;
    const bool rests = rebound < std::max(PWCollisionBehavior::kRestingContactSpeed, std::fabs(gained));
    const double away = fromBefore ? -1 : 1;
    normal = rests ? 0 : away * rebound;
    return rests;
}

} // namespace

PWCollisionBehavior::PWCollisionBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items) : items_(std::move(items)) {}

bool PWCollisionBehavior::holdsItem(const PWDynamicItem* item) const
{
    return item && std::any_of(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
}

bool PWCollisionBehavior::addBoundaryWithIdentifierFromPointToPoint(const std::string& identifier, FNPoint from, FNPoint to)
{
    if (from.x != to.x && from.y != to.y)
        return false;
    removeBoundaryWithIdentifier(identifier);
    boundaries_.push_back({identifier, from, to});
    return true;
}

void PWCollisionBehavior::removeBoundaryWithIdentifier(const std::string& identifier)
{
    std::erase_if(boundaries_, [&](const Boundary& boundary) { return boundary.identifier == identifier; });
}

void PWCollisionBehavior::removeAllBoundaries() { boundaries_.clear(); }

std::vector<std::string> PWCollisionBehavior::boundaryIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const auto& boundary : boundaries_)
        identifiers.push_back(boundary.identifier);
    return identifiers;
}

bool PWCollisionBehavior::_resolveMoveOfItem(const PWDynamicItem& item, FNPoint from, Body& body) const
{
    if (!holdsItem(&item))
        return false;
    const FNSize size = item.bounds().size;
    const double halfWidth = size.width / 2;
    const double halfHeight = size.height / 2;
    bool rests = false;
    for (const auto& boundary : boundaries_) {
        // A horizontal boundary stops motion across it in y and spans x; a vertical one the reverse.
        const bool horizontal = boundary.from.y == boundary.to.y;
        const auto across = [horizontal](FNPoint& point) -> double& { return horizontal ? point.y : point.x; };
        const auto along = [horizontal](FNPoint& point) -> double& { return horizontal ? point.x : point.y; };
        FNPoint start = boundary.from;
        FNPoint end = boundary.to;
        FNPoint previous = from;
        const double halfAlong = horizontal ? halfWidth : halfHeight;
        const double halfAcross = horizontal ? halfHeight : halfWidth;
        // In the way only of an item that overlaps it.
        if (along(body.center) + halfAlong <= std::min(along(start), along(end)) ||
            along(body.center) - halfAlong >= std::max(along(start), along(end)))
            continue;
        rests |= resolveAxis(across(start), halfAcross, across(previous), across(body.center), across(body.velocity),
                             along(body.velocity), across(body.gained), body);
    }
    return rests && body.velocity.x == 0 && body.velocity.y == 0;
}
