/*
 * Simulates a daemon whose wake-ups and errors are fanned out to a shared, mutex-guarded list of
 * weakly held sessions. A session joins the list in create() and receives nothing until
 * setCallbacks() gives it a queue. Both simulate calls that send something go through deliver(),
 * which takes a strong snapshot of the list and posts one task per ready session.
 */
#include "wifi/SPDClient.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct SPDDaemon {
    std::mutex mutex;
    bool acceptsSessions = true;
    std::vector<std::weak_ptr<SPDClientSession>> sessions;
};

SPDDaemon& daemon()
{
    static auto* made = new SPDDaemon;
    return *made;
}

// Sessions still held by their owners survive a reset but leave the list, so later deliveries skip
// them.
const FNProcessStateReset kResetDaemon([] {
    std::lock_guard lock(daemon().mutex);
    daemon().acceptsSessions = true;
    daemon().sessions.clear();
});

std::vector<std::shared_ptr<SPDClientSession>> openSessions()
{
    std::lock_guard lock(daemon().mutex);
    std::vector<std::shared_ptr<SPDClientSession>> open;
    std::erase_if(daemon().sessions, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : daemon().sessions)
        if (auto session = weak.lock())
            open.push_back(std::move(session));
    return open;
}

} // namespace

std::shared_ptr<SPDClientSession> SPDClientSession::create(std::string* error)
{
    std::lock_guard lock(daemon().mutex);
    if (!daemon().acceptsSessions) {
        if (error)
            *error = "Connection refused";
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<SPDClientSession> session(new SPDClientSession);
    daemon().sessions.push_back(session);
    return session;
}

SPDClientSession::~SPDClientSession() = default;

void SPDClientSession::setCallbacks(WakeCallback wake, ErrorCallback error, std::shared_ptr<FNQueue> queue)
{
    wake_ = std::move(wake);
    error_ = std::move(error);
    queue_ = std::move(queue);
}

void SPDClientSession::simulateAcceptsSessions(bool accepts)
{
    std::lock_guard lock(daemon().mutex);
    // Read in create() alone: sessions already open keep receiving wake-ups and errors after a
    // refusal is set.
    daemon().acceptsSessions = accepts;
}

void SPDClientSession::simulateTrafficForProcess(std::int32_t pid)
{
    deliver(true, pid);
}

void SPDClientSession::simulateError(std::int32_t code)
{
    deliver(false, code);
}

void SPDClientSession::deliver(bool wake, std::int32_t value)
{
    for (const auto& session : openSessions()) {
        if (!session->queue_ || !(wake ? static_cast<bool>(session->wake_) : static_cast<bool>(session->error_)))
            continue;
        // Held weakly so that a queued task does not prolong the session; one released before the
        // task runs gets no callback.
        std::weak_ptr<SPDClientSession> weak = session;
        session->queue_->async([weak, wake, value] {
            if (auto open = weak.lock()) {
                if (wake)
                    open->wake_(value);
                else
                    open->error_(value);
            }
        });
    }
}
