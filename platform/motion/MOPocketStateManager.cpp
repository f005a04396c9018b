#include "motion/MOPocketStateManager.h"

#include "motion/MOMotionSimulation.h"

MOPocketStateManager::MOPocketStateManager() = default;

bool MOPocketStateManager::isPocketStateAvailable()
{
    return MOMotionSimulation::sharedInstance()->isPocketStateAvailable();
}

void MOPocketStateManager::setDelegate(const std::shared_ptr<MOPocketStateDelegate>& delegate)
{
    delegate_ = delegate;
    MOMotionSimulation::sharedInstance()->addManager(
        std::static_pointer_cast<MOPocketStateManager>(shared_from_this()));
}
