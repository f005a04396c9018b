#pragma once

#include "toolkit/PWDynamicAnimator.h"

#include <map>
#include <memory>
#include <vector>

// The bodies of the dynamic animator: the mass (density over the item's area), resistance and
// speed of each of its items, and the motion that the speed gives them in each step. Other
// behaviours (pushes, attachments) act on an item through the item behaviour that holds it.
class PWDynamicItemBehavior : public PWDynamicBehavior {
public:
    explicit PWDynamicItemBehavior(std::vector<std::shared_ptr<PWDynamicItem>> items);
    // The animator's item behaviour holding the item, made (with the defaults) and added when
    // none does.
    static std::shared_ptr<PWDynamicItemBehavior> forItemInAnimator(const std::shared_ptr<PWDynamicItem>& item,
                                                                    PWDynamicAnimator& animator);

    bool holdsItem(const PWDynamicItem* item) const;
    double friction() const { return friction_; }
    void setFriction(double friction) { friction_ = friction; }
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
    // Where the item's centre is, unrounded.
    FNPoint positionForItem(const PWDynamicItem& item) const;

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override;

private:
    struct Body {
        std::shared_ptr<PWDynamicItem> item;
        FNPoint position;
        FNPoint velocity;
    };
    Body* bodyFor(const PWDynamicItem& item);
    const Body* bodyFor(const PWDynamicItem& item) const;

    std::vector<Body> bodies_;
    double friction_ = 0;
    double resistance_ = 0;
    double density_ = 1;
    bool allowsRotation_ = true;
};
