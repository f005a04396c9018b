#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "audio/SoundServices.h"
#include "bluetooth/BTLinkManager.h"
#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconController.h"
#include "support/HTAlertTaps.h"
#include "support/HTTestImages.h"
#include "telephony/HTActivationFailedAlertItem.h"
#include "telephony/HTCarrierDebuggingAlert.h"
#include "telephony/HTDataPlanExpirationAlertItem.h"
#include "telephony/HTDataPlanUsageAlertItem.h"
#include "telephony/HTNetworkAlerts.h"
#include "telephony/HTPhoneAlertItem.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/TYRegistration.h"
#include "telephony/TYServerConnection.h"
#include "telephony/TYTelephonyCenter.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTWorkspaceHome.h"
#include "wifi/WLWiFi.h"
#include "support/SPCrashReportSupport.h"

#include <string>
#include <vector>

#include <unistd.h>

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

// The operator file is a link into the carrier's bundle: a provider change that moves the link
// gives the operator preferences a new path.
TEST_F(HTTelephonyRadioTest, TheOperatorPathFollowsTheCarrierLink)
{
    const auto link = [](const std::string& carrier) {
        const std::string bundle = "/System/Carriers/" + carrier + ".bundle";
        ASSERT_TRUE(FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true));
        ASSERT_TRUE(FNDataWriteToFile(FNData{0x78}, bundle + "/operator.plist"));
        const std::string file = *FNDevice::hostPath("/home/Library/Preferences/com.varnel.operator.plist");
        ::unlink(file.c_str());
        ASSERT_EQ(::symlink(("/System/Carriers/" + carrier + ".bundle/operator.plist").c_str(), file.c_str()), 0);
    };
    link("Hearth");
    post(kTYRegistrationServiceProviderNameChangedNotification);
    runUntilIdle();
    EXPECT_EQ(telephony()->operatorPreferencesPath(), "/System/Carriers/Hearth.bundle/operator.plist");
    link("Roamer");
    post(kTYRegistrationServiceProviderNameChangedNotification);
    runUntilIdle();
    EXPECT_EQ(telephony()->operatorPreferencesPath(), "/System/Carriers/Roamer.bundle/operator.plist");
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

// Airplane mode turned on during the 10 s grace ends it: the lost service shows at once and the
// call forwarding indicator is unknown; the grace's end later changes nothing.
TEST_F(HTTelephonyRadioTest, AirplaneModeEndsTheGrace)
{
    radio().reportRegistration(kTYRegistrationStatusNotRegistered, kTYRegistrationStatusNotRegistered);
    runUntilIdle();
    advance(2);
    ASSERT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered);
    const int availability = count(HTServiceAvailabilityChangedNotification);
    telephony()->setIsInAirplaneMode(true);
    runUntilIdle();
    EXPECT_TRUE(telephony()->isInAirplaneMode());
    EXPECT_NE(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered);
    EXPECT_EQ(telephony()->callForwardingIndicator(), HTCallForwardingIndicatorUnknown);
    const HTTelephonyRegistrationStatus shown = telephony()->registrationStatus();
    const int heardAtOnce = heard(availability);
    EXPECT_GT(heardAtOnce, 0);
    advance(10);
    EXPECT_EQ(telephony()->registrationStatus(), shown);
    EXPECT_EQ(heard(availability), heardAtOnce) << "the grace timer was stopped";
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeNoConnection);
}

