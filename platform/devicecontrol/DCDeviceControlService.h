#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNRunLoopSource;
class GWAuditToken;
class MPPort;
class MPSendRight;
class MPSocketTransport;
struct MPMessage;

// The simulated device's controls, as its operator reaches them from outside: fingers on a
// display's touch panel (in points), the hardware buttons, the switches and sensors, the battery
// and charger, a call coming in, a car plugged in and out, the wall clock, and a picture of each
// display from the renderer the tests use. Not one of the shell's services: it answers only the
// operator (a process of the shell's own user that is not a simulated process). Each request is
// answered once what it does has happened, on the clock the shell runs on; requests are taken one
// at a time. Main thread.
class DCDeviceControlService : public FNObject {
public:
    // Registers the service on the main run loop; nil when the name is taken.
    static std::shared_ptr<DCDeviceControlService> start();
    ~DCDeviceControlService() override;

    // Serves the device's socket with peers mapped onto attached processes; false with a log line
    // when the socket cannot be made. Main thread, once the device root is set.
    static bool startListeningOnDeviceSocket();
    // Closes the socket and removes its entry from the device: the shell is ending in order.
    static void stopListeningOnDeviceSocket();

    // One step of a request: what to do, then how long until the next; or work that says when it
    // is done.
    struct Step {
        using Work = std::function<void(std::function<void()> done)>;
        Step(std::function<void()> action, double delay = 0) : action(std::move(action)), delay(delay) {}
        explicit Step(Work work) : work(std::move(work)) {}

        std::function<void()> action;
        double delay = 0;
        Work work;
    };

private:
    DCDeviceControlService() = default;
    void serveNext();
    // The steps of the command, or the reason it is refused.
    std::optional<std::vector<Step>> stepsForCommand(const FNValue& request, const std::shared_ptr<GWAuditToken>& sender,
                                                     const std::shared_ptr<FNValue>& answer, std::string& refusal);
    void runSteps(std::shared_ptr<std::deque<Step>> steps, std::shared_ptr<FNValue> answer,
                  std::shared_ptr<MPSendRight> reply);
    static void sendAnswer(const std::shared_ptr<MPSendRight>& reply, const FNValue& answer);

    std::shared_ptr<MPPort> port_;
    std::shared_ptr<FNRunLoopSource> source_;
    bool busy_ = false;
};
