#pragma once

#include "foundation/FNObject.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class FNQueue;
class MOGestureManager;
class MOPocketStateManager;

// The motion coprocessor of the simulated device: whether it detects pocket states, the states
// it reports, delivered to the managers' delegates on the service's queue, and the gestures it
// recognises, delivered to the gesture managers' handlers on another. Thread-safe.
class MOMotionSimulation : public FNObject {
public:
    MOMotionSimulation();

    static std::shared_ptr<MOMotionSimulation> sharedInstance();

    bool isPocketStateAvailable() const;
    void setPocketStateAvailable(bool available);
    // Reports the state to every living manager; ignored while pocket state is unavailable.
    void reportPocketState(int state);
    int lastReportedPocketState() const;
    // Whether a pocket-state query gets an answer (a busy coprocessor lets it time out).
    bool answersPocketQueries() const;
    void setAnswersPocketQueries(bool answers);

    void addManager(const std::shared_ptr<MOPocketStateManager>& manager);

    // Hands the gesture to every living gesture manager.
    void reportGesture(long gestureType);
    void addGestureManager(const std::shared_ptr<MOGestureManager>& manager);
    // How many gesture managers are alive: whether anybody listens for gestures.
    std::size_t livingGestureManagerCount() const;

private:
    mutable std::mutex mutex_;
    bool available_ = true;
    int lastState_ = 0;
    bool answersQueries_ = true;
    std::vector<std::weak_ptr<MOPocketStateManager>> managers_;
    std::vector<std::weak_ptr<MOGestureManager>> gestureManagers_;
    const std::shared_ptr<FNQueue> queue_;
    const std::shared_ptr<FNQueue> gestureQueue_;
};
