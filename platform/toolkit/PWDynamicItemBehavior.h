#pragma once

#include "toolkit/PWDynamicAnimator.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

// The bodies of the dynamic animator: the mass (density over the item's area), resistance and
// speed of each of its items, and the motion that the speed gives them in each step, stopped by
// the boundaries of the animator's collision behaviours holding the item (which rebound it by the
// elasticity and slow it along them by the friction). Other behaviours (pushes, gravity,
// attachments) act on an item through the item behaviour that holds it.
class PWDynamicItemBehavior : public PWDynamicBehavior {
public:
    explicit PWDynamicItemBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items);
    // The animator's item behaviour holding the item, made (with the defaults) and added when
    // none does.
    static std::shared_ptr<PWDynamicItemBehavior> forItemInAnimator(const std::shared_ptr<PWDynamicItem>& item,
                                                                    PWDynamicAnimator& animator);

    bool holdsItem(const PWDynamicItem* item) const;
    // Of each contact with a boundary: the share of the push that slows the item along it.
    double friction() const { return friction_; }
    void setFriction(double friction) { friction_ = friction > 0 ? friction : 0; }
    // The share of its speed into a boundary an item keeps as it rebounds (0 to 1).
    double elasticity() const { return elasticity_; }
    void setElasticity(double elasticity) { elasticity_ = std::clamp(elasticity, 0.0, 1.0); }
    // The share of its speed an item loses each second.
    double resistance() const { return resistance_; }
    void setResistance(double resistance) { resistance_ = resistance > 0 ? resistance : 0; }
    double density() const { return density_; }
    void setDensity(double density) { density_ = density > 0 ? density : 0; }
    bool allowsRotation() const { return allowsRotation_; }
    void setAllowsRotation(bool allows) { allowsRotation_ = allows; }

    // An item of density 1 and 100 by 100 points weighs 1.
    double massForItem(const PWDynamicItem& item) const;
    FNPoint linearVelocityForItem(const PWDynamicItem& item) const;
    void addLinearVelocityForItem(FNPoint velocity, const PWDynamicItem& item);
    // A steady pull for the next step (gravity), moved along exactly as a constant acceleration.
    void addAccelerationForItem(FNPoint acceleration, const PWDynamicItem& item);
    FNPoint accelerationForItem(const PWDynamicItem& item) const;
    // Where the item's centre is, unrounded.
    FNPoint positionForItem(const PWDynamicItem& item) const;
    // Resting on a boundary: steady pulls leave it there until a push, a pull of its own or a
    // change of the pull wakes it.
    bool isItemResting(const PWDynamicItem& item) const;
    void wakeItem(const PWDynamicItem& item);
    // Whether the item rests in the animator; no body holding it yet is not rest.
    static bool isItemRestingInAnimator(const PWDynamicItem& item, const PWDynamicAnimator& animator);

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override;

private:
    struct Body {
        std::shared_ptr<PWDynamicItem> item;
        FNPoint position;
        FNPoint velocity;
        // The velocity the last step left, so that a step knows what was added since.
        FNPoint settledVelocity;
        FNPoint acceleration;
        bool resting = false;
    };
    Body* bodyFor(const PWDynamicItem& item);
    const Body* bodyFor(const PWDynamicItem& item) const;

    std::vector<Body> bodies_;
    double friction_ = 0;
    double elasticity_ = 0;
    double resistance_ = 0;
    double density_ = 1;
    bool allowsRotation_ = true;
};
