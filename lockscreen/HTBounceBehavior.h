#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWAttachmentBehavior.h"
#include "toolkit/PWCollisionBehavior.h"
#include "toolkit/PWDynamicAnimator.h"
#include "toolkit/PWDynamicItemBehavior.h"
#include "toolkit/PWGravityBehavior.h"

#include <cfloat>
#include <functional>
#include <memory>

// A body with no view that rests with its centre at the middle of its bounds and tells its owner
// how far above that it is, scaled by its multiplier, so that real views can follow it.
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
    // Moves the centre to the middle of the new bounds without telling the block.
    void setBounds(const FNRect& bounds);

    // PWDynamicItem
    FNPoint center() const override { return center_; }
    void setCenter(FNPoint center) override;
    FNRect bounds() const override { return bounds_; }

private:
    FNRect bounds_;
    FNPoint center_;
    float multiplier_ = 1;
    TranslateBlock translateBlock_;
};

// The bounce of a body (the lock screen's content, the notification centre's sheet), made of the
// toolkit's behaviours: a push sends the item up, gravity brings it back onto the bottom boundary
// of its target frame, where its body rebounds by the elasticity (and slows by the friction, its
// speed by the resistance) until it settles (velocity in points per second, gravity 1 being 1,000
// points per second squared). A finger carries it on an attachment; released past midway with
// gravity removed it is thrown up at 1,600 points per second at least, and a flick within the
// assistance range is helped along. It is complete once its top has gone its whole height above
// the frame. Active (so stepped by its animator) until it is complete or at rest.
class HTBounceBehavior : public PWDynamicBehavior {
public:
    explicit HTBounceBehavior(std::shared_ptr<PWDynamicItem> item) : HTBounceBehavior(item, item->bounds()) {}
    HTBounceBehavior(std::shared_ptr<PWDynamicItem> item, const FNRect& targetFrame);

    void bounce();
    void initiateInteractionFromPoint(FNPoint point);
    void updateInteractionWithPoint(FNPoint point);
    void finishInteractionWithVelocityRemovingGravityAtMidway(FNPoint velocity, bool removeGravityAtMidway);
    void finishInteractionWithVelocity(FNPoint velocity) { finishInteractionWithVelocityRemovingGravityAtMidway(velocity, true); }
    void finishInteraction() { finishInteractionWithVelocity(FNPoint{0, 0}); }

    float gravity() const { return static_cast<float>(gravityBehavior_->gravityDirection().y); }
    // Turning gravity between pointing down and not rebuilds the boundaries.
    void setGravity(float gravity);
    bool isGravityApplied() const;
    float elasticity() const { return static_cast<float>(bodyBehavior_->elasticity()); }
    void setElasticity(float elasticity) { bodyBehavior_->setElasticity(elasticity); }
    float friction() const { return static_cast<float>(bodyBehavior_->friction()); }
    void setFriction(float friction) { bodyBehavior_->setFriction(friction); }
    float resistance() const { return static_cast<float>(bodyBehavior_->resistance()); }
    void setResistance(float resistance) { bodyBehavior_->setResistance(resistance); }
    float velocity() const { return velocity_; }
    void setVelocity(float velocity) { velocity_ = velocity; }
    float minVelocityToAssist() const { return minVelocityToAssist_; }
    void setMinVelocityToAssist(float velocity) { minVelocityToAssist_ = velocity; }
    float maxVelocityToAssist() const { return maxVelocityToAssist_; }
    void setMaxVelocityToAssist(float velocity) { maxVelocityToAssist_ = velocity; }
    float maxVelocityAssistance() const { return maxVelocityAssistance_; }
    void setMaxVelocityAssistance(float assistance) { maxVelocityAssistance_ = assistance; }
    const FNEdgeInsets& boundaryInsets() const { return boundaryInsets_; }
    void setBoundaryInsets(const FNEdgeInsets& insets);
    // The item's vertical speed now (points per second, negative upwards).
    double linearVelocity() const { return bodyBehavior_->linearVelocityForItem(*item_).y; }
    // How often the boundaries were laid out.
    int boundaryBuilds() const { return boundaryBuilds_; }
    const std::shared_ptr<PWDynamicItem>& item() const { return item_; }
    const std::shared_ptr<PWCollisionBehavior>& collisionBehavior() const { return collisionBehavior_; }
    bool isPastMidway() const;
    bool isComplete() const;
    // Complete, or at rest with no finger on it.
    bool allowsAnimatorToStop() const { return isComplete() || stopped_; }

    // PWDynamicBehavior
    void stepWithTimeInterval(double seconds) override;
    bool isActive() const override { return !allowsAnimatorToStop(); }

private:
    void beginInteraction();
    void push(double velocity);
    void setupCollisionBoundaries();
    double adjustedVelocity(double velocity) const;
    double itemOriginY() const;

    const std::shared_ptr<PWDynamicItem> item_;
    const FNRect targetFrame_;
    const std::shared_ptr<PWGravityBehavior> gravityBehavior_;
    const std::shared_ptr<PWCollisionBehavior> collisionBehavior_;
    const std::shared_ptr<PWDynamicItemBehavior> bodyBehavior_;
    std::shared_ptr<PWAttachmentBehavior> draggingBehavior_;
    FNEdgeInsets boundaryInsets_{-10000, -1, 0, -1};
    int boundaryBuilds_ = 0;
    double midwayPosition_ = 0;
    double completionThreshold_ = 0;
    double previousLinearVelocity_ = DBL_MAX;
    bool stopped_ = true;
    float velocity_ = 600;
    float minVelocityToAssist_ = 0;
    float maxVelocityToAssist_ = 0;
    float maxVelocityAssistance_ = 0;
};
