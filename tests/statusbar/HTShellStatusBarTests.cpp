#include "HTStatusBarTestSupport.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "assistant/HTAssistantController.h"
#include "device/HTClockNotificationManager.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "statusbar/HTStatusBarData.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "location/LQLocationManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "power/BYBatteryDeviceController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWWindow.h"
#include "wifi/WLWiFi.h"

namespace {

class HTShellStatusBarTest : public HTShellTestCase {
protected:
    explicit HTShellStatusBarTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
};

class HTShellTabletStatusBarTest : public HTShellStatusBarTest {
protected:
    HTShellTabletStatusBarTest() : HTShellStatusBarTest("demo-tablet") {}
};

class HTUnlockedStatusBarTest : public HTUnlockedShellTestCase {};

// A demo device unlocked on its home screen, its radio registered with an operator.
class HTHomeScreenStatusBarTest : public HTUnlockedShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTHomeScreenStatusBarTest() : HTUnlockedShellTestCase(GetParam()) {}
};

} // namespace

// The launch changes every item inside one block: the server gets the whole record in one post,
// and the shell's own bar shows it.
TEST_F(HTShellStatusBarTest, BootPostsTheWholeRecordOnce)
{
    boot();
    EXPECT_EQ(PWStatusBarServer::postCount(), 1u);
    const PWStatusBarData& posted = PWStatusBarServer::currentData();
    EXPECT_EQ(posted.itemIsEnabled[0], 1);
    EXPECT_EQ(posted.itemIsEnabled[8], 1);
    EXPECT_NE(std::string(posted.timeString), "");
    auto bar = hearth()->statusBar();
    EXPECT_EQ(std::memcmp(&bar->currentData(), &posted, sizeof posted), 0);
    EXPECT_TRUE(bar->showsTime());
    EXPECT_FALSE(hearth()->statusBarWindow()->isHidden());
}

// On a locked tablet on external power with the percentage off, the posted record shows the
// percentage; unlocking takes it away in the next post.
TEST_F(HTShellTabletStatusBarTest, LockedTabletOnPowerShowsThePercentage)
{
    boot();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 0);
    BYBatteryDeviceController::sharedInstance()->publishInternalReadings({.percentCharge = 64, .powerSourceState = 2});
    runUntilIdle();
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 1);
    EXPECT_EQ(std::string(PWStatusBarServer::currentData().batteryDetailString), "64%");
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runUntilIdle();
    HTStatusBarStateAggregator::sharedInstance()->updateStatusBarItem(9);
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[9], 0);
}

// The shell's own status bar over the home screen: the time in the middle, the operator and its
// signal on the left, the battery on the right.
TEST_P(HTHomeScreenStatusBarTest, DrawsOverTheHomeScreen)
{
    HTReportRadioInService("Hearth", 4);
    BYBatteryDeviceController::sharedInstance()->publishInternalReadings({.percentCharge = 72});
    runUntilIdle();
    const PWStatusBarData& shown = hearth()->statusBar()->currentData();
    // A tablet without a cellular radio shows its name instead.
    EXPECT_EQ(std::string(shown.serviceString), std::string(GetParam()) == "demo-phone" ? "Hearth" : "Demo Tablet");
    EXPECT_EQ(shown.batteryCapacity, 72);

    auto image = HTRenderScreenToTestImage(std::string("statusbar-over-home-") + GetParam(), 1);
    ASSERT_TRUE(image);
    const double width = image->size().width;
    auto whiteness = [&](double x, double w) {
        const auto color = image->averageColor(FNRect::make(x, 4, w, 12));
        return color ? (color->red + color->green + color->blue) / 3 : 0.0;
    };
    auto below = image->averageColor(FNRect::make(width / 2 - 20, 24, 40, 12));
    ASSERT_TRUE(below);
    EXPECT_GT(whiteness(width / 2 - 25, 50), (below->red + below->green + below->blue) / 3 + 0.05) << "the time";
}

