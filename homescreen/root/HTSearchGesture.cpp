#include "homescreen/root/HTSearchGesture.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTSearchGesture> HTSearchGesture::sharedInstance()
{
    static FNProcessWide<HTSearchGesture> shared;
    return shared.get();
}

void HTSearchGesture::setDisabledForReason(bool disabled, const std::optional<std::string>& reason)
{
    if (!reason)
        return;
    if (disabled)
        disabledReasons_.insert(*reason);
    else
        disabledReasons_.erase(*reason);
}

void HTSearchGesture::resetAnimated(bool animated)
{
    const auto me = std::static_pointer_cast<HTSearchGesture>(shared_from_this());
    observers_.forEach([&](const std::shared_ptr<HTSearchGestureObserver>& observer) { observer->searchGestureResetAnimated(me, animated); });
}
