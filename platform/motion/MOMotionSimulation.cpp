/*
 * Keeps the simulated sensor's state and fans each report out to the registered managers. A report
 * copies the list of weak references under the mutex, releases it, then queues one block per
 * manager, pocket states on one serial queue and gestures on another. Registering a manager does
 * not keep it alive.
 */
#include "motion/MOMotionSimulation.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "motion/MOGestureManager.h"
#include "motion/MOPocketStateManager.h"

#include <algorithm>

namespace {

// Keeps the living members only, the manager once, last.
template <typename Manager>
void addLivingManager(std::vector<std::weak_ptr<Manager>>& managers, const std::shared_ptr<Manager>& manager)
{
    // Dead entries are swept out at each registration, so the list does not fill up with managers
    // long gone. Removing the manager's own entry as well means that one registered twice still
    // gets each report once.
    std::erase_if(managers, [&](const auto& member) {
        auto living = member.lock();
        return !living || living == manager;
    });
    managers.push_back(manager);
}

} // namespace

MOMotionSimulation::MOMotionSimulation()
    : queue_(FNQueue::serial("com.varnel.motion.pocketstate")), gestureQueue_(FNQueue::serial("com.varnel.motion.gesture"))
{
}

std::shared_ptr<MOMotionSimulation> MOMotionSimulation::sharedInstance()
{
    static FNProcessWide<MOMotionSimulation> simulation;
    return simulation.get();
}

bool MOMotionSimulation::isPocketStateAvailable() const
{
    std::lock_guard lock(mutex_);
    return available_;
}

void MOMotionSimulation::setPocketStateAvailable(bool available)
{
    std::lock_guard lock(mutex_);
    available_ = available;
}

int MOMotionSimulation::lastReportedPocketState() const
{
    std::lock_guard lock(mutex_);
    return lastState_;
}

void MOMotionSimulation::addManager(const std::shared_ptr<MOPocketStateManager>& manager)
{
    std::lock_guard lock(mutex_);
    addLivingManager(managers_, manager);
}

void MOMotionSimulation::reportPocketState(int state)
{
    std::vector<std::weak_ptr<MOPocketStateManager>> managers;
    {
        std::lock_guard lock(mutex_);
        // A refused report leaves lastState_ as it was, so a later query does not see it either.
        if (!available_) {
            FNLogError("Ignoring the pocket state %d: the device does not detect pocket states", state);
            return;
        }
        lastState_ = state;
        managers = managers_;
    }
    for (const auto& weakManager : managers)
        queue_->async([weakManager, state] {
            // Manager and delegate are looked up when the block runs, not when the state is
            // reported: one that has died since is skipped, and a delegate set in between gets the
            // report.
            auto manager = weakManager.lock();
            auto delegate = manager ? manager->delegate() : nullptr;
            if (delegate)
                delegate->pocketStateManagerDidUpdateState(*manager, state);
        });
}

void MOMotionSimulation::addGestureManager(const std::shared_ptr<MOGestureManager>& manager)
{
    std::lock_guard lock(mutex_);
    addLivingManager(gestureManagers_, manager);
}

std::size_t MOMotionSimulation::livingGestureManagerCount() const
{
    std::lock_guard lock(mutex_);
    // Expired entries stay in the list until the next registration, so its size alone could count
    // too many.
    return std::count_if(gestureManagers_.begin(), gestureManagers_.end(),
                         [](const auto& member) { return !member.expired(); });
}

void MOMotionSimulation::reportGesture(long gestureType)
{
    std::vector<std::weak_ptr<MOGestureManager>> managers;
    {
        std::lock_guard lock(mutex_);
        // Unlike pocket states, gestures go out whether or not pocket state is available.
        managers = gestureManagers_;
    }
    for (const auto& weakManager : managers)
        gestureQueue_->async([weakManager, gestureType] {
            if (auto manager = weakManager.lock())
                manager->_deliver(gestureType);
        });
}

bool MOMotionSimulation::answersPocketQueries() const
{
    std::lock_guard lock(mutex_);
    return answersQueries_;
}

void MOMotionSimulation::setAnswersPocketQueries(bool answers)
{
    std::lock_guard lock(mutex_);
    answersQueries_ = answers;
}
