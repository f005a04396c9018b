#include "workspace/HTUnlockedShellTestCase.h"

#include "device/HTWiFiManager.h"
#include "foundation/FNNotificationCenter.h"
#include "managedconfig/MNProfileConnection.h"
#include "statusbar/HTStatusBarData.h"
#include "statusbar/HTStatusBarTestSupport.h"
#include "support/HTTestImages.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"
#include "wifi/WLWiFi.h"

#include <gtest/gtest.h>

namespace {

// The booted demo phone with its simulated Wi-Fi device, on no network yet.
class HTWiFiManagerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        device_ = WLManagerClient::create()->copyDevices().front();
        runUntilIdle();
    }
    static WLNetworkRef network(const std::string& ssid, bool hotspot = false)
    {
        return std::make_shared<const WLNetwork>(WLNetwork{ssid, hotspot, {}});
    }
    void join(const WLNetworkRef& network)
    {
        device_->associate(network);
        runUntilIdle();
    }
    static void setWiFiPrimary(bool primary)
    {
        const FNValue value = primary ? FNValue::dictionary({{kNRDynamicStorePropNetPrimaryInterface, FNValue("en0")}})
                                      : FNValue::dictionary({{kNRDynamicStorePropNetPrimaryInterface, FNValue("pdp_ip0")}});
        NRDynamicStore::setValue(NRDynamicStoreKeyCreateNetworkGlobalEntity(kNRDynamicStoreDomainState, kNREntNetIPv4), value);
    }
    int heard(const char* name)
    {
        if (!observations_.contains(name))
            observations_[name] = FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const auto&) { ++counts_[name]; });
        return counts_[name];
    }
    std::shared_ptr<WLDeviceClient> device_;
    std::map<std::string, std::shared_ptr<FNNotificationObservation>> observations_;
    std::map<std::string, int> counts_;
};

} // namespace

// Bars follow the scaled RSSI of a link-quality report while associated; a report that is not a
// number counts as 0; off any network the signal is 0 bars and RSSI 0, whatever the report says.
TEST_F(HTWiFiManagerTest, BarsFromLinkQualityReports)
{
    struct Case {
        const char* name;
        bool associated;
        FNValue report;
        int bars;
        int rssi;
    };
    const Case cases[] = {
        {"half", true, FNValue::dictionary({{"SCALED_RSSI", FNValue(0.5)}, {"RSSI", FNValue(-60)}}), 2, -60},
        {"strong", true, FNValue::dictionary({{"SCALED_RSSI", FNValue(0.9)}, {"RSSI", FNValue(-40)}}), 3, -40},
        {"a third", true, FNValue::dictionary({{"SCALED_RSSI", FNValue(1.0 / 3)}, {"RSSI", FNValue(-75)}}), 1, -75},
        {"zero", true, FNValue::dictionary({{"SCALED_RSSI", FNValue(0.0)}, {"RSSI", FNValue(-90)}}), 1, -90},
        {"negative", true, FNValue::dictionary({{"SCALED_RSSI", FNValue(-0.4)}}), 1, 0},
        {"missing", true, FNValue::dictionary({{"RSSI", FNValue(-70)}}), 1, -70},
        {"not numbers", true, FNValue::dictionary({{"SCALED_RSSI", FNValue("0.9")}, {"RSSI", FNValue("x")}}), 1, 0},
        {"not associated", false, FNValue::dictionary({{"SCALED_RSSI", FNValue(0.9)}, {"RSSI", FNValue(-40)}}), 0, 0},
    };
    auto wifi = HTWiFiManager::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        join(c.associated ? network("Home") : nullptr);
        device_->reportLinkQuality(c.report);
        runUntilIdle();
        EXPECT_EQ(wifi->isAssociated(), c.associated);
        EXPECT_EQ(wifi->signalStrengthBars(), c.bars);
        EXPECT_EQ(wifi->signalStrengthRSSI(), c.rssi);
    }
}

// Reports that change nothing post nothing; a report without a dictionary is dropped; the link's
// own refresh reads the device's properties.
TEST_F(HTWiFiManagerTest, SignalNotifiedOnChangeOnly)
{
    auto wifi = HTWiFiManager::sharedInstance();
    device_->setRSSI(0.9, -45);
    join(network("Home"));
    EXPECT_EQ(wifi->signalStrengthBars(), 3);
    EXPECT_EQ(wifi->signalStrengthRSSI(), -45);
    const int before = heard(HTWifiSignalStrengthChangedNotification);
    const FNValue report = FNValue::dictionary({{"SCALED_RSSI", FNValue(0.5)}, {"RSSI", FNValue(-60)}});
    for (const FNValue& each : {report, report, FNValue(), FNValue(7)})
        device_->reportLinkQuality(each);
    runUntilIdle();
    EXPECT_EQ(heard(HTWifiSignalStrengthChangedNotification), before + 1);
    EXPECT_EQ(wifi->signalStrengthBars(), 2);
}

// Joining another network while Wi-Fi is primary, before the network configuration says so, arms
// one 5 s timeout; on expiry the new network is taken as primary and that is announced.
TEST_F(HTWiFiManagerTest, JoiningWhilePrimaryTimesOut)
{
    auto wifi = HTWiFiManager::sharedInstance();
    join(network("Home"));
    setWiFiPrimary(true);
    runUntilIdle();
    EXPECT_TRUE(wifi->isPrimaryInterface());
    const int before = heard(HTWifiManagerPrimaryInterfaceMayHaveChangedNotification);
    join(network("Cafe"));
    EXPECT_FALSE(wifi->isPrimaryInterface());
    // A second change before the timeout arms no second timer.
    join(nullptr);
    join(network("Cafe"));
    advance(4.9);
    EXPECT_FALSE(wifi->isPrimaryInterface());
    EXPECT_EQ(heard(HTWifiManagerPrimaryInterfaceMayHaveChangedNotification), before);
    advance(0.2);
    EXPECT_TRUE(wifi->isPrimaryInterface());
    EXPECT_EQ(heard(HTWifiManagerPrimaryInterfaceMayHaveChangedNotification), before + 1);
    advance(10);
    EXPECT_EQ(heard(HTWifiManagerPrimaryInterfaceMayHaveChangedNotification), before + 1);
}

