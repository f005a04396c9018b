#include "HTCCPanelTestCase.h"
#include "alerts/HTAlertItemsController.h"
#include "bluetooth/BTLinkManager.h"
#include "bluetooth/TKPairedDeviceRegistry.h"
#include "controlcenter/HTCCAirplaneModeSetting.h"
#include "controlcenter/HTCCBluetoothSetting.h"
#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTCCButtonModuleUnavailableAlertItem.h"
#include "controlcenter/HTCCPersonalHotspotSetting.h"
#include "controlcenter/HTCCSettingsSectionController.h"
#include "controlcenter/HTCCWiFiSetting.h"
#include "controlcenter/HTControlCenterButton.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterGrabberView.h"
#include "core/HTDefaults.h"
#include "core/HTExternalBluetoothDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTNotifications.h"
#include "core/HTSecureWindow.h"
#include "device/HTWiFiManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "lockscreen/HTLockScreenManager.h"
#include "settings/HTControlCenterSettingsSectionSettings.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "telephony/RadioSwitchPreferences.h"
#include "statusbar/HTStatusBarData.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"
#include "toolkit/PWTouchInjector.h"
#include "wifi/TTHClient.h"

#include "toolkit/PWImageView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Settings that list the Wi-Fi module twice.
class HTCCTwiceWiFiSettings : public HTControlCenterSettingsSectionSettings {
public:
    std::vector<HTCCButtonModuleClass> supportedButtonModuleClasses() const override
    {
        return {HTCCButtonModuleClass::of<HTCCWiFiSetting>(), HTCCButtonModuleClass::of<HTCCWiFiSetting>()};
    }
};

class HTCCSettingModulesTest : public HTCCPanelTestCase {
protected:
    explicit HTCCSettingModulesTest(const std::string& device = "demo-phone") : HTCCPanelTestCase(device) {}
    void TearDown() override
    {
        HTDefaults::localDefaults()->controlCenterDefaults()->store()->removeObjectForKey(kHTCCControlCenterDemoKey);
        HTCCPanelTestCase::TearDown();
    }
    static std::shared_ptr<HTCCSettingsSectionController> row()
    {
        return std::dynamic_pointer_cast<HTCCSettingsSectionController>(contentView()->settingsSection());
    }
    static std::vector<std::string> shownIdentifiers() { return HTCCPanelTestCase::shownIdentifiers(row()); }
    static std::shared_ptr<HTControlCenterButton> button(const std::string& identifier) { return buttonIn(row(), identifier); }
    template <typename Module> static std::shared_ptr<Module> module() { return moduleIn<Module>(row()); }
    void tap(const std::string& identifier) { tapView(button(identifier)); }
};

class HTCCSettingModulesTabletTest : public HTCCSettingModulesTest {
protected:
    HTCCSettingModulesTabletTest() : HTCCSettingModulesTest("demo-tablet") {}
};

} // namespace

// Each button draws its module's glyph picture, not letters: light on an unselected button, dark on
// the selected one (Wi-Fi is on at boot), in the middle of the button.
TEST_F(HTCCSettingModulesTest, ButtonsDrawTheirGlyphPictures)
{
    openPanel();
    auto picture = HTRenderScreenToTestImage("control-centre-settings-glyphs", 2);
    ASSERT_TRUE(picture);
    auto inkIn = [&](const std::shared_ptr<HTControlCenterButton>& shown, bool dark) {
        const FNRect rect = shown->convertRectToView(shown->bounds(), nullptr);
        int ink = 0;
        for (int y = int((rect.midY() - 10) * 2); y < int((rect.midY() + 10) * 2); ++y)
            for (int x = int((rect.midX() - 10) * 2); x < int((rect.midX() + 10) * 2); ++x) {
                const GXColor pixel = picture->pixelAt(x, y);
                const double light = (pixel.red + pixel.green + pixel.blue) / 3;
                ink += dark ? light < 0.3 : light > 0.9;
            }
        return ink;
    };
    for (const char* identifier : {"airplaneMode", "wifi", "bluetooth", "doNotDisturb", "orientationLock"}) {
        SCOPED_TRACE(identifier);
        auto shown = button(identifier);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(std::dynamic_pointer_cast<PWImageView>(shown->glyphView()));
        EXPECT_GT(inkIn(shown, shown->isSelected()), 60);
    }
    EXPECT_TRUE(button("wifi")->isSelected());
}

