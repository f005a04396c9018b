#pragma once

#include "toolkit/PWDynamicAnimator.h"

#include <memory>
#include <string>
#include <vector>

// Boundaries that items do not pass: horizontal or vertical segments, each named. An item meeting
// one rebounds by its body's elasticity and loses speed along it by the body's friction; a
// rebound too slow to lift it off again leaves it resting there. The bodies (the animator's item
// behaviours) ask for the contacts as they move their items, so the behaviour itself never steps.
class PWCollisionBehavior : public PWDynamicBehavior {
public:
    // A rebound slower than this (points a second), or than what the step itself added, is rest.
    static constexpr double kRestingContactSpeed = 100;

    explicit PWCollisionBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items);

    bool holdsItem(const PWDynamicItem* item) const;
    // A segment neither horizontal nor vertical is refused.
    bool addBoundaryWithIdentifierFromPointToPoint(const std::string& identifier, FNPoint from, FNPoint to);
    void removeBoundaryWithIdentifier(const std::string& identifier);
    void removeAllBoundaries();
    std::vector<std::string> boundaryIdentifiers() const;

    // How a move of the item from one centre to another ends against the boundaries: the centre
    // and velocity are corrected; answers whether the item now rests on one. `gained` is the
    // speed the step added before the move.
    struct Body {
        FNPoint center;
        FNPoint velocity;
        FNPoint gained;
        double elasticity = 0;
        double friction = 0;
    };
    bool _resolveMoveOfItem(const PWDynamicItem& item, FNPoint from, Body& body) const;

    // PWDynamicBehavior
    void stepWithTimeInterval(double) override {}
    bool isActive() const override { return false; }

private:
    struct Boundary {
        std::string identifier;
        FNPoint from;
        FNPoint to;
    };

    std::vector<std::shared_ptr<PWDynamicItem>> items_;
    std::vector<Boundary> boundaries_;
};
