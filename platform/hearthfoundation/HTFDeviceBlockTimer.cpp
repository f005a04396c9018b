/*
 * Words the controller's current block for display and ticks a handler that can ask for the words
 * again. Each text is worked out afresh when asked for, so a tick carries no data.
 */
#include "hearthfoundation/HTFDeviceBlockTimer.h"

#include "foundation/FNBundle.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTFDeviceLockController.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::string deviceBlockLocalized(const char* key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

} // namespace

HTFDeviceBlockTimer::HTFDeviceBlockTimer(const std::shared_ptr<HTFDeviceLockController>& deviceLockController)
    : deviceLockController_(deviceLockController)
{
}

HTFDeviceBlockTimer::~HTFDeviceBlockTimer()
{
    invalidate();
}

std::string HTFDeviceBlockTimer::titleText() const
{
    return deviceBlockLocalized("DEVICE_DISABLED");
}

std::string HTFDeviceBlockTimer::subtitleText() const
{
    // A controller that is gone, no block and a block without an end all lead to the sync text.
    auto controller = deviceLockController_.lock();
    const auto until = controller ? controller->blockedUntil() : std::nullopt;
    if (!until)
        return deviceBlockLocalized("DEVICE_DISABLED_UNTIL_SYNC");
    // Whole minutes, rounded up: a block never reads as over before it is.
    const double seconds = until->timeIntervalSinceDate(FNDate::now());
    // 61 seconds give 2 minutes; an end already passed gives zero or less, raised to 1.
    const int minutes = std::max(1, int(std::ceil(seconds / 60)));
    if (minutes == 1)
        return deviceBlockLocalized("DEVICE_DISABLED_TRY_AGAIN_ONE_MINUTE");
    return FNFormat(deviceBlockLocalized("DEVICE_DISABLED_TRY_AGAIN_MINUTES"), minutes);
}

void HTFDeviceBlockTimer::start()
{
    // Starting again replaces the running timer, so two never tick together.
    invalidate();
    // This object owns the timer, so a strong reference in its block would keep both alive. A
    // shared pointer must already own the object here.
    std::weak_ptr<HTFDeviceBlockTimer> weakSelf = std::static_pointer_cast<HTFDeviceBlockTimer>(shared_from_this());
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(1.0, true, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock(); self && self->handler_)
            self->handler_();
    });
    if (handler_)
        handler_();
}

void HTFDeviceBlockTimer::invalidate()
{
    if (timer_)
        timer_->invalidate();
    // Cleared because isRunning() tests only the pointer.
    timer_ = nullptr;
}