// The location arrow follows the location service from boot on: an application already locating
// shows it at boot, solid; one that only monitors a region leaves it drawn in outline; nobody
// using the service takes it away.
TEST_F(HTShellStatusBarTest, TheLocationArrowFollowsTheLocationService)
{
    auto location = LQLocationManager::sharedManager();
    location->setLocationUseForBundleIdentifier("com.varnel.maps", LQLocationUse::Locating);
    boot();
    const auto shown = [&] { return hearth()->statusBar()->currentData(); };
    EXPECT_EQ(shown().itemIsEnabled[17], 1) << "on at boot";
    EXPECT_TRUE(shown().bitsB & kPWStatusBarBitLocationIconType) << "solid while an application locates";
    auto solid = HTRenderViewToTestImage(hearth()->statusBar(), "statusbar-location-solid", 2);
    HTWriteTestImage(HTImageOverColor(solid, {0.1, 0.1, 0.3, 1}), "statusbar-location-solid-on-dark");

    location->setLocationUseForBundleIdentifier("com.varnel.weather", LQLocationUse::Monitoring);
    location->setLocationUseForBundleIdentifier("com.varnel.maps", LQLocationUse::None);
    runUntilIdle();
    EXPECT_EQ(shown().itemIsEnabled[17], 1);
    EXPECT_FALSE(shown().bitsB & kPWStatusBarBitLocationIconType) << "an outline for a monitored region";
    EXPECT_EQ(PWStatusBarServer::currentData().itemIsEnabled[17], 1) << "posted to the server too";
    auto outline = HTRenderViewToTestImage(hearth()->statusBar(), "statusbar-location-outline", 2);
    HTWriteTestImage(HTImageOverColor(outline, {0.1, 0.1, 0.3, 1}), "statusbar-location-outline-on-dark");
    ASSERT_TRUE(solid && outline);
    EXPECT_NE(solid->pngData(), outline->pngData());

    location->setLocationUseForBundleIdentifier("com.varnel.weather", LQLocationUse::None);
    runUntilIdle();
    EXPECT_EQ(shown().itemIsEnabled[17], 0);
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTHomeScreenStatusBarTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const auto& info) { return std::string(info.param) == "demo-phone" ? "Phone" : "Tablet"; });

namespace {

// The demo tablet unlocked, the notes application in front.
class HTTurnedStatusBarTest : public HTSplitScreenTestCase {
protected:
    void turn(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        settle();
    }
};

} // namespace

// The bar runs along the top edge of the interface however the tablet is held: turned with the
// interface, along the right side of the screen for one landscape and the left for the other, and
// back along the top in portrait (PNG). It once stayed along the portrait top edge in landscape.
TEST_F(HTTurnedStatusBarTest, LiesAlongTheInterfaceTopEdge)
{
    show(kNotes, "");
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    auto bar = window->statusBar();
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    const double height = PWStatusBar::kHeight;
    struct Case {
        int orientation;
        FNRect frame;
    };
    const Case cases[] = {
        {3, FNRect::make(screen.width - height, 0, height, screen.height)},
        {4, FNRect::make(0, 0, height, screen.height)},
        {1, FNRect::make(0, 0, screen.width, height)},
    };
    for (const Case& entry : cases) {
        turn(entry.orientation);
        SCOPED_TRACE(entry.orientation);
        ASSERT_EQ(hearth()->activeInterfaceOrientation(), entry.orientation);
        EXPECT_EQ(window->frame(), entry.frame);
        EXPECT_EQ(bar->bounds().size, (FNSize{entry.orientation == 1 ? screen.width : screen.height, height}));
        EXPECT_EQ(bar->orientation(), entry.orientation);
        // The bar's leading top corner is the interface's: top right of the screen when the
        // interface's top is the right side, bottom left when it is the left.
        const FNPoint corner = bar->convertPointToView({0, 0}, nullptr);
        const FNPoint expected = entry.orientation == 3 ? FNPoint{screen.width, 0}
                                 : entry.orientation == 4 ? FNPoint{0, screen.height}
                                                          : FNPoint{0, 0};
        EXPECT_NEAR(corner.x, expected.x, 0.5);
        EXPECT_NEAR(corner.y, expected.y, 0.5);
        // The time stands in the middle of the bar's length, as long as the bar is now.
        EXPECT_NEAR(bar->timeView()->frame().midX(), bar->bounds().size.width / 2, 0.5);
        if (entry.orientation == 3)
            HTRenderScreenToTestImage("statusbar-turned-landscape-tablet", 0.5);
    }
}