// The phone's settings row shows its enabled modules in order, orientation lock but never mute; a
// Wi-Fi tap turns it over, puts "Wi-Fi: ..." in the grabber under the module's reason and counts
// the use; a tap above the panel then shuts it.
TEST_F(HTCCSettingModulesTest, PhoneRowAndWiFiTapInTheGrabber)
{
    openPanel();
    const auto shown = shownIdentifiers();
    EXPECT_EQ(shown, (std::vector<std::string>{"airplaneMode", "wifi", "bluetooth", "doNotDisturb", "orientationLock"}));
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-settings-row", 2));

    auto wifi = module<HTCCWiFiSetting>();
    ASSERT_TRUE(wifi);
    HTWiFiManager::sharedInstance()->setPowered(false);
    runUntilIdle();
    ASSERT_FALSE(wifi->isInoperative()) << "the demo phone has Wi-Fi";
    ASSERT_FALSE(wifi->isEnabled());
    HTCCUsageEvents usage;
    tap("wifi");
    EXPECT_TRUE(wifi->isEnabled());
    EXPECT_TRUE(HTWiFiManager::sharedInstance()->isPowered());
    EXPECT_TRUE(button("wifi")->isSelected());
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(grabberText(), "Wi-Fi: On");
    EXPECT_EQ(usage.events, std::vector<std::string>{"wifi on"});
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-wifi-on-text", 2));

    HTTapAndWaitAtPoint({187, 80});
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented());
}

// An unavailable module's tap raises the alert item while unlocked, and while locked publishes
// the unavailable text instead; nothing toggles and no use is counted.
TEST_F(HTCCSettingModulesTest, UnavailableTapAlertsOrPublishes)
{
    openPanel();
    BTLinkManager::sharedInstance()->setAvailable(false);
    runUntilIdle();
    auto bluetooth = module<HTCCBluetoothSetting>();
    ASSERT_TRUE(bluetooth->isInoperative());
    EXPECT_FALSE(button("bluetooth")->isEnabled());
    HTCCUsageEvents usage;
    // The button is disabled, so its tap goes to the controller the way the button would send it.
    row()->_controllerForModule(*bluetooth)->buttonTapped(*button("bluetooth"));
    runUntilIdle();
    auto alert = std::dynamic_pointer_cast<HTCCButtonModuleUnavailableAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->module(), bluetooth);
    EXPECT_TRUE(usage.events.empty());
    HTAlertItemsController::sharedInstance()->deactivateAlertItem(alert);
    runUntilIdle();

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    runTransitions();
    EXPECT_FALSE(HTCCButtonModuleUnavailableAlertItem::presentAlertItemForButtonModule(bluetooth));
    openPanel();
    row()->_controllerForModule(*bluetooth)->buttonTapped(*button("bluetooth"));
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(grabberText(), "Bluetooth Unavailable");
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    EXPECT_TRUE(usage.events.empty());
}

// Bluetooth on with a paired watch asks before turning off, with "Turn Off"; cancelling keeps it
// on, confirming turns it off and the question is not asked again; a refused change leaves the
// button as it was and counts nothing.
TEST_F(HTCCSettingModulesTest, BluetoothAsksOnceWithAWatchAndMayBeRefused)
{
    auto link = BTLinkManager::sharedInstance();
    ASSERT_TRUE(link->setEnabled(true));
    TKPairedDeviceRegistry::sharedInstance()->setPaired(true);
    HTDefaults::externalDefaults()->bluetoothDefaults()->setHideTrinketPowerWarning(false);
    openPanel();
    auto bluetooth = module<HTCCBluetoothSetting>();
    ASSERT_TRUE(bluetooth->isEnabled());
    auto controller = row()->_controllerForModule(*bluetooth);
    HTCCUsageEvents usage;

    tap("bluetooth");
    auto alert = controller->alertController();
    ASSERT_TRUE(alert && alert->isPresented());
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, "Cancel");
    EXPECT_EQ(alert->actions()[1].title, "Turn Off");
    alert->alertView()->dismissWithClickedButtonIndexAnimated(0, false);
    runUntilIdle();
    EXPECT_TRUE(link->enabled());
    EXPECT_TRUE(usage.events.empty());

    tap("bluetooth");
    alert = controller->alertController();
    ASSERT_TRUE(alert && alert->isPresented());
    alert->alertView()->dismissWithClickedButtonIndexAnimated(1, false);
    runUntilIdle();
    EXPECT_FALSE(link->enabled());
    EXPECT_FALSE(bluetooth->isEnabled());
    EXPECT_EQ(usage.events, std::vector<std::string>{"bluetooth off"});

    tap("bluetooth");
    EXPECT_TRUE(link->enabled());
    tap("bluetooth");
    EXPECT_FALSE(link->enabled()) << "confirmed once, not asked again";
    EXPECT_FALSE(controller->alertController()->isPresented());

    link->setRefusesPowerChanges(true);
    usage.events.clear();
    tap("bluetooth");
    EXPECT_FALSE(link->enabled());
    EXPECT_FALSE(button("bluetooth")->isSelected());
    EXPECT_TRUE(usage.events.empty());
}

