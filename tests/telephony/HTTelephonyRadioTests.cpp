#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "support/HTTestImages.h"
#include "telephony/HTActivationFailedAlertItem.h"
#include "telephony/HTDataPlanExpirationAlertItem.h"
#include "telephony/HTDataPlanUsageAlertItem.h"
#include "telephony/HTNetworkAlerts.h"
#include "telephony/HTPhoneAlertItem.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYRegistration.h"
#include "telephony/TYServerConnection.h"
#include "telephony/TYTelephonyCenter.h"
#include "toolkit/PWAlertView.h"
#include "wifi/WLWiFi.h"

#include <string>
#include <vector>

namespace {

// The demo phone unlocked, its simulated radio in service with "Hearth Mobile".
class HTTelephonyRadioTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        radio().reportInService("Hearth Mobile", 4);
        runUntilIdle();
    }
    static TYSimulatedRadio& radio() { return *TYSimulatedRadio::sharedInstance(); }
    static std::shared_ptr<HTTelephonyManager> telephony() { return HTTelephonyManager::sharedTelephonyManager(); }
    static std::shared_ptr<HTAlertItemsController> queue() { return HTAlertItemsController::sharedInstance(); }
    static void post(const char* name, const FNValue& info = FNValue()) { TYTelephonyCenterGetDefault()->postNotification(name, info); }
    int count(const char* name)
    {
        auto counter = std::make_shared<int>(0);
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [counter](const auto&) { ++*counter; }));
        counters_.push_back(counter);
        return static_cast<int>(counters_.size() - 1);
    }
    int heard(int counter) const { return *counters_[static_cast<std::size_t>(counter)]; }
    static std::vector<std::string> buttons(const std::shared_ptr<HTAlertItem>& item)
    {
        std::vector<std::string> titles;
        auto sheet = item->alertSheet();
        for (long index = 0; sheet && index < sheet->numberOfButtons(); ++index)
            titles.push_back(*sheet->buttonTitleAtIndex(index));
        return titles;
    }

    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::vector<std::shared_ptr<int>> counters_;
};

} // namespace

// Service lost with the SIM in stays registered for 10 s and comes back unseen; lost by removing
// the SIM it shows at once. The cell status holds its own 10 s.
TEST_F(HTTelephonyRadioTest, RegistrationGracePeriods)
{
    ASSERT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered);
    radio().reportRegistration(kTYRegistrationStatusNotRegistered, kTYRegistrationStatusNotRegistered);
    runUntilIdle();
    advance(9.9);
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered);
    EXPECT_EQ(telephony()->cellRegistrationStatus(), HTTelephonyRegistrationStatusRegistered);
    radio().reportRegistration(kTYRegistrationStatusRegisteredHome, kTYRegistrationStatusRegisteredHome);
    runUntilIdle();
    advance(10);
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered) << "the return cancelled the timer";

    radio().reportRegistration(kTYRegistrationStatusNotRegistered, kTYRegistrationStatusRegisteredHome);
    runUntilIdle();
    advance(9.9);
    EXPECT_EQ(telephony()->cellRegistrationStatus(), HTTelephonyRegistrationStatusRegistered);
    advance(0.2);
    EXPECT_EQ(telephony()->cellRegistrationStatus(), HTTelephonyRegistrationStatusNotRegistered);
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered);

    radio().reportRegistration(kTYRegistrationStatusNotRegistered, kTYRegistrationStatusNotRegistered, false, true);
    runUntilIdle();
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusNotRegistered);
}

// Equal raw value and bars post nothing; a change posts once.
TEST_F(HTTelephonyRadioTest, EqualSignalPostsNothing)
{
    const int signal = count(HTSignalStrengthChangedNotification);
    radio().reportSignalStrength(-60, 4);
    runUntilIdle();
    EXPECT_EQ(heard(signal), 0);
    radio().reportSignalStrength(-90, 1);
    runUntilIdle();
    EXPECT_EQ(heard(signal), 1);
    EXPECT_EQ(telephony()->signalStrengthBars(), 1);
}

