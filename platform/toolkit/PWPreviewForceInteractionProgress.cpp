/*
 * Turns raw force values into a clamped fraction and tells weakly held observers when it changes.
 * Completion latches: after it, _updateWithForce does nothing.
 */
#include "toolkit/PWPreviewForceInteractionProgress.h"

#include "toolkit/PWTouch.h"
#include "toolkit/PWView.h"

#include <algorithm>

PWPreviewForceInteractionProgress::PWPreviewForceInteractionProgress(std::shared_ptr<PWView> view, int targetState,
                                                                     int minimumRequiredState)
    : view_(std::move(view)), targetState_(targetState), minimumRequiredState_(minimumRequiredState)
{
}

void PWPreviewForceInteractionProgress::addProgressObserver(const std::shared_ptr<PWInteractionProgressObserver>& observer)
{
    // Adding the same observer twice stores two entries, so it hears each change twice; one
    // removal drops both.
    if (observer)
        observers_.push_back(observer);
}

void PWPreviewForceInteractionProgress::removeProgressObserver(const PWInteractionProgressObserver* observer)
{
    // Entries whose observer has died are swept out in the same pass.
    std::erase_if(observers_, [observer](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == observer;
    });
}

void PWPreviewForceInteractionProgress::_updateWithForce(double force)
{
    // With completesAtTarget_ set, easing off after full force leaves the fraction at 1.
    if (completed_)
        return;
    const double fraction = std::clamp(force / PWTouch::maximumPossibleForce(), 0.0, 1.0);
    if (fraction == percentComplete_)
        return;
    percentComplete_ = fraction;
    if (completesAtTarget_ && fraction >= 1)
        completed_ = true;
    auto self = std::static_pointer_cast<PWPreviewForceInteractionProgress>(shared_from_this());
    // The loop runs over a copy, so an observer may add or remove observers from its callback
    // without invalidating the iteration.
    const auto observers = observers_;
    for (const auto& weak : observers)
        if (auto observer = weak.lock())
            observer->interactionProgressDidUpdate(self);
}