// A side application insets the bar by its side of the interface, in the interface's space: in
// landscape the window lies along the right side of the screen, short of the side application's
// part of it.
TEST_F(HTTurnedStatusBarTest, InsetsTurnWithTheInterface)
{
    turn(3);
    show(kNotes, kMaps);
    auto window = PWStatusBarWindow::sharedStatusBarWindow();
    const FNEdgeInsets insets = window->edgeInsets();
    const FNRect inInterface = window->interfaceFrame();
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    EXPECT_EQ(inInterface.size.width, screen.height - insets.left - insets.right);
    // The interface's left side is the screen's top, its bottom towards the screen's left side.
    EXPECT_EQ(window->frame(), FNRect::make(screen.width - PWStatusBar::kHeight + insets.bottom, insets.left,
                                            PWStatusBar::kHeight - insets.top - insets.bottom, inInterface.size.width));
    HTRenderScreenToTestImage("statusbar-turned-split-tablet", 0.5);
}

// While the personal hotspot serves, the shell holds its hotspot style override with the number
// of connections as its text, and the record counts them; the hotspot off lets it go.
TEST_F(HTShellStatusBarTest, TheHotspotHoldsItsStyleOverrideWithTheConnections)
{
    boot();
    const auto share = [this](int hosts) {
        NRDynamicStore::setValue(NRDynamicStoreKeyCreateNetworkInterfaceEntity(kNRDynamicStoreDomainState, "bridge100", kNREntNetIPv4),
                                 FNValue::dictionary({{"Addresses", FNValue::array({"172.20.10.1"})}}));
        NRDynamicStore::setValue("State:/Network/Sharing",
                                 FNValue::dictionary({{"InternalInterfaces", FNValue::array({"bridge100"})},
                                                      {"Hosts", FNValue::dictionary({{"Current", hosts}})}}));
        runUntilIdle();
    };
    const auto hotspot = [] {
        std::vector<std::string> held;
        for (const auto& assertion : HTSStatusBarStyleOverridesAssertion::heldAssertions())
            if (assertion->statusBarStyleOverrides() == 8 && assertion->isExclusive() && assertion->showsWhenForeground())
                held.push_back(assertion->statusString());
        return held;
    };
    EXPECT_TRUE(hotspot().empty());

    share(1);
    EXPECT_EQ(hotspot(), std::vector<std::string>{"Personal Hotspot: 1 Connection"});
    EXPECT_EQ(PWStatusBarServer::currentData().tetheringConnectionCount, 1u);
    share(3);
    EXPECT_EQ(hotspot(), std::vector<std::string>{"Personal Hotspot: 3 Connections"}) << "the same assertion, new text";
    EXPECT_EQ(PWStatusBarServer::currentData().tetheringConnectionCount, 3u);

    // The server ending it drops it; the next change takes a new one.
    HTSStatusBarStyleOverridesAssertion::invalidateAllFromServer();
    runUntilIdle();
    EXPECT_TRUE(hotspot().empty());
    share(2);
    EXPECT_EQ(hotspot(), std::vector<std::string>{"Personal Hotspot: 2 Connections"});

    share(0);
    EXPECT_TRUE(hotspot().empty());
    EXPECT_EQ(PWStatusBarServer::currentData().tetheringConnectionCount, 0u);
}

