#include "gestures/HTButtonsTestCase.h"

#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPaycardPrearmTrigger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The demo phone, locked, with the home button pressed as its user presses it.
class HTLockScreenPrearmTest : public HTButtonsTestCase {
protected:
    void SetUp() override
    {
        HTButtonsTestCase::SetUp();
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTBiometricEventTimestampNotificationPrearmMatch, nullptr, nullptr, [this](const auto&) { ++prearmPosts_; });
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        log_.clear();
    }
    void TearDown() override { HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(0); }
    void down() { homeButtonDown(); }
    void up() { homeButtonUp(); }

    int prearmPosts_ = 0;
    std::shared_ptr<FNNotificationObservation> observation_;
};

// Down, up, down within 0.3 s pre-arms: the notification goes out, and the manager, with no
// payment interface to show, keeps the finger on the sensor from unlocking; presses then no longer count.
TEST_F(HTLockScreenPrearmTest, HomeDoublePressWhileLockedReachesTheTrigger)
{
    down();
    up();
    advance(0.1);
    down();
    EXPECT_EQ(prearmPosts_, 1);
    up();
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: CONSUME - DONT CARE ON FIRE"));
    EXPECT_EQ(HTUIBiometricEventMonitor::sharedInstance()->matchMode(), 1);
    // While the sensor is consumed, presses do not count.
    down();
    up();
    down();
    up();
    EXPECT_EQ(prearmPosts_, 1);
}

// One press and no second: the press time-out hands the sensor back to matching.
TEST_F(HTLockScreenPrearmTest, LonePressTimesOutToMatching)
{
    HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(0);
    down();
    up();
    advance(0.35);
    EXPECT_EQ(prearmPosts_, 0);
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: MATCH - TIMEOUT DOUBLE TAP WITH FINGER OFF"));
    EXPECT_EQ(HTUIBiometricEventMonitor::sharedInstance()->matchMode(), 0);
}

} // namespace
