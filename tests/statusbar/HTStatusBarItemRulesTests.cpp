#include "HTStatusBarTestSupport.h"

#include "core/HTExternalDefaults.h"
#include "core/HTExternalOperatorDefaults.h"
#include "bulletins/HTBulletinSoundController.h"
#include "device/HTThermalController.h"
#include "power/BYBatteryDeviceController.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYTelephonyCenter.h"
#include "wifi/NRPreferences.h"

#include <functional>

namespace {

TYSimulatedRadio& radio()
{
    return *TYSimulatedRadio::sharedInstance();
}

class HTStatusBarItemRulesTest : public HTStatusBarTestCase {
protected:
    const HTStatusBarData& data() { return aggregator()->_statusBarData(); }
    bool enabled(int item) { return data().itemIsEnabled[item] == 1; }
    std::string service() { return data().serviceString; }
};

} // namespace

// Recording overrides: 10:30 in GMT, 5 bars, Wi-Fi with 3 bars, a full battery in its old
// state, and no service text.
TEST_F(HTStatusBarItemRulesTest, RecordingOverrides)
{
    setTimeZone("Asia/Tokyo");
    HTReportRadioInService();
    auto observer = observe();
    BYBatteryDeviceController::sharedInstance()->publishInternalReadings({.percentCharge = 40, .charging = true, .powerSourceState = 2});
    runUntilIdle();
    ASSERT_EQ(data().batteryState, 1u);
    aggregator()->setShowsOverridesForRecording(true);
    EXPECT_EQ(std::string(data().timeString), "10:30\u202fAM");
    EXPECT_TRUE(enabled(3));
    EXPECT_EQ(data().gsmSignalStrengthBars, 5);
    EXPECT_TRUE(enabled(6));
    EXPECT_EQ(data().dataNetworkType, 5u);
    EXPECT_EQ(data().wifiSignalStrengthBars, 3);
    EXPECT_EQ(data().batteryCapacity, 100);
    EXPECT_EQ(data().batteryState, 1u);
    EXPECT_FALSE(enabled(4));
    aggregator()->setShowsOverridesForRecording(false);
    EXPECT_TRUE(enabled(4));
    EXPECT_EQ(data().batteryCapacity, 40);
}

// Airplane mode on hides the radio items at once, sets action 4, and keeps the service off for
// 5 s; switched off within them, the service shows at once and the delayed step does nothing.
TEST_F(HTStatusBarItemRulesTest, AirplaneModeTransition)
{
    radio().setUnconditionalCallForwarding(true);
    HTReportRadioInService();
    NRPreferences::setSelectedVPNService("office");
    NRNetworkConnection::setStatusForService("office", 2);
    runUntilIdle();
    auto observer = observe();
    for (int item : {4, 3, 6, 25, 24})
        ASSERT_TRUE(enabled(item)) << item;
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    auto airplane = [&](bool on) {
        telephony->setIsInAirplaneMode(on);
        runUntilIdle();
    };
    // Wi-Fi calling keeps the service in airplane mode.
    auto registerWithoutCellular = [&](bool forcedHome) {
        radio().reportRegistration(kTYRegistrationStatusRegisteredHome, kTYRegistrationStatusRegisteredHome, forcedHome);
        runUntilIdle();
    };
    airplane(true);
    EXPECT_EQ(observer->events.back(), "finish 4");
    EXPECT_TRUE(enabled(2));
    for (int item : {4, 3, 6, 25, 24, 26})
        EXPECT_FALSE(enabled(item)) << item;

    for (bool offEarly : {false, true}) {
        if (offEarly)
            airplane(true);
        registerWithoutCellular(true);
        EXPECT_FALSE(enabled(4)) << "held off while the transition runs";
        if (offEarly) {
            advance(2);
            registerWithoutCellular(false);
            airplane(false);
            EXPECT_TRUE(enabled(4));
            EXPECT_FALSE(enabled(2));
            advance(4);
            EXPECT_TRUE(enabled(4)) << "the overtaken step changes nothing";
        } else {
            advance(4.9);
            EXPECT_FALSE(enabled(4));
            advance(0.2);
            EXPECT_TRUE(enabled(4)) << "shown after 5 s when registered without cellular";
            airplane(false);
        }
    }
}

