#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaLockOutViewController.h"
#include "car/HTAurigaScreenController.h"

#include "applications/HTApplication.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "device/HTSyncController.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "caraccessory/AQExternalDevice.h"
#include "compositing/LYLayer.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTRootFolder.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTViewShows.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "telephony/HTUSSDAlert.h"
#include "telephony/HTUSSDAlertDisplay.h"
#include "telephonyui/TJButton.h"
#include "telephony/TYRegistration.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "thermal/THThermal.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWPressInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr long kCarHomeUsage = 0x223;

// The demo phone with nine applications that play in the car, and a car whose driver has the
// knob and touch gestures: its display reports both when it is plugged in.
class HTAurigaFocusShellTest : public HTCarShellTestCase {
protected:
    void bootAndPlugIn()
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessoryReportingItsScreen());
        for (const char* name : {"Calculator", "Calendar", "Clock", "Headlines", "Music", "Notes", "Puzzler", "Trails"})
            writePlist(std::string("/Applications/") + name + ".app/Entitlements.plist",
                       FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        HTPlugInCarDisplay();
        runTransitions();
    }
    static std::shared_ptr<PWFocusSystem> focus() { return PWFocusSystem::focusSystemForScreen(PWScreen::_carScreen()); }
    static std::shared_ptr<HTAurigaIconController> home() { return car() ? car()->iconController() : nullptr; }
    // The identifier of the car icon with the focus, or "" for none.
    static std::string focusedIcon()
    {
        auto view = std::dynamic_pointer_cast<HTAurigaIconView>(focus()->focusedView());
        return view && view->icon() ? view->icon()->leafIdentifier().value_or("?") : std::string();
    }
    static std::string iconAt(std::size_t page, std::size_t index)
    {
        return home()->rootFolder()->lists().at(page)->icons().at(index)->leafIdentifier().value_or("?");
    }
    static std::shared_ptr<HTAurigaIconView> viewOf(const std::string& identifier)
    {
        return std::dynamic_pointer_cast<HTAurigaIconView>(
            home()->iconViewMap()->mappedIconViewForIcon(home()->leafIconForIdentifier(identifier)));
    }
    static void turnKnob(long subtype) { PWPressInjector(PWScreen::_carScreen()).sendKnobEventWithSubtype(subtype); }
    static void press(long type) { PWPressInjector(PWScreen::_carScreen()).pressButton(type); }
};

} // namespace

// The knob moves the focus over the car's icons, the label shows it, select launches the focused
// application, and back on the home screen the focus is where it was.
TEST_F(HTAurigaFocusShellTest, KnobMovesTheFocusAndHomeRemembersIt)
{
    bootAndPlugIn();
    ASSERT_TRUE(home());
    ASSERT_TRUE(car()->sessionConfiguration()->interactionAffordances() & HTAurigaInteractionAffordanceKnob);
    EXPECT_EQ(focus()->focusWindow(), car()->iconWindow());
    ASSERT_EQ(focusedIcon(), iconAt(0, 0)) << "the first icon has the focus at first";
    EXPECT_TRUE(viewOf(iconAt(0, 0))->ht_focused());

    turnKnob(PWWheelSubtypeTurnedClockwise);
    turnKnob(PWWheelSubtypeTurnedClockwise);
    press(PWPressTypeDownArrow);
    const std::string chosen = iconAt(0, 6);
    ASSERT_EQ(focusedIcon(), chosen) << "two turns to the third icon, then down a row";
    EXPECT_FALSE(viewOf(iconAt(0, 0))->ht_focused());
    EXPECT_TRUE(viewOf(chosen)->ht_focused());
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-home-focus-on-an-icon"));

    press(PWPressTypeSelect);
    runTransitions();
    auto app = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(chosen);
    ASSERT_TRUE(app) << chosen;
    EXPECT_TRUE(app->isRunning()) << "select launched the focused icon's application";
    EXPECT_NE(focus()->focusWindow(), car()->iconWindow()) << "the home screen no longer has the car's input";
    EXPECT_FALSE(viewOf(chosen)->ht_focused());

    HTPressCarButton(kCarHomeUsage);
    runTransitions();
    ASSERT_NE(car()->effectiveTopDisplay(), app);
    EXPECT_EQ(focus()->focusWindow(), car()->iconWindow());
    EXPECT_EQ(focusedIcon(), chosen) << "the home screen gives the focus back where it was";
}

