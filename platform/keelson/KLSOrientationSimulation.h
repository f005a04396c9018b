#pragma once

#include "foundation/FNObject.h"
#include "keelson/KLSLockedState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The device's orientation as the simulated event-routing server knows it (1 portrait, 2 upside
// down, 3 and 4 landscape; the device also lies 5 face up and 6 face down), the orientation lock
// the shell sets, the interface orientation the shell reports, and which process receives
// device-orientation events. A device-orientation event reaches the system application's handler
// on the main queue, as the server delivers it. Thread-safe.
class KLSOrientationSimulation : public FNObject {
public:
    using EventHandler = std::function<void(int orientation)>;

    // The handler stays.
    void resetForTesting();

    void setDeviceInterfaceOrientation(int orientation);
    int deviceInterfaceOrientation() const { return state_.read(&State::deviceInterfaceOrientation); }
    void lockOrientation(int orientation, bool userLock);
    // A device lying otherwise than the lock kept it is heard of as a turn once unlocked.
    void unlockOrientation();
    std::optional<int> lockedOrientation() const { return state_.read(&State::lockedOrientation); }
    bool isOrientationUserLocked() const { return state_.read(&State::orientationUserLocked); }
    void setDeviceOrientation(int orientation);
    int deviceOrientation() const { return state_.read(&State::deviceOrientation); }
    // The last non-flat orientation as the server reports it: under the user's lock, the one the
    // lock keeps, so a client asking where the device lies finds the interface's locked orientation.
    int nonFlatDeviceOrientation() const;

    // The device turns: its orientation changes and the system application hears of it.
    void injectDeviceOrientationChange(int orientation);
    void setEventHandler(EventHandler handler);

    // Nothing for no client.
    void setEventsClient(std::optional<std::string> client, bool enabled, int mode);
    std::optional<std::string> eventsClient() const { return state_.read(&State::eventsClient); }
    bool eventsEnabled() const { return state_.read(&State::eventsEnabled); }
    int eventsMode() const { return state_.read(&State::eventsMode); }

private:
    void deliverDeviceOrientationEvent(int orientation);

    struct State {
        int deviceInterfaceOrientation = 1;
        std::optional<int> lockedOrientation;
        bool orientationUserLocked = false;
        int deviceOrientation = 1;
        int nonFlatDeviceOrientation = 1;
        std::optional<std::string> eventsClient;
        bool eventsEnabled = false;
        int eventsMode = 0;
        std::shared_ptr<const EventHandler> handler;
    };
    KLSLockedState<State> state_;
};
