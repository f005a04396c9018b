#include "workspace/HTUnlockedShellTestCase.h"

#include "foundation/FNNotificationCenter.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYRegistration.h"
#include "wifi/NEVPNSessions.h"
#include "wifi/NRPreferences.h"
#include "wifi/WLWiFi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The demo phone whose VPN status comes from the sessions of its VPN configurations: an office
// VPN, a per-application VPN, a disabled always-on VPN and one of the system's own (grade 3).
class HTVPNSessionsTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        vpn_session_set_use_as_system_vpn_for_simulation(true);
        VPNConfigurationManager::setConfigurationsForSimulation(configurations());
        runUntilIdle();
    }
    static NEConfigurations configurations()
    {
        const NEVPNProtocol on{true};
        const NEVPNProtocol off{false};
        return {std::make_shared<NEConfiguration>("office", 1, on, std::nullopt, std::nullopt),
                std::make_shared<NEConfiguration>("mail", 1, std::nullopt, on, std::nullopt),
                std::make_shared<NEConfiguration>("always", 1, std::nullopt, std::nullopt, off),
                std::make_shared<NEConfiguration>("system", 3, on, std::nullopt, std::nullopt)};
    }
    void set(const char* identifier, int type, int status)
    {
        vpn_session_set_status_for_simulation(identifier, type, status);
        runUntilIdle();
    }
    static HTVPNConnectionStatus status() { return HTTelephonyManager::sharedTelephonyManager()->vpnConnectionStatus(); }
};

} // namespace

// The enabled sessions decide: connected anywhere is on, else connecting, reasserting or
// disconnecting is transitioning; disabled protocols and the system's own configurations count for
// nothing.
TEST_F(HTVPNSessionsTest, StatusFromEveryEnabledSession)
{
    struct Row {
        const char* name;
        int office;
        int mail;
        int always;
        int system;
        HTVPNConnectionStatus expected;
    };
    const Row rows[] = {
        {"connecting and connected", kVPNSessionStatusConnecting, kVPNSessionStatusConnected, 1, 1, HTVPNConnectionStatusOn},
        {"connecting and disconnecting", kVPNSessionStatusConnecting, kVPNSessionStatusDisconnecting, 1, 1,
         HTVPNConnectionStatusTransitioning},
        {"reasserting", kVPNSessionStatusReasserting, 1, 1, 1, HTVPNConnectionStatusTransitioning},
        {"all disconnected", 1, 1, 1, 1, HTVPNConnectionStatusOff},
        {"only a disabled protocol connected", 1, 1, kVPNSessionStatusConnected, 1, HTVPNConnectionStatusOff},
        {"only the system's own connected", 1, 1, 1, kVPNSessionStatusConnected, HTVPNConnectionStatusOff},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set("office", kVPNSessionTypeVPN, row.office);
        set("mail", kVPNSessionTypeAppVPN, row.mail);
        set("always", kVPNSessionTypeAlwaysOnVPN, row.always);
        set("system", kVPNSessionTypeVPN, row.system);
        EXPECT_EQ(status(), row.expected);
    }
}

// Going on posts the change once; from transitioning to off posts nothing; the selected VPN
// service's connection is not listened to while the sessions are.
TEST_F(HTVPNSessionsTest, OnPostsOnceAndTheSelectedServiceIsIgnored)
{
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTVPNConnectionChangedNotification, nullptr, nullptr, [&](const auto&) { ++posted; });
    NRPreferences::setSelectedVPNService("office-service");
    NRNetworkConnection::setStatusForService("office-service", 2);
    runUntilIdle();
    EXPECT_EQ(status(), HTVPNConnectionStatusOff);
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusConnected);
    set("mail", kVPNSessionTypeAppVPN, kVPNSessionStatusConnected);
    EXPECT_EQ(status(), HTVPNConnectionStatusOn);
    EXPECT_EQ(posted, 1);
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusDisconnecting);
    set("mail", kVPNSessionTypeAppVPN, kVPNSessionStatusDisconnected);
    EXPECT_EQ(status(), HTVPNConnectionStatusTransitioning);
    EXPECT_EQ(posted, 2);
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusDisconnected);
    EXPECT_EQ(status(), HTVPNConnectionStatusOff);
    EXPECT_EQ(posted, 2);
}

// A change of the configurations cancels every session and makes them anew; the fresh answers set
// the status again, and a removed configuration's session no longer counts.
TEST_F(HTVPNSessionsTest, ConfigurationChangeRemakesTheSessions)
{
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusConnected);
    ASSERT_EQ(status(), HTVPNConnectionStatusOn);
    const int created = vpn_session_created_count_for_simulation();
    const int cancelled = vpn_session_cancelled_count_for_simulation();
    VPNConfigurationManager::setConfigurationsForSimulation(configurations());
    runUntilIdle();
    EXPECT_EQ(vpn_session_cancelled_count_for_simulation(), cancelled + 2);
    EXPECT_EQ(vpn_session_created_count_for_simulation(), created + 2);
    EXPECT_EQ(status(), HTVPNConnectionStatusOn);

    auto remaining = configurations();
    remaining.erase(remaining.begin());
    VPNConfigurationManager::setConfigurationsForSimulation(remaining);
    runUntilIdle();
    EXPECT_EQ(status(), HTVPNConnectionStatusOff);
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusConnected);
    EXPECT_EQ(status(), HTVPNConnectionStatusOff);
}

// Traffic behind a VPN leaves through Wi-Fi although the VPN's interface is primary: while a
// session is not off the joined Wi-Fi is the data connection; going from transitioning to off
// posts no VPN change but still checks Wi-Fi again, and the cellular type comes back.
TEST_F(HTVPNSessionsTest, TheWiFiCheckFollowsEveryStatusChange)
{
    TYSimulatedRadio::sharedInstance()->reportInService("Hearth Mobile", 4);
    WLManagerClient::create()->copyDevices().front()->associate(std::make_shared<const WLNetwork>(WLNetwork{"Office", false, {}}));
    runUntilIdle();
    NRDynamicStore::setValue(NRDynamicStoreKeyCreateNetworkGlobalEntity(kNRDynamicStoreDomainState, kNREntNetIPv4),
                             FNValue::dictionary({{kNRDynamicStorePropNetPrimaryInterface, FNValue("utun0")}}));
    runUntilIdle();
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    ASSERT_EQ(telephony->dataConnectionType(), HTDataConnectionTypeLTE);
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTVPNConnectionChangedNotification, nullptr, nullptr, [&](const auto&) { ++posted; });
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusConnecting);
    EXPECT_EQ(status(), HTVPNConnectionStatusTransitioning);
    EXPECT_EQ(telephony->dataConnectionType(), HTDataConnectionTypeWiFi);
    set("office", kVPNSessionTypeVPN, kVPNSessionStatusDisconnected);
    EXPECT_EQ(status(), HTVPNConnectionStatusOff);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(telephony->dataConnectionType(), HTDataConnectionTypeLTE);
}
