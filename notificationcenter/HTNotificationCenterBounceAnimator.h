#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWDynamicAnimator.h"

#include <functional>
#include <memory>

class HTBounceBehavior;
class HTBounceSettings;
class HTBouncingSystem;

// A body the size of a frame that the dynamic animator moves only by its centre; every move is
// handed on as the whole frame, so a view can follow it.
class _HTNotificationCenterBouncingItem : public FNObject, public PWDynamicItem {
public:
    using Stepper = std::function<void(const FNRect& frame)>;

    _HTNotificationCenterBouncingItem(const FNRect& frame, Stepper stepper);

    FNRect frame() const;
    void setFrame(const FNRect& frame);
    void setBounds(const FNRect& bounds) { bounds_ = bounds; }
    // A bouncing sheet is never turned or scaled.
    FNAffineTransform transform() const { return FNAffineTransform::identity(); }
    void setTransform(const FNAffineTransform&) {}

    // PWDynamicItem
    FNPoint center() const override { return center_; }
    void setCenter(FNPoint center) override;
    FNRect bounds() const override { return bounds_; }

private:
    FNPoint center_;
    FNRect bounds_;
    Stepper stepper_;
};

// Drops a frame onto its target with a physical bounce: gravity pulls it down to one point below
// the target, it rebounds by the settings' elasticity and comes to rest, and then the completion
// runs once with true. The reference system is fixed at creation; one animator serves one bounce
// at a time. Main thread only.
class HTNotificationCenterBounceAnimator : public FNObject, public PWDynamicAnimatorDelegate {
public:
    using Stepper = _HTNotificationCenterBouncingItem::Stepper;
    using Completion = std::function<void(bool finished)>;

    // Use withReferenceBoundsSettings: the animator's delegate is held weakly.
    HTNotificationCenterBounceAnimator(const FNRect& referenceBounds, std::shared_ptr<HTBounceSettings> settings);
    ~HTNotificationCenterBounceAnimator() override;
    static std::shared_ptr<HTNotificationCenterBounceAnimator> withReferenceBoundsSettings(const FNRect& referenceBounds,
                                                                                           std::shared_ptr<HTBounceSettings> settings);

    void beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(const FNRect& initialFrame,
                                                                                                const FNRect& targetFrame, FNPoint velocity,
                                                                                                bool removingGravityAtMidway,
                                                                                                Stepper stepper, Completion completion);
    // Takes every behaviour away; the animator then rests without calling the completion.
    void stop();

    const std::shared_ptr<PWDynamicAnimator>& _animator() const { return animator_; }
    const std::shared_ptr<HTBounceBehavior>& _behavior() const { return behavior_; }
    const std::shared_ptr<_HTNotificationCenterBouncingItem>& _item() const { return item_; }
    const FNRect& targetFrame() const { return targetFrame_; }

    // PWDynamicAnimatorDelegate
    void dynamicAnimatorDidPause(PWDynamicAnimator& animator) override;

private:
    void _updateSettings();

    std::shared_ptr<PWDynamicAnimator> animator_;
    std::shared_ptr<HTBouncingSystem> system_;
    std::shared_ptr<HTBounceBehavior> behavior_;
    std::shared_ptr<_HTNotificationCenterBouncingItem> item_;
    Completion completion_;
    std::shared_ptr<HTBounceSettings> settings_;
    FNRect targetFrame_;
};