// An empty operator name waits up to 10 s; in airplane mode or without a needed SIM it is
// applied at once.
TEST_F(HTTelephonyRadioTest, EmptyOperatorNameWaits)
{
    const struct {
        const char* name;
        bool airplane;
        bool SIMMissing;
        bool emptyAtOnce;
    } cases[] = {{"in service", false, false, false}, {"airplane", true, false, true}, {"no SIM", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        radio().reportInService("Hearth Mobile", 4);
        runUntilIdle();
        if (c.airplane) {
            telephony()->setIsInAirplaneMode(true);
            runUntilIdle();
        }
        if (c.SIMMissing) {
            radio().setSIMRequired(true);
            post(kTYPostponementStatusChangeNotification);
            radio().reportSIMStatus(std::string(kTYSIMSupportSIMStatusNotInserted));
            runUntilIdle();
        }
        radio().reportOperatorName(std::string());
        runUntilIdle();
        EXPECT_EQ(telephony()->operatorName().value_or("").empty(), c.emptyAtOnce);
        advance(10.1);
        EXPECT_TRUE(telephony()->operatorName().value_or("").empty());
        telephony()->setIsInAirplaneMode(false);
        radio().setSIMRequired(false);
        post(kTYPostponementStatusChangeNotification);
        runUntilIdle();
    }
}

// A repeated SIM status posts twice but refreshes the locale once; airplane mode off without
// service shows registering for 15 s; the registration cookie exists exactly while it is off.
TEST_F(HTTelephonyRadioTest, SIMAirplaneAndRegistration)
{
    const int sim = count(HTSIMStatusChangedNotification);
    radio().reportSIMStatus(std::string(kTYSIMSupportSIMStatusPINLocked));
    runUntilIdle();
    auto service = TYTelephonyService::sharedInstance();
    service->clearCalls();
    for (int i = 0; i < 2; ++i)
        radio().reportSIMStatus(std::string(kTYSIMSupportSIMStatusReady));
    runUntilIdle();
    EXPECT_EQ(heard(sim), 3);
    EXPECT_EQ(service->callsNamed("CopyMobileSubscriberCountryCode").size(), 1u);

    telephony()->setIsInAirplaneMode(true);
    runUntilIdle();
    radio().reportRegistration(kTYRegistrationStatusNotRegistered, kTYRegistrationStatusNotRegistered);
    runUntilIdle();
    telephony()->setIsInAirplaneMode(false);
    runUntilIdle();
    advance(14.9);
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistering);
    advance(0.2);
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusNotRegistered);

    const std::string cookie = "/home/HTNetworkRegistrationCookie";
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath(cookie));
    telephony()->setNetworkRegistrationEnabled(false);
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(cookie));
    EXPECT_FALSE(radio().registrationEnabled());
    EXPECT_FALSE(telephony()->isNetworkRegistrationEnabled());
    telephony()->setNetworkRegistrationEnabled(true);
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath(cookie));
    EXPECT_TRUE(radio().registrationEnabled());
}

// Failures 1, 2 and 3 give Ignore and Retry, then the support number too, then Dismiss with the
// number; a success replaces the failure with the activated notice.
TEST_F(HTTelephonyRadioTest, ProvisioningFailuresAndSuccess)
{
    const std::vector<std::vector<std::string>> expected = {
        {"Ignore", "Try Again"}, {"Ignore", "Try Again"}, {"OK"}};
    for (std::size_t failure = 0; failure < expected.size(); ++failure) {
        post(kTYServiceProvisioningFailedNotification);
        runUntilIdle();
        EXPECT_EQ(telephony()->numberOfActivationFailures(), static_cast<int>(failure + 1));
        auto items = queue()->alertItemsOfClass<HTActivationFailedAlertItem>();
        ASSERT_EQ(items.size(), 1u);
        auto item = std::static_pointer_cast<HTActivationFailedAlertItem>(items.front());
        EXPECT_EQ(item->showSupportNumber(), failure > 0);
        if (queue()->visibleAlertItem() == item) {
            EXPECT_EQ(buttons(item).size(), expected[failure].size());
        }
    }
    post(kTYServiceProvisioningSuccessfulNotification);
    runUntilIdle();
    EXPECT_TRUE(queue()->alertItemsOfClass<HTActivationFailedAlertItem>().empty());
    EXPECT_TRUE(queue()->hasAlertOfClass<HTDismissOnlyAlertItem>());
}