// Each toggle of the settings row changes what the status bar shows, as on a real device, and a
// second tap brings it back (Wi-Fi, on no network, shows nothing either way): do not disturb once never reached the status bar, and Bluetooth
// switched on showed no item (the radio never became connectable).
TEST_F(HTCCSettingModulesTest, EachToggleShowsInTheStatusBar)
{
    openPanel();
    using Shown = std::vector<int>;
    struct Case {
        const char* identifier;
        Shown (*shown)(const PWStatusBarData& data);
    };
    const Case cases[] = {
        {"airplaneMode", [](const PWStatusBarData& data) { return Shown{data.itemIsEnabled[kHTStatusBarItemAirplaneMode]}; }},
        {"bluetooth",
         [](const PWStatusBarData& data) {
             return Shown{data.itemIsEnabled[kHTStatusBarItemBluetooth], data.bitsB & kPWStatusBarBitBluetoothConnected};
         }},
        {"doNotDisturb",
         [](const PWStatusBarData& data) {
             return Shown{data.itemIsEnabled[kHTStatusBarItemQuietMode], data.bitsB & kPWStatusBarBitQuietModeInactive};
         }},
        {"orientationLock", [](const PWStatusBarData& data) { return Shown{data.itemIsEnabled[kHTStatusBarItemRotationLock]}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        const Shown before = c.shown(PWStatusBarServer::currentData());
        tap(c.identifier);
        advance(1.0);
        runUntilIdle();
        EXPECT_NE(c.shown(PWStatusBarServer::currentData()), before);
        ASSERT_TRUE(HTRenderScreenToTestImage(std::string("control-centre-status-bar-") + c.identifier, 2));
        tap(c.identifier);
        advance(1.0);
        runUntilIdle();
        EXPECT_EQ(c.shown(PWStatusBarServer::currentData()), before);
    }
}

// In the control centre's demo mode Wi-Fi shows on whatever the radio says; airplane mode follows
// the radios and turns them; the hotspot without tethering support is unavailable.
TEST_F(HTCCSettingModulesTest, DemoWiFiAirplaneAndHotspot)
{
    HTWiFiManager::sharedInstance()->setPowered(false);
    HTDefaults::localDefaults()->controlCenterDefaults()->store()->setBoolForKey(true, kHTCCControlCenterDemoKey);
    openPanel();
    EXPECT_TRUE(module<HTCCWiFiSetting>()->isEnabled());

    auto airplane = module<HTCCAirplaneModeSetting>();
    RadioSwitchPreferences::setDeviceAirplaneMode(true);
    runUntilIdle();
    EXPECT_TRUE(airplane->isEnabled());
    tap("airplaneMode");
    EXPECT_FALSE(RadioSwitchPreferences().airplaneMode());
    EXPECT_FALSE(airplane->isEnabled());

    // The demo phone has no tethering: the hotspot is unavailable and a tap changes nothing.
    HTCCUsageEvents usage;
    auto hotspot = std::make_shared<HTCCPersonalHotspotSetting>();
    hotspot->activate();
    EXPECT_TRUE(hotspot->isInoperative());
    hotspot->toggleState();
    EXPECT_FALSE(hotspot->isEnabled());
    auto client = TTHClientCreate();
    EXPECT_EQ(TTHClientGetGlobalServiceState(client), kTTHServiceStateOff);
    EXPECT_TRUE(usage.events.empty());
    hotspot->deactivate();
}

// With no tethering client a tap asks nothing, so the hotspot keeps the state it showed and no
// use is counted.
TEST_F(HTCCSettingModulesTest, HotspotWithoutTetheringClientKeepsItsState)
{
    DQSetAnswerForTesting("DeviceSupportsTethering", FNValue(true));
    TTHServiceSetGlobalServiceState(kTTHServiceStateOn);
    auto hotspot = std::make_shared<HTCCPersonalHotspotSetting>();
    hotspot->activate();
    ASSERT_FALSE(hotspot->isInoperative());
    ASSERT_TRUE(hotspot->isEnabled());
    TTHServiceSetAcceptsClients(false);
    HTCCUsageEvents usage;
    hotspot->toggleState();
    EXPECT_TRUE(hotspot->isEnabled());
    EXPECT_TRUE(usage.events.empty());
    hotspot->deactivate();
}

// A module whose identifier is already in the row is left out, with a log line.
TEST_F(HTCCSettingModulesTest, DuplicateIdentifierIsLeftOut)
{
    FNLogCapture log;
    auto section = std::make_shared<HTCCSettingsSectionController>();
    section->setSettings(_PWSettings::withDefaultValues<HTCCTwiceWiFiSettings>());
    section->view();
    EXPECT_EQ(section->_allButtonModules().size(), 1u);
    EXPECT_TRUE(log.contains("ERROR: cannot add module with no or duplicate identifier: <HTCCWiFiSetting"));
}

// The tablet, with no ringer switch, shows both mute and orientation lock.
TEST_F(HTCCSettingModulesTabletTest, TabletShowsMuteAndOrientationLock)
{
    openPanel();
    const auto shown = shownIdentifiers();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "mute"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "orientationLock"), shown.end());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-settings-row-tablet", 1));
}
