#include "lockscreen/HTScreenFadeAnimationController.h"

#include "device/HTBacklightController.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"

std::shared_ptr<HTScreenFadeAnimationController> HTScreenFadeAnimationController::sharedInstance()
{
    static FNProcessWide<HTScreenFadeAnimationController> shared;
    return shared.get();
}

void HTScreenFadeAnimationController::fadeOutWithCompletion(std::function<void()> completion)
{
    // A fade-out stops a fade-in that has not finished.
    if (fadeInTimer_)
        std::exchange(fadeInTimer_, nullptr)->invalidate();
    _fade(fadeOutTimer_, true, std::move(completion));
}

void HTScreenFadeAnimationController::fadeInWithCompletion(std::function<void()> completion)
{
    _fade(fadeInTimer_, false, std::move(completion));
}

void HTScreenFadeAnimationController::_fade(std::shared_ptr<FNTimer>& slot, bool out, std::function<void()> completion)
{
    if (slot)
        slot->invalidate();
    std::weak_ptr<HTScreenFadeAnimationController> weakSelf =
        std::static_pointer_cast<HTScreenFadeAnimationController>(shared_from_this());
    slot = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kFadeDuration, false, [weakSelf, out, completion](FNTimer&) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        (out ? self->fadeOutTimer_ : self->fadeInTimer_).reset();
        // Faded out, the screen is off, whether the backlight ramped there or is switched off now.
        if (out)
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->setBacklightFactorSource(0, 0);
        if (completion)
            completion();
    });
}
