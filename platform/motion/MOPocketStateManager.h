#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class FNQueue;
class MOPocketStateManager;

// Where the device is, as the motion coprocessor judges it from its sensors.
inline constexpr int kMOPocketStateUnknown = 0;
inline constexpr int kMOPocketStateInPocket = 1;
inline constexpr int kMOPocketStateOutOfPocket = 2;
inline constexpr int kMOPocketStateFaceDown = 3; // lying face down on a table
inline constexpr int kMOPocketStateFaceUp = 4;

// Told of each new pocket state, on the motion service's own queue.
class MOPocketStateDelegate {
public:
    virtual ~MOPocketStateDelegate() = default;
    virtual void pocketStateManagerDidUpdateState(MOPocketStateManager& manager, int state) = 0;
};

// A client of the motion service's pocket-state detection. The service is simulated: the device
// reports its pocket states through MOMotionSimulation, which hands each to every living manager's
// delegate on the queue "com.varnel.motion.pocketstate".
class MOPocketStateManager : public FNObject {
public:
    MOPocketStateManager();

    // Whether the device can tell its pocket state at all.
    static bool isPocketStateAvailable();

    std::shared_ptr<MOPocketStateDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly; setting one starts the reports. The manager must live in a shared_ptr.
    void setDelegate(const std::shared_ptr<MOPocketStateDelegate>& delegate);
    // One answer on the queue: the state the service judges now (watching it for the monitoring
    // time), or unknown with timedOut when the service does not answer within the time-out.
    using QueryHandler = std::function<void(int state, bool timedOut)>;
    void queryStateOntoQueueAndMonitorForWithTimeoutAndHandler(const std::shared_ptr<FNQueue>& queue, double monitorFor,
                                                               double timeout, QueryHandler handler);

private:
    std::weak_ptr<MOPocketStateDelegate> delegate_;
};
