#include "gestures/HTButtonsTestCase.h"

#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPaycardPrearmTrigger.h"
#include "payments/PYPaymentService.h"
#include "support/HTTestLockScreen.h"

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
    // Down, up, down, up within the press time-out, and the queued callbacks run.
    void doublePress()
    {
        down();
        up();
        advance(0.1);
        down();
        up();
        runUntilIdle();
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static bool topGrabberHidden() { return HTTestLockScreen(manager())->lockScreenView()->isTopGrabberHidden(); }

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

// With payment hardware the double press brings up the default pass from source 0: the sensor is
// handed to the payment interface and the lock screen gives up its top grabber while it shows;
// another double press then does nothing. The interface going away gives both back, once.
TEST_F(HTLockScreenPrearmTest, DoublePressPresentsThePaymentInterfaceUntilItGoes)
{
    PYPaymentService::setContactlessInterfaceAvailable(true);
    ASSERT_FALSE(topGrabberHidden());
    doublePress();
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: PRESENTING PAYMENT INTERFACE"));
    ASSERT_EQ(PYPaymentService::presentations().size(), 1u);
    EXPECT_EQ(PYPaymentService::presentations()[0].passUniqueIdentifier, std::nullopt) << "the default pass";
    EXPECT_EQ(PYPaymentService::presentations()[0].source, 0);
    EXPECT_TRUE(manager()->isPresentingPaycardInterface());
    EXPECT_TRUE(topGrabberHidden()) << "nothing pulls down over the payment interface";
    EXPECT_TRUE(manager()->isUILocked());

    advance(1);
    log_.clear();
    doublePress();
    EXPECT_EQ(PYPaymentService::presentations().size(), 1u) << "shown once";
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: IGNORING TRIGGERDIDFIRE (_presentingPaycardInterface: YES, _isUILocked: YES, "
                              "inSteward: NO)"));

    HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(1);
    PYPaymentService::dismissContactlessInterface({"pass-1"}, 2);
    runUntilIdle();
    EXPECT_TRUE(manager()->isPresentingPaycardInterface()) << "an interface shown from elsewhere is not this one";

    PYPaymentService::dismissContactlessInterface({"pass-1"}, 0);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: contactlessInterfaceDidDismissForPassesWithUniqueIdentifiers:fromSource:"));
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: MATCH - DISMISS"));
    EXPECT_FALSE(manager()->isPresentingPaycardInterface());
    EXPECT_TRUE(manager()->justDismissedPaycardInterface());
    EXPECT_EQ(HTUIBiometricEventMonitor::sharedInstance()->matchMode(), 0) << "the sensor matches again";
    EXPECT_FALSE(topGrabberHidden());
}

// A broken connection to the payment service ends the interface that shows, and only that.
TEST_F(HTLockScreenPrearmTest, AnInterruptionEndsTheShownPaymentInterface)
{
    PYPaymentService::setContactlessInterfaceAvailable(true);
    PYPaymentService::interruptConnection();
    runUntilIdle();
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: paymentServiceReceivedInterruption"));
    EXPECT_FALSE(log_.contains("HTPaycardPrearmTrigger: MATCH - DISMISS")) << "nothing was shown";
    EXPECT_FALSE(manager()->justDismissedPaycardInterface());

    doublePress();
    ASSERT_TRUE(manager()->isPresentingPaycardInterface());
    PYPaymentService::interruptConnection();
    runUntilIdle();
    EXPECT_TRUE(log_.contains("HTPaycardPrearmTrigger: MATCH - DISMISS"));
    EXPECT_FALSE(manager()->isPresentingPaycardInterface());
    EXPECT_FALSE(topGrabberHidden());
}

} // namespace