// The assistant running out of sight (brought up eyes-free, with no view) shows item 21 and holds
// its eyes-free style override until it stops; running with its view in sight, neither.
TEST_F(HTUnlockedStatusBarTest, TheAssistantRunningOutOfSightShowsItsItem)
{
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugin);
    const auto itemShown = [] { return PWStatusBarServer::currentData().itemIsEnabled[kHTStatusBarItemAssistant]; };
    const auto overrideHeld = [] {
        for (const auto& assertion : HTSStatusBarStyleOverridesAssertion::heldAssertions())
            if (assertion->statusBarStyleOverrides() == 256)
                return true;
        return false;
    };
    for (const bool showsView : {true, false}) {
        SCOPED_TRACE(showsView ? "in sight" : "eyes-free");
        plugin->script().showsView = showsView;
        HTHoldHomeButtonForAssistant();
        ASSERT_EQ(HTAssistantController::isAssistantVisible(), showsView);
        plugin->setRunning(true);
        runUntilIdle();
        EXPECT_EQ(itemShown(), !showsView);
        EXPECT_EQ(overrideHeld(), !showsView);
        plugin->setRunning(false);
        runUntilIdle();
        EXPECT_FALSE(itemShown());
        EXPECT_FALSE(overrideHeld());
        if (showsView) {
            HTClickHomeButton();
            for (int frame = 0; frame < 120; ++frame) {
                advance(1.0 / 60);
                runUntilIdle();
            }
            ASSERT_FALSE(HTAssistantController::isAssistantVisible());
        }
    }
}

// The shell's bar draws the alarm the clock set, the TTY switched on in settings and the call
// forwarding the network reports, each where the bar had nothing before, and each goes again.
TEST_F(HTUnlockedStatusBarTest, AlarmTTYAndCallForwardingAreDrawn)
{
    auto bar = hearth()->statusBar();
    ASSERT_TRUE(bar);
    HTReportRadioInService();
    const auto picture = [&] { return HTRenderViewToTestImage(bar, "statusbar-state-items", 2); };
    const auto before = picture();
    ASSERT_TRUE(before);

    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(
        HTClockApplicationBundleIdentifier,
        {std::make_shared<UESLocalNotification>("wake", FNClock::current().now().dateByAddingTimeInterval(3600), true)});
    auto settings = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    const auto switchTTY = [&](bool on) {
        settings->setObjectForKey(FNValue(on), "tty-enabled");
        ASSERT_TRUE(settings->synchronize());
        HTDefaults::localDefaults()->synchronizeDefaults();
    };
    switchTTY(true);
    // The network tells the radio that every call is forwarded.
    const auto forwardCalls = [](bool on) {
        auto radio = TYSimulatedRadio::sharedInstance();
        radio->setUnconditionalCallForwarding(on);
        radio->reportSettingResult(kTYIndicatorsUnconditionalCallForwardingNotification, FNValue::dictionary({}));
    };
    forwardCalls(true);
    runUntilIdle();
    const PWStatusBarData& shown = bar->currentData();
    for (int item : {kHTStatusBarItemAlarm, kHTStatusBarItemTTY, kHTStatusBarItemCallForwarding})
        EXPECT_EQ(shown.itemIsEnabled[item], 1) << item;
    const auto after = picture();
    HTWriteTestImage(HTImageOverColor(after, {0.1, 0.1, 0.3, 1}), "statusbar-state-items-on-dark");
    ASSERT_TRUE(after);
    // The three stand left of the battery, right of the middle, where nothing was.
    const auto inkIn = [](const std::shared_ptr<GXImage>& image, double fromX, double toX) {
        double ink = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = int(fromX * image->scale()); x < int(toX * image->scale()); ++x)
                ink += image->pixelAt(x, y).alpha;
        return ink;
    };
    const double width = bar->bounds().size.width;
    EXPECT_GT(inkIn(after, width / 2 + 30, width - 40), inkIn(before, width / 2 + 30, width - 40) + 20);

    UESNotificationScheduler::scheduleLocalNotificationsForBundleIdentifier(HTClockApplicationBundleIdentifier, {});
    switchTTY(false);
    forwardCalls(false);
    runUntilIdle();
    EXPECT_EQ(picture()->pngData(), before->pngData());
}
