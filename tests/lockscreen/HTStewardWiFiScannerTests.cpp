#include "support/HTShellTestCase.h"

#include "lockscreen/HTStewardWiFiScanner.h"
#include "wifi/WLWiFi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// What one scan reported, written on the scanning thread and read on the main one.
struct HTScanReport {
    std::mutex mutex;
    int calls = 0;
    std::optional<std::vector<std::string>> countries;
};

// The demo phone's simulated Wi-Fi device (not booted: the scanner needs only the service).
class HTStewardWiFiScannerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        auto manager = WLManagerClient::create();
        ASSERT_TRUE(manager);
        auto devices = manager->copyDevices();
        ASSERT_FALSE(devices.empty());
        device_ = devices.front();
    }
    static WLNetworkRef network(const std::string& ssid, const std::string& country)
    {
        return std::make_shared<const WLNetwork>(WLNetwork{ssid, false, country});
    }
    std::shared_ptr<HTStewardWiFiScanner> begin()
    {
        auto scanner = std::make_shared<HTStewardWiFiScanner>();
        auto report = report_;
        scanner->beginScanningWithCompletionHandler([report](const std::optional<std::vector<std::string>>& countries) {
            std::lock_guard lock(report->mutex);
            ++report->calls;
            report->countries = countries;
        });
        runUntilIdle();
        return scanner;
    }
    int calls() const
    {
        std::lock_guard lock(report_->mutex);
        return report_->calls;
    }
    std::optional<std::vector<std::string>> countries() const
    {
        std::lock_guard lock(report_->mutex);
        auto sorted = report_->countries;
        if (sorted)
            std::sort(sorted->begin(), sorted->end());
        return sorted;
    }

    std::shared_ptr<WLDeviceClient> device_;
    std::shared_ptr<HTScanReport> report_ = std::make_shared<HTScanReport>();
};

struct HTScanRow {
    const char* name;
    std::vector<std::string> announced;
    WLDeviceClient::ScanOutcome outcome;
    std::optional<std::vector<std::string>> expected;
};

class HTStewardWiFiScanResultTest : public HTStewardWiFiScannerTest, public testing::WithParamInterface<HTScanRow> {};

// The most frequent announced codes come back once, after the scan's time; a scan that fails,
// cannot start, finds nothing or finds no usable code reports no countries, once.
TEST_P(HTStewardWiFiScanResultTest, ReportsTheMostFrequentCountriesOnce)
{
    const auto& row = GetParam();
    std::vector<WLNetworkRef> networks;
    for (std::size_t i = 0; i < row.announced.size(); ++i)
        networks.push_back(network("ap" + std::to_string(i), row.announced[i]));
    device_->setScanScript(networks, 2.0, row.outcome);
    auto scanner = begin();
    if (row.outcome != WLDeviceClient::ScanOutcome::Refused) {
        EXPECT_EQ(device_->scansStarted(), 1);
        EXPECT_EQ(calls(), 0) << "reported before the scan's time";
        advance(2.0);
    }
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(countries(), row.expected);
    EXPECT_EQ(scanner->state(), HTStewardWiFiScanner::Finished);
    advance(10);
    EXPECT_EQ(calls(), 1);
}

using Countries = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Scans, HTStewardWiFiScanResultTest,
    testing::Values(HTScanRow{"TwoFranceOneGermany", {"FR", "FR", "DE"}, WLDeviceClient::ScanOutcome::Networks, Countries{"FR"}},
                    HTScanRow{"OneOfEach", {"FR", "DE"}, WLDeviceClient::ScanOutcome::Networks, Countries{"DE", "FR"}},
                    // Only the first two announced bytes count; an element of one byte names no country.
                    HTScanRow{"ThirdByteIgnored", {"CHI", "CH ", "X", ""}, WLDeviceClient::ScanOutcome::Networks, Countries{"CH"}},
                    HTScanRow{"NoUsableCode", {"", "X"}, WLDeviceClient::ScanOutcome::Networks, std::nullopt},
                    HTScanRow{"NoNetworks", {}, WLDeviceClient::ScanOutcome::Networks, std::nullopt},
                    HTScanRow{"ScanError", {"FR"}, WLDeviceClient::ScanOutcome::Error, std::nullopt},
                    HTScanRow{"ScanRefused", {"FR"}, WLDeviceClient::ScanOutcome::Refused, std::nullopt}),
    [](const testing::TestParamInfo<HTScanRow>& info) { return std::string(info.param.name); });

// A scan cancelled before its result reports nothing, ever, and stops the device's scan.
TEST_F(HTStewardWiFiScannerTest, CancelBeforeTheResultCallsNoBlock)
{
    device_->setScanScript({network("ap", "FR")}, 2.0);
    auto scanner = begin();
    ASSERT_EQ(device_->scansStarted(), 1);
    advance(1.0);
    scanner->cancel();
    runUntilIdle();
    EXPECT_EQ(device_->scansCancelled(), 1);
    EXPECT_EQ(scanner->state(), HTStewardWiFiScanner::Finished);
    advance(10);
    EXPECT_EQ(calls(), 0);
}

// A scan cancelled at once, before its thread has even started the device's scan, calls no block.
TEST_F(HTStewardWiFiScannerTest, CancelRightAfterTheStartCallsNoBlock)
{
    device_->setScanScript({network("ap", "FR")}, 0.0);
    auto scanner = std::make_shared<HTStewardWiFiScanner>();
    auto report = report_;
    scanner->beginScanningWithCompletionHandler([report](const auto&) {
        std::lock_guard lock(report->mutex);
        ++report->calls;
    });
    scanner->cancel();
    advance(5);
    EXPECT_EQ(calls(), 0);
    EXPECT_EQ(scanner->state(), HTStewardWiFiScanner::Finished);
}

} // namespace
