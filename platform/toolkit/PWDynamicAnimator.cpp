/*
 * Steps a tree of behaviours from a repeating timer that exists while the animator runs. Adding a
 * behaviour or calling setNeedsStep leads to _resumeIfNeeded, which makes the timer if a top-level
 * behaviour is active; step() then moves the behaviours, runs their actions and drops the timer
 * when none is active. Behaviours point back to their animator with a raw pointer, which is set
 * through the whole subtree on adding and cleared on removal, and which the step loops compare to
 * skip what was removed meanwhile.
 */
#include "toolkit/PWDynamicAnimator.h"

#include "foundation/FNTimer.h"

#include <algorithm>

void PWDynamicBehavior::setNeedsStep()
{
    if (animator_)
        animator_->_resumeIfNeeded();
}

void PWDynamicBehavior::addChildBehavior(const std::shared_ptr<PWDynamicBehavior>& child,
                                         const std::shared_ptr<PWDynamicBehavior>& before)
{
    if (!child || child.get() == this || child->parent_ ||
        std::find(children_.begin(), children_.end(), child) != children_.end())
        return;
    // A null or unknown "before" is not found, so the position is the end and the child is
    // appended.
    const auto at = std::find(children_.begin(), children_.end(), before);
    children_.insert(at, child);
    child->parent_ = this;
    child->setAnimator(animator_);
    setNeedsStep();
}

void PWDynamicBehavior::removeChildBehavior(const std::shared_ptr<PWDynamicBehavior>& child)
{
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end())
        return;
    (*found)->parent_ = nullptr;
    (*found)->setAnimator(nullptr);
    children_.erase(found);
}

void PWDynamicBehavior::forEachBehavior(const std::function<void(PWDynamicBehavior&)>& visit)
{
    visit(*this);
    // Copied, so that a visit may add or remove children during the walk.
    const auto children = children_;
    for (const auto& child : children)
        child->forEachBehavior(visit);
}

void PWDynamicBehavior::setAnimator(PWDynamicAnimator* animator)
{
    animator_ = animator;
    for (const auto& child : children_)
        child->setAnimator(animator);
}

void PWDynamicBehavior::stepTree(double seconds)
{
    const auto children = children_;
    // A child that an earlier sibling removed during this step has lost its animator and is
    // skipped.
    for (const auto& child : children)
        if (child->animator_ == animator_ && child->isActive())
            child->stepTree(seconds);
    stepWithTimeInterval(seconds);
}

PWDynamicAnimator::PWDynamicAnimator(std::shared_ptr<_PWDynamicReferenceSystem> referenceSystem)
    : referenceSystem_(std::move(referenceSystem))
{
}

PWDynamicAnimator::~PWDynamicAnimator()
{
    if (timer_)
        timer_->invalidate();
    // Behaviours can outlive the animator, so their raw pointers to it must be cleared here.
    for (const auto& behavior : behaviors_)
        behavior->setAnimator(nullptr);
}

void PWDynamicAnimator::forEachBehavior(const std::function<void(PWDynamicBehavior&)>& visit) const
{
    const auto behaviors = behaviors_;
    for (const auto& behavior : behaviors)
        behavior->forEachBehavior(visit);
}

void PWDynamicAnimator::addBehavior(const std::shared_ptr<PWDynamicBehavior>& behavior)
{
    if (!behavior || std::find(behaviors_.begin(), behaviors_.end(), behavior) != behaviors_.end())
        return;
    behavior->setAnimator(this);
    behaviors_.push_back(behavior);
    // Comes last, since the check for activity reads the list the behaviour was just put in.
    _resumeIfNeeded();
}

void PWDynamicAnimator::removeBehavior(const std::shared_ptr<PWDynamicBehavior>& behavior)
{
    const auto found = std::find(behaviors_.begin(), behaviors_.end(), behavior);
    if (found == behaviors_.end())
        return;
    (*found)->setAnimator(nullptr);
    // The timer is left alone: if nothing else is active, the next step stops it and tells the
    // delegate.
    behaviors_.erase(found);
}

void PWDynamicAnimator::removeAllBehaviors()
{
    for (const auto& behavior : behaviors_)
        behavior->setAnimator(nullptr);
    behaviors_.clear();
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
    }
}

bool PWDynamicAnimator::anyActive() const
{
    // Asks the top-level behaviours, so an active child under an inactive parent does not keep the
    // animator running.
    return std::any_of(behaviors_.begin(), behaviors_.end(), [](const auto& b) { return b->isActive(); });
}

void PWDynamicAnimator::_resumeIfNeeded()
{
    if (timer_ || !anyActive())
        return;
    if (auto delegate = delegate_.lock())
        delegate->dynamicAnimatorWillResume(*this);
    // The animator owns the timer, so a strong capture in the block would keep both alive in a
    // cycle.
    std::weak_ptr<PWDynamicAnimator> weak = std::static_pointer_cast<PWDynamicAnimator>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kStepInterval, true, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->step();
    });
}

void PWDynamicAnimator::step()
{
    // An action may release the last outside reference to the animator; this one holds it until
    // the step is over.
    auto keep = shared_from_this();
    const auto stepped = behaviors_;
    for (const auto& behavior : stepped)
        if (behavior->animator_ == this && behavior->isActive())
            behavior->stepTree(kStepInterval);
    for (const auto& behavior : stepped)
        if (behavior->animator_ == this && behavior->action_) {
            // Copied, because the action may call setAction and so replace the function that is
            // running.
            const auto action = behavior->action_;
            action();
        }
    // removeAllBehaviors, called from a behaviour or an action, has already stopped the timer; the
    // delegate is then not told of a pause.
    if (!timer_)
        return;
    // Asked after the actions, so one that sets an item moving again keeps the timer.
    if (anyActive())
        return;
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
    }
    if (auto delegate = delegate_.lock())
        delegate->dynamicAnimatorDidPause(*this);
}
