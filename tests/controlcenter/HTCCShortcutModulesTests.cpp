#include "HTCCPanelTestCase.h"

#include "applications/HTActivationSettings.h"
#include "capture/AQFlashlight.h"
#include "compositing/GXImage.h"
#include "controlcenter/HTCCCalculatorShortcut.h"
#include "controlcenter/HTCCCameraShortcut.h"
#include "controlcenter/HTCCFlashlightSetting.h"
#include "controlcenter/HTCCQuickLaunchSectionController.h"
#include "controlcenter/HTCCRecordScreenShortcut.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "controlcenter/HTCCTimerShortcut.h"
#include "core/HTDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "displayrecorder/DRVirtualDisplaySession.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNDate.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "lockscreen/HTDeviceLockController.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "media/MDVideoReader.h"
#include "photolibrary/PQPhotoLibrary.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockState.h"
#include "testsupport/TSDirectories.h"
#include "timekeeper/ClockSyncManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class HTCCQuickLaunchRowTest : public HTCCPanelTestCase {
protected:
    static std::shared_ptr<HTCCQuickLaunchSectionController> row()
    {
        return std::dynamic_pointer_cast<HTCCQuickLaunchSectionController>(contentView()->quickLaunchSection());
    }
    static std::shared_ptr<HTControlCenterButton> button(const std::string& identifier) { return buttonIn(row(), identifier); }
    template <typename Module> static std::shared_ptr<Module> module() { return moduleIn<Module>(row()); }
    void tap(const std::string& identifier) { tapView(button(identifier)); }
    // A finger down on the button and lifted, and what that starts run, the clock not moved on.
    void liftOn(const std::string& identifier)
    {
        auto shown = button(identifier);
        ASSERT_TRUE(shown);
        const FNRect frame = controls()->_controlCenterWindow()->convertRectFromView(shown->bounds(), shown.get());
        // A button whose state just changed is still changing its look for a moment.
        HTWaitUntilTouchable(shown);
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint({frame.midX(), frame.midY()});
        runUntilIdle();
        advance(0.05);
        runUntilIdle();
        fingers.liftTouch(finger);
        runUntilIdle();
    }
    static std::string primaryIdentifier()
    {
        auto state = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
        auto element = state ? state->elementWithRole(HTLayoutRolePrimary) : nullptr;
        return element ? element->identifier() : "";
    }
};

} // namespace

