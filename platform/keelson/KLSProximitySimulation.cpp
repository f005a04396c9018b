/*
 * Folds each change of mode or object into one reported value inside the state's guarded access,
 * then posts outside it, and only when that value flipped.
 */
#include "keelson/KLSProximitySimulation.h"

#include "keelson/KLSHIDServices.h"
#include "keelson/KLSSystemNotification.h"

#include <utility>

void KLSProximitySimulation::setDetectionMode(int mode)
{
    update([mode](State& state) { state.detectionMode = mode; });
}

void KLSProximitySimulation::injectChange(bool objectNear)
{
    update([objectNear](State& state) { state.objectNear = objectNear; });
}

void KLSProximitySimulation::update(const std::function<void(State&)>& change)
{
    const auto [changed, near] = state_.with([&](State& state) {
        change(state);
        const bool reported = state.objectNear && state.detectionMode != 0;
        // exchange stores the new value and yields the old one. With an object near, going from
        // mode 1 to 2 keeps it true and posts nothing, while mode 0 posts state 0.
        return std::pair(std::exchange(state.reported, reported) != reported, reported);
    });
    if (changed)
        KLSPostSystemNotification(kKLSHIDServicesProximityChangedNotification, near ? 1 : 0);
}

void KLSProximitySimulation::setEventsClient(std::optional<std::string> client, int mode)
{
    state_.with([&](State& state) {
        state.eventsClient = std::move(client);
        state.eventsMode = mode;
    });
}
