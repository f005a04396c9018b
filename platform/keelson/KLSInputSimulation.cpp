#include "keelson/KLSInputSimulation.h"

#include "foundation/FNLog.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSSystemNotification.h"
#include "keelson/KLSUserEventTimer.h"

KLSInputSimulation::KLSInputSimulation(std::shared_ptr<KLSUserEventTimer> userEventTimer,
                                       std::shared_ptr<KLSProximitySimulation> proximity)
    : userEventTimer_(std::move(userEventTimer)), proximity_(std::move(proximity))
{
}

void KLSInputSimulation::injectUserEvent()
{
    userEventTimer_->noteUserEvent();
}

bool KLSInputSimulation::injectTouch()
{
    const bool near = proximity_->isObjectReported();
    if (const bool locked = isHIDUILocked(); locked || near) {
        FNLogDebug("Rejecting a touch: %s",
                   locked ? "the HID user interface is locked" : "an object is near the proximity sensor");
        return false;
    }
    injectUserEvent();
    return true;
}

void KLSInputSimulation::injectButtonDown(int usagePage, int usage, const std::string& displayIdentifier)
{
    state_.with([&](State& state) {
        Button button{usagePage, usage, displayIdentifier};
        state.cancelledButtons.erase(button);
        state.buttonsDown.insert(std::move(button));
    });
    injectUserEvent();
}

bool KLSInputSimulation::injectButtonUp(int usagePage, int usage, const std::string& displayIdentifier)
{
    const bool released = state_.with([&](State& state) {
        const Button button{usagePage, usage, displayIdentifier};
        if (state.cancelledButtons.erase(button))
            return false;
        if (!state.buttonsDown.erase(button)) {
            FNLogError("Ignoring the release of button %d/%d on display %s, which is not down", usagePage, usage,
                       displayIdentifier);
            return false;
        }
        return true;
    });
    if (released)
        injectUserEvent();
    return released;
}

bool KLSInputSimulation::isButtonDown(int usagePage, int usage, const std::string& displayIdentifier) const
{
    return state_.with(
        [&](const State& state) { return state.buttonsDown.contains({usagePage, usage, displayIdentifier}); });
}

void KLSInputSimulation::cancelButtonPress(int usagePage, int usage, const std::string& displayIdentifier)
{
    state_.with([&](State& state) {
        Button button{usagePage, usage, displayIdentifier};
        if (state.buttonsDown.erase(button))
            state.cancelledButtons.insert(std::move(button));
    });
}

void KLSInputSimulation::injectUserPresenceExpired()
{
    KLSPostSystemNotification(kKLSHIDServicesUserEventPresenceExpired);
}

void KLSInputSimulation::injectStackshotTaken()
{
    KLSPostSystemNotification(kKLSHIDServicesStackshotTaken);
}

void KLSInputSimulation::setHIDUILockedState(bool locked, bool proximity)
{
    state_.with([&](State& state) {
        state.hidUILocked = locked;
        state.hidUILockedProximity = proximity;
    });
}