// Bluetooth tethering shows 8 even in airplane mode; associated Wi-Fi as the primary interface
// shows 9 unless connections fall back to cellular, which shows the cellular type again.
TEST_F(HTTelephonyRadioTest, BluetoothWiFiAndCellularFallback)
{
    auto link = BTLinkManager::sharedInstance();
    auto phone = std::make_shared<BTDevice>("00:11:22:33:44:55", "Tethering Phone");
    link->pairDevice(phone);
    link->connectDeviceWithServices(phone, kBTServiceTethering);
    telephony()->setIsInAirplaneMode(true);
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeBluetooth);
    link->disconnectDevice(phone);
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeNoConnection);
    telephony()->setIsInAirplaneMode(false);
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeLTE);

    const int changes = count(HTDataConnectionTypeChangedNotification);
    // The phone joins a network, then traffic leaves through it.
    WLManagerClient::create()->copyDevices().front()->associate(std::make_shared<const WLNetwork>(WLNetwork{"Home", false, {}}));
    runUntilIdle();
    NRDynamicStore::setValue(NRDynamicStoreKeyCreateNetworkGlobalEntity(kNRDynamicStoreDomainState, kNREntNetIPv4),
                             FNValue::dictionary({{kNRDynamicStorePropNetPrimaryInterface, FNValue("en0")}}));
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeWiFi);
    EXPECT_GT(heard(changes), 0);
    NWSetCellularFallbackInUse(true);
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeLTE);
    NWSetCellularFallbackInUse(false);
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeWiFi);
}

// The carrier hides the data indicator, then says nothing: both suppressions are asked again.
TEST_F(HTTelephonyRadioTest, HideIndicatorWithoutPayloadAsksAgain)
{
    const int changes = count(HTDataConnectionTypeChangedNotification);
    post(kTYRegistrationCellularDataPlanHideIndicatorNotification,
         FNValue::dictionary({{kTYRegistrationSuppressRatIndicator, true}, {kTYRegistrationDataHideIndicator, false}}));
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeNoConnection);
    // One for the data indicator, one for the cellular indicators now known to show.
    EXPECT_EQ(heard(changes), 2);
    auto service = TYTelephonyService::sharedInstance();
    service->clearCalls();
    telephony()->dataConnectionType();
    EXPECT_TRUE(service->callsNamed("HideRatIndicator").empty()) << "a known value is not asked";

    radio().setHidesIndicators(false, false);
    post(kTYRegistrationCellularDataPlanHideIndicatorNotification);
    runUntilIdle();
    EXPECT_EQ(telephony()->dataConnectionType(), HTDataConnectionTypeLTE);
    EXPECT_EQ(service->callsNamed("HideRatIndicator").size(), 1u);
}

// Operator and carrier names are the network's: a huge one is cut to a bound, and one that looks
// like a format is kept as text.
TEST_F(HTTelephonyRadioTest, OperatorNamesAreBoundedText)
{
    radio().reportOperatorName(std::string(5000, 'x'));
    runUntilIdle();
    EXPECT_EQ(telephony()->operatorName().value_or("").size(), HTTelephonyMaximumNetworkNameLength);
    radio().reportOperatorName(std::string("%@ %s %n"));
    runUntilIdle();
    EXPECT_EQ(telephony()->operatorName(), std::optional<std::string>("%@ %s %n"));
}

// With the carrier's support number, failures 1, 2 and 3 give Ignore and Try Again; the same with
// the number in the text; the number with one dismissal. Try Again restarts provisioning.
TEST_F(HTTelephonyRadioTest, ProvisioningFailureButtonsAndSupportNumber)
{
    writePlist("/home/Library/Preferences/com.varnel.carrier.plist",
               FNValue::dictionary({{"CustomerServicePhoneNumber", "8005550100"}}));
    post(kTYCarrierSettingsNewCarrierNotification);
    runUntilIdle();
    const std::string plain = HTAlertItem::localizedString("ACTIVATION_FAILED_BODY");
    const struct {
        std::vector<std::string> buttons;
        bool number;
    } expected[] = {
        {{HTAlertItem::localizedString("ACTIVATION_FAILED_IGNORE_BUTTON"), HTAlertItem::localizedString("ACTIVATION_FAILED_RETRY_BUTTON")},
         false},
        {{HTAlertItem::localizedString("ACTIVATION_FAILED_IGNORE_BUTTON"), HTAlertItem::localizedString("ACTIVATION_FAILED_RETRY_BUTTON")},
         true},
        {{HTAlertItem::localizedString("DISMISS_ALERT")}, true},
    };
    std::shared_ptr<HTAlertItem> item;
    for (const auto& failure : expected) {
        post(kTYServiceProvisioningFailedNotification);
        runUntilIdle();
        advance(1.0);
        item = queue()->visibleAlertItem();
        ASSERT_TRUE(std::dynamic_pointer_cast<HTActivationFailedAlertItem>(item));
        EXPECT_EQ(buttons(item), failure.buttons);
        const std::string body = item->alertSheet()->message();
        EXPECT_EQ(body.find("555") != std::string::npos, failure.number) << body;
        EXPECT_EQ(body == plain, !failure.number);
    }
    EXPECT_EQ(queue()->alertItemsOfClass<HTActivationFailedAlertItem>().size(), 1u);
    ASSERT_TRUE(HTRenderScreenToTestImage("telephony-activation-failed", 2));
    HTTapAlertButtonTitled(item->alertSheet(), HTAlertItem::localizedString("DISMISS_ALERT"));
    runTransitions();
    EXPECT_FALSE(queue()->hasAlertOfClass<HTActivationFailedAlertItem>());
    EXPECT_EQ(radio().OTASPStarts(), 0);
}