// A network left stays the previous one: Wi-Fi turning primary with no current network marks it,
// and Wi-Fi is the primary interface again once the device is back on that same network.
TEST_F(HTWiFiManagerTest, PreviousNetworkMarkedPrimary)
{
    auto wifi = HTWiFiManager::sharedInstance();
    setWiFiPrimary(false);
    join(network("Home"));
    join(nullptr);
    setWiFiPrimary(true);
    runUntilIdle();
    EXPECT_FALSE(wifi->isPrimaryInterface());
    join(network("Home"));
    EXPECT_TRUE(wifi->isPrimaryInterface());
    EXPECT_EQ(wifi->currentNetworkName(), "Home");
    setWiFiPrimary(false);
    runUntilIdle();
    EXPECT_FALSE(wifi->isPrimaryInterface());
}

// Power changes through the device's callback, each of which is announced, changed or not.
TEST_F(HTWiFiManagerTest, PowerFollowsTheDevice)
{
    auto wifi = HTWiFiManager::sharedInstance();
    EXPECT_TRUE(wifi->isPowered());
    const int before = heard(HTWifiManagerPowerStateDidChangeNotification);
    wifi->setPowered(false);
    runUntilIdle();
    EXPECT_FALSE(wifi->isPowered());
    device_->setPower(false);
    runUntilIdle();
    EXPECT_EQ(heard(HTWifiManagerPowerStateDidChangeNotification), before + 2);
    EXPECT_TRUE(wifi->devicePresent());
}

// Resetting forgets the networks that no profile installed and the permission to enable; the join
// mode and custom settings go only when no profile installs networks.
TEST_F(HTWiFiManagerTest, ResetSettings)
{
    struct Case {
        const char* name;
        FNValue managed;
        std::vector<std::string> kept;
        bool settingsKept;
    };
    const Case cases[] = {
        {"no profile", FNValue(), {}, false},
        {"empty profile", FNValue::array(), {}, false},
        {"managed office", FNValue::array({FNValue("Office")}), {"Office"}, true},
    };
    auto wifi = HTWiFiManager::sharedInstance();
    auto manager = WLManagerClient::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(c.managed, MNSettingManagedWiFiNetworkNames);
        for (const char* ssid : {"Home", "Office"})
            WLManagerClient::addKnownNetwork(network(ssid));
        wifi->setWiFiEnabled(true);
        manager->setProperty("JoinMode", FNValue("Automatic"));
        manager->setProperty("Custom network settings", FNValue::dictionary({{"x", FNValue(1)}}));
        EXPECT_TRUE(wifi->wiFiEnabled());
        wifi->resetSettings();
        std::vector<std::string> kept;
        const auto known = wifi->knownNetworks();
        ASSERT_TRUE(known);
        for (const auto& each : *known)
            kept.push_back(each->ssid);
        EXPECT_EQ(kept, c.kept);
        EXPECT_FALSE(wifi->wiFiEnabled());
        EXPECT_TRUE(manager->copyProperty("AllowEnable").isNull());
        EXPECT_EQ(manager->copyProperty("JoinMode").isNull(), !c.settingsKept);
        EXPECT_EQ(manager->copyProperty("Custom network settings").isNull(), !c.settingsKept);
    }
}

// The status bar's data-network item follows the link while the data connection is Wi-Fi: a
// hotspot is shown as such, and the bars follow the link-quality reports.
TEST_F(HTWiFiManagerTest, StatusBarFollowsTheLink)
{
    HTReportRadioInService("Hearth", 4);
    struct Case {
        const char* name;
        bool hotspot;
        double scaled;
        std::uint32_t type;
        int bars;
    };
    const Case cases[] = {
        {"home, weak", false, 0.2, 5, 1},
        {"home, strong", false, 0.9, 5, 3},
        {"hotspot", true, 0.5, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        join(network(c.hotspot ? "Pocket" : "Home", c.hotspot));
        runUntilIdle();
        // Traffic leaves through the joined Wi-Fi.
        NRDynamicStore::setValue(NRDynamicStoreKeyCreateNetworkGlobalEntity(kNRDynamicStoreDomainState, kNREntNetIPv4),
                                 FNValue::dictionary({{kNRDynamicStorePropNetPrimaryInterface, "en0"}}));
        device_->reportLinkQuality(FNValue::dictionary({{"SCALED_RSSI", FNValue(c.scaled)}, {"RSSI", FNValue(-50)}}));
        runUntilIdle();
        const auto& data = PWStatusBarServer::currentData();
        EXPECT_TRUE(data.itemIsEnabled[kHTStatusBarItemDataNetwork]);
        EXPECT_EQ(data.dataNetworkType, c.type);
        EXPECT_EQ(data.wifiSignalStrengthBars, c.bars);
    }
    join(network("Home"));
    device_->reportLinkQuality(FNValue::dictionary({{"SCALED_RSSI", FNValue(0.5)}, {"RSSI", FNValue(-50)}}));
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("wifi-two-bars", 1));
}
