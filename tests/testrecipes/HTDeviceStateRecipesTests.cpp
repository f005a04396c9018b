#include "testrecipes/HTTestRecipeTestCase.h"

#include "support/HTTestImages.h"

#include "bulletins/HTBulletinBannerController.h"
#include "device/HTDateTimeController.h"
#include "device/HTSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenResetRestoreViewController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "power/BYBatteryDeviceController.h"
#include "foundation/FNTimeZone.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "motion/MOGestureManager.h"
#include "motion/MOMotionSimulation.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "stagehand/SHSystemService.h"
#include "support/HTTestLockScreen.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class HTDeviceStateRecipesTest : public HTTestRecipeTestCase {
protected:
    explicit HTDeviceStateRecipesTest(const std::string& device = "demo-phone") : HTTestRecipeTestCase(device) {}
    static bool held(const std::string& kind, const std::string& reason)
    {
        const auto holds = FNHoldRegistry::holds();
        return std::any_of(holds.begin(), holds.end(), [&](const FNHold& hold) { return hold.kind == kind && hold.reason == reason; });
    }
    static std::shared_ptr<HTLockScreenResetRestoreViewController> restoreOverlay()
    {
        auto lockScreen = HTTestLockScreenIfExists();
        return lockScreen ? lockScreen->resetRestoreViewController() : nullptr;
    }
    // The calendar day of the date in the device's zone, counted from the reference date.
    static long localDay(FNDate date)
    {
        const double local = date.timeIntervalSinceReferenceDate + FNTimeZone::systemTimeZone()->secondsFromGMTForDate(date);
        return static_cast<long>(std::floor(local / 86400.0));
    }
    // Asked of the system once: when the last application has ended, or by the fallback timer.
    void expectRebootRequested(int options)
    {
        advance(5.0);
        runUntilIdle();
        std::vector<SHSystemService::Request> shutdowns;
        for (const auto& request : systemRequests())
            if (request.kind == SHSystemService::Request::Shutdown)
                shutdowns.push_back(request);
        ASSERT_EQ(shutdowns.size(), 1u);
        EXPECT_EQ(shutdowns.front().value, options);
    }
    static std::vector<SHSystemService::Request> systemRequests()
    {
        return SHSystemService::sharedInstance()->requestsForTesting();
    }
};

// Hears every event the fingerprint monitor hands its observers.
class HTBiometricEventRecorder : public HTUIBiometricEventMonitorDelegate {
public:
    void biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>&, unsigned event) override
    {
        events.push_back(event);
    }
    std::vector<unsigned> events;
};

} // namespace

// Three ups move the shell's today three calendar days on, at the same time of day; down gives
// the real date back.
TEST_F(HTDeviceStateRecipesTest, AdvanceDateOneDayPerUp)
{
    auto dates = HTDateTimeController::sharedInstance();
    const FNDate today = dates->currentDate();
    choose("HTAdvanceDateOverrideTestRecipe");
    volumeUp();
    ASSERT_TRUE(dates->overrideDate());
    EXPECT_EQ(localDay(*dates->overrideDate()), localDay(today) + 1);
    volumeUp();
    volumeUp();
    ASSERT_TRUE(dates->overrideDate());
    EXPECT_EQ(localDay(*dates->overrideDate()), localDay(today) + 3);
    volumeDown();
    EXPECT_FALSE(dates->overrideDate());
}

