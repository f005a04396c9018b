#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class KLSApplicationStateSimulation;
class KLSBacklight;
class KLSDisplaySimulation;
class KLSInputSimulation;
class KLSOrientationSimulation;
class KLSProximitySimulation;
class KLSSwitchesSimulation;
class KLSUserEventTimer;

// One call the shell made to the server, with its arguments.
using KLSServerCall = FNRecordedCall;

// The event-routing and display server, simulated in the process: the KLS functions record every
// call here and act on the server's services, one object each (idle clock, backlight, input,
// proximity, orientation, switches, displays, application states); tests and the simulated device
// set the hardware's state and inject the input and notifications the real server would deliver
// through those services. The server starts with the first call made to it and goes with the rest
// of the process's state, so a shell booted afterwards meets a server that has just started.
// Thread-safe.
class KLSServerSimulation : public FNObject {
public:
    KLSServerSimulation();
    ~KLSServerSimulation() override;

    // The running server, started if none is.
    static std::shared_ptr<KLSServerSimulation> sharedInstance();
    // The running server; nothing while none has started.
    static std::shared_ptr<KLSServerSimulation> runningInstance();
    // Back to a server that has just started: every service in its default state, no calls.
    void resetForTesting();

    // The shared server, after recording the call (how every KLS function begins).
    static std::shared_ptr<KLSServerSimulation> recordingCall(std::string name, std::vector<FNValue> arguments = {});
    // The record of the latest calls, in the order made.
    void recordCall(std::string name, std::vector<FNValue> arguments = {});
    std::vector<KLSServerCall> callsForTesting() const;
    std::vector<KLSServerCall> callsNamedForTesting(std::string_view name) const;
    void clearCallsForTesting();

    const std::shared_ptr<KLSUserEventTimer>& userEventTimer() const { return userEventTimer_; }
    const std::shared_ptr<KLSBacklight>& backlight() const { return backlight_; }
    const std::shared_ptr<KLSProximitySimulation>& proximity() const { return proximity_; }
    const std::shared_ptr<KLSInputSimulation>& input() const { return input_; }
    const std::shared_ptr<KLSOrientationSimulation>& orientation() const { return orientation_; }
    const std::shared_ptr<KLSSwitchesSimulation>& switches() const { return switches_; }
    const std::shared_ptr<KLSDisplaySimulation>& display() const { return display_; }
    const std::shared_ptr<KLSApplicationStateSimulation>& applicationStates() const { return applicationStates_; }

private:
    FNCallRecorder calls_;
    const std::shared_ptr<KLSUserEventTimer> userEventTimer_;
    const std::shared_ptr<KLSBacklight> backlight_;
    const std::shared_ptr<KLSProximitySimulation> proximity_;
    const std::shared_ptr<KLSInputSimulation> input_;
    const std::shared_ptr<KLSOrientationSimulation> orientation_;
    const std::shared_ptr<KLSSwitchesSimulation> switches_;
    const std::shared_ptr<KLSDisplaySimulation> display_;
    const std::shared_ptr<KLSApplicationStateSimulation> applicationStates_;
};
