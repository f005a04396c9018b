/*
 * Runs one bounce at a time through a dynamic animator: the start frame becomes an item, a
 * behaviour pulls that item to the target, and each new centre goes to the stepper as a whole
 * frame. The animator's pause counts as the end of the bounce; it drops the behaviour and then
 * runs the completion. The settings are read once, at the start of a bounce, so a later change to
 * them reaches only the next one.
 */
#include "notificationcenter/HTNotificationCenterBounceAnimator.h"

#include "lockscreen/HTBounceBehavior.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "settings/HTBounceSettings.h"

#include <utility>

// A frame at (10, 20) sized 100 by 40 is kept as centre (60, 40) and bounds (0, 0, 100, 40). The
// stepper is not called for this first position, only for later moves.
_HTNotificationCenterBouncingItem::_HTNotificationCenterBouncingItem(const FNRect& frame, Stepper stepper)
    : center_{frame.midX(), frame.midY()}, bounds_(FNRect::make(0, 0, frame.size.width, frame.size.height)), stepper_(std::move(stepper))
{
}

FNRect _HTNotificationCenterBouncingItem::frame() const
{
    const FNSize size = bounds_.size;
    return FNRect::make(center_.x - size.width / 2, center_.y - size.height / 2, size.width, size.height);
}

void _HTNotificationCenterBouncingItem::setFrame(const FNRect& frame)
{
    setCenter({frame.midX(), frame.midY()});
    bounds_ = FNRect::make(0, 0, frame.size.width, frame.size.height);
}

void _HTNotificationCenterBouncingItem::setCenter(FNPoint center)
{
    center_ = center;
    if (stepper_)
        stepper_(frame());
}

HTNotificationCenterBounceAnimator::HTNotificationCenterBounceAnimator(const FNRect& referenceBounds,
                                                                       std::shared_ptr<HTBounceSettings> settings)
    : system_(std::make_shared<HTBouncingSystem>(referenceBounds)), settings_(std::move(settings))
{
    system_->setBounds(referenceBounds);
    animator_ = std::make_shared<PWDynamicAnimator>(system_);
}

HTNotificationCenterBounceAnimator::~HTNotificationCenterBounceAnimator()
{
    // The delegate goes first, so a pause that follows the removal cannot call back into an object
    // being destroyed.
    animator_->setDelegate(nullptr);
    animator_->removeAllBehaviors();
}

std::shared_ptr<HTNotificationCenterBounceAnimator>
HTNotificationCenterBounceAnimator::withReferenceBoundsSettings(const FNRect& referenceBounds, std::shared_ptr<HTBounceSettings> settings)
{
    auto animator = std::make_shared<HTNotificationCenterBounceAnimator>(referenceBounds, std::move(settings));
    // This waits until the shared pointer exists; the constructor has none to give.
    animator->animator_->setDelegate(animator);
    return animator;
}

void HTNotificationCenterBounceAnimator::beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
    const FNRect& initialFrame, const FNRect& targetFrame, FNPoint velocity, bool removingGravityAtMidway, Stepper stepper,
    Completion completion)
{
    animator_->setDelegate(std::static_pointer_cast<HTNotificationCenterBounceAnimator>(shared_from_this()));
    targetFrame_ = targetFrame;
    item_ = std::make_shared<_HTNotificationCenterBouncingItem>(initialFrame, std::move(stepper));
    behavior_ = std::make_shared<HTBounceBehavior>(item_, targetFrame);
    completion_ = std::move(completion);
    animator_->addBehavior(behavior_);
    // Needs targetFrame_ and the behaviour in place, and must come before the release so that the
    // bounce starts with these values.
    _updateSettings();
    behavior_->finishInteractionWithVelocityRemovingGravityAtMidway(velocity, removingGravityAtMidway);
}

// Without settings the behaviour keeps its own values, boundary insets included.
void HTNotificationCenterBounceAnimator::_updateSettings()
{
    if (!behavior_ || !settings_)
        return;
    behavior_->setFriction(settings_->friction());
    behavior_->setGravity(settings_->gravity());
    behavior_->setVelocity(settings_->velocity());
    behavior_->setElasticity(settings_->elasticity());
    behavior_->setResistance(settings_->resistance());
    behavior_->setMinVelocityToAssist(settings_->minVelocityToAssist());
    behavior_->setMaxVelocityToAssist(settings_->maxVelocityToAssist());
    behavior_->setMaxVelocityAssistance(settings_->maxVelocityAssistance());
    // The boundaries enclose the target stretched up by its own height and one point down.
    behavior_->setBoundaryInsets({-targetFrame_.size.height, 0, -1.0, 0});
}

void HTNotificationCenterBounceAnimator::stop() { animator_->removeAllBehaviors(); }

void HTNotificationCenterBounceAnimator::dynamicAnimatorDidPause(PWDynamicAnimator& animator)
{
    if (behavior_)
        animator.removeBehavior(behavior_);
    behavior_ = nullptr;
    // The member is emptied before the call, so a second pause finds nothing to run, and a
    // completion that begins another bounce can store its own without it being wiped afterwards.
    if (auto completion = std::exchange(completion_, nullptr))
        completion(true);
}
