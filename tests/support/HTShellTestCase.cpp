#include "support/HTShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include "alerts/HTAlertItemsController.h"
#include "animations/HTUIBootToHomescreenAnimationController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestLockState.h"
#include "stagehand/SHDeviceLaunch.h"
#include "stagehand/SHSystemApp.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"

#include <algorithm>
#include <vector>

HTShellTestCase::HTShellTestCase(const std::string& device) : device_(demoDevicePath(device))
{
    // The copy runs the plug-ins of the build under test, as the shell's own copy does.
    EXPECT_TRUE(SHInstallBuiltPlugins(device_.root()));
    // The phone boots to its lock screen; most tests start from its home screen, so its copy
    // never locks itself unless the test allows it (allowAutoLock).
    if (device == "demo-phone")
        writePlist("/home/Library/Preferences/com.varnel.hearth.plist", FNValue::dictionary({{"DontLockEver", true}}));
}

HTShellTestCase::~HTShellTestCase()
{
    // A transition still animating ends on the clock, so that nothing it holds (the significant
    // animation count among them) outlives the test.
    try {
        runTransitions();
    } catch (const std::exception& exception) {
        ADD_FAILURE() << "a transition failed to end after the test: " << exception.what();
    }
    // The shell's process-wide objects go while the device they were made on is still there, so
    // what their teardown asks of it (the screen, the device's answers) is what the test played.
    endShell();
}

void HTShellTestCase::endShell()
{
    // The application goes first: whatever it still reached once the process-wide objects are let
    // go would be kept to the end of the program.
    PWApplication::setSharedApplication(nullptr);
    hearth_.reset();
    FNProcessState::resetForTesting();
    FNProcessState::releaseRetired();
}

void HTShellTestCase::expectFreedWithTheShell(const std::vector<Kept>& kept)
{
    for (const Kept& each : kept)
        ASSERT_FALSE(each.object.expired()) << each.what;
    endShell();
    for (const Kept& each : kept)
        EXPECT_TRUE(each.object.expired()) << each.what << " outlived its shell";
}

std::string HTShellTestCase::demoDevicePath(const std::string& name)
{
    return std::string(HEARTH_SOURCE_DIR) + "/devices/" + name;
}

namespace {

// The boot's first transition is the home screen's first showing, its icons flying in.
bool shellTestBootToHomeRuns()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto apps = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace ? workspace->currentTransaction() : nullptr);
    return apps && std::dynamic_pointer_cast<HTUIBootToHomescreenAnimationController>(apps->animationController());
}

bool shellTestAlertsHeldAfterBoot()
{
    auto items = HTAlertItemsController::sharedInstanceIfExists();
    const auto reasons = items ? items->forcePendingReasons() : std::vector<std::string>{};
    return std::ranges::any_of(reasons, [](const std::string& reason) { return reason.starts_with("orientation fixup from "); });
}

} // namespace


void HTShellTestCase::bootLocked()
{
    boot();
    runTransitions();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
}

void HTShellTestCase::bootLockedWithPasscode(const std::string& passcode)
{
    allowAutoLock();
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode(passcode));
    boot();
    runTransitions();
}

void HTShellTestCase::bootPasscodeLocked(const std::string& passcode)
{
    bootLockedWithPasscode(passcode);
    ASSERT_TRUE(HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested(passcode, false));
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    HTPressLockButton();
    runTransitions();
}

void HTShellTestCase::unlockWithPasscodeOnKeypad(const std::string& passcode)
{
    auto manager = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(manager->isUILocked());
    HTClickHomeButton();
    advance(1);
    runTransitions();
    auto lockScreen = HTTestLockScreen(manager);
    ASSERT_TRUE(lockScreen);
    if (!lockScreen->isPasscodeLockVisible()) {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        PWTouchInjector fingers;
        HTDragFingerSideways(fingers, {screen.width() / 4, screen.height() / 2}, screen.width() / 2);
        runTransitions();
    }
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen->lockScreenView()->passcodeView());
    ASSERT_TRUE(pad);
    HTTapKeypadDigits(pad, passcode);
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager->isUILocked());
}

void HTShellTestCase::boot()
{
    auto appeared = std::make_shared<bool>(false);
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTHomescreenIconsDidAppearNotification, nullptr, nullptr, [appeared](const auto&) { *appeared = true; });
    bootIntoFirstTransition();
    if (!shellTestBootToHomeRuns())
        return;
    // The shell says when the icons have appeared, and lets alerts go a moment later: a user who
    // waits for both sees the shell at rest.
    waitFor([appeared] { return *appeared; });
    waitFor([] { return !shellTestAlertsHeldAfterBoot(); });
}

void HTShellTestCase::reboot()
{
    runTransitions();
    shellWillEnd();
    endShell();
    FNDevice::setRootPath(device_.root());
    log_.clear();
    boot();
    shellDidBoot();
}

void HTShellTestCase::waitFor(const std::function<bool()>& condition)
{
    // Sixteenths of a second add up exactly, so the clock stays on times a test can count from.
    for (int step = 0; step < 160 && !condition(); ++step) {
        advance(0.0625);
        runUntilIdle();
    }
    EXPECT_TRUE(condition()) << "still waiting after 10 s";
}

void HTShellTestCase::bootIntoFirstTransition()
{
    SHCreateSystemApplicationInitialScene();
    hearth_ = std::make_shared<Hearth>();
    hearth_->setDelegate(hearth_);
    PWApplication::setSharedApplication(hearth_);
    hearth_->_finishLaunching();
    runUntilIdle();
}

void HTShellTestCase::allowAutoLock()
{
    const std::string path = "/home/Library/Preferences/com.varnel.hearth.plist";
    auto defaults = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
    if (!defaults || !defaults->isDictionary())
        return;
    defaults->remove("DontLockEver");
    writePlist(path, *defaults);
}

void HTShellTestCase::writePlist(const std::string& devicePath, const FNValue& value)
{
    FNFileManager::defaultManager()->createDirectoryAtPath(FNPathByDeletingLastComponent(devicePath), true);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(value, devicePath, FNPropertyListFormat::Binary));
}

void HTShellTestCase::setMainScreenSize(FNSize size, double scale)
{
    FNValue device = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist").value_or(FNValue());
    FNValue screens = device["Screens"];
    FNValue main = screens[0];
    main.set("Width", size.width);
    main.set("Height", size.height);
    main.set("Scale", scale);
    screens.mutableArray()[0] = main;
    device.set("Screens", screens);
    writePlist("/device.plist", device);
    DQReloadAnswersForTesting();
    PWScreen::_reloadScreensForTesting();
}

void HTShellTestCase::setDeviceAnswer(const std::string& question, const FNValue& answer)
{
    FNValue device = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist").value_or(FNValue());
    FNValue answers = device["Answers"];
    answers.set(question, answer);
    device.set("Answers", answers);
    writePlist("/device.plist", device);
    DQReloadAnswersForTesting();
}