// Once the page is swiped away from the focused icon, the focus moves to the first icon of the
// page now shown.
TEST_F(HTAurigaFocusShellTest, FocusFollowsThePage)
{
    bootAndPlugIn();
    ASSERT_TRUE(home());
    ASSERT_EQ(home()->rootFolder()->lists().size(), 2u);
    turnKnob(PWWheelSubtypeTurnedClockwise);
    ASSERT_EQ(focusedIcon(), iconAt(0, 1));

    PWTouchInjector fingers(PWScreen::_carScreen());
    const int finger = fingers.touchDownAtPoint({600, 200});
    for (double x = 560; x >= 120; x -= 40) {
        advance(0.01);
        fingers.moveTouchToPoint(finger, {x, 200});
    }
    fingers.liftTouch(finger);
    runTransitions();
    advance(1);
    runUntilIdle();
    ASSERT_EQ(home()->rootFolderView()->currentPageIndex(), 1);
    EXPECT_EQ(focusedIcon(), iconAt(1, 0));
    EXPECT_EQ(home()->lastFocusedIndex()->indexAtPosition(0), 1u);
}

// An overheated phone locks the car out: with the knob the focus starts on the back-to-vehicle
// button, drawn with a ring, and select hands the screen back to the car's own interface.
TEST_F(HTAurigaFocusShellTest, LockOutFocusesTheBackToVehicleButton)
{
    bootAndPlugIn();
    THThermalSimulateLevel(30);
    runTransitions();
    advance(1);
    runUntilIdle();
    ASSERT_EQ(car()->lockOutMode(), HTAurigaLockOutModeThermal);
    auto lockOut = car()->lockOutViewController();
    ASSERT_TRUE(lockOut);
    auto view = lockOut->lockoutView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->backToOEMButton());
    EXPECT_EQ(focus()->focusWindow(), car()->lockoutWindow());
    EXPECT_EQ(focus()->focusedView(), view->backToOEMButton());
    EXPECT_GT(view->backToOEMButton()->layer()->borderWidth(), 0);
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-lock-out-focus-on-the-button"));

    auto device = car()->sessionConfiguration()->device();
    ASSERT_TRUE(device);
    const auto requests = device->recorder().callsNamed("requestCarUI").size();
    press(PWPressTypeSelect);
    runUntilIdle();
    EXPECT_EQ(device->recorder().callsNamed("requestCarUI").size(), requests + 1);
}

// The car home screen's folder animations run on the car screen, in its icon window.
TEST_F(HTAurigaFocusShellTest, FolderAnimationsRunOnTheCarScreen)
{
    bootAndPlugIn();
    ASSERT_TRUE(home());
    auto context = home()->rootFolderController()->animationContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->screen(), PWScreen::_carScreen());
    EXPECT_EQ(context->animationWindow(), car()->iconWindow());
    EXPECT_EQ(context->fallbackIconContainer(), home()->rootFolderView());
}

namespace {

// The same phone and car, with the passcode "1234", the lock the phone ships with, and Maps able
// to run on the car's screen; an internal install whose volume buttons drive the fake restore
// recipe chosen in its settings, as the monkey's phone is.
class HTAurigaFocusAcrossTheLockShellTest : public HTAurigaFocusShellTest {
protected:
    static constexpr int kConsumerPage = 0x0C;
    static constexpr int kVolumeUpUsage = 0xE9;
    static constexpr int kVolumeDownUsage = 0xEA;

    void SetUp() override
    {
        allowAutoLock();
        setDeviceAnswer("InternalBuild", true);
        HTDefaults::localDefaults()->prototypingDefaults()->setAllowPrototypeSettings(true);
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessoryReportingItsScreen());
        boot();
        runTransitions();
        typeThePasscode();
        HTPrototypeController::sharedInstance()->rootSettings()->setTestRecipeClassName("HTFakeMelodeonRestoreTestRecipe");
        HTPlugInCarDisplay();
        runTransitions();
    }
    void phoneOpenedDuringARestoreGoesBehindThePasscodeLockAtItsEnd(bool questionOverTheLock);
    void pressVolumeButton(int usage)
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(kConsumerPage, usage, "main");
        runUntilIdle();
        advance(0.1);
        input.injectButtonUp(kConsumerPage, usage, "main");
        runUntilIdle();
    }
    // The home button lights the phone's screen, and a finger slides to the passcode and types it.
    void typeThePasscode()
    {
        auto manager = HTLockScreenManager::sharedInstance();
        ASSERT_TRUE(manager->isUILocked());
        HTClickHomeButton();
        runTransitions();
        auto lockScreen = HTTestLockScreen(manager);
        const FNRect screen = PWScreen::mainScreen()->bounds();
        PWTouchInjector fingers;
        if (!lockScreen->isPasscodeLockVisible())
            HTDragFingerSideways(fingers, {screen.width() / 5, screen.height() / 2}, screen.width() * 0.6);
        runTransitions();
        auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen->lockScreenView()->passcodeView());
        ASSERT_TRUE(pad);
        HTTapKeypadDigits(pad, "1234");
        runTransitions();
        advance(1);
        runTransitions();
        ASSERT_FALSE(manager->isUILocked());
    }
};

} // namespace