namespace {

// The demo phone that may force debugging information, where the carrier-debugging notice shows.
class HTCarrierDebuggingNoticeTest : public HTTelephonyRadioTest {
protected:
    void SetUp() override
    {
        setDeviceAnswer("HTCanForceDebuggingInfo", true);
        HTTelephonyRadioTest::SetUp();
    }
};

} // namespace

// Only the user's dismissal turns carrier debugging on and keeps the build; the notice taken away
// by the shell changes nothing and comes again.
TEST_F(HTCarrierDebuggingNoticeTest, OnlyTheUsersDismissalConfiguresDebugging)
{
    auto icons = HTIconController::sharedInstance();
    const auto misc = HTDefaults::localDefaults()->miscellaneousDefaults();
    icons->showCarrierDebuggingAlertIfNeeded();
    runUntilIdle();
    auto notices = queue()->alertItemsOfClass<HTCarrierDebuggingAlert>();
    ASSERT_EQ(notices.size(), 1u);
    queue()->deactivateAlertItem(notices.front());
    runUntilIdle();
    EXPECT_FALSE(SPCarrierDebuggingIsConfigured());
    EXPECT_FALSE(HTCarrierDebuggingAlert::haveShownAlert());

    icons->showCarrierDebuggingAlertIfNeeded();
    runUntilIdle();
    advance(1.0);
    auto notice = std::dynamic_pointer_cast<HTCarrierDebuggingAlert>(queue()->visibleAlertItem());
    ASSERT_TRUE(notice);
    HTTapAlertButtonTitled(notice->alertSheet(), notice->alertSheet()->buttonTitleAtIndex(0).value_or(""));
    runTransitions();
    EXPECT_TRUE(SPCarrierDebuggingIsConfigured());
    EXPECT_TRUE(HTCarrierDebuggingAlert::haveShownAlert());
    EXPECT_FALSE(misc->carrierDebuggingAlertVersion().empty());
}

// A reselect request after the network refused registration (cause 3) reads as a restricted
// network; its Settings button opens the carrier settings and takes the notice away.
TEST_F(HTTelephonyRadioTest, RestrictedNetworkOpensCarrierSettings)
{
    // The refusal comes first, with its own notice.
    radio().reportCauseCode(3);
    runUntilIdle();
    advance(1.0);
    auto refusal = queue()->visibleAlertItem();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTPhoneAlertItem>(refusal));
    EXPECT_EQ(refusal->alertSheet()->message(), HTAlertItem::localizedString("Smart chip not allowed"));
    HTTapAlertButtonTitled(refusal->alertSheet(), HTAlertItem::localizedString("DISMISS_ALERT"));
    runTransitions();
    radio().reportNetworkReselect(true);
    runUntilIdle();
    advance(1.0);
    auto item = std::dynamic_pointer_cast<HTNetworkReselectionAlertItem>(queue()->visibleAlertItem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->alertSheet()->title(), HTAlertItem::localizedString("NETWORK_RESTRICTED"));
    EXPECT_EQ(item->alertSheet()->message(), HTAlertItem::localizedString("NETWORK_RESTRICTED_TEXT"));
    HTTapAlertButtonTitled(item->alertSheet(), HTAlertItem::localizedString("SETTINGS"));
    runTransitions();
    EXPECT_FALSE(queue()->hasAlertOfClass<HTNetworkReselectionAlertItem>());
    auto front = HTWorkspaceFrontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), "com.varnel.Preferences");
}

