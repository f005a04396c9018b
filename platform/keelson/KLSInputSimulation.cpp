/*
 * Turns injected touches, buttons, keys and cover changes into user events for the idle clock and
 * hardware events for one registered handler. A press enters buttonsDown, a cancel moves it to
 * cancelledButtons, and the release takes it out of whichever set holds it. Button and key events
 * go through deliver, which gives a keyboard key to the display's focus target if there is one and
 * otherwise queues the event on the main queue. The state lock is let go before the idle clock,
 * the focus manager or the handler is called.
 */
#include "keelson/KLSInputSimulation.h"

#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hidevents/HSEvent.h"
#include "keelson/KLSEventFocusManager.h"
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

bool KLSInputSimulation::injectTouch(const std::string& displayIdentifier)
{
    // The lock and the sensor are the built-in panel's, not a car's screen's.
    if (displayIdentifier != "main") {
        injectUserEvent();
        return true;
    }
    const bool near = proximity_->isObjectReported();
    // Either condition is enough to reject, and the lock is the reason logged when both hold. The
    // return comes before injectUserEvent, so a rejected touch leaves the idle clock alone.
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
        // After down, cancel, down, the old cancel would otherwise swallow the release of the new
        // press.
        state.cancelledButtons.erase(button);
        // A repeated press without a release stays one entry in the set, yet is delivered again.
        state.buttonsDown.insert(std::move(button));
    });
    // The shell hears the press before the user event wakes anything.
    deliver(usagePage, usage, true, 0, displayIdentifier);
    injectUserEvent();
}

bool KLSInputSimulation::injectButtonUp(int usagePage, int usage, const std::string& displayIdentifier)
{
    const bool released = state_.with([&](State& state) {
        const Button button{usagePage, usage, displayIdentifier};
        // Looked up first, so that the release of a cancelled press ends quietly. After down,
        // cancel, up, the button is in neither set, and a second up is logged as an error below.
        if (state.cancelledButtons.erase(button))
            return false;
        if (!state.buttonsDown.erase(button)) {
            FNLogError("Ignoring the release of button %d/%d on display %s, which is not down", usagePage, usage,
                       displayIdentifier);
            return false;
        }
        return true;
    });
    if (released) {
        deliver(usagePage, usage, false, 0, displayIdentifier);
        injectUserEvent();
    }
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
        // Cancelling a button that is not down changes nothing; a mark left for it would hide a
        // stray release from the log.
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

void KLSInputSimulation::injectKeyEvent(int usagePage, int usage, bool down, int source,
                                        const std::string& displayIdentifier)
{
    deliver(usagePage, usage, down, source, displayIdentifier);
    // Counts as a user event even if the key went to another process or no handler is set.
    injectUserEvent();
}

void KLSInputSimulation::injectSmartCoverChange(bool closed)
{
    constexpr int kSmartCoverUsagePage = 0xFF09;
    constexpr int kSmartCoverUsage = 0x01;
    if (auto handler = state_.read(&State::handler)) {
        // Closing goes out as a press with cover state 2, opening as a release with state 1. The
        // event is built here, not in deliver, so no source or display is set on it.
        auto event = HSEvent::keyboardEvent(kSmartCoverUsagePage, kSmartCoverUsage, closed, HSMachTimeNow());
        KLSHIDEventSetSmartCoverState(event, closed ? 2 : 1);
        // The block shares ownership of the handler, so replacing it meanwhile neither destroys it
        // early nor redirects this event.
        FNQueue::main()->async([handler, event] { (*handler)(event); });
    }
    injectUserEvent();
}

void KLSInputSimulation::setHIDEventHandler(HIDEventHandler handler)
{
    // An empty function is stored as null, because the senders test only the pointer before they
    // call through it.
    state_.write(&State::handler, handler ? std::make_shared<const HIDEventHandler>(std::move(handler)) : nullptr);
}

void KLSInputSimulation::deliver(int usagePage, int usage, bool down, int source, const std::string& displayIdentifier)
{
    // Keyboard keys follow the shell's deferral of its focus to another process.
    constexpr int kKeyboardUsagePage = 0x07;
    auto focus = KLSEventFocusManager::sharedInstance();
    // A key that finds a focus target is noted there and never reaches the shell's handler.
    // Buttons on other usage pages skip the lookup.
    if (usagePage == kKeyboardUsagePage)
        if (auto target = focus->keyboardFocusTargetForDisplay(displayIdentifier.empty() ? "main" : displayIdentifier)) {
            focus->noteKeyboardEventDeliveredToTarget(*target, usage, down);
            return;
        }
    auto handler = state_.read(&State::handler);
    if (!handler)
        return;
    auto event = HSEvent::keyboardEvent(usagePage, usage, down, HSMachTimeNow());
    KLSHIDEventSetSource(event, source);
    // An event without a display identifier belongs to the main display, so both "" and "main"
    // leave it unset.
    if (!displayIdentifier.empty() && displayIdentifier != "main")
        KLSHIDEventSetDisplayID(event, displayIdentifier);
    FNQueue::main()->async([handler, event] { (*handler)(event); });
}
