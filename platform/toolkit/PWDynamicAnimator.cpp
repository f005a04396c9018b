#include "toolkit/PWDynamicAnimator.h"

#include "foundation/FNTimer.h"

#include <algorithm>

void PWDynamicBehavior::setNeedsStep()
{
    if (animator_)
        animator_->_resumeIfNeeded();
}

PWDynamicAnimator::PWDynamicAnimator(std::shared_ptr<_PWDynamicReferenceSystem> referenceSystem)
    : referenceSystem_(std::move(referenceSystem))
{
}

PWDynamicAnimator::~PWDynamicAnimator()
{
    if (timer_)
        timer_->invalidate();
    for (const auto& behavior : behaviors_)
        behavior->animator_ = nullptr;
}

void PWDynamicAnimator::addBehavior(const std::shared_ptr<PWDynamicBehavior>& behavior)
{
    if (!behavior || std::find(behaviors_.begin(), behaviors_.end(), behavior) != behaviors_.end())
        return;
    behavior->animator_ = this;
    behaviors_.push_back(behavior);
    _resumeIfNeeded();
}

void PWDynamicAnimator::removeBehavior(const std::shared_ptr<PWDynamicBehavior>& behavior)
{
    const auto found = std::find(behaviors_.begin(), behaviors_.end(), behavior);
    if (found == behaviors_.end())
        return;
    (*found)->animator_ = nullptr;
    behaviors_.erase(found);
}

void PWDynamicAnimator::removeAllBehaviors()
{
    for (const auto& behavior : behaviors_)
        behavior->animator_ = nullptr;
    behaviors_.clear();
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
    }
}

bool PWDynamicAnimator::anyActive() const
{
    return std::any_of(behaviors_.begin(), behaviors_.end(), [](const auto& b) { return b->isActive(); });
}

void PWDynamicAnimator::_resumeIfNeeded()
{
    if (timer_ || !anyActive())
        return;
    if (auto delegate = delegate_.lock())
        delegate->dynamicAnimatorWillResume(*this);
    std::weak_ptr<PWDynamicAnimator> weak = std::static_pointer_cast<PWDynamicAnimator>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kStepInterval, true, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->step();
    });
}

void PWDynamicAnimator::step()
{
    auto keep = shared_from_this();
    const auto stepped = behaviors_;
    for (const auto& behavior : stepped)
        if (behavior->isActive())
            behavior->stepWithTimeInterval(kStepInterval);
    for (const auto& behavior : stepped)
        if (behavior->animator_ == this && behavior->action_) {
            const auto action = behavior->action_;
            action();
        }
    if (!timer_)
        return;
    if (anyActive())
        return;
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
    }
    if (auto delegate = delegate_.lock())
        delegate->dynamicAnimatorDidPause(*this);
}