// Try Again on the first activation failure starts the carrier's provisioning again.
TEST_F(HTTelephonyRadioTest, TryAgainRestartsProvisioning)
{
    post(kTYServiceProvisioningFailedNotification);
    runUntilIdle();
    advance(1.0);
    auto item = std::dynamic_pointer_cast<HTActivationFailedAlertItem>(queue()->visibleAlertItem());
    ASSERT_TRUE(item);
    HTTapAlertButtonTitled(item->alertSheet(), HTAlertItem::localizedString("ACTIVATION_FAILED_RETRY_BUTTON"));
    runTransitions();
    EXPECT_EQ(radio().OTASPStarts(), 1);
    EXPECT_FALSE(queue()->hasAlertOfClass<HTActivationFailedAlertItem>());
}

namespace {

// A demo phone that says it takes a SIM, so provisioning waits for the SIM to be ready.
class HTSIMDeviceProvisioningTest : public HTTelephonyRadioTest {
protected:
    void SetUp() override
    {
        setDeviceAnswer("sim", true);
        HTTelephonyRadioTest::SetUp();
    }
};

} // namespace

// Provisioning that starts before the SIM is ready shows nothing and still lets the waiting notice
// show once the SIM is ready, once per run.
TEST_F(HTSIMDeviceProvisioningTest, WaitingNoticeNeedsAReadySIM)
{
    radio().reportSIMStatus(std::string(kTYSIMSupportSIMStatusPINLocked));
    post(kTYServiceProvisioningStartedNotification);
    runUntilIdle();
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDismissOnlyAlertItem>());

    radio().reportSIMStatus(std::string(kTYSIMSupportSIMStatusReady));
    post(kTYServiceProvisioningStartedNotification);
    runUntilIdle();
    ASSERT_EQ(queue()->alertItemsOfClass<HTDismissOnlyAlertItem>().size(), 1u);
    advance(1.0);
    auto notice = queue()->visibleAlertItem();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTDismissOnlyAlertItem>(notice));
    EXPECT_EQ(notice->alertSheet()->title(), HTAlertItem::localizedString("WAITING_FOR_ACTIVATION_TITLE"));
    HTTapAlertButtonTitled(notice->alertSheet(), notice->alertSheet()->buttonTitleAtIndex(0).value_or(""));
    runTransitions();
    post(kTYServiceProvisioningStartedNotification);
    runUntilIdle();
    EXPECT_FALSE(queue()->hasAlertOfClass<HTDismissOnlyAlertItem>());
}

namespace {

// An internal install of the demo phone whose internal settings carry the baseband sound, with the
// debugging default that plays it on.
class HTBasebandResetSoundTest : public HTTelephonyRadioTest {
protected:
    static constexpr const char* kSoundPath = "/System/Library/InternalSettings.bundle/baseband.aiff";