// Data connection types from the modem's reports, Bluetooth and the carrier's override.
TEST_F(HTTelephonyRadioTest, DataConnectionTypes)
{
    auto status = [](const char* indicator, const char* technology, const char* override = nullptr) {
        FNValue::Dictionary info{{kTYRegistrationDataIndicator, indicator}, {kTYRegistrationRadioAccessTechnology, technology}};
        if (override)
            info.emplace(kTYRegistrationDataIndicatorOverride, override);
        return FNValue(std::move(info));
    };
    const struct {
        FNValue dataStatus;
        HTDataConnectionType type;
    } cases[] = {
        {status(kTYRegistrationDataIndicator3G, kTYRegistrationRadioAccessTechnologyUMTS, kTYRegistrationDataIndicator4G),
         HTDataConnectionType4GOverride},
        {status(kTYRegistrationDataIndicator4G, kTYRegistrationRadioAccessTechnologyLTE), HTDataConnectionTypeLTE},
        {status(kTYRegistrationDataIndicator2G, kTYRegistrationRadioAccessTechnologyCDMA1x), HTDataConnectionType1x},
        {status(kTYRegistrationDataIndicator2G, kTYRegistrationRadioAccessTechnologyGSM), HTDataConnectionTypeGPRS},
        {status(kTYRegistrationDataIndicator2_5G, kTYRegistrationRadioAccessTechnologyGSM), HTDataConnectionTypeEDGE},
        {FNValue::dictionary(), HTDataConnectionTypeNoConnection},
    };
    for (const auto& c : cases) {
        radio().reportDataStatus(c.dataStatus);
        runUntilIdle();
        EXPECT_EQ(telephony()->dataConnectionType(), c.type) << c.dataStatus.description();
    }
    radio().setCarrierSetting("DataIndicatorOverrideForLTE", "4G");
    post(kTYCarrierSettingsNewCarrierNotification);
    radio().reportDataStatus(status(kTYRegistrationDataIndicator4G, kTYRegistrationRadioAccessTechnologyLTE));
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionType4GOverride);

    // A hide notification without payload makes the next read ask the service again.
    auto service = TYTelephonyService::sharedInstance();
    service->clearCalls();
    post(kTYRegistrationCellularDataPlanHideIndicatorNotification);
    runUntilIdle();
    telephony()->dataConnectionType();
    EXPECT_EQ(service->callsNamed("HideRatIndicator").size(), 1u);
}

// The sharing state's "Hosts" "Current" is the number of tethered devices, while the shared
// interface has an address.
TEST_F(HTTelephonyRadioTest, TetheredDevices)
{
    const int changes = count(HTNetworkTetheringStateChangedNotification);
    NRDynamicStore::setValue(NRDynamicStoreKeyCreateNetworkInterfaceEntity(kNRDynamicStoreDomainState, "bridge100", kNREntNetIPv4),
                             FNValue::dictionary({{"Addresses", FNValue::array({"172.20.10.1"})}}));
    NRDynamicStore::setValue("State:/Network/Sharing",
                             FNValue::dictionary({{"InternalInterfaces", FNValue::array({"bridge100"})},
                                                  {"Hosts", FNValue::dictionary({{"Current", 2}})}}));
    runUntilIdle();
    EXPECT_TRUE(telephony()->isNetworkTethering());
    EXPECT_EQ(telephony()->numberOfNetworkTetheredDevices(), 2);
    EXPECT_EQ(heard(changes), 1);
}