// Twelve ups post events 1 to 11 and then 0; a fresh recipe's first down posts 11. The events
// reach the observers whether or not anyone asked for finger detection.
TEST_F(HTDeviceStateRecipesTest, BiometricEventsStepAndWrap)
{
    auto recorder = std::make_shared<HTBiometricEventRecorder>();
    HTUIBiometricEventMonitor::sharedInstance()->addObserver(recorder);
    choose("HTBiometricEventsTestRecipe");
    for (int press = 0; press < 12; ++press)
        volumeUp();
    EXPECT_EQ(recorder->events, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    volumeDown();
    EXPECT_EQ(recorder->events.back(), 11u);

    recorder->events.clear();
    choose("none");
    choose("HTBiometricEventsTestRecipe");
    volumeDown();
    volumeDown();
    EXPECT_EQ(recorder->events, (std::vector<unsigned>{11, 10}));
    HTUIBiometricEventMonitor::sharedInstance()->removeObserver(recorder.get());
}

// Up freezes a "login" overlay over the main display in the shell's orientation and asks to be
// relaunched under it; down does the same with "logout".
TEST_F(HTDeviceStateRecipesTest, RenderOverlaysFrozenAndRelaunched)
{
    choose("HTRenderOverlayRecipe");
    for (const char* name : {"login", "logout"}) {
        const auto before = systemRequests().size();
        if (std::string(name) == "login")
            volumeUp();
        else
            volumeDown();
        auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
        ASSERT_TRUE(overlay) << name;
        EXPECT_EQ(overlay->name(), name);
        EXPECT_TRUE(overlay->isFrozen());
        ASSERT_TRUE(overlay->descriptor());
        EXPECT_EQ(overlay->descriptor()->interfaceOrientation(), hearth()->activeInterfaceOrientation());
        const auto requests = systemRequests();
        ASSERT_EQ(requests.size(), before + 1) << name;
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::PrepareForExitAndRelaunch);
        EXPECT_EQ(requests.back().value, 1);
    }
    KLSDisplayRenderOverlay::dismissAllOverlays();
}

// Up reboots dark (shut-down option 2) once the applications have ended.
TEST_F(HTDeviceStateRecipesTest, UpRebootsDark)
{
    choose("HTRebootRecipe");
    volumeUp();
    expectRebootRequested(2);
}

// Down reboots plainly (shut-down option 1).
TEST_F(HTDeviceStateRecipesTest, DownRebootsPlainly)
{
    choose("HTRebootRecipe");
    volumeDown();
    expectRebootRequested(1);
}

// Up twice blocks the device for heat and tells of the change once; down lifts the block.
TEST_F(HTDeviceStateRecipesTest, ThermalTrapBlocksOnceAndLifts)
{
    int changes = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTFDeviceBlockStateDidChangeNotification, nullptr, nullptr, [&changes](const auto&) { ++changes; });
    choose("HTThermalTrapRecipe");
    auto deviceLock = HTDeviceLockController::sharedController();
    volumeUp();
    volumeUp();
    EXPECT_TRUE(deviceLock->isBlockedForThermalCondition());
    EXPECT_EQ(changes, 1);
    volumeDown();
    EXPECT_FALSE(deviceLock->isBlockedForThermalCondition());
    EXPECT_EQ(changes, 2);
}

// Up enters the fake restore state and down leaves it.
TEST_F(HTDeviceStateRecipesTest, FakeRestoreEntersAndLeaves)
{
    choose("HTFakeMelodeonRestoreTestRecipe");
    volumeUp();
    EXPECT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    volumeDown();
    EXPECT_FALSE(HTSyncController::sharedInstance()->isRestoring());
}