    void SetUp() override
    {
        setDeviceAnswer("InternalBuild", internalInstall());
        if (withSound()) {
            FNFileManager::defaultManager()->createDirectoryAtPath(kHTInternalSettingsBundlePath, true);
            const std::string sound = "FORM....AIFF";
            ASSERT_TRUE(FNDataWriteToFile(FNData(sound.begin(), sound.end()), kSoundPath));
        }
        HTDefaults::localDefaults()->soundDefaults()->setPlaySoundOnBasebandReset(true);
        HTTelephonyRadioTest::SetUp();
    }
    virtual bool withSound() const { return true; }
    virtual bool internalInstall() const { return true; }
    // A burst of resets while the telephony centre holds back the shell's notifications.
    void resetBurst(int resets)
    {
        TYTelephonyCenterGetDefault()->setSuspended(true);
        for (int reset = 0; reset < resets; ++reset)
            post(kTYPowerRadioModuleResetNotification);
        TYTelephonyCenterGetDefault()->setSuspended(false);
        runUntilIdle();
    }
    static std::size_t sounds(const char* event) { return soundsNamed(event).size(); }
    void expectNoPlayerAndALogLine()
    {
        log_.clear();
        resetBurst(2);
        EXPECT_EQ(log_.countContaining("No baseband reset sound"), 1u);
        post(kTYPowerRadioModuleResetNotification);
        runUntilIdle();
        EXPECT_EQ(log_.countContaining("No baseband reset sound"), 2u);
        EXPECT_EQ(sounds("openFile"), 0u);
        EXPECT_EQ(sounds("playFile"), 0u);
        EXPECT_TRUE(HTTelephonyManager::sharedTelephonyManager());
    }
    static std::vector<FNRecordedCall> soundsNamed(const char* event)
    {
        std::vector<FNRecordedCall> found;
        for (const auto& call : SoundServicesPlayedSounds())
            if (call.name == event)
                found.push_back(call);
        return found;
    }
};

class HTMissingBasebandSoundTest : public HTBasebandResetSoundTest {
protected:
    bool withSound() const override { return false; }
};

// The sound file is there, but a customer install has no internal settings to take it from.
class HTCustomerInstallBasebandSoundTest : public HTMissingBasebandSoundTest {
protected:
    bool withSound() const override { return true; }
    bool internalInstall() const override { return false; }
};

} // namespace

// Each coalesced burst of resets plays the sound once, from the one player made for the file; turning
// the default off plays nothing and lets the player go; on again makes a new one.
TEST_F(HTBasebandResetSoundTest, PlaysOncePerBurstWhileTheDefaultIsOn)
{
    ASSERT_TRUE(HTDebugPlaySoundOnBasebandReset);
    resetBurst(3);
    ASSERT_EQ(sounds("playFile"), 1u);
    EXPECT_EQ(soundsNamed("playFile")[0].arguments, (std::vector<FNValue>{FNValue(kSoundPath)}));
    resetBurst(2);
    post(kTYPowerRadioModuleResetNotification);
    runUntilIdle();
    EXPECT_EQ(sounds("playFile"), 3u);
    EXPECT_EQ(sounds("openFile"), 1u);
    EXPECT_EQ(sounds("closeFile"), 0u);

    HTDefaults::localDefaults()->soundDefaults()->setPlaySoundOnBasebandReset(false);
    hearth()->userDefaultsDidChange("HTEnablePOResetSound");
    EXPECT_FALSE(HTDebugPlaySoundOnBasebandReset);
    resetBurst(2);
    EXPECT_EQ(sounds("playFile"), 3u);
    EXPECT_EQ(sounds("closeFile"), 1u);

    HTDefaults::localDefaults()->soundDefaults()->setPlaySoundOnBasebandReset(true);
    hearth()->userDefaultsDidChange("HTEnablePOResetSound");
    resetBurst(1);
    EXPECT_EQ(sounds("playFile"), 4u);
    EXPECT_EQ(sounds("openFile"), 2u);
}

// Without the resource in the internal settings no player is made: each reset says so and plays
// nothing, and the shell goes on.
TEST_F(HTMissingBasebandSoundTest, MakesNoPlayerAndLogs)
{
    expectNoPlayerAndALogLine();
}

TEST_F(HTCustomerInstallBasebandSoundTest, MakesNoPlayerAndLogs)
{
    ASSERT_TRUE(device_.exists(kSoundPath));
    expectNoPlayerAndALogLine();
}
