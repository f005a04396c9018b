#include "services/HTMachServicesTestCase.h"

#include "alerts/HTAlert.h"
#include "core/HTDefaults.h"
#include "core/HTPluginManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeEntryAlertViewController.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"
#include "workspace/HTWorkspaceAlerts.h"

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
    int enableBundle(bool enable, const std::string& name, const FNValue& context, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000029).uint8(enable).string(name).propertyList(context).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    static std::shared_ptr<HTLockScreenPluginController> plugins()
    {
        return HTTestLockScreen()->pluginController();
    }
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

// Only a daemon of the system or a process entitled to the lock button may lock the device, by
// either request; an application or a process the shell does not know is refused with a log line
// and the device stays unlocked.
TEST_F(HTMachLockRequestsTest, OnlySystemClientsAndEntitledProcessesLock)
{
    SHProcessManager::sharedInstance()->setEntitlementsForBundleIdentifier(
        "com.example.trailmap", FNValue::dictionary({{"com.varnel.hearth.setWantsLockButtonEvents", true}}));
    launch("com.example.puzzler");
    launch("com.example.trailmap");
    struct Case {
        const char* who;
        std::shared_ptr<GWAuditToken> token;
        bool locks;
    };
    const Case cases[] = {
        {"a daemon", daemon("com.varnel.findmy"), true},
        {"an entitled application", process("com.example.trailmap")->auditToken(), true},
        {"an application", process("com.example.puzzler")->auditToken(), false},
        {"an unknown process", stranger_, false},
    };
    for (const Case& c : cases)
        for (bool withOptions : {false, true}) {
            SCOPED_TRACE(FNFormat("%s, %s", c.who, withOptions ? "with options" : "plain"));
            ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
            FNLogCapture log;
            auto request = withOptions ? MPRequestBuilder(2000090).int32(0).int32(0).build() : MPRequestBuilder(2000036).int32(0).build();
            auto reply = call(kHTMainServiceName, std::move(request), c.token);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->result(), c.locks ? 0 : 5);
            runTransitions();
            EXPECT_EQ(HTLockScreenManager::sharedInstance()->isUILocked(), c.locks);
            EXPECT_EQ(log.contains("Authentication failure"), !c.locks);
            if (c.locks) {
                HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
                runTransitions();
            }
        }
}

// A daemon enables and disables a lock-screen plug-in bundle, its context carrying what the
// daemon gave; an application that is no system application needs the entitlement, and its
// context starts with its bundle identifier.
TEST_F(HTMachLockRequestsTest, LockScreenBundlesFromOtherProcesses)
{
    HTTestPlugins bundles;
    bundles.installLockScreenPlugin("RequestedPlugin", {{"pluginPriority", 1}});
    SHProcessManager::sharedInstance()->setEntitlementsForBundleIdentifier(
        "com.example.trailmap", FNValue::dictionary({{"com.varnel.hearth.activateawayviewplugins", true}}));
    launch("com.example.puzzler");
    launch("com.example.trailmap");
    ASSERT_EQ(call(kHTMainServiceName, MPRequestBuilder(2000036).int32(0).build(), daemon("com.varnel.findmy"))->result(), 0);
    runTransitions();

    EXPECT_EQ(enableBundle(true, "RequestedPlugin", FNValue::dictionary({{"route", 7}}), daemon("com.varnel.navd")), 0);
    runUntilIdle();
    ASSERT_EQ(plugins()->activePluginBundleName(), std::optional<std::string>("RequestedPlugin"));
    auto plugin = plugins()->activePlugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->activationContext(), FNValue::dictionary({{"route", 7}}));
    EXPECT_EQ(enableBundle(false, "RequestedPlugin", FNValue(), daemon("com.varnel.navd")), 0);
    runUntilIdle();
    EXPECT_FALSE(plugins()->activePluginBundleName());

    FNLogCapture log;
    EXPECT_EQ(enableBundle(true, "RequestedPlugin", FNValue(), process("com.example.puzzler")->auditToken()), 5);
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.activateawayviewplugins required to use _HTXXEnableLockScreenBundle"));
    EXPECT_FALSE(plugins()->activePluginBundleName());

    EXPECT_EQ(enableBundle(true, "RequestedPlugin", FNValue::dictionary({{"HTApplicationBundleIdentifierKey", "given"}}),
                           process("com.example.trailmap")->auditToken()),
              0);
    runUntilIdle();
    plugin = plugins()->activePlugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->activationContext(), FNValue::dictionary({{"HTApplicationBundleIdentifierKey", "given"}}))
        << "the client's entries override";
}

// An unlock asked for by another process brings up the passcode entry.
TEST_F(HTMachLockRequestsTest, RequestedUnlockShowsThePasscodeEntry)
{
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000035).build(), daemon("com.varnel.wallet"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<HTPasscodeEntryAlertViewController>(HTWorkspaceActiveAlert()));
}

} // namespace
