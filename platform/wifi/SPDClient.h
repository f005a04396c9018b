#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FNQueue;

// A session with the simulated traffic daemon, which watches the network for traffic meant for
// suspended processes and asks the session's owner to wake them. Each callback runs on the queue
// given with it; a session that has gone hears nothing more.
class SPDClientSession {
public:
    using WakeCallback = std::function<void(std::int32_t pid)>;
    using ErrorCallback = std::function<void(std::int32_t code)>;

    // The session, or nullptr with the daemon's reason in error (the daemon takes no clients).
    static std::shared_ptr<SPDClientSession> create(std::string* error = nullptr);

    void setCallbacks(WakeCallback wake, ErrorCallback error, std::shared_ptr<FNQueue> queue);

    // The simulated daemon: whether it takes sessions, traffic arriving for a process, and a
    // failure of the daemon, told to every open session.
    static void simulateAcceptsSessions(bool accepts);
    static void simulateTrafficForProcess(std::int32_t pid);
    static void simulateError(std::int32_t code);

    ~SPDClientSession();

private:
    SPDClientSession() = default;
    // Hands a wake-up (or an error) to every open session on its queue.
    static void deliver(bool wake, std::int32_t value);

    WakeCallback wake_;
    ErrorCallback error_;
    std::shared_ptr<FNQueue> queue_;
};