// The phone's quick-launch row shows the torch, timer, calculator and camera; each shortcut's tap
// opens its application marked as opened from the control centre, with the camera's and the
// timer's URLs, and counts the use under the shortcut's key.
TEST_F(HTCCQuickLaunchRowTest, ShortcutsOpenTheirApplications)
{
    openPanel();
    EXPECT_EQ(shownIdentifiers(row()), (std::vector<std::string>{"flashlight", "com.varnel.clockapp",
                                                                  "com.varnel.calculator", "com.varnel.camera"}));
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-quick-launch-row", 2));

    struct Case {
        std::string identifier;
        std::string tallyKey;
        std::optional<std::string> url;
    };
    const Case cases[] = {{"com.varnel.calculator", "calculator", std::nullopt},
                          {"com.varnel.camera", "camera", "camera://?launchsource=controlcenter"},
                          {"com.varnel.clockapp", "clock", ClockSyncManager::urlForClockAppSection(3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        if (!controls()->isPresented())
            openPanel();
        HTCCUsageEvents usage;
        liftOn(c.identifier);
        auto transaction = workspace->currentTransaction();
        ASSERT_TRUE(transaction);
        auto entity = transaction->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
        ASSERT_TRUE(entity);
        EXPECT_TRUE(entity->boolForActivationSetting(HTActivationSettingFromCC));
        const FNValue url = entity->objectForActivationSetting(HTActivationSettingUrl);
        EXPECT_EQ(url.isString() ? std::optional<std::string>(url.stringValue()) : std::nullopt, c.url);
        runTransitions();
        EXPECT_EQ(usage.events, std::vector<std::string>{c.tallyKey + " on"});
        EXPECT_EQ(primaryIdentifier(), c.identifier);
    }
}

// The camera restricted by the device is hidden though its icon shows; with the control-centre
// defaults saying so the timer opens the clock without a URL.
TEST_F(HTCCQuickLaunchRowTest, RestrictedCameraAndPlainClock)
{
    DQSetAnswerForTesting("cameraRestriction", FNValue(true));
    HTDefaults::localDefaults()->controlCenterDefaults()->setShouldDisableLaunchingClockToTimer(true);
    openPanel();
    EXPECT_EQ(shownIdentifiers(row()),
              (std::vector<std::string>{"flashlight", "com.varnel.clockapp", "com.varnel.calculator"}));
    liftOn("com.varnel.clockapp");
    auto transaction = workspace->currentTransaction();
    ASSERT_TRUE(transaction);
    auto entity = transaction->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(entity);
    EXPECT_TRUE(entity->boolForActivationSetting(HTActivationSettingFromCC));
    EXPECT_TRUE(entity->objectForActivationSetting(HTActivationSettingUrl).isNull());
    runTransitions();
    EXPECT_EQ(primaryIdentifier(), "com.varnel.clockapp");
}

namespace {

// The quick-launch row of a phone whose torch the test drives as its hardware would.
class HTCCFlashlightTest : public HTCCQuickLaunchRowTest {
protected:
    void closePanel()
    {
        controls()->dismissAnimated(true);
        advance(0.5);
        runUntilIdle();
    }
    // The power calls run on the torch's own queue; they are done once the counts say so.
    void waitForPowerCounts(int on, int off)
    {
        waitFor([&] { return AQTorchSimulation::powerOnCount() == on && AQTorchSimulation::powerOffCount() == off; });
    }
};

} // namespace

// Opening the panel with the light off powers the torch 0.2 s later, off the main thread at
// background priority; a tap
// lights it at the highest level it allows and a second darkens it (the hardware stays powered);
// closing powers it off. Closing within 0.2 s cancels the power-on; while the torch is lit,
// opening and closing the panel makes no power call.
TEST_F(HTCCFlashlightTest, WarmsWhileThePanelShowsAndToggles)
{
    AQTorchSimulation::setMaxAvailableLevel(0.8f);
    controls()->presentAnimated(true);
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(AQTorchSimulation::powerOnCount(), 0) << "not before 0.2 s";
    openPanel();
    waitFor([] { return AQTorchSimulation::isPowered(); });

    auto torch = module<HTCCFlashlightSetting>();
    ASSERT_TRUE(torch);
    HTCCUsageEvents usage;
    tap("flashlight");
    EXPECT_FLOAT_EQ(AQFlashlight().flashlightLevel(), 0.8f);
    EXPECT_TRUE(torch->isFlashlightOn());
    EXPECT_TRUE(button("flashlight")->isSelected());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-torch-on", 2));
    tap("flashlight");
    EXPECT_EQ(AQFlashlight().flashlightLevel(), 0.0f);
    EXPECT_FALSE(torch->isFlashlightOn());
    EXPECT_EQ(usage.events, (std::vector<std::string>{"flashlight on", "flashlight off"}));
    EXPECT_EQ(grabberText(), "") << "the torch publishes no status text";
    advance(0.5);
    EXPECT_TRUE(AQTorchSimulation::isPowered());
    closePanel();
    waitFor([] { return !AQTorchSimulation::isPowered(); });

    int powerOns = AQTorchSimulation::powerOnCount();
    int powerOffs = AQTorchSimulation::powerOffCount();
    controls()->presentAnimated(true);
    advance(0.1);
    runUntilIdle();
    controls()->dismissAnimated(false);
    runUntilIdle();
    waitFor([&] { return AQTorchSimulation::powerOffCount() == powerOffs + 1; });
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(AQTorchSimulation::powerOnCount(), powerOns) << "the pending power-on was cancelled";
    EXPECT_FALSE(AQTorchSimulation::isPowered());

    AQTorchSimulation::setLevel(0.5f);
    waitFor([&] { return torch->isFlashlightOn(); });
    powerOns = AQTorchSimulation::powerOnCount();
    powerOffs = AQTorchSimulation::powerOffCount();
    openPanel();
    advance(1.0);
    closePanel();
    advance(1.0);
    runUntilIdle();
    // A call already queued would have run by now: the queue has nothing else to do.
    waitFor([] { return true; });
    EXPECT_EQ(AQTorchSimulation::powerOnCount(), powerOns);
    EXPECT_EQ(AQTorchSimulation::powerOffCount(), powerOffs);
    EXPECT_FALSE(AQTorchSimulation::powerCalledOnMainThread());
    EXPECT_TRUE(AQTorchSimulation::powerCalledOnlyInBackground()) << "the power queue runs at background priority";
}

// A level below the float epsilon reads as off; an overheated torch is unavailable and its tap
// only re-reads it; a refused level is logged and nothing counts.
TEST_F(HTCCFlashlightTest, LevelsHeatAndRefusals)
{
    openPanel();
    auto torch = module<HTCCFlashlightSetting>();
    AQTorchSimulation::setLevel(5e-8f);
    runUntilIdle();
    EXPECT_FALSE(torch->isFlashlightOn());
    AQTorchSimulation::setLevel(0);

    AQTorchSimulation::setOverheated(true);
    waitFor([&] { return torch->isInoperative(); });
    EXPECT_FALSE(button("flashlight")->isEnabled());
    AQTorchSimulation::setOverheated(false);
    waitFor([&] { return !torch->isInoperative(); });

    AQTorchSimulation::setRefusesLevelChanges(true);
    HTCCUsageEvents usage;
    tap("flashlight");
    EXPECT_FALSE(torch->isEnabled());
    EXPECT_TRUE(usage.events.empty());
    EXPECT_TRUE(log_.contains("HTCCFlashlightSetting::_enableTorch Unable to set torch level to 1.000000: "));
}

// A lit torch goes dark when features are locked for a remote lock; an unlock of features leaves
// it lit.
TEST_F(HTCCFlashlightTest, RemoteLockDarkensTheTorch)
{
    openPanel();
    auto torch = module<HTCCFlashlightSetting>();
    tap("flashlight");
    ASSERT_TRUE(torch->isFlashlightOn());
    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTFeaturesShouldBeLockedForRemoteLockNotification, nullptr,
                                 FNValue::dictionary({{kHTNotificationKeyState, false}}));
    runUntilIdle();
    EXPECT_TRUE(torch->isFlashlightOn());
    center->postNotificationName(HTFeaturesShouldBeLockedForRemoteLockNotification, nullptr,
                                 FNValue::dictionary({{kHTNotificationKeyState, true}}));
    runUntilIdle();
    EXPECT_FALSE(torch->isFlashlightOn());
    EXPECT_EQ(AQFlashlight().flashlightLevel(), 0.0f);
}

namespace {

// A phone whose device lock says it is blocked.
class HTCCFlashlightBlockedTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234", {{"Blocked", true}}));
        boot();
    }
};

} // namespace

