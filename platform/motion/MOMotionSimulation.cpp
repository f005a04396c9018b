#include "motion/MOMotionSimulation.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "motion/MOPocketStateManager.h"

#include <algorithm>

MOMotionSimulation::MOMotionSimulation() : queue_(FNQueue::serial("com.varnel.motion.pocketstate")) {}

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
    std::erase_if(managers_, [&](const auto& member) {
        auto living = member.lock();
        return !living || living == manager;
    });
    managers_.push_back(manager);
}

void MOMotionSimulation::reportPocketState(int state)
{
    std::vector<std::weak_ptr<MOPocketStateManager>> managers;
    {
        std::lock_guard lock(mutex_);
        if (!available_) {
            FNLogError("Ignoring the pocket state %d: the device does not detect pocket states", state);
            return;
        }
        lastState_ = state;
        managers = managers_;
    }
    for (const auto& weakManager : managers)
        queue_->async([weakManager, state] {
            auto manager = weakManager.lock();
            auto delegate = manager ? manager->delegate() : nullptr;
            if (delegate)
                delegate->pocketStateManagerDidUpdateState(*manager, state);
        });
}
