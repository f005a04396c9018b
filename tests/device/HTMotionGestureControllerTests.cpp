/*
 * Drives simulated motion gestures through the shared gesture controller and counts which
 * observers hear them. A test registers recorders, reports a gesture to the simulation, lets
 * pending work run, then reads the counts. Counts add up over a test and are not reset, so each
 * expectation depends on the gestures before it.
 */
#include "support/HTShellTestCase.h"

#include "device/HTMotionGestureController.h"
#include "motion/MOGestureManager.h"
#include "motion/MOMotionSimulation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RaiseRecorder : public HTMotionGestureObserver {
public:
    void didReceiveRaiseGesture() override { ++raises; }
    int raises = 0;
};

class HTMotionGestureControllerTest : public HTShellTestCase {
protected:
    // Running until idle before returning means that delivery which is queued has happened by the
    // time a test reads its counts.
    void gesture(long type = kMOGestureTypeRaise)
    {
        MOMotionSimulation::sharedInstance()->reportGesture(type);
        runUntilIdle();
    }
    static std::size_t managers() { return MOMotionSimulation::sharedInstance()->livingGestureManagerCount(); }

    // Initialized while the fixture is constructed, before SetUp runs.
    std::shared_ptr<HTMotionGestureController> controller_ = HTMotionGestureController::sharedInstance();
};

} // namespace

// Only the highest priority that has observers hears a raise; as those go, the next priority does.
// Adding an observer again moves it; other gestures reach nobody.
TEST_F(HTMotionGestureControllerTest, ARaiseReachesTheHighestPriorityOnly)
{
    auto low = std::make_shared<RaiseRecorder>();
    auto high = std::make_shared<RaiseRecorder>();
    auto moved = std::make_shared<RaiseRecorder>();
    controller_->addGestureObserver(low);
    controller_->addGestureObserver(high, 5);
    controller_->addGestureObserver(moved, 0);
    controller_->addGestureObserver(moved, 2);
    gesture();
    EXPECT_EQ(high->raises, 1);
    EXPECT_EQ(low->raises, 0);
    EXPECT_EQ(moved->raises, 0);

    // high stands at 1 from the raise before, so a shake that got through would make it 2.
    gesture(kMOGestureTypeShake);
    EXPECT_EQ(high->raises, 1);

    controller_->removeGestureObserver(high);
    gesture();
    EXPECT_EQ(moved->raises, 1) << "priority 2 is the highest left";
    EXPECT_EQ(low->raises, 0) << "moved away from priority 0 with the second add";

    // This drops the test's only reference, so the entry at priority 2 must stop counting for the
    // third raise to reach low.
    moved.reset(); // released, not removed
    gesture();
    EXPECT_EQ(low->raises, 1);
}

// The motion service is listened to only while somebody observes.
TEST_F(HTMotionGestureControllerTest, TheServiceIsListenedToWhileSomebodyObserves)
{
    auto observer = std::make_shared<RaiseRecorder>();
    EXPECT_FALSE(controller_->isListeningForGestures());
    controller_->addGestureObserver(observer, 1);
    EXPECT_TRUE(controller_->isListeningForGestures());
    EXPECT_EQ(managers(), 1u);
    controller_->removeGestureObserver(observer);
    EXPECT_FALSE(controller_->isListeningForGestures());
    EXPECT_EQ(managers(), 0u);
    // Observing again after the last removal must bring up a new manager, and the raise shows that
    // it is connected.
    controller_->addGestureObserver(observer);
    EXPECT_EQ(managers(), 1u);
    gesture();
    EXPECT_EQ(observer->raises, 1);
}