// Two reselect requests give one network-lost notice; service back while reselection is still
// asked for leaves it up; without it the notice goes.
TEST_F(HTTelephonyRadioTest, NetworkLostNotice)
{
    radio().reportNetworkReselect(true);
    radio().reportNetworkReselect(true);
    runUntilIdle();
    ASSERT_EQ(queue()->alertItemsOfClass<HTNetworkReselectionAlertItem>().size(), 1u);
    auto item = queue()->alertItemsOfClass<HTNetworkReselectionAlertItem>().front();
    ASSERT_EQ(queue()->visibleAlertItem(), item);
    EXPECT_EQ(buttons(item), (std::vector<std::string>{"OK", "Settings"}));
    // The sheet has come in.
    advance(1.0);
    ASSERT_TRUE(HTRenderScreenToTestImage("telephony-network-lost", 2));

    radio().reportRegistration(kTYRegistrationStatusRegisteredHome, kTYRegistrationStatusRegisteredHome);
    runUntilIdle();
    EXPECT_TRUE(queue()->hasAlertOfClass<HTNetworkReselectionAlertItem>());
    radio().reportNetworkReselect(false);
    radio().reportRegistration(kTYRegistrationStatusRegisteredHome, kTYRegistrationStatusRegisteredHome);
    runUntilIdle();
    EXPECT_FALSE(queue()->hasAlertOfClass<HTNetworkReselectionAlertItem>());
}

// The mobility-management test makes five notices, one per cause.
TEST_F(HTTelephonyRadioTest, MobilityManagementCauses)
{
    HTMobilityManagementAlert::test();
    runUntilIdle();
    EXPECT_EQ(queue()->alertItemsOfClass<HTPhoneAlertItem>().size(), 5u);
    radio().reportCauseCode(7);
    runUntilIdle();
    EXPECT_EQ(queue()->alertItemsOfClass<HTPhoneAlertItem>().size(), 5u);
}

// Usage 750 of 1000 leaves a quarter; no limit makes no alert; a nearly empty plan reads empty.
TEST_F(HTTelephonyRadioTest, DataPlanUsage)
{
    auto usage = [](FNValue::Dictionary extra) {
        extra.emplace(kTYCellularDataPlanStatusTypeKey, kTYCellularDataPlanUsageStatus);
        return FNValue(std::move(extra));
    };
    telephony()->_DataPlanStatusHandler(usage({{kTYCellularDataPlanUsageKey, 750}}));
    runUntilIdle();
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDataPlanUsageAlertItem>());
    telephony()->_DataPlanStatusHandler(usage({{kTYCellularDataPlanUsageKey, 750}, {kTYCellularDataPlanBucketPlanSizeKey, 1000}}));
    runUntilIdle();
    auto items = queue()->alertItemsOfClass<HTDataPlanUsageAlertItem>();
    ASSERT_EQ(items.size(), 1u);
    auto item = std::static_pointer_cast<HTDataPlanUsageAlertItem>(items.front());
    EXPECT_DOUBLE_EQ(item->remainingPortion(), 0.25);
    ASSERT_EQ(queue()->visibleAlertItem(), item);
    EXPECT_EQ(buttons(item), (std::vector<std::string>{"Later", "Now"}));
    // The sheet has come in.
    advance(1.0);
    ASSERT_TRUE(HTRenderScreenToTestImage("telephony-data-plan-usage", 2));

    auto empty = std::make_shared<HTDataPlanUsageAlertItem>(std::nullopt, 0.005);
    empty->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(empty->alertSheet()->message(), HTAlertItem::localizedString("DATA_PLAN_ADD_EMPTY_BODY"));
}

// The time left before a plan ends, in words.
TEST_F(HTTelephonyRadioTest, DataPlanTimeLeft)
{
    auto text = [](const char* key) { return HTAlertItem::localizedString(key); };
    const struct {
        double seconds;
        std::string key;
        std::string number;
    } cases[] = {
        {30, "DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_MINUTES", "2"},
        {150, "DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_MINUTES", "3"},
        {90 * 60, "DATA_PLAN_ADD_EXPIRATION_BODY_ONE_HOUR", ""},
        {5 * 3600, "DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_HOURS", "5"},
        {23.75 * 3600, "DATA_PLAN_ADD_EXPIRATION_BODY_ONE_DAY", ""},
        {1.5 * 86400, "DATA_PLAN_ADD_EXPIRATION_BODY_LESS_THAN_MULTIPLE_DAYS", "2"},
        {2.1 * 86400, "DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_DAYS", "2"},
    };
    for (const auto& c : cases) {
        const std::string expected = c.number.empty() ? text(c.key.c_str()) : FNFormat(text(c.key.c_str()), c.number);
        EXPECT_EQ(HTDataPlanExpirationAlertItem::messageForTimeLeft(c.seconds), expected) << c.seconds;
    }
}
