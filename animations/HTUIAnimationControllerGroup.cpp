#include "animations/HTUIAnimationControllerGroup.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>

HTUIAnimationControllerGroup::HTUIAnimationControllerGroup(const std::vector<std::shared_ptr<HTUIAnimationController>>& animations)
{
    // A constructor has no shared owner to hand out as observer yet: the group starts observing
    // these members when it starts them, before any of them can finish.
    animations_ = animations;
    std::erase(animations_, nullptr);
    for (const auto& animation : animations_)
        animation->setNeedsLYTransactionActivate(false);
}

void HTUIAnimationControllerGroup::addAnimation(const std::shared_ptr<HTUIAnimationController>& animation)
{
    if (_animationState() != HTUIAnimationStateNone)
        FNRaiseInternalInconsistency("Cannot add an animation to an animation group that's already been started.");
    if (!animation)
        return;
    animations_.push_back(animation);
    animation->addObserver(std::static_pointer_cast<HTUIAnimationControllerGroup>(shared_from_this()));
    animation->setNeedsLYTransactionActivate(false);
}

void HTUIAnimationControllerGroup::_forEachAnimation(
    const std::function<void(const std::shared_ptr<HTUIAnimationController>&)>& block) const
{
    if (!block)
        return;
    for (const auto& animation : animations_)
        block(animation);
}

bool HTUIAnimationControllerGroup::waitingToStart() const
{
    return std::any_of(animations_.begin(), animations_.end(), [](const auto& animation) { return animation->waitingToStart(); });
}

bool HTUIAnimationControllerGroup::_willAnimate()
{
    bool any = false;
    for (const auto& animation : animations_)
        any = animation->_willAnimate() || any;
    return any;
}

void HTUIAnimationControllerGroup::_startAnimation()
{
    auto self = std::static_pointer_cast<HTUIAnimationControllerGroup>(shared_from_this());
    for (const auto& animation : std::vector(animations_)) {
        animation->addObserver(self);
        addChildTransaction(animation);
    }
    // Every member may have ended inside its own begin; the group has then finished already and
    // there is nothing left to commit.
    if (_animationState() == HTUIAnimationStateRunning)
        _noteAnimationDidCommitWithSettings(false, nullptr);
}

void HTUIAnimationControllerGroup::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&, bool)
{
}

void HTUIAnimationControllerGroup::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    if (finished_)
        return;
    const bool all = std::all_of(animations_.begin(), animations_.end(),
                                 [](const auto& animation) { return animation->isFinishedAnimating(); });
    if (!all)
        return;
    finished_ = true;
    _noteAnimationDidFinish();
}

std::optional<std::string> HTUIAnimationControllerGroup::_ownDescription() const
{
    FNValue::Array members;
    for (const auto& animation : animations_)
        members.push_back(FNValue(GWDescriptionBuilder::succinctDescriptionForObject(animation.get())));
    return FNFormat("<%@:%p> - %@", className(), this, FNValue(members));
}