// The thermal levels give their colours; any other level turns the item off.
TEST_F(HTStatusBarItemRulesTest, ThermalColours)
{
    observe();
    const struct {
        int level;
        int color;
    } cases[] = {{1, 6}, {2, 5}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 0}, {0, 0}};
    for (const auto& c : cases) {
        HTThermalController::sharedInstance()->_thermalDidReport(c.level, true);
        EXPECT_EQ(data().thermalColor, c.color) << c.level;
        EXPECT_EQ(enabled(27), c.color != 0) << c.level;
        EXPECT_EQ((data().bitsA & kPWStatusBarBitThermalSunlightMode) != 0, c.color != 0) << c.level;
    }
}

// The battery level follows the internal battery, at least 1, with its state.
TEST_F(HTStatusBarItemRulesTest, BatteryLevels)
{
    observe();
    const struct {
        BYBatteryDevice::Readings readings;
        int shown;
        std::uint32_t state;
    } cases[] = {{{.percentCharge = 0}, 1, 0},
                 {{.percentCharge = 57, .charging = true, .powerSourceState = 2}, 57, 1},
                 {{.powerSourceState = 2}, 100, 2},
                 {{.percentCharge = 80}, 80, 0}};
    for (const auto& c : cases) {
        BYBatteryDeviceController::sharedInstance()->publishInternalReadings(c.readings);
        runUntilIdle();
        EXPECT_EQ(data().batteryCapacity, c.shown) << c.readings.percentCharge;
        EXPECT_EQ(data().batteryState, c.state) << c.readings.percentCharge;
        EXPECT_TRUE(enabled(8));
        EXPECT_EQ(std::string(data().batteryDetailString), FNFormat("%i%%", c.shown));
    }
}

// The operator defaults may rename the operator: an equal name in any case and without spaces,
// a prefix where allowed, the last match winning, and a missing name matching a dictionary
// without one.
TEST_F(HTStatusBarItemRulesTest, CarrierNameOverrides)
{
    auto dictionary = [](std::optional<std::string> carrier, bool prefix, const std::string& shown) {
        FNValue::Dictionary entry{{"AllowPrefixMatching", prefix}, {"StatusBarCarrierName", shown}};
        if (carrier)
            entry.emplace("CarrierName", *carrier);
        return FNValue(std::move(entry));
    };
    const struct {
        std::optional<std::string> operatorName;
        FNValue::Array dictionaries;
        std::string shown;
    } cases[] = {
        {"Telco Mobile X", {dictionary("telcomobile", true, "TM")}, "TM"},
        {"Telco Mobile X", {dictionary("telcomobile", false, "TM")}, "Telco Mobile X"},
        {"Telco Mobile X", {dictionary("TELCOmobileX", false, "TMX")}, "TMX"},
        {"Telco Mobile X", {dictionary("Telco", true, "first"), dictionary("Telco Mob", true, "last")}, "last"},
        {"Telco Mobile X", {dictionary("Other", false, "no")}, "Telco Mobile X"},
        {std::nullopt, {dictionary(std::nullopt, false, "Nameless")}, "Nameless"},
    };
    auto observer = observe();
    for (const auto& c : cases) {
        HTDefaults::externalDefaults()->operatorDefaults()->setValueForProperty(FNValue(c.dictionaries),
                                                                              "statusBarImageDictionaries");
        HTReportRadioInService("Someone Else");
        radio().reportOperatorName(c.operatorName);
        runUntilIdle();
        // A name going away is held for the grace period first.
        if (!c.operatorName)
            advance(10.1);
        EXPECT_EQ(service(), c.shown) << c.operatorName.value_or("(none)");
        EXPECT_EQ(data().serviceContentType, 0u);
        EXPECT_EQ(aggregator()->operatorName(), c.shown);
    }
}

