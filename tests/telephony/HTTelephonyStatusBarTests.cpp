#include "workspace/HTUnlockedShellTestCase.h"

#include "statusbar/HTStatusBarData.h"
#include "statusbar/HTStatusBarTestSupport.h"
#include "support/HTTestImages.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYRegistration.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"
#include "toolkit/PWViewRendering.h"
#include "wifi/NEVPNSessions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The unlocked demo phone whose status bar follows what its simulated radio reports.
class HTTelephonyStatusBarTest : public HTUnlockedShellTestCase {
protected:
    static TYSimulatedRadio& radio() { return *TYSimulatedRadio::sharedInstance(); }
    static std::shared_ptr<HTTelephonyManager> telephony() { return HTTelephonyManager::sharedTelephonyManager(); }
    const PWStatusBarData& shown() const { return hearth()->statusBar()->currentData(); }
    bool enabled(int item) const { return shown().itemIsEnabled[item] != 0; }
    // The bar alone, over a dark grey so its white drawing shows.
    void picture(const std::string& name)
    {
        auto image = PWViewRenderImage(hearth()->statusBar(), 2);
        ASSERT_TRUE(image);
        EXPECT_TRUE(HTWriteTestImage(HTImageOverColor(image, GXColor{0.2, 0.2, 0.25, 1}), name));
    }
};

} // namespace

// The states a user sees on the bar, each drawn: service with its operator, bars and data type;
// a loss past the grace; registering after airplane mode; airplane mode; 3G shown as 4G by the
// carrier's override; a VPN.
TEST_F(HTTelephonyStatusBarTest, RadioStatesOnTheBar)
{
    radio().reportInService("Hearth Mobile", 4);
    runUntilIdle();
    EXPECT_EQ(std::string(shown().serviceString), "Hearth Mobile");
    EXPECT_TRUE(enabled(kHTStatusBarItemSignalStrength));
    EXPECT_EQ(shown().gsmSignalStrengthBars, 4);
    EXPECT_TRUE(enabled(kHTStatusBarItemDataNetwork));
    // The bar's own codes: 4 is LTE, 3 is 4G.
    EXPECT_EQ(shown().dataNetworkType, 4u);
    picture("telephony-statusbar-lte");

    radio().reportSignalStrength(-105, 1);
    radio().reportRegistration(kTYRegistrationStatusNotRegistered, kTYRegistrationStatusNotRegistered);
    // Without a network there is no data connection either.
    radio().reportDataStatus(FNValue::dictionary());
    runUntilIdle();
    advance(5);
    EXPECT_EQ(std::string(shown().serviceString), "Hearth Mobile") << "within the grace";
    advance(5.1);
    EXPECT_FALSE(enabled(kHTStatusBarItemSignalStrength));
    EXPECT_EQ(std::string(shown().serviceString), "No Service");
    EXPECT_FALSE(enabled(kHTStatusBarItemDataNetwork));
    picture("telephony-statusbar-no-service");

    telephony()->setIsInAirplaneMode(true);
    runUntilIdle();
    advance(2);
    EXPECT_TRUE(enabled(kHTStatusBarItemAirplaneMode));
    EXPECT_FALSE(enabled(kHTStatusBarItemSignalStrength));
    picture("telephony-statusbar-airplane");

    telephony()->setIsInAirplaneMode(false);
    runUntilIdle();
    advance(2);
    EXPECT_FALSE(enabled(kHTStatusBarItemAirplaneMode));
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistering);
    EXPECT_EQ(std::string(shown().serviceString), "Searching...");
    picture("telephony-statusbar-registering");

    radio().reportInService("Hearth Mobile", 2, kTYRegistrationDataIndicator3G);
    radio().reportDataStatus(FNValue::dictionary({{kTYRegistrationDataIndicator, kTYRegistrationDataIndicator3G},
                                                  {kTYRegistrationRadioAccessTechnology, kTYRegistrationRadioAccessTechnologyUMTS},
                                                  {kTYRegistrationDataIndicatorOverride, kTYRegistrationDataIndicator4G}}));
    vpn_session_set_use_as_system_vpn_for_simulation(true);
    VPNConfigurationManager::setConfigurationsForSimulation(
        {std::make_shared<NEConfiguration>("office", 1, NEVPNProtocol{true}, std::nullopt, std::nullopt)});
    runUntilIdle();
    vpn_session_set_status_for_simulation("office", kVPNSessionTypeVPN, kVPNSessionStatusConnected);
    runUntilIdle();
    EXPECT_EQ(telephony()->registrationStatus(), HTTelephonyRegistrationStatusRegistered);
    EXPECT_EQ(shown().dataNetworkType, 3u);
    EXPECT_EQ(shown().gsmSignalStrengthBars, 2);
    EXPECT_TRUE(enabled(kHTStatusBarItemVPN));
    picture("telephony-statusbar-4g-vpn");
}
