#pragma once

#include "foundation/FNObject.h"
#include "power/PMSPowerManagement.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

class FNRunLoopSource;

// Where the system-power messages of one registration arrive: they wait in the port until its
// run-loop source runs on the run loop it was added to, and reach the callback there, in order.
class PMSNotificationPort : public FNObject {
public:
    PMSNotificationPort(PMSConnection connection, PMSPowerCallback callback);
    ~PMSNotificationPort() override;

    PMSConnection connection() const { return connection_; }
    const std::shared_ptr<FNRunLoopSource>& runLoopSource() const { return source_; }

    // Queues the message and signals the source (any thread).
    void deliver(std::uint32_t messageType, std::intptr_t notificationID);
    // No more messages reach the callback.
    void invalidate();

private:
    void performDeliveries();

    const PMSConnection connection_;
    PMSPowerCallback callback_;
    std::shared_ptr<FNRunLoopSource> source_;
    std::mutex mutex_;
    std::deque<std::pair<std::uint32_t, std::intptr_t>> pending_;
};
