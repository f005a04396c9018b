#pragma once

#include "foundation/FNObject.h"
#include "keelson/KLSLockedState.h"

#include <functional>
#include <optional>
#include <string>

// The proximity sensor of the simulated event-routing server: an object near the sensor is
// reported (kKLSHIDServicesProximityChangedNotification with state 1) only while detection is on
// (any mode but 0), and each change of what is reported is posted. It also keeps which process
// receives proximity events, and in which mode. Thread-safe.
class KLSProximitySimulation : public FNObject {
public:
    void resetForTesting() { state_.reset(); }

    void setDetectionMode(int mode);
    int detectionMode() const { return state_.read(&State::detectionMode); }
    void injectChange(bool objectNear);
    bool isObjectReported() const { return state_.read(&State::reported); }

    // Nothing for no client.
    void setEventsClient(std::optional<std::string> client, int mode);
    std::optional<std::string> eventsClient() const { return state_.read(&State::eventsClient); }
    int eventsMode() const { return state_.read(&State::eventsMode); }

private:
    struct State {
        int detectionMode = 0;
        bool objectNear = false;
        bool reported = false;
        std::optional<std::string> eventsClient;
        int eventsMode = 0;
    };
    // Posts what is reported when it changed.
    void update(const std::function<void(State&)>& change);

    KLSLockedState<State> state_;
};
