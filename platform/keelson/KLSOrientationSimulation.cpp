/*
 * Holds the device's orientation, the orientation lock and the events client in one locked state,
 * and passes turns to a handler on the main queue. Setting the device orientation only stores it,
 * while injecting a change stores it and then delivers it; unlocking can deliver one too.
 * Interface and lock orientations outside 1 to 4 are logged and ignored, whereas a device
 * orientation must be within 1 to 6.
 */
#include "keelson/KLSOrientationSimulation.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

#include <utility>

namespace {

bool isInterfaceOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4;
}

} // namespace

void KLSOrientationSimulation::resetForTesting()
{
    state_.with([](State& state) {
        // Taken out and put back under one lock, so no event finds the handler missing during a
        // reset.
        auto handler = std::move(state.handler);
        state = State();
        state.handler = std::move(handler);
    });
}

void KLSOrientationSimulation::setDeviceInterfaceOrientation(int orientation)
{
    if (!isInterfaceOrientation(orientation)) {
        FNLogError("Refusing the device interface orientation %d", orientation);
        return;
    }
    state_.write(&State::deviceInterfaceOrientation, orientation);
}

void KLSOrientationSimulation::lockOrientation(int orientation, bool userLock)
{
    if (!isInterfaceOrientation(orientation)) {
        FNLogError("Refusing to lock the orientation to %d", orientation);
        return;
    }
    state_.with([&](State& state) {
        state.lockedOrientation = orientation;
        state.orientationUserLocked = userLock;
    });
}

void KLSOrientationSimulation::unlockOrientation()
{
    // The turns made while locked were held back: the system application now hears the
    // orientation the device lies in, unless it is the one the lock kept.
    std::optional<int> held;
    state_.with([&](State& state) {
        // Must be compared before the lock is cleared below. Locked to 1 with the device turned to
        // 3, unlocking delivers 3; with the device still at 1, or with no lock set, it delivers
        // nothing.
        if (state.lockedOrientation && *state.lockedOrientation != state.nonFlatDeviceOrientation)
            held = state.nonFlatDeviceOrientation;
        state.lockedOrientation.reset();
        state.orientationUserLocked = false;
    });
    // Waits until the block has ended, since delivery reads the handler under the same
    // non-recursive mutex.
    if (held)
        deliverDeviceOrientationEvent(*held);
}

int KLSOrientationSimulation::nonFlatDeviceOrientation() const
{
    return state_.with([](const State& state) {
        // With the device at 3 and a lock on 1, this answers 1 for a user's lock and 3 for any
        // other.
        return state.lockedOrientation && state.orientationUserLocked ? *state.lockedOrientation : state.nonFlatDeviceOrientation;
    });
}

void KLSOrientationSimulation::setDeviceOrientation(int orientation)
{
    FN_PARAMETER_ASSERT(orientation >= 1 && orientation <= 6);
    state_.with([orientation](State& state) {
        state.deviceOrientation = orientation;
        // Flat orientations leave the earlier value: 3 followed by 5 gives a device orientation of
        // 5 and a non-flat one of 3.
        if (isInterfaceOrientation(orientation))
            state.nonFlatDeviceOrientation = orientation;
    });
}

void KLSOrientationSimulation::injectDeviceOrientationChange(int orientation)
{
    setDeviceOrientation(orientation);
    deliverDeviceOrientationEvent(orientation);
}

void KLSOrientationSimulation::deliverDeviceOrientationEvent(int orientation)
{
    if (auto handler = state_.read(&State::handler))
        FNQueue::main()->async([handler, orientation] { (*handler)(orientation); });
}

void KLSOrientationSimulation::setEventHandler(EventHandler handler)
{
    state_.write(&State::handler, handler ? std::make_shared<const EventHandler>(std::move(handler)) : nullptr);
}

void KLSOrientationSimulation::setEventsClient(std::optional<std::string> client, bool enabled, int mode)
{
    state_.with([&](State& state) {
        state.eventsClient = std::move(client);
        state.eventsEnabled = enabled;
        state.eventsMode = mode;
    });
}