// A torch lit elsewhere goes dark when the device lock announces the device blocked.
TEST_F(HTCCFlashlightBlockedTest, BlockingDarkensTheTorch)
{
    auto torch = std::make_shared<HTCCFlashlightSetting>();
    torch->activate();
    AQTorchSimulation::setLevel(1);
    waitFor([&] { return torch->isFlashlightOn(); });
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isBlocked());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTDeviceBlockStateDidChangeNotification,
                                                                HTDeviceLockController::sharedController());
    runUntilIdle();
    EXPECT_FALSE(torch->isFlashlightOn());
    EXPECT_EQ(AQFlashlight().flashlightLevel(), 0.0f);
    torch->deactivate();
}

namespace {

// An internal build of the phone that mirrors its display, so the row holds the recording button.
class HTCCRecordScreenTest : public HTCCQuickLaunchRowTest {
protected:
    void SetUp() override
    {
        setDeviceAnswer("InternalBuild", FNValue(true));
        setDeviceAnswer("display-mirroring", FNValue(true));
        HTCCQuickLaunchRowTest::SetUp();
    }
    static std::shared_ptr<HTCCRecordScreenShortcut> recorder() { return module<HTCCRecordScreenShortcut>(); }
    // The fifth button of the row is on its second page: a finger swipes the row along to it.
    void swipeRowToRecordButton()
    {
        auto window = controls()->_controlCenterWindow();
        const FNRect rowFrame = window->convertRectFromView(row()->view()->bounds(), row()->view().get());
        PWTouchInjector fingers;
        const double y = rowFrame.midY();
        const int finger = fingers.touchDownAtPoint({rowFrame.maxX() - 20, y});
        for (int step = 1; step <= 10; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {rowFrame.maxX() - 20 - step * (rowFrame.size.width - 60) / 10, y});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        advance(1);
        runUntilIdle();
        const FNRect shown = window->convertRectFromView(button("recordScreen")->bounds(), button("recordScreen").get());
        ASSERT_TRUE(shown.minX() >= rowFrame.minX() && shown.maxX() <= rowFrame.maxX()) << "the row's second page is in view";
    }
    static std::vector<std::string> recordings()
    {
        return FNFileManager::defaultManager()->contentsOfDirectoryAtPath(HTCCRecordScreenShortcut::recordingsDirectory()).value_or(std::vector<std::string>{});
    }
    static std::vector<std::string> cameraRoll()
    {
        return FNFileManager::defaultManager()->contentsOfDirectoryAtPath(PQCameraRollDirectory()).value_or(std::vector<std::string>{});
    }
};

} // namespace