// Unregistered, the service says why: searching, no service, the SIM's problem, or emergency
// calls only in the listed countries (crossfading to the SIM's text where a SIM is needed).
TEST_F(HTStatusBarItemRulesTest, ServiceTexts)
{
    const struct {
        int registration;
        std::optional<std::string> sim;
        bool needsSIM;
        std::string country;
        std::string text;
        std::string crossfade;
        bool signal;
    } cases[] = {
        {1, kHTSIMStatusReady, false, "310", "SEARCHING", "", false},
        {3, kHTSIMStatusReady, false, "310", "NO_SERVICE", "", false},
        {4, kHTSIMStatusReady, false, "505", "SOS_ONLY", "", false},
        {4, kHTSIMStatusNotInserted, true, "505", "SOS_ONLY", "NO_SIM", false},
        {4, kHTSIMStatusNotInserted, true, "310", "NO_SIM", "", false},
        {1, kHTSIMStatusPINLocked, false, "310", "LOCKED_SIM", "", false},
        {3, kHTSIMStatusMemoryFailure, true, "310", "BAD_SIM", "", false},
    };
    const char* const statuses[] = {kTYRegistrationStatusUnknown, kTYRegistrationStatusSearching,
                                    kTYRegistrationStatusRegisteredHome, kTYRegistrationStatusNotRegistered,
                                    kTYRegistrationStatusEmergencyOnly};
    auto observer = observe();
    for (const auto& c : cases) {
        radio().setSIMRequired(c.needsSIM);
        radio().setCountryCodes("310", c.country, c.country);
        TYTelephonyCenterGetDefault()->postNotification(kTYPostponementStatusChangeNotification);
        radio().reportSIMStatus(c.sim);
        radio().reportRegistration(statuses[c.registration], statuses[c.registration]);
        runUntilIdle();
        // A loss of service with the SIM in is shown after the grace period.
        advance(10.1);
        EXPECT_EQ(service(), c.text) << c.registration << " " << c.country;
        EXPECT_EQ(std::string(data().serviceCrossfadeString), c.crossfade) << c.registration << " " << c.country;
        EXPECT_EQ(data().serviceContentType, 1u);
        EXPECT_EQ(enabled(3), c.signal);
        HTReportRadioInService();
    }
}

// A text too long for its field clears it rather than leaving the old text shown, and is
// posted as a change.
TEST_F(HTStatusBarItemRulesTest, TextThatDoesNotFitClearsItsField)
{
    HTReportRadioInService("Short");
    auto observer = observe();
    ASSERT_EQ(service(), "Short");
    radio().reportOperatorName(std::string(100, 'x'));
    runUntilIdle();
    EXPECT_EQ(service(), "");
    EXPECT_EQ(observer->count("visit 4 YES"), 1u);
    radio().reportOperatorName(std::string(99, 'y'));
    runUntilIdle();
    EXPECT_EQ(service(), std::string(99, 'y'));
}

// Quiet mode on but not in force shows the item with the inactive bit; coming into force changes
// only the bit, and action 16 still makes the post.
TEST_F(HTStatusBarItemRulesTest, QuietMode)
{
    auto observer = observe();
    const struct {
        int state;
        bool shown;
        bool inactive;
    } steps[] = {{1, true, true}, {2, true, false}, {0, false, true}};
    for (const auto& step : steps) {
        observer->events.clear();
        HTBulletinSoundController::sharedInstance()->setQuietModeState(step.state);
        EXPECT_EQ(enabled(1), step.shown) << step.state;
        EXPECT_EQ((data().bitsB & kPWStatusBarBitQuietModeInactive) != 0, step.inactive) << step.state;
        EXPECT_EQ(observer->events.back(), "finish 16") << step.state;
    }
}
