#include "accessibility/ACSettings.h"
#include "foundation/FCPreferences.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTPaycardPrearmTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Writes down what the trigger tells, and the fire notification, in order.
class HTRecordingPrearmDelegate : public HTPaycardPrearmTriggerDelegate {
public:
    void triggerDidFire(HTPaycardPrearmTrigger&) override { events.push_back("fire"); }
    void triggerDidTimeoutForFingerOn(HTPaycardPrearmTrigger&) override { events.push_back("finger time-out"); }
    void triggerDidTimeoutForDoubleTap(HTPaycardPrearmTrigger&) override { events.push_back("press time-out"); }
    Events events;
};

// A trigger with the lock screen's 0.3 s time-outs on the virtual clock.
class HTPaycardPrearmTriggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTBiometricEventTimestampNotificationPrearmMatch, nullptr, nullptr,
            [this](const auto&) { delegate_->events.push_back("posted"); });
        trigger_ = std::make_shared<HTPaycardPrearmTrigger>(delegate_, 0.3, 0.3);
    }
    void TearDown() override { HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(0); }
    void press()
    {
        trigger_->menuButtonDown();
        trigger_->menuButtonUp();
    }
    static void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    static void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    std::shared_ptr<HTRecordingPrearmDelegate> delegate_ = std::make_shared<HTRecordingPrearmDelegate>();
    std::shared_ptr<HTPaycardPrearmTrigger> trigger_;
    std::shared_ptr<FNNotificationObservation> observation_;
};

// Down, up, down within 0.3 s posts the notification at once and tells the delegate a turn later;
// a later time-out of the first press says nothing.
TEST_F(HTPaycardPrearmTriggerTest, DoublePressFires)
{
    press();
    EXPECT_TRUE(trigger_->isTrackingUserInput());
    advance(0.2);
    trigger_->menuButtonDown();
    EXPECT_EQ(delegate_->events, Events{"posted"});
    EXPECT_FALSE(trigger_->isTrackingUserInput());
    runUntilIdle();
    EXPECT_EQ(delegate_->events, (Events{"posted", "fire"}));
    trigger_->menuButtonUp();
    advance(0.5);
    EXPECT_EQ(delegate_->events, (Events{"posted", "fire"}));
    // A third press starts a new attempt.
    press();
    advance(0.31);
    EXPECT_EQ(delegate_->events, (Events{"posted", "fire", "press time-out"}));
}

// Presses and fingers as the trigger counts them: a second down without an up is the same press;
// presses while the sensor matches count for nothing; a finger starts its time-out only from idle,
// and a press silences it.
TEST_F(HTPaycardPrearmTriggerTest, WhatCounts)
{
    struct Case {
        const char* name;
        std::vector<const char*> steps;
        Events events;
    };
    const Case cases[] = {
        {"two downs, no up", {"down", "down", "up", "wait"}, {"press time-out"}},
        {"presses too far apart", {"press", "wait", "press", "wait"}, {"press time-out", "press time-out"}},
        {"while matching", {"match", "press", "press", "wait"}, {}},
        {"a finger alone", {"finger", "wait"}, {"finger time-out"}},
        {"a finger, then a press", {"finger", "press", "wait"}, {"press time-out"}},
        {"a press, then a finger", {"press", "finger", "press"}, {"posted", "fire"}},
        {"a finger while matching", {"match", "finger", "wait"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate_->events.clear();
        trigger_ = std::make_shared<HTPaycardPrearmTrigger>(delegate_, 0.3, 0.3);
        for (const std::string step : c.steps) {
            if (step == "down")
                trigger_->menuButtonDown();
            else if (step == "up")
                trigger_->menuButtonUp();
            else if (step == "press")
                press();
            else if (step == "finger")
                trigger_->fingerOn();
            else if (step == "match")
                HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(1);
            else
                advance(0.31);
        }
        runUntilIdle();
        EXPECT_EQ(delegate_->events, c.events);
        EXPECT_FALSE(trigger_->isTrackingUserInput());
        HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(0);
    }
}

// The accessibility home-click speed lengthens both time-outs by what it adds to 0.3 s; at 0.3 s
// or less, or switched off, they stay.
TEST_F(HTPaycardPrearmTriggerTest, HomeClickSpeedLengthensTheTimeouts)
{
    struct Case {
        bool enabled;
        double speed;
        double timeout;
    };
    for (const Case& c : {Case{true, 0.7, 0.7}, Case{true, 0.3, 0.3}, Case{true, 0.2, 0.3}, Case{false, 0.7, 0.3}}) {
        SCOPED_TRACE(c.speed);
        FCPreferencesSetValue("HomeClickEnabled", c.enabled, kACSPreferencesDomain, kFCPreferencesCurrentUser,
                              kFCPreferencesAnyHost);
        FCPreferencesSetValue("HomeClickSpeed", c.speed, kACSPreferencesDomain, kFCPreferencesCurrentUser,
                              kFCPreferencesAnyHost);
        auto trigger = std::make_shared<HTPaycardPrearmTrigger>(delegate_, 0.3, 0.3);
        EXPECT_NEAR(trigger->fingerDownTimeout(), c.timeout, 1e-6);
        EXPECT_NEAR(trigger->menuPressTimeout(), c.timeout, 1e-6);
        trigger_->accessibilityHomeClickTimeoutsChanged();
        EXPECT_NEAR(trigger_->menuPressTimeout(), c.timeout, 1e-6);
    }
    // With 0.7 s a second press 0.6 s after the first still fires.
    delegate_->events.clear();
    FCPreferencesSetValue("HomeClickEnabled", true, kACSPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
    trigger_ = std::make_shared<HTPaycardPrearmTrigger>(delegate_, 0.3, 0.3);
    press();
    advance(0.6);
    press();
    runUntilIdle();
    EXPECT_EQ(delegate_->events, (Events{"posted", "fire"}));
}

} // namespace