// A tap starts recording the display into a file of the shell's own folder; a second tap stops it,
// the photo library takes the video into the camera roll and the file goes; the status line names
// where it was written.
TEST_F(HTCCRecordScreenTest, TapsRecordAndSaveToThePhotoLibrary)
{
    openPanel();
    ASSERT_TRUE(button("recordScreen"));
    ASSERT_TRUE(recorder());
    EXPECT_FALSE(recorder()->isInoperative());
    swipeRowToRecordButton();
    liftOn("recordScreen");
    ASSERT_TRUE(recorder()->isRecording());
    EXPECT_TRUE(recorder()->isEnabled());
    ASSERT_TRUE(recorder()->lastRecordingPath());
    const std::string path = *recorder()->lastRecordingPath();
    const std::string name = FNLastPathComponent(path);
    EXPECT_EQ(path, HTCCRecordScreenShortcut::recordingsDirectory() + "/" + name);
    EXPECT_EQ(name.rfind("recording_", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("recording_yyyy-MM-dd-HHmmss.mov").size()) << name;
    EXPECT_EQ(recordings(), std::vector<std::string>{name});

    advance(3);
    liftOn("recordScreen");
    EXPECT_FALSE(recorder()->isRecording());
    EXPECT_FALSE(recorder()->isEnabled());
    auto update = recorder()->statusUpdate();
    ASSERT_TRUE(update);
    ASSERT_EQ(update->statusStrings().size(), 2u);
    EXPECT_EQ(update->statusStrings()[1], path);
    waitFor([] { return !cameraRoll().empty(); });
    runUntilIdle();
    EXPECT_EQ(cameraRoll(), std::vector<std::string>{"IMG_0001.MOV"});
    // A video of the screen: started as the first finger lifted, stopped as the second did (3.05 s),
    // the record button turning on under the panel's first picture.
    std::string error;
    auto video = MDVideoReader::readerWithContentsOfFile(PQCameraRollDirectory() + "/IMG_0001.MOV", &error);
    ASSERT_TRUE(video) << error;
    EXPECT_NEAR(video->duration(), 3.05, 1.0 / 30);
    const auto screen = PWScreen::mainScreen();
    EXPECT_EQ(video->pixelWidth(), int(screen->bounds().size.width * screen->scale()) & ~1);
    std::vector<std::shared_ptr<GXImage>> pictures;
    while (auto frame = video->nextFrame(&error))
        pictures.push_back(frame->image);
    ASSERT_GE(pictures.size(), 2u) << error;
    auto window = controls()->_controlCenterWindow();
    const FNRect shown = window->convertRectFromView(button("recordScreen")->bounds(), button("recordScreen").get());
    const FNRect inPixels = FNRect::make(shown.minX() * screen->scale(), shown.minY() * screen->scale(),
                                         shown.size.width * screen->scale(), shown.size.height * screen->scale());
    // Frames come at the video's pixels, one point to a pixel.
    auto meanOf = [&](const GXImage& picture) {
        return picture.averageColor(FNRect::make(inPixels.midX() - 10, inPixels.midY() - 10, 20, 20)).value_or(GXColor{});
    };
    const GXColor off = meanOf(*pictures.front());
    const GXColor on = meanOf(*pictures.back());
    EXPECT_GT(std::abs(on.red - off.red) + std::abs(on.green - off.green) + std::abs(on.blue - off.blue), 0.3);
    if (const auto last = PWScreenRenderImage(screen->scale()))
        last->writePNGToHostPath(TSBinaryDirectory() + "/record-screen-now.png");
    pictures.front()->writePNGToHostPath(TSBinaryDirectory() + "/record-screen-first-frame.png");
    pictures.back()->writePNGToHostPath(TSBinaryDirectory() + "/record-screen-last-frame.png");
    EXPECT_TRUE(recordings().empty()) << "the file goes once the library has it";
}

// A session that fails to start is let go: the button stays off and the next tap starts afresh. A
// file already where the new recording would go is left alone, the recording taking a name beside it.
TEST_F(HTCCRecordScreenTest, FailedStartsAndTakenNames)
{
    openPanel();
    swipeRowToRecordButton();
    DRVirtualDisplaySession::setStartErrorForSimulation(-12782);
    liftOn("recordScreen");
    EXPECT_FALSE(recorder()->isRecording());
    EXPECT_FALSE(recorder()->isEnabled());
    liftOn("recordScreen");
    EXPECT_TRUE(recorder()->isRecording()) << "no stale session blocks the second tap";
    liftOn("recordScreen");
    waitFor([] { return !cameraRoll().empty(); });
    runUntilIdle();
    ASSERT_TRUE(recordings().empty());

    // Someone's file where the next recording would go: its name is the time the finger lifts.
    FNDateFormatter stamp;
    stamp.setDateFormat("yyyy-MM-dd-HHmmss");
    const std::string taken = HTCCRecordScreenShortcut::recordingsDirectory() + "/recording_" +
                              stamp.stringFromDate(FNDate::now().dateByAddingTimeInterval(0.05)) + ".mov";
    ASSERT_TRUE(FNDataWriteToFile(FNData{7}, taken));
    liftOn("recordScreen");
    ASSERT_TRUE(recorder()->lastRecordingPath());
    EXPECT_EQ(*recorder()->lastRecordingPath(), taken.substr(0, taken.size() - 4) + "-2.mov");
    EXPECT_EQ(FNDataWithContentsOfFile(taken), (FNData{7}));
    liftOn("recordScreen");
}

// Without display mirroring the button is unavailable and a tap records nothing.
TEST_F(HTCCQuickLaunchRowTest, RecordingNeedsDisplayMirroring)
{
    auto module = std::make_shared<HTCCRecordScreenShortcut>();
    module->activate();
    EXPECT_TRUE(module->isInoperative());
    module->toggleState();
    EXPECT_FALSE(module->isRecording());
    module->deactivate();
}

namespace {

// The demo phone with the passcode "1234", unlocked once with it and locked again by the lock
// button (which brings the passcode lock back), its screen lit by the home button: the control
// centre may show over the lock screen.
class HTCCQuickLaunchLockedTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        auto locks = HTLockScreenManager::sharedInstance();
        ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
        locks->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        HTPressLockButton();
        runTransitions();
        HTClickHomeButton();
        runTransitions();
        ASSERT_TRUE(locks->isUILocked());
        ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    }
};

} // namespace

