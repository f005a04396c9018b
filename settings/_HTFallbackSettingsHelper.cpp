/*
 * Counts volume-down presses in a window opened by the first one and shows the settings on the
 * third. Presses at 0, 1.5 and 2.5 s do not count as three: the timer clears two at 2 s, and the
 * last opens a new window.
 */
#include "settings/_HTFallbackSettingsHelper.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "settings/HTPrototypeController.h"

_HTFallbackSettingsHelper::~_HTFallbackSettingsHelper()
{
    if (clearTimer_)
        clearTimer_->invalidate();
}

bool _HTFallbackSettingsHelper::useFallbackSettingsHelperOnThisDevice()
{
    return !DQGetBoolAnswer("ringer-switch");
}

void _HTFallbackSettingsHelper::handleVolumeDecrease()
{
    if (!clearTimer_) {
        // The interval runs from the first press; later presses do not extend it.
        std::weak_ptr<_HTFallbackSettingsHelper> weakSelf =
            std::static_pointer_cast<_HTFallbackSettingsHelper>(shared_from_this());
        // The weak capture keeps the timer from prolonging the helper's life.
        clearTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(kInterval, false, [weakSelf](FNTimer&) {
            if (auto self = weakSelf.lock())
                self->handleTimerFired();
        });
        FNRunLoop::current()->addTimerForMode(clearTimer_, kFNRunLoopCommonModes);
    }
    ++pressesWithinInterval_;
    if (shouldUseFallbackAction()) {
        HTPrototypeController::sharedInstance()->showSettingsForFallback();
        reset();
    }
}

void _HTFallbackSettingsHelper::handleTimerFired()
{
    reset();
}

void _HTFallbackSettingsHelper::reset()
{
    // A timer left running would clear the count of the next window too early.
    if (clearTimer_)
        clearTimer_->invalidate();
    clearTimer_.reset();
    pressesWithinInterval_ = 0;
}
