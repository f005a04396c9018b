#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"

#include "core/HTUIController.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "device/HTBacklightController.h"
#include "lockscreen/HTLockScreenBatteryChargingView.h"
#include "lockscreen/HTLockScreenBatteryChargingViewController.h"
#include "lockscreen/HTLockScreenBatteryFillView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/_HTLockScreenDoubleBatteryChargingView.h"
#include "lockscreen/_HTLockScreenSingleBatteryChargingView.h"
#include "power/BYBatteryDeviceController.h"
#include "power/PMSPowerSimulation.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWBackdropView.h"
#include "foundation/FNBundle.h"
#include "compositing/GXImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// Counts the fades its charging controller reports.
class HTRecordingChargingDelegate : public HTLockScreenBatteryChargingViewControllerDelegate {
public:
    void chargingViewControllerFadedOutContent(HTLockScreenBatteryChargingViewController&) override { ++fades; }
    int fades = 0;
};

BYBatteryDevice::Readings chargingInternalReadings(int percent, bool charging)
{
    BYBatteryDevice::Readings readings;
    readings.percentCharge = percent;
    readings.charging = charging;
    readings.powerSourceState = charging ? 2 : 1;
    readings.powerSource = true;
    return readings;
}

BYBatteryDevice::Readings chargingAccessoryReadings(int percent, bool charging)
{
    BYBatteryDevice::Readings readings;
    readings.internal = false;
    readings.name = "Battery Case";
    readings.percentCharge = percent;
    readings.charging = charging;
    readings.powerSource = true;
    return readings;
}

// The mains charger plugged in (the battery at 37 % charging) or taken out.
void publishMains(bool connected)
{
    PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(
        FNValue::dictionary({{"CurrentCapacity", 37}, {"MaxCapacity", 100}, {"ExternalConnected", connected},
                             {"ExternalChargeCapable", connected}, {"IsCharging", connected}}));
}

// A round of charging: the picture taken, whether a charging case is on too, how long the charge shows.
struct HTChargingRound {
    const char* image;
    bool accessory;
    double duration;
};

// The booted demo phone, where the charging views find their battery images and texts.
class HTLockScreenBatteryChargingTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // Without a gauge the battery tells no exact charge.
        setDeviceAnswer("gas-gauge-battery", gauge);
        boot();
        runTransitions();
    }
    bool gauge = false;
    static std::optional<std::string> text(const std::shared_ptr<_PWLegibilityLabel>& label)
    {
        return label ? label->string() : std::nullopt;
    }
    static std::shared_ptr<HTLockScreenBatteryChargingViewController> controllerShowing(bool displayBattery)
    {
        auto controller = std::make_shared<HTLockScreenBatteryChargingViewController>(displayBattery);
        controller->view();
        return controller;
    }
    // The lock screen shows the charge with its battery (both with the case) where the clock
    // stands, the rest faded for it; it is pictured; after its time it goes and the clock is back.
    void expectBatteryShownThenGone(const std::shared_ptr<HTLockScreenViewController>& controller, const HTChargingRound& round)
    {
        advance(0.5);
        runUntilIdle();
        auto charging = controller->chargingViewController();
        ASSERT_TRUE(charging);
        EXPECT_TRUE(charging->batteryVisible());
        EXPECT_TRUE(controller->isChargingViewControllerVisible());
        EXPECT_EQ(controller->lockScreenView()->batteryChargingView(), charging->chargingView());
        EXPECT_DOUBLE_EQ(charging->chargingView()->alpha(), 1.0);
        EXPECT_DOUBLE_EQ(controller->_effectiveOpacityForVisibleDateView(), 0.0);
        EXPECT_EQ(std::dynamic_pointer_cast<_HTLockScreenDoubleBatteryChargingView>(charging->chargingView()) != nullptr,
                  round.accessory);
        ASSERT_TRUE(HTRenderScreenToTestImage(round.image, 1));
        advance(round.duration + 1);
        runUntilIdle();
        EXPECT_FALSE(controller->chargingViewController());
        EXPECT_FALSE(controller->isChargingViewControllerVisible());
        EXPECT_FALSE(controller->lockScreenView()->batteryChargingView());
        EXPECT_DOUBLE_EQ(controller->_effectiveOpacityForVisibleDateView(), 1.0);
    }
};