// Maps opened from the car's strip while a restore holds the passcode lock off behind the locked
// phone, and the restore left at once: the passcode lock locks the car out before Maps' launch
// ends. Once the passcode is typed, the knob's focus is on what the car shows.
TEST_F(HTAurigaFocusAcrossTheLockShellTest, MapsOpenedAsThePasscodeLockLocksTheCarOutLeavesTheKnobOnWhatTheCarShows)
{
    ASSERT_TRUE(car());
    pressVolumeButton(kVolumeUpUsage);
    runTransitions();
    ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNone) << "the restore holds the passcode lock off";

    tapCarStatusBarButton(PWStatusBarButtonTypeMaps);
    runUntilIdle();
    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
    ASSERT_TRUE(maps);
    pressVolumeButton(kVolumeDownUsage);
    ASSERT_EQ(car()->lockOutMode(), HTAurigaLockOutModePasscode);
    runTransitions();
    advance(2);
    runTransitions();
    ASSERT_TRUE(maps->isRunning()) << "Maps' launch ended behind the lock-out";

    typeThePasscode();
    advance(1);
    runTransitions();
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNone);
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-knob-after-the-unlock"));
    auto focused = focus()->focusedView();
    EXPECT_TRUE(!focused || HTViewShows(focused)) << "the knob's focus is on " << focused->description() << ", which the car does not show";
    if (car()->effectiveTopDisplay() == maps)
        EXPECT_NE(focus()->focusWindow().get(), car()->iconWindow().get()) << "Maps in front, yet the knob moves among the hidden icons";
    else
        EXPECT_EQ(focus()->focusWindow().get(), car()->iconWindow().get()) << "the car's home in front has the knob";
}

// The phone opened from the car's strip while a restore holds the passcode lock off: it stays in
// front under the locked phone. Once the restore is left, the passcode lock comes on under the
// lock screen already up and sends it to the background, also where the network's question stands
// over the lock screen; the passcode typed brings it back.
void HTAurigaFocusAcrossTheLockShellTest::phoneOpenedDuringARestoreGoesBehindThePasscodeLockAtItsEnd(bool questionOverTheLock)
{
    ASSERT_TRUE(car());
    pressVolumeButton(kVolumeUpUsage);
    runTransitions();
    ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    tapCarStatusBarButton(PWStatusBarButtonTypePhone);
    runTransitions();
    const auto phoneScene = [] { return SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.phone"); };
    ASSERT_TRUE(phoneScene());
    ASSERT_FALSE(phoneScene()->settings()->isBackgrounded()) << "the restore's lock is one without the passcode";
    if (questionOverTheLock) {
        TYSimulatedRadio::sharedInstance()->reportUSSDSessionBegin();
        TYSimulatedRadio::sharedInstance()->reportUSSDString("Balance 4.20\n1 Top up", true, false);
        runTransitions();
        ASSERT_TRUE(std::dynamic_pointer_cast<HTUSSDAlert>(HTWorkspaceActiveAlert())) << "the question over the lock screen";
    }

    pressVolumeButton(kVolumeDownUsage);
    runTransitions();
    ASSERT_FALSE(HTSyncController::sharedInstance()->isInUse());
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    ASSERT_TRUE(phoneScene());
    EXPECT_TRUE(phoneScene()->settings()->isBackgrounded()) << "the phone shows behind the passcode lock";

    if (questionOverTheLock) {
        // The session ended, the finger taps the question away and finds the lock screen.
        TYSimulatedRadio::sharedInstance()->reportUSSDSessionEnd();
        runTransitions();
        auto alert = std::dynamic_pointer_cast<HTUSSDAlert>(HTWorkspaceActiveAlert());
        auto display = alert ? std::dynamic_pointer_cast<HTUSSDAlertDisplay>(alert->display()) : nullptr;
        ASSERT_TRUE(display && display->dismissButton());
        // The lock button lights the dark screen for the finger.
        ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
        HTTapLockButton();
        advance(1);
        runTransitions();
        ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
        const auto button = display->dismissButton();
        const FNRect frame = button->convertRectToView(button->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
        runTransitions();
        ASSERT_FALSE(std::dynamic_pointer_cast<HTUSSDAlert>(HTWorkspaceActiveAlert()));
    }
    typeThePasscode();
    runTransitions();
    ASSERT_TRUE(phoneScene());
    EXPECT_FALSE(phoneScene()->settings()->isBackgrounded()) << "the unlock brings the phone back";
}

TEST_F(HTAurigaFocusAcrossTheLockShellTest, PhoneOpenedDuringARestoreGoesBehindThePasscodeLockAtItsEnd)
{
    phoneOpenedDuringARestoreGoesBehindThePasscodeLockAtItsEnd(false);
}

TEST_F(HTAurigaFocusAcrossTheLockShellTest, PhoneOpenedDuringARestoreGoesBehindThePasscodeLockUnderTheNetworksQuestion)
{
    phoneOpenedDuringARestoreGoesBehindThePasscodeLockAtItsEnd(true);
}
