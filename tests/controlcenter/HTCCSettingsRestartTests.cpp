#include "HTCCPanelTestCase.h"

#include "bluetooth/BTLinkManager.h"
#include "controlcenter/HTCCBluetoothSetting.h"
#include "controlcenter/HTCCBrightnessSectionController.h"
#include "controlcenter/HTCCDoNotDisturbSetting.h"
#include "controlcenter/HTCCSettingsSectionController.h"
#include "controlcenter/HTCCWiFiSetting.h"
#include "device/HTWiFiManager.h"
#include "foundation/FNProcessState.h"
#include "hearthui/HTUIControlCenterSlider.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "postwall/POServer.h"
#include "postwall/POSettingsGateway.h"
#include "statusbar/HTStatusBarData.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kKeptWiFi = "/home/Library/Preferences/com.varnel.wifi.plist";

// The control centre's settings on the demo phone, changed by a finger, and the device restarted
// on the same directory: the shell and every simulated service of the device end and start anew.
class HTCCSettingsRestartTest : public HTCCPanelTestCase {
protected:
    void restart()
    {
        runTransitions();
        PWApplication::setSharedApplication(nullptr);
        FNProcessState::resetForTesting();
        FNProcessState::releaseRetired();
        SetUp();
    }
    static std::shared_ptr<HTCCSettingsSectionController> row()
    {
        return std::dynamic_pointer_cast<HTCCSettingsSectionController>(contentView()->settingsSection());
    }
    void tap(const std::string& identifier) { tapView(buttonIn(row(), identifier)); }
    static std::shared_ptr<HTCCBrightnessSectionController> brightness()
    {
        return std::dynamic_pointer_cast<HTCCBrightnessSectionController>(contentView()->brightnessSection());
    }
    // A finger drags the brightness thumb by the distance.
    void dragBrightness(double distance)
    {
        auto thumb = brightness()->slider()->thumbView();
        const FNRect frame = controls()->_controlCenterWindow()->convertRectFromView(thumb->bounds(), thumb.get());
        PWTouchInjector fingers;
        const FNPoint start{frame.midX(), frame.midY()};
        const int finger = fingers.touchDownAtPoint(start);
        advance(0.02);
        runUntilIdle();
        for (int step = 1; step <= 4; ++step) {
            fingers.moveTouchToPoint(finger, {start.x + distance * step / 4, start.y});
            advance(0.02);
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        advance(0.02);
        runUntilIdle();
    }
    static float systemBrightness() { return KLSServerSimulation::sharedInstance()->display()->systemBrightness(); }
};

} // namespace

// Whole shell: Wi-Fi off, Bluetooth on, do not disturb on and a dimmer screen, each set in the
// control centre by a finger, are what the device comes back with after a restart, and what the
// control centre shows then.
TEST_F(HTCCSettingsRestartTest, SettingsSurviveARestart)
{
    openPanel();
    ASSERT_TRUE(HTWiFiManager::sharedInstance()->isPowered());
    ASSERT_FALSE(BTLinkManager::sharedInstance()->enabled());
    ASSERT_EQ(POSettingsGateway::behaviorOverrideStatus(), POBehaviorOverrideStatusNone);
    tap("wifi");
    tap("bluetooth");
    tap("doNotDisturb");
    const float before = systemBrightness();
    dragBrightness(-60);
    const float dimmed = systemBrightness();
    ASSERT_LT(dimmed, before);
    ASSERT_FALSE(HTWiFiManager::sharedInstance()->isPowered());
    ASSERT_TRUE(BTLinkManager::sharedInstance()->enabled());
    ASSERT_EQ(POSettingsGateway::behaviorOverrideStatus(), POBehaviorOverrideStatusOn);

    restart();
    EXPECT_FALSE(HTWiFiManager::sharedInstance()->isPowered());
    EXPECT_TRUE(BTLinkManager::sharedInstance()->enabled());
    EXPECT_EQ(POSettingsGateway::behaviorOverrideStatus(), POBehaviorOverrideStatusOn);
    EXPECT_EQ(POServer::sharedInstance()->alertBehaviorOverrides(), 1u) << "quiet mode is in force again";
    runUntilIdle();
    const auto& bar = HTStatusBarStateAggregator::sharedInstance()->_statusBarData();
    EXPECT_TRUE(bar.itemIsEnabled[kHTStatusBarItemQuietMode]) << "the status bar shows quiet mode after the restart";
    EXPECT_FALSE(bar.bitsB & kPWStatusBarBitQuietModeInactive) << "and shows it in force";
    EXPECT_FLOAT_EQ(systemBrightness(), dimmed);
    openPanel();
    EXPECT_FALSE(buttonIn(row(), "wifi")->isSelected());
    EXPECT_TRUE(buttonIn(row(), "bluetooth")->isSelected());
    EXPECT_TRUE(buttonIn(row(), "doNotDisturb")->isSelected());
    EXPECT_NEAR(brightness()->slider()->value(), dimmed, 1e-4);
}

// Whole shell: a kept file that is damaged, or holds a value of the wrong kind, is not trusted: the
// service starts as a new device would, the damaged file is set aside and each is logged.
TEST_F(HTCCSettingsRestartTest, DamagedKeptStateIsSetAside)
{
    device_.write(kKeptWiFi, "not a property list");
    writePlist("/home/Library/Preferences/com.varnel.bluetooth.plist", FNValue::dictionary({{"Powered", "yes please"}}));
    writePlist("/home/Library/Preferences/com.varnel.backlight.plist", FNValue::dictionary({{"SystemBrightness", 7.5}}));
    restart();
    EXPECT_TRUE(HTWiFiManager::sharedInstance()->isPowered());
    EXPECT_FALSE(BTLinkManager::sharedInstance()->enabled());
    EXPECT_FLOAT_EQ(systemBrightness(), 0.5f);
    EXPECT_TRUE(device_.exists(std::string(kKeptWiFi) + ".corrupt"));
    EXPECT_TRUE(log_.contains("is corrupt and was moved to"));
    EXPECT_TRUE(log_.contains("Ignoring the kept Powered of com.varnel.bluetooth"));
    EXPECT_TRUE(log_.contains("Ignoring the kept SystemBrightness of com.varnel.backlight"));
}