// The fill: red at or below the low level, green above, yellow for the device's battery in battery
// saver; the charge's share of the width, from the far side for an accessory.
TEST_F(HTLockScreenBatteryChargingTest, FillColoursAndWidths)
{
    struct Case {
        bool internal;
        int percent;
        bool saver;
        std::shared_ptr<PWColor> colour;
        FNRect fill;
    };
    auto green = PWColor::colorWithRedGreenBlueAlpha(52.0 / 255, 199.0 / 255, 89.0 / 255, 1.0);
    auto yellow = PWColor::colorWithRedGreenBlueAlpha(1.0, 204.0 / 255, 0.0, 1.0);
    const Case cases[] = {
        {true, 20, false, PWColor::systemRedColor(), FNRect::make(0, 0, 20, 10)},
        {true, 21, false, green, FNRect::make(0, 0, 21, 10)},
        {true, 37, false, green, FNRect::make(0, 0, 37, 10)},
        {true, 37, true, yellow, FNRect::make(0, 0, 37, 10)},
        {false, 37, true, green, FNRect::make(63, 0, 37, 10)},
        {false, 20, false, PWColor::systemRedColor(), FNRect::make(80, 0, 20, 10)},
        {true, 140, false, green, FNRect::make(0, 0, 100, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << (c.internal ? " internal" : " accessory") << (c.saver ? " saver" : ""));
        PMSPowerSimulation::sharedInstance()->setBatterySaverModeActive(c.saver);
        runUntilIdle();
        auto fill = std::make_shared<HTLockScreenBatteryFillView>(FNRect::make(0, 0, 100, 10), c.internal, 20);
        fill->setChargePercentage(c.percent);
        EXPECT_TRUE(fill->fillColor()->isEqual(c.colour.get()));
        EXPECT_EQ(fill->fillRectForRect(FNRect::make(0, 0, 100, 10)), c.fill);
    }
}

// One battery shows "Charging" below a full charge and the percentage at 100; two show both
// batteries' names and percentages, the accessory's "remaining" while it does not charge, and a
// bolt under what charges. Levels from the service arrive on the main queue, from any thread.
TEST_F(HTLockScreenBatteryChargingTest, TextsFollowTheBatteries)
{
    auto devices = BYBatteryDeviceController::sharedInstance();
    devices->publishInternalReadings(chargingInternalReadings(99, true));
    auto single = controllerShowing(true);
    auto singleView = std::dynamic_pointer_cast<_HTLockScreenSingleBatteryChargingView>(single->chargingView());
    ASSERT_TRUE(singleView);
    std::thread([&devices] { devices->publishInternalReadings(chargingInternalReadings(99, true)); }).join();
    std::thread([&devices] { devices->publishInternalReadings(chargingInternalReadings(98, true)); }).join();
    runUntilIdle();
    EXPECT_EQ(text(singleView->chargePercentLabel()), "Charging");
    EXPECT_EQ(singleView->batteryFillView()->chargePercentage(), 98);
    devices->publishInternalReadings(chargingInternalReadings(100, true));
    runUntilIdle();
    EXPECT_EQ(text(singleView->chargePercentLabel()), "\u202A100%\u202C Charged");

    devices->publishAccessoryReadings(chargingAccessoryReadings(40, false));
    // Not asked for two batteries: one.
    EXPECT_TRUE(std::dynamic_pointer_cast<_HTLockScreenSingleBatteryChargingView>(controllerShowing(false)->chargingView()));
    auto pair = controllerShowing(true);
    auto pairView = std::dynamic_pointer_cast<_HTLockScreenDoubleBatteryChargingView>(pair->chargingView());
    ASSERT_TRUE(pairView);
    devices->publishInternalReadings(chargingInternalReadings(60, true));
    devices->publishAccessoryReadings(chargingAccessoryReadings(40, false));
    runUntilIdle();
    EXPECT_EQ(text(pairView->internalChargingNameLabel()), "Demo Phone");
    EXPECT_EQ(text(pairView->internalChargePercentLabel()), "Charging");
    EXPECT_EQ(text(pairView->externalChargingNameLabel()), "Battery Case");
    EXPECT_EQ(text(pairView->externalChargePercentLabel()), "\u202A40%\u202C remaining");
    EXPECT_DOUBLE_EQ(pairView->internalChargingIndicator()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(pairView->externalChargingIndicator()->alpha(), 0.0);
    EXPECT_EQ(pairView->externalBatteryFillView()->chargePercentage(), 40);
    devices->publishAccessoryReadings(chargingAccessoryReadings(41, true));
    runUntilIdle();
    EXPECT_EQ(text(pairView->externalChargePercentLabel()), "\u202A41%\u202C Charged");
    EXPECT_DOUBLE_EQ(pairView->externalChargingIndicator()->alpha(), 1.0);
}

// A show keeps the charge 2.5 s (two batteries 3.5 s), then it fades in 0.25 s and the delegate
// hears of it; a second show restarts the time, and a dismissal before the end stops the fade.
TEST_F(HTLockScreenBatteryChargingTest, ShowFadesAfterItsDuration)
{
    struct Case {
        bool accessory;
        double duration;
    };
    for (const Case& c : {Case{false, 2.5}, Case{true, 3.5}}) {
        SCOPED_TRACE(c.duration);
        if (c.accessory)
            BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(chargingAccessoryReadings(40, true));
        auto delegate = std::make_shared<HTRecordingChargingDelegate>();
        auto controller = controllerShowing(true);
        controller->setDelegate(delegate);
        controller->showChargeLevelWithBatteryVisible(true);
        EXPECT_TRUE(controller->batteryVisible());
        EXPECT_DOUBLE_EQ(controller->chargingView()->alpha(), 1.0);
        advance(1);
        controller->showChargeLevelWithBatteryVisible(true);
        advance(c.duration - 0.01);
        EXPECT_EQ(delegate->fades, 0);
        EXPECT_DOUBLE_EQ(controller->chargingView()->alpha(), 1.0);
        advance(0.02 + HTLockScreenBatteryChargingViewController::kFadeOutDuration);
        runUntilIdle();
        EXPECT_EQ(delegate->fades, 1);
        EXPECT_DOUBLE_EQ(controller->chargingView()->alpha(), 0.0);

        controller->showChargeLevelWithBatteryVisible(false);
        EXPECT_FALSE(controller->batteryVisible());
        controller->prepareForDismissal();
        advance(c.duration + 1);
        runUntilIdle();
        EXPECT_EQ(delegate->fades, 1);
    }
}

// On the locked phone with the screen on, the simulated battery starting to charge shows the
// charge where the clock stands, the rest of the lock screen faded for it; after its time it
// fades and the lock screen comes back. With a charging case too, both batteries show.
TEST_F(HTLockScreenBatteryChargingTest, ChargingShowsOnTheLockScreen)
{
    for (const HTChargingRound& c :
         {HTChargingRound{"lock-screen-charging", false, 2.5}, HTChargingRound{"lock-screen-charging-two-batteries", true, 3.5}}) {
        SCOPED_TRACE(c.image);
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        HTBacklightController::sharedInstance()->turnOnScreenFullyWithBacklightSource(0);
        runUntilIdle();
        auto controller = HTTestLockScreen();
        ASSERT_FALSE(controller->chargingViewController());
        if (c.accessory)
            BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(chargingAccessoryReadings(55, true));
        publishMains(true);
        runUntilIdle();
        expectBatteryShownThenGone(controller, c);
        // Off the charger for the next round.
        publishMains(false);
        runUntilIdle();
    }
}

// The battery's backdrop takes the battery's shape as its tint and blur masks: over the lock
// screen, what it draws lies only where the mask image covers, and it draws the style's light
// tint there.
TEST_F(HTLockScreenBatteryChargingTest, BatteryBackdropIsCutToTheBatteryShape)
{
    auto single = controllerShowing(true);
    auto view = std::dynamic_pointer_cast<_HTLockScreenSingleBatteryChargingView>(single->chargingView());
    ASSERT_TRUE(view);
    auto container = view->batteryContainerView();
    ASSERT_FALSE(container->subviews().empty());
    auto blur = std::dynamic_pointer_cast<_PWBackdropView>(container->subviews().front());
    ASSERT_TRUE(blur);
    auto mask = PWImage::imageNamedInBundle(HTLockScreenBatteryChargingView::maskImageNameForChargingBattery(),
                                            FNBundle::mainBundle());
    ASSERT_TRUE(mask && mask->bitmap());
    const auto& settings = blur->inputSettings();
    EXPECT_EQ(settings->renderingHint(), 1);
    for (const auto& image : {settings->grayscaleTintMaskImage(), settings->colorTintMaskImage(), settings->filterMaskImage()})
        EXPECT_TRUE(image && image->size() == mask->size());
    // Over a dark plate, as the lock screen's wallpaper lies under it.
    auto plate = std::make_shared<PWView>(blur->bounds());
    plate->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.1, 1));
    auto copy = std::make_shared<_PWBackdropView>(blur->bounds(), settings);
    copy->setInputBlurRadius(blur->effectiveBlurRadius());
    plate->addSubview(copy);
    auto picture = PWViewRenderImage(plate, mask->scale());
    int inside = 0, outside = 0;
    for (int x = 0; x < mask->bitmap()->pixelWidth(); x += 2)
        for (int y = 0; y < mask->bitmap()->pixelHeight(); y += 2) {
            const double covered = mask->bitmap()->pixelAt(x, y).alpha;
            const GXColor shown = picture->pixelAt(x, y);
            if (covered > 0.99 && shown.red > 0.4)
                ++inside;
            if (covered < 0.01 && shown.red > 0.15)
                ++outside;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// Locked by the lock button, as a user locks: the demo phone's copy may lock here.
class HTLockScreenChargerWakeTest : public HTLockScreenBatteryChargingTest {
protected:
    void SetUp() override
    {
        allowAutoLock();
        HTLockScreenBatteryChargingTest::SetUp();
    }
};

// On the locked phone with its screen dark, plugging in the charger (mains, or a charging case
// clipped on) lights the screen with the battery where the clock stands, the rest faded for it;
// the phone stays locked and the charge goes after its time.
TEST_F(HTLockScreenChargerWakeTest, PluggingInWakesTheScreenWithTheCharge)
{
    for (const HTChargingRound& c :
         {HTChargingRound{"lock-screen-charging-wake", false, 2.5}, HTChargingRound{"lock-screen-charging-wake-case", true, 3.5}}) {
        SCOPED_TRACE(c.image);
        auto manager = HTLockScreenManager::sharedInstance();
        HTPressLockButton();
        runTransitions();
        auto backlight = HTBacklightController::sharedInstance();
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_FALSE(backlight->screenIsOn());
        auto controller = HTTestLockScreen(manager);
        if (c.accessory)
            BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(chargingAccessoryReadings(55, true));
        else
            publishMains(true);
        runUntilIdle();
        EXPECT_TRUE(backlight->screenIsOn());
        EXPECT_TRUE(manager->isUILocked());
        ASSERT_TRUE(controller->chargingViewController()) << "shown as the screen lights";
        expectBatteryShownThenGone(controller, c);
        EXPECT_TRUE(manager->isUILocked());
        if (c.accessory) {
            auto unplugged = chargingAccessoryReadings(55, false);
            unplugged.connected = false;
            BYBatteryDeviceController::sharedInstance()->publishAccessoryReadings(unplugged);
        } else {
            publishMains(false);
        }
        runUntilIdle();
        EXPECT_FALSE(HTUIController::sharedInstance()->isConnectedToExternalChargingSource());
    }
}

// With a smart cover closed over the screen, the charger plugged in leaves it dark.
TEST_F(HTLockScreenChargerWakeTest, ACoverClosedOverTheScreenKeepsItDark)
{
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectSmartCoverChange(true);
    runTransitions();
    advance(1.0);
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto backlight = HTBacklightController::sharedInstance();
    ASSERT_FALSE(backlight->screenIsOn());
    publishMains(true);
    runUntilIdle();
    EXPECT_FALSE(backlight->screenIsOn());
    EXPECT_TRUE(HTUIController::sharedInstance()->isConnectedToExternalChargingSource());
}

// A screen lit while the phone is already on the charger tells the charge in words, without the
// battery, and the date makes room for it; a plug-in that wants no charging text keeps it away.
TEST_F(HTLockScreenChargerWakeTest, ScreenLitOnTheChargerTellsTheCharge)
{
    // A plug-in that wants no charging text under it.
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("Quiet", {{"showBatteryChargingText", false}, {"overlayStyle", 5}});
    auto manager = HTLockScreenManager::sharedInstance();
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(manager->isUILocked());
    publishMains(true);
    runUntilIdle();
    auto controller = HTTestLockScreen(manager);
    ASSERT_TRUE(controller->chargingViewController());
    EXPECT_TRUE(controller->chargingViewController()->batteryVisible()) << "plugging in shows the battery";
    advance(4);
    runUntilIdle();
    ASSERT_FALSE(controller->chargingViewController()) << "the battery shown at the plugging in has gone";

    HTPressLockButton();
    runUntilIdle();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    HTClickHomeButton();
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    auto charging = controller->chargingViewController();
    ASSERT_TRUE(charging);
    EXPECT_FALSE(charging->batteryVisible());
    EXPECT_FALSE(controller->isChargingViewControllerVisible()) << "the rest of the lock screen stays";
    EXPECT_FALSE(controller->_shouldShowDate());
    EXPECT_DOUBLE_EQ(controller->_effectiveOpacityForVisibleDateView(), 1) << "the clock stays";
    EXPECT_DOUBLE_EQ(charging->chargingView()->alpha(), 1);
    EXPECT_EQ(controller->lockScreenView()->batteryChargingView(), charging->chargingView());
    advance(1);
    runUntilIdle();
    ASSERT_TRUE(controller->chargingViewController());
    ASSERT_TRUE(HTRenderScreenToTestImage("lock-screen-charging-text", 1));
    advance(2.5);
    runUntilIdle();
    EXPECT_FALSE(controller->chargingViewController());

    HTPressLockButton();
    runUntilIdle();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    controller->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("Quiet", FNValue(), nullptr);
    runUntilIdle();
    ASSERT_TRUE(plugins.made("Quiet"));
    ASSERT_EQ(controller->activeLockScreenPluginController(), plugins.made("Quiet"));
    HTClickHomeButton();
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_FALSE(controller->chargingViewController());
}

} // namespace
