/*
 * Registers each manager made by create with the simulation and passes gestures on to its handler.
 */
#include "motion/MOGestureManager.h"

#include "motion/MOMotionSimulation.h"

std::shared_ptr<MOGestureManager> MOGestureManager::create(long priority)
{
    auto manager = std::make_shared<MOGestureManager>(priority);
    MOMotionSimulation::sharedInstance()->addGestureManager(manager);
    return manager;
}

void MOGestureManager::setGestureHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void MOGestureManager::_deliver(long gestureType)
{
    Handler handler;
    {
        // Copied out so that the handler runs unlocked and may itself call setGestureHandler.
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler)
        handler(gestureType);
}
