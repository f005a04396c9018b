#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <vector>

class FNQueue;
class MOPocketStateManager;

// The motion coprocessor of the simulated device: whether it detects pocket states, and the
// states it reports, delivered to the managers' delegates on the service's queue. Thread-safe.
class MOMotionSimulation : public FNObject {
public:
    MOMotionSimulation();

    static std::shared_ptr<MOMotionSimulation> sharedInstance();

    bool isPocketStateAvailable() const;
    void setPocketStateAvailable(bool available);
    // Reports the state to every living manager; ignored while pocket state is unavailable.
    void reportPocketState(int state);
    int lastReportedPocketState() const;

    void addManager(const std::shared_ptr<MOPocketStateManager>& manager);

private:
    mutable std::mutex mutex_;
    bool available_ = true;
    int lastState_ = 0;
    std::vector<std::weak_ptr<MOPocketStateManager>> managers_;
    const std::shared_ptr<FNQueue> queue_;
};
