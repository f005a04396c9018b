#include "aggregation/AGClient.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTPlinthDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTBiometricEventLogger.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLoggerTestUnlockScalar = "com.varnel.fingerprint.ht.fingerprintUnlocks";

// The logger on a fresh device, fed the notifications the lock screen posts at each step.
class HTBiometricEventLoggerTest : public testing::Test {
protected:
    static void post(const char* name, const FNValue& userInfo = FNValue())
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr, userInfo);
    }
    static void fingerOn(bool screenOn)
    {
        post(HTBiometricEventTimestampNotificationFingerOn, FNValue::dictionary({{HTBiometricEventScreenIsOnKey, screenOn}}));
    }
    static std::int64_t unlocks() { return AGClientValueForScalarKey(kLoggerTestUnlockScalar); }
    static bool traced(std::uint32_t code)
    {
        const auto points = KNRecentTracePointsForTesting();
        return std::ranges::any_of(points, [code](const KNTracePoint& point) { return point.code == code; });
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
};

} // namespace

// A finger-on keeps its time and screen state and a keybag unlock after it counts one fingerprint
// unlock; the unlock animation then clears both times. A keybag unlock with no finger-on first
// (or after the animation cleared it) counts nothing.
TEST_F(HTBiometricEventLoggerTest, CountsOnlyUnlocksThatFollowAFinger)
{
    auto logger = HTBiometricEventLogger::sharedInstance();
    const auto before = unlocks();
    post(HTBiometricEventTimestampNotificationKeybagUnlock);
    EXPECT_EQ(unlocks(), before);

    post(HTLockScreenWillAnimateDeactivation);
    clock_.clock().advance(1);
    fingerOn(true);
    EXPECT_NE(logger->fingerOnTime(), 0u);
    EXPECT_TRUE(logger->fingerOnWithScreenOn());
    post(HTBiometricEventTimestampNotificationKeybagUnlock);
    EXPECT_EQ(unlocks(), before + 1);
    EXPECT_NE(logger->keybagUnlockTime(), 0u);

    post(HTLockScreenWillAnimateDeactivation);
    EXPECT_EQ(logger->fingerOnTime(), 0u);
    EXPECT_EQ(logger->keybagUnlockTime(), 0u);
    EXPECT_FALSE(logger->fingerOnWithScreenOn());
    post(HTBiometricEventTimestampNotificationKeybagUnlock);
    EXPECT_EQ(unlocks(), before + 1);
}

// A deactivation after only a finger-on records nothing of the animation and forgets the finger.
TEST_F(HTBiometricEventLoggerTest, DeactivationAfterOnlyAFingerForgetsIt)
{
    auto logger = HTBiometricEventLogger::sharedInstance();
    clock_.clock().advance(1);
    fingerOn(false);
    ASSERT_NE(logger->fingerOnTime(), 0u);
    EXPECT_FALSE(logger->fingerOnWithScreenOn());
    post(HTLockScreenWillAnimateDeactivation);
    EXPECT_EQ(logger->fingerOnTime(), 0u);
}

// With trace points switched on, events 0 to 3 emit their codes (0x2B841770 + 4 x index); the
// later events have none, and an index past the table is taken without harm.
TEST_F(HTBiometricEventLoggerTest, TracePointsWhenSwitchedOn)
{
    HTPlinthDefaults().setSignpostsEnabled(true);
    HTPlinthDefaults().setLogTimestampsEnabled(true);
    auto logger = HTBiometricEventLogger::sharedInstance();
    for (unsigned index = 0; index <= 3; ++index)
        logger->timestampEvent(index);
    for (std::uint32_t code : {0x2B841770u, 0x2B841774u, 0x2B841778u, 0x2B84177Cu})
        EXPECT_TRUE(traced(code)) << std::hex << code;
    logger->timestampEvent(4);
    logger->timestampEvent(9);
    EXPECT_FALSE(traced(0x2B841780u));
    EXPECT_FALSE(traced(0x2B841794u));
}
