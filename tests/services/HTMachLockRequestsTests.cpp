#include "services/HTMachServicesTestCase.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kBiometricEntitlement = "com.varnel.hearth.biometricUnlockSuppression";

class HTMachLockRequestsTest : public HTMachServicesTestCase {
protected:
    int assertBiometric(const std::shared_ptr<GWAuditToken>& from, const std::string& reason, const std::shared_ptr<MPPort>& port,
                        std::uint8_t kind)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000105).string(reason).port(port->makeSendRight()).uint8(kind).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    static std::shared_ptr<HTUIBiometricEventMonitor> monitor() { return HTUIBiometricEventMonitor::sharedInstance(); }
};

// Kind 0 turns matching off and kind 1 its cancellation while the client's port lives; kind 2 is
// accepted and only lets its port go; an unentitled caller is refused.
TEST_F(HTMachLockRequestsTest, BiometricAssertionsLastWhileTheirPortsLive)
{
    auto peer = daemon("com.varnel.pay", {kBiometricEntitlement});
    auto matching = MPPort::make();
    auto cancelation = MPPort::make();
    auto other = MPPort::make();
    EXPECT_EQ(assertBiometric(peer, "pay", matching, 0), 0);
    EXPECT_EQ(assertBiometric(peer, "hold", cancelation, 1), 0);
    EXPECT_EQ(assertBiometric(peer, "other", other, 2), 0);
    runUntilIdle();
    EXPECT_EQ(monitor()->matchingDisabledRequesters(), std::set<std::string>{"pay"});
    EXPECT_EQ(monitor()->matchingCancelationDisabledRequesters(), std::set<std::string>{"hold"});

    other.reset();
    runUntilIdle();
    EXPECT_TRUE(monitor()->isMatchingDisabled());
    EXPECT_TRUE(monitor()->isMatchingCancelationDisabled());
    matching.reset();
    runUntilIdle();
    EXPECT_FALSE(monitor()->isMatchingDisabled());
    EXPECT_TRUE(monitor()->isMatchingCancelationDisabled());
    cancelation.reset();
    runUntilIdle();
    EXPECT_FALSE(monitor()->isMatchingCancelationDisabled());

    auto refusedPort = MPPort::make();
    EXPECT_EQ(assertBiometric(daemon("com.varnel.plain"), "pay", refusedPort, 0), 5);
    EXPECT_FALSE(monitor()->isMatchingDisabled());
}

// The lock state answers whether the interface is locked and whether the passcode locks it.
TEST_F(HTMachLockRequestsTest, LockStateAnswersTheInterfaceLock)
{
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000034).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_EQ(reply->word(0), 0u);
    EXPECT_EQ(reply->word(1), 0u);
}

// Another process locks the phone, forced, whatever its auto-lock; asking for limited features
// limits nothing on a phone without a passcode (nothing would lift them).
TEST_F(HTMachLockRequestsTest, LockDeviceLocksAndLimitsOnlyWithAPasscode)
{
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000090).int32(0).int32(1).build(), daemon("com.varnel.findmy"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(HTDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock());
}

} // namespace
