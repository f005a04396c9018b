/*
 * Feeds battery levels into a charging view and times how long that view stays up. Loading the
 * view picks the one- or two-battery variant, registers for device changes and pushes in the
 * levels already known; later changes arrive through the main queue. Showing the charge starts a
 * one-shot timer, whose firing fades the view and then tells the delegate. Callbacks hold the
 * controller weakly, so it must be owned by a shared_ptr, and a controller that has gone is simply
 * skipped.
 */
#include "lockscreen/HTLockScreenBatteryChargingViewController.h"

#include "core/HTUIController.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "lockscreen/HTLockScreenBatteryChargingView.h"
#include "power/BYBatteryDeviceController.h"

#include <utility>

namespace {

// Registering and removing must use the same identifier, since removal finds the handler by it.
constexpr const char* kLockScreenChargeHandlerIdentifier = "LockScreenChargeHandler";

// Without a UI controller the answer is no; the charging controller asks once, when it is
// constructed, and keeps the result.
bool chargingSupportsDetailedCapacity()
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return controller && controller->supportsDetailedBatteryCapacity();
}

} // namespace

HTLockScreenBatteryChargingViewController::HTLockScreenBatteryChargingViewController(bool displayBattery)
    : shouldDisplayBattery_(displayBattery), displayDetailedCharge_(chargingSupportsDetailedCapacity())
{
    // A snapshot of the power sources at construction. It isn't refreshed, so it settles both the
    // variant chosen in loadView and which accessory is followed.
    for (const auto& device : BYBatteryDeviceController::sharedInstance()->connectedDevices())
        if (device->isPowerSource())
            connectedDevices_.push_back(device);
}

HTLockScreenBatteryChargingViewController::~HTLockScreenBatteryChargingViewController()
{
    _clearVisibilityTimer();
    // The handler exists only if loadView has run; a controller whose view was not loaded has
    // nothing to remove.
    if (registeredHandler_)
        BYBatteryDeviceController::sharedInstance()->removeDeviceChangeHandlerWithIdentifier(kLockScreenChargeHandlerIdentifier);
}

// Null until the view has been loaded, which the callers here treat as nothing to show.
std::shared_ptr<HTLockScreenBatteryChargingView> HTLockScreenBatteryChargingViewController::chargingView() const
{
    return std::dynamic_pointer_cast<HTLockScreenBatteryChargingView>(viewIfLoaded());
}

bool HTLockScreenBatteryChargingViewController::batteryVisible() const
{
    auto view = chargingView();
    return view && view->batteryVisible();
}

void HTLockScreenBatteryChargingViewController::loadView()
{
    if (!chargingView_) {
        // Two power sources with shouldDisplayBattery_ set give the double view; one source, or
        // the flag off, gives the single view.
        chargingView_ = shouldDisplayBattery_ && connectedDevices_.size() > 1
                            ? HTLockScreenBatteryChargingView::batteryChargingViewWithDoubleBattery()
                            : HTLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery();
        std::weak_ptr<HTLockScreenBatteryChargingViewController> weak =
            std::static_pointer_cast<HTLockScreenBatteryChargingViewController>(shared_from_this());
        BYBatteryDeviceController::sharedInstance()->addDeviceChangeHandlerWithIdentifier(
            [weak](const std::shared_ptr<BYBatteryDevice>& device) {
                // The weak pointer is locked on the main queue rather than in the handler, so a
                // controller destroyed in between just misses the reading.
                FNQueue::main()->async([weak, device] {
                    if (auto self = weak.lock())
                        self->deviceChanged(device);
                });
            },
            kLockScreenChargeHandlerIdentifier);
        registeredHandler_ = true;
        // The handler hears only changes: the view starts from the levels known now.
        for (const auto& device : connectedDevices_)
            deviceChanged(device);
    }
    // Set last, after the first levels are in. That is why deviceChanged works on chargingView_:
    // chargingView() would still find no loaded view during the loop above.
    setView(chargingView_);
}

void HTLockScreenBatteryChargingViewController::deviceChanged(const std::shared_ptr<BYBatteryDevice>& device)
{
    if (!chargingView_ || !device)
        return;
    // Internal batteries go to the primary reading and stop here, so they don't reach the
    // accessory check.
    if (device->isInternal()) {
        chargingView_->setPrimaryChargePercentageIsChargingDetailed(device->percentCharge(), device->isCharging(),
                                                                    displayDetailedCharge_);
        return;
    }
    // The accessory drawn is the second power source connected when the view was made; its newer
    // readings come as a new object with the same name.
    const bool isDrawnAccessory = connectedDevices_.size() > 1 && shouldDisplayBattery_ &&
                                  (connectedDevices_[1] == device || connectedDevices_[1]->name() == device->name());
    if (isDrawnAccessory)
        chargingView_->setSecondaryChargePercentageIsChargingDeviceName(device->percentCharge(), device->isCharging(),
                                                                        device->name());
}

void HTLockScreenBatteryChargingViewController::showChargeLevelWithBatteryVisible(bool visible)
{
    // Dropping the earlier timer makes a repeated show restart the wait instead of fading on the
    // first show's schedule. This happens even when no view is loaded.
    _clearVisibilityTimer();
    auto view = chargingView();
    if (!view)
        return;
    // A previous fade leaves the view at zero alpha.
    view->setAlpha(1);
    view->setBatteryVisible(visible);
    std::weak_ptr<HTLockScreenBatteryChargingViewController> weak =
        std::static_pointer_cast<HTLockScreenBatteryChargingViewController>(shared_from_this());
    // The duration is read after the battery's visibility is set, so a view may let one depend on
    // the other.
    visibilityTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(view->desiredVisibilityDuration(), false, [weak](FNTimer&) {
        if (auto self = weak.lock())
            self->_visibilityTimerFired();
    });
    // The common modes let the timer fire while the run loop is tracking touches, not just in the
    // default mode.
    FNRunLoop::current()->addTimerForMode(visibilityTimer_, kFNRunLoopCommonModes);
}

// Empties the field before invalidating, so isWaitingToFadeOut is false from here on and a second
// call does nothing. When called for a dismissal it also means that the pending fade, and the
// delegate call after it, won't come.
void HTLockScreenBatteryChargingViewController::_clearVisibilityTimer()
{
    if (auto timer = std::exchange(visibilityTimer_, nullptr))
        timer->invalidate();
}

void HTLockScreenBatteryChargingViewController::_visibilityTimerFired()
{
    // Cleared before the fade starts, so the controller no longer counts as waiting while the view
    // fades.
    _clearVisibilityTimer();
    auto view = chargingView();
    if (!view)
        return;
    std::weak_ptr<HTLockScreenBatteryChargingViewController> weak =
        std::static_pointer_cast<HTLockScreenBatteryChargingViewController>(shared_from_this());
    // The animation holds the view itself but the controller weakly. The delegate is looked up
    // when the fade ends, so one set or released meanwhile is respected, and the completion's flag
    // isn't consulted.
    PWView::animateWithDurationAnimationsCompletion(
        kFadeOutDuration, [view] { view->setAlpha(0); },
        [weak](bool) {
            auto self = weak.lock();
            auto delegate = self ? self->delegate() : nullptr;
            if (delegate)
                delegate->chargingViewControllerFadedOutContent(*self);
        });
}
