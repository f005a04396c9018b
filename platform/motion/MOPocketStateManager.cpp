/*
 * Connects a client to the shared simulation: setting a delegate registers the manager for
 * reports, and a query sets its answer against a time-out on the caller's queue.
 */
#include "motion/MOPocketStateManager.h"

#include "foundation/FNQueue.h"
#include "motion/MOMotionSimulation.h"

#include <atomic>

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

void MOPocketStateManager::queryStateOntoQueueAndMonitorForWithTimeoutAndHandler(const std::shared_ptr<FNQueue>& queue, double,
                                                                                 double timeout, QueryHandler handler)
{
    if (!queue || !handler)
        return;
    // Whichever comes first, the answer or the time-out, is the one answer.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    const auto simulation = MOMotionSimulation::sharedInstance();
    // Queued before the simulation is asked, so the handler still hears something when no answer
    // comes. exchange returns the old value: the first block to run sees false and calls the
    // handler, the other sees true and does nothing.
    queue->asyncAfter(timeout, [answered, handler] {
        if (!answered->exchange(true))
            handler(kMOPocketStateUnknown, true);
    });
    if (!simulation->answersPocketQueries())
        return;
    // Read now, not when the block runs. An unavailable sensor counts as an answer: unknown, with
    // timedOut false.
    const int state = simulation->isPocketStateAvailable() ? simulation->lastReportedPocketState() : kMOPocketStateUnknown;
    queue->async([answered, handler, state] {
        if (!answered->exchange(true))
            handler(state, false);
    });
}