// The fake restore left by volume down ends everywhere its start reached: the lock screen's
// "Restore in Progress" goes with its fingerprint and motion holds, the telephony and Bluetooth
// items and the radio come back, and volume up enters the state again. The restore's end once
// reached only the restore state's own observers.
TEST_F(HTDeviceStateRecipesTest, FakeRestoreLeftEndsEverywhereAndComesBack)
{
    constexpr int kTelephonyItems[] = {3, 4, 6, 11, 12, 24, 26};
    const auto telephonyItems = [&] {
        std::vector<int> enabled;
        for (int item : kTelephonyItems)
            enabled.push_back(PWStatusBarServer::currentData().itemIsEnabled[item]);
        return enabled;
    };
    const auto telephonyBefore = telephonyItems();
    choose("HTFakeMelodeonRestoreTestRecipe");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first restore" : "the restore entered again");
        volumeUp();
        runTransitions();
        ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_TRUE(restoreOverlay());
        EXPECT_TRUE(held("fingerprint matching disabled", "Restore"));
        EXPECT_TRUE(held("passcode lock disable", "Sync restore or reset"));
        EXPECT_NE(telephonyItems(), telephonyBefore);
        EXPECT_FALSE(HTTelephonyManager::sharedTelephonyManager()->isNetworkRegistrationEnabled());
        if (round == 0) {
            ASSERT_TRUE(HTRenderScreenToTestImage("fake-restore-lock-screen", 1));
        }

        volumeDown();
        runTransitions();
        // The words fade out.
        advance(1);
        runUntilIdle();
        EXPECT_FALSE(HTSyncController::sharedInstance()->isRestoring());
        EXPECT_FALSE(restoreOverlay());
        EXPECT_FALSE(held("fingerprint matching disabled", "Restore"));
        EXPECT_FALSE(held("motion effects suspended", "HTWallpaperViewHasDarkBlurReason"));
        EXPECT_FALSE(held("passcode lock disable", "Sync restore or reset"));
        EXPECT_EQ(telephonyItems(), telephonyBefore);
        EXPECT_TRUE(HTTelephonyManager::sharedTelephonyManager()->isNetworkRegistrationEnabled());
        if (round == 0) {
            ASSERT_TRUE(HTRenderScreenToTestImage("fake-restore-left-lock-screen", 1));
        }
    }
}

// The restore holds the passcode lock off, so its progress is all that covers the device: the
// phone raised over it once answered the bulletin beneath, whose raise action unlocked the phone
// and opened its application. Once the restore is left, the raise answers the bulletin again.
TEST_F(HTDeviceStateRecipesTest, RaiseOverTheRestoreLeavesItsProgressUp)
{
    choose("HTFakeMelodeonRestoreTestRecipe");
    volumeUp();
    runTransitions();
    ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("restore-raise");
    bulletin->setSectionID("com.varnel.Mailer");
    bulletin->setTitle("Ada");
    bulletin->setMessage("Are we still on?");
    bulletin->setDate(FNClock::current().now().timeIntervalSinceReferenceDate);
    auto raise = POAction::action();
    raise->setLaunchBundleID("com.varnel.Mailer");
    bulletin->setRaiseAction(raise);
    POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, HTBulletinFeedList | HTBulletinFeedLockScreen, false);
    runTransitions();
    const auto raisePhone = [this] {
        MOMotionSimulation::sharedInstance()->reportGesture(kMOGestureTypeRaise);
        runTransitions();
    };
    raisePhone();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(restoreOverlay());
    EXPECT_FALSE(HTWorkspaceCurrentApplication());

    volumeDown();
    runTransitions();
    advance(1);
    runUntilIdle();
    raisePhone();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto current = HTWorkspaceCurrentApplication();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->bundleIdentifier(), "com.varnel.Mailer");
}

class HTTabletDeviceStateRecipesTest : public HTDeviceStateRecipesTest {
protected:
    HTTabletDeviceStateRecipesTest() : HTDeviceStateRecipesTest("demo-tablet") {}
    static void setCoverClosed(bool closed)
    {
        KLSServerSimulation::sharedInstance()->switches()->setSmartCoverClosed(closed);
        KLSServerSimulation::sharedInstance()->input()->injectSmartCoverChange(closed);
    }
};

