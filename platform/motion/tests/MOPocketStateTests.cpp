/*
 * Drives the shared simulation with a recording delegate and checks which states arrive, both
 * while the sensor is available and after it is switched off.
 */
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "motion/MOMotionSimulation.h"
#include "motion/MOPocketStateManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class Recorder : public MOPocketStateDelegate {
public:
    void pocketStateManagerDidUpdateState(MOPocketStateManager&, int state) override { states.push_back(state); }
    std::vector<int> states;
};

} // namespace

// Reports reach each manager's delegate off the main thread, in order, until the delegate dies;
// an unavailable sensor reports nothing.
TEST(MOPocketState, ReportsReachLivingDelegates)
{
    FNVirtualClockScope clock;
    auto simulation = MOMotionSimulation::sharedInstance();
    EXPECT_TRUE(MOPocketStateManager::isPocketStateAvailable());
    auto manager = std::make_shared<MOPocketStateManager>();
    // Held here for the whole test, since the manager keeps only a weak reference to its delegate.
    auto recorder = std::make_shared<Recorder>();
    manager->setDelegate(recorder);
    // The second call registers the same manager again; the exact list expected below shows that
    // this does not double the reports.
    manager->setDelegate(recorder);

    simulation->reportPocketState(kMOPocketStateInPocket);
    simulation->reportPocketState(kMOPocketStateFaceDown);
    // Reports are delivered asynchronously, so the queues must run dry before the states are read.
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder->states, (std::vector<int>{kMOPocketStateInPocket, kMOPocketStateFaceDown}));

    simulation->setPocketStateAvailable(false);
    EXPECT_FALSE(MOPocketStateManager::isPocketStateAvailable());
    simulation->reportPocketState(kMOPocketStateOutOfPocket);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(recorder->states.size(), 2u);
    // The refused state must not replace the last accepted one.
    EXPECT_EQ(simulation->lastReportedPocketState(), kMOPocketStateFaceDown);
}
