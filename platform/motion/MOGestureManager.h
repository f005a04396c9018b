#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <mutex>

// Gestures the motion coprocessor recognises.
inline constexpr long kMOGestureTypeRaise = 0; // the device lifted towards the user
inline constexpr long kMOGestureTypeShake = 1;

// A client of the motion service's gesture recognition at a priority. The service is simulated:
// the device reports its gestures through MOMotionSimulation, which hands each to every living
// manager's handler on the queue "com.varnel.motion.gesture". Thread-safe.
class MOGestureManager : public FNObject {
public:
    using Handler = std::function<void(long gestureType)>;

    // Made in a shared_ptr, the only way the simulation can reach it.
    static std::shared_ptr<MOGestureManager> create(long priority);

    long priority() const { return priority_; }
    // An empty handler stops the reports.
    void setGestureHandler(Handler handler);

    // Internal: how the simulation hands a gesture to the manager (on the service's queue).
    void _deliver(long gestureType);

    explicit MOGestureManager(long priority) : priority_(priority) {}

private:
    const long priority_;
    std::mutex mutex_;
    Handler handler_;
};
