/*
 * Maps a press's force to a fraction and tells weakly held observers when it changes. Reaching 1
 * ends the interaction, after which updates are ignored until the next begin.
 */
#include "toolkit/PWInteractionProgress.h"

#include <algorithm>

void PWInteractionProgress::addProgressObserver(const std::shared_ptr<PWInteractionProgressObserving>& observer)
{
    if (observer)
        observers_.push_back(observer);
}

void PWInteractionProgress::removeProgressObserver(const PWInteractionProgressObserving* observer)
{
    // Also drops observers that no longer exist.
    std::erase_if(observers_, [observer](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == observer;
    });
}

template <typename Call> void PWInteractionProgress::_notify(Call call)
{
    // Walks a copy, so an observer may add or remove others while being told.
    const auto observers = observers_;
    for (const auto& weak : observers)
        if (auto observer = weak.lock())
            call(*observer);
}

void PWInteractionProgress::beginInteraction()
{
    percentComplete_ = 0;
    ended_ = false;
}

void PWInteractionProgress::updateWithForce(double force)
{
    if (ended_)
        return;
    const double span = popForce_ - peekForce_;
    // Peek 2 and pop 6 turn force 3 into 0.25. If pop is not above peek, any force counts as
    // complete.
    const double fraction = span > 0 ? std::clamp((force - peekForce_) / span, 0.0, 1.0) : 1.0;
    if (fraction == percentComplete_)
        return;
    percentComplete_ = fraction;
    _notify([this](PWInteractionProgressObserving& observer) { observer.interactionProgressDidUpdate(*this); });
    if (fraction >= 1)
        endInteraction(true);
}

void PWInteractionProgress::endInteraction(bool completed)
{
    if (ended_)
        return;
    // Set before the observers are told, so an end called from one of them returns at once.
    ended_ = true;
    _notify([this, completed](PWInteractionProgressObserving& observer) { observer.interactionProgressDidEnd(*this, completed); });
}