// The smart cover closed and opened over the restore's progress leaves the tablet on it: the
// opening cover once unlocked past it, and the fingerprint hold its overlay took outlived it.
TEST_F(HTTabletDeviceStateRecipesTest, CoverOpenedOverTheRestoreLeavesItsProgressUp)
{
    choose("HTFakeMelodeonRestoreTestRecipe");
    volumeUp();
    runTransitions();
    ASSERT_TRUE(HTSyncController::sharedInstance()->isRestoring());
    setCoverClosed(true);
    runTransitions();
    setCoverClosed(false);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(restoreOverlay());
    EXPECT_TRUE(held("fingerprint matching disabled", "Restore"));

    volumeDown();
    runTransitions();
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(restoreOverlay());
    EXPECT_FALSE(held("fingerprint matching disabled", "Restore"));
    // With the restore over, the cover unlocks again.
    setCoverClosed(true);
    runTransitions();
    setCoverClosed(false);
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// Up raises a connected accessory's charge by 10 (never past 100) and posts the increase; down
// lowers it and posts the decrease; the internal battery is left as the device reports it.
TEST_F(HTDeviceStateRecipesTest, BatteryAccessoryChargeUpAndDown)
{
    auto batteries = BYBatteryDeviceController::sharedInstance();
    BYBatteryDevice::Readings case_;
    case_.name = "Case";
    case_.percentCharge = 95;
    batteries->publishAccessoryReadings(case_);
    runUntilIdle();
    auto chargeOf = [&](const std::string& name) {
        for (const auto& device : batteries->connectedDevices())
            if (!device->isInternal() && device->name() == name)
                return device->percentCharge();
        return -1;
    };
    const int internal = batteries->connectedDevices().front()->percentCharge();
    choose("HTBatteryDeviceControllerTestRecipe");
    volumeUp();
    EXPECT_EQ(chargeOf("Case"), 100);
    volumeDown();
    volumeDown();
    EXPECT_EQ(chargeOf("Case"), 80);
    EXPECT_EQ(batteries->connectedDevices().front()->percentCharge(), internal);
    std::vector<std::string> posted;
    for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
        if (post.name.rfind("HTBatteryDeviceControllerTestRecipe", 0) == 0)
            posted.push_back(post.name);
    EXPECT_EQ(posted, (std::vector<std::string>{"HTBatteryDeviceControllerTestRecipeIncreaseNotification",
                                                "HTBatteryDeviceControllerTestRecipeDecreaseNotification",
                                                "HTBatteryDeviceControllerTestRecipeDecreaseNotification"}));
}

// On the lock screen down moves the notification list 50 points below where up puts it; up
// puts it back where it rested, its rows below the clock and the date.
TEST_F(HTDeviceStateRecipesTest, LockScreenContentShift)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    runTransitions();
    auto view = HTTestLockScreen()->lockScreenView();
    ASSERT_TRUE(view && view->notificationView() && view->dateView());
    auto list = std::dynamic_pointer_cast<HTLockScreenNotificationListView>(view->notificationView());
    ASSERT_TRUE(list);
    auto rowsTop = [&] { return list->tableView()->convertRectToView(list->tableView()->bounds(), nullptr).minY(); };
    const double resting = view->notificationView()->frame().origin.y;
    choose("HTLockScreenContentShiftRecipe");
    volumeUp();
    advance(0.3);
    const double top = view->notificationView()->frame().origin.y;
    EXPECT_DOUBLE_EQ(top, resting);
    EXPECT_GE(rowsTop(), view->dateView()->convertRectToView(view->dateView()->bounds(), nullptr).maxY());
    volumeDown();
    advance(0.3);
    EXPECT_DOUBLE_EQ(view->notificationView()->frame().origin.y, top + 50);
    volumeUp();
    advance(0.3);
    EXPECT_DOUBLE_EQ(view->notificationView()->frame().origin.y, top);
}

// Both buttons bring the home screen back to its first page, up animated.
TEST_F(HTDeviceStateRecipesTest, IconListScrollsToTheFirstPage)
{
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    runUntilIdle();
    ASSERT_EQ(icons->currentIconListIndex(), 1);
    choose("HTIconListScrollingRecipe");
    volumeDown();
    EXPECT_EQ(icons->currentIconListIndex(), 0);
    icons->scrollToIconListAtIndexAnimate(1, false);
    runUntilIdle();
    volumeUp();
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(icons->currentIconListIndex(), 0);
}

// Up lays the home screen out again without reloading; down reloads every icon (the model tells
// of it once) and the installed applications' icons are back.
TEST_F(HTDeviceStateRecipesTest, IconRelayoutAndReload)
{
    int reloads = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTIconModelWillReloadIconsNotification, nullptr, nullptr, [&reloads](const auto&) { ++reloads; });
    choose("HTIconRelayoutRecipe");
    volumeUp();
    EXPECT_EQ(reloads, 0);
    volumeDown();
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(HTIconController::sharedInstance()->model()->applicationIconForBundleIdentifier("com.varnel.notes"));
}