// Passcode-locked, a shortcut's tap shows no application past the passcode: the panel goes and
// the lock screen stays, the device still locked.
TEST_F(HTCCQuickLaunchLockedTest, TapShowsNoApplicationPastThePasscode)
{
    auto controls = HTControlCenterController::sharedInstance();
    controls->presentAnimated(true);
    advance(0.4);
    runUntilIdle();
    ASSERT_TRUE(controls->isPresented());
    controls->_controlCenterWindow()->layoutBelowIfNeeded();
    auto row = std::dynamic_pointer_cast<HTCCQuickLaunchSectionController>(controls->viewController()->contentView()->quickLaunchSection());
    ASSERT_TRUE(row);
    std::shared_ptr<HTControlCenterButton> calculator;
    for (const auto& view : row->layoutView()->buttons())
        if (auto shown = std::dynamic_pointer_cast<HTControlCenterButton>(view); shown->identifier() == "com.varnel.calculator")
            calculator = shown;
    ASSERT_TRUE(calculator);
    const FNRect frame = controls->_controlCenterWindow()->convertRectFromView(calculator->bounds(), calculator.get());
    PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
    runTransitions();
    advance(1);
    runTransitions();

    auto locks = HTLockScreenManager::sharedInstance();
    EXPECT_TRUE(locks->isUILocked());
    EXPECT_FALSE(HTWorkspaceCurrentApplication()) << "nothing comes up past the passcode";
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(HTRenderScreenToTestImage("control-centre-shortcut-passcode-locked", 2));
}
