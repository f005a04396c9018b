#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWDynamicAnimator.h"

#include <functional>
#include <memory>

// A screen-sized body that rests with its centre at the middle of its bounds and tells its owner
// how far above that it is, scaled by its multiplier.
class HTBouncingItem : public FNObject, public PWDynamicItem {
public:
    using TranslateBlock = std::function<void(float translation)>;

    explicit HTBouncingItem(const FNRect& bounds);

    float multiplier() const { return multiplier_; }
    void setMultiplier(float multiplier) { multiplier_ = multiplier; }
    void setTranslateBlock(TranslateBlock block) { translateBlock_ = std::move(block); }
    const TranslateBlock& translateBlock() const { return translateBlock_; }
    // Distance above rest, scaled; 0 at rest.
    float translation() const;

    // PWDynamicItem
    FNPoint center() const override { return center_; }
    void setCenter(FNPoint center) override;
    FNRect bounds() const override { return bounds_; }

private:
    const FNRect bounds_;
    FNPoint center_;
    float multiplier_ = 1;
    TranslateBlock translateBlock_;
};

// Gravity pulls the item down onto its resting place, where it rebounds by the elasticity until
// it settles; bounce pushes it upwards at the behaviour's velocity (points per second, gravity 1
// being 1,000 points per second squared). The assistance thresholds are kept for the pushes of
// released drags.
class HTBounceBehavior : public PWDynamicBehavior {
public:
    explicit HTBounceBehavior(std::shared_ptr<HTBouncingItem> item);

    void bounce();

    float gravity() const { return gravity_; }
    void setGravity(float gravity) { gravity_ = gravity; }
    float elasticity() const { return elasticity_; }
    void setElasticity(float elasticity) { elasticity_ = elasticity; }
    float velocity() const { return velocity_; }
    void setVelocity(float velocity) { velocity_ = velocity; }
    float friction() const { return friction_; }
    void setFriction(float friction) { friction_ = friction; }
    float minVelocityToAssist() const { return minVelocityToAssist_; }
    void setMinVelocityToAssist(float velocity) { minVelocityToAssist_ = velocity; }
    float maxVelocityToAssist() const { return maxVelocityToAssist_; }
    void setMaxVelocityToAssist(float velocity) { maxVelocityToAssist_ = velocity; }
    float maxVelocityAssistance() const { return maxVelocityAssistance_; }
    void setMaxVelocityAssistance(float assistance) { maxVelocityAssistance_ = assistance; }
    const std::shared_ptr<HTBouncingItem>& item() const { return item_; }

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override { return active_; }

private:
    const std::shared_ptr<HTBouncingItem> item_;
    double velocityY_ = 0;
    bool active_ = false;
    float gravity_ = 0;
    float elasticity_ = 0;
    float velocity_ = 0;
    float friction_ = 0;
    float minVelocityToAssist_ = 0;
    float maxVelocityToAssist_ = 0;
    float maxVelocityAssistance_ = 0;
};
