#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"

#include "core/HTUIController.h"
#include "core/HTWindowHidingManager.h"
#include "device/HTBacklightController.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "foundation/FNFormat.h"
#include "foundation/FNHoldRegistry.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/root/HTSearchGesture.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "power/PMSPowerSimulation.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceHome.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Holds = std::vector<FNHold>;

// A hold a path must take: its kind, and its reason unless the reason names an object's address.
struct Expected {
    std::string kind;
    std::string reason;
};

// What lights a settled, unlocked shell: the screen on keeps the device from idle sleep; the
// launch's lowest wish that the status bar shows stands behind every other.
const Holds kSettledHolds{
    {"idle sleep prevented", "backlight", "HTPowerNotifications"},
    {"passcode lock disable", "UI unlocked", "HTFDeviceLockController"},
    {"power assertion", "EnableIdleSleep com.varnel.hearth.enableidlesleep", "PMSPowerSimulation"},
    {"power assertion", "NoIdleSleepAssertion com.varnel.hearth.idle", "PMSPowerSimulation"},
    {"status bar shown", "show on homescreen backstop", "HTAppStatusBarSettingsAssertion level 0"},
};

std::string describe(const std::set<FNHold>& holds)
{
    return FNHoldRegistry::describe({holds.begin(), holds.end()});
}

// Which of the expected holds were not among those seen.
std::vector<std::string> missing(const std::set<FNHold>& seen, const std::vector<Expected>& expected)
{
    std::vector<std::string> absent;
    for (const Expected& hold : expected) {
        const bool found = std::any_of(seen.begin(), seen.end(), [&](const FNHold& taken) {
            return taken.kind == hold.kind && (hold.reason.empty() || taken.reason == hold.reason);
        });
        if (!found)
            absent.push_back(hold.kind + " \"" + hold.reason + "\"");
    }
    return absent;
}

// The unlocked demo phone at rest, with every hold seen while a path runs gathered on the way.
class HTHoldsTest : public HTUnlockedShellTestCase {
protected:
    explicit HTHoldsTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}

    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        runTransitions();
        ASSERT_EQ(FNHoldRegistry::holds(), kSettledHolds) << FNHoldRegistry::description();
    }
    void gather()
    {
        const Holds held = FNHoldRegistry::holds();
        seen.insert(held.begin(), held.end());
    }
    // Runs the transitions as runTransitions does, and the clock on for two more seconds in
    // frames (for animations outside the workspace), gathering every hold on the way.
    void runGathering()
    {
        gather();
        runUntilIdle();
        gather();
        for (int step = 0; step < 120 && workspace->currentTransaction(); ++step) {
            HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(false);
            advance(0.25);
            gather();
            runUntilIdle();
            gather();
        }
        for (int frame = 0; frame < 120; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
            gather();
        }
    }
    // A finger down and up on the centre of the icon's image.
    static void tap(const std::shared_ptr<HTIconView>& view)
    {
        ASSERT_TRUE(view && view->window());
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        const FNRect window = view->window()->frame();
        PWTouchInjector panel;
        panel.liftTouch(panel.touchDownAtPoint({window.minX() + inWindow.x, window.minY() + inWindow.y}));
    }
    // The view of the first icon on the current root page that is an application (else a folder).
    static std::shared_ptr<HTIconView> firstIconOnPage(bool folder)
    {
        auto list = HTIconController::sharedInstance()->_rootFolderController()->currentIconListView();
        for (const auto& icon : list ? list->icons() : std::vector<std::shared_ptr<HTIcon>>{})
            if (folder ? icon->isFolderIcon() : icon->isApplicationIcon())
                return list->viewMap()->mappedIconViewForIcon(icon);
        return nullptr;
    }
    void pressHome()
    {
        HTUIController::sharedInstance()->clickedMenuButton();
    }
    // The path held each expected hold on the way and, settled again, holds what it held before.
    void expectHeldAndGivenBack(const std::vector<Expected>& expected)
    {
        EXPECT_EQ(missing(seen, expected), std::vector<std::string>{}) << "seen:\n" << describe(seen);
        EXPECT_EQ(FNHoldRegistry::holds(), kSettledHolds) << FNHoldRegistry::description();
    }

    std::set<FNHold> seen;
};

// What every animated move between the home screen and an application holds while it runs.
const std::vector<Expected> kMainScreenAnimationHolds{
    {"alerts pending", ""},
    {"bulletin window busy", ""},
    {"significant animation", ""},
    {"motion effects suspended", "Main screen transaction animation"},
    {"wallpaper required", ""},
    {"wallpaper color sampling suspended", ""},
    {"status bar hidden", ""},
    {"scene deactivation", "reason 5"},
    {"workspace event queue locked", "CurrentTransaction"},
    {"scene hosting requested", ""},
    {"folder scrolling disabled", "HTFolderSignificantAnimationReason"},
};

std::vector<Expected> plus(std::vector<Expected> holds, const std::vector<Expected>& more)
{
    holds.insert(holds.end(), more.begin(), more.end());
    return holds;
}

// A finger on an application icon zooms it up: the animation, the application's home-screen style
// and the hidden wallpaper hold while it runs, and the home button gives every hold back.
TEST_F(HTHoldsTest, LaunchFromAnIconAndGoingHome)
{
    tap(firstIconOnPage(false));
    runGathering();
    const auto launched = HTWorkspaceFrontmostApplication();
    ASSERT_NE(launched, nullptr);
    EXPECT_EQ(missing(seen, plus(kMainScreenAnimationHolds, {{"significant animation", "HTUIAnimationZoomUpAppFromHome"},
                                                             {"home screen style", "Application"},
                                                             {"home screen style", "ApplicationAnimation"},
                                                             {"home screen style priority", "Application"},
                                                             {"home screen wallpaper hidden", "WallpaperStyleHidden"},
                                                             {"icon rotation prevented", ""}})),
              std::vector<std::string>{})
        << "seen:\n"
        << describe(seen);
    seen.clear();
    pressHome();
    runGathering();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
    expectHeldAndGivenBack(plus(kMainScreenAnimationHolds, {{"significant animation", "HTUIAnimationZoomDownAppToHome"},
                                                            {"scene backgrounded", launched->bundleIdentifier()}}));
}

// One application swapped for another holds the rotation lock and backgrounds the one leaving.
TEST_F(HTHoldsTest, AppToAppSwap)
{
    launch(kNotes);
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kMaps)));
    runGathering();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kMaps));
    pressHome();
    runGathering();
    expectHeldAndGivenBack(plus(kMainScreenAnimationHolds,
                                {{"significant animation", "HTUIAnimationDosidoTransitionController"},
                                 {"orientation lock override", "HTUIAnimationDosidoTransitionController"},
                                 {"home screen style", "Application"},
                                 {"scene backgrounded", kNotes}}));
}

// Low power mode stills the wallpaper and the motion effects until it goes off.
TEST_F(HTHoldsTest, BatterySaver)
{
    PMSPowerSimulation::sharedInstance()->setBatterySaverModeActive(true);
    runGathering();
    PMSPowerSimulation::sharedInstance()->setBatterySaverModeActive(false);
    runGathering();
    expectHeldAndGivenBack({{"motion effects suspended", "HTWallpaperViewBatterySaverReason"},
                            {"wallpaper animation suspended", "HTWallpaperViewBatterySaverReason"}});
}

// Holders the shell has no taker of yet answer through the same registry: each hold is reported,
// by its holder, from its taking to its giving back.
TEST_F(HTHoldsTest, HoldersWithoutATakerYet)
{
    struct Case {
        FNHold hold;
        std::function<void()> take;
        std::function<void()> give;
    };
    std::shared_ptr<HTDisableActiveInterfaceOrientationChangeAssertion> assertion;
    auto context = std::make_shared<FNObject>();
    auto wallpaper = HTWallpaperController::sharedInstance();
    auto root = HTIconController::sharedInstance()->model()->rootFolder();
    const std::vector<Case> cases{
        {{"idle timer disabled", "test", "HTBacklightController"},
         [] { HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(true, "test"); },
         [] { HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(false, "test"); }},
        {{"windows hidden", "test", "FNObject"},
         [&] { HTWindowHidingManager::sharedInstance()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(0, 10, context, "test"); },
         [&] { HTWindowHidingManager::sharedInstance()->stopHidingWindowsForContext(context); }},
        {{"transient active orientation", "test", "Hearth"},
         [&] { hearth()->pushTransientActiveInterfaceOrientationForReason(3, "test"); },
         [&] { hearth()->popTransientActiveInterfaceOrientationForReason("test"); }},
        {{"active orientation change disabled", "test", "Hearth"},
         [&] { assertion = HTDisableActiveInterfaceOrientationChangeAssertion::withReason("test"); },
         [&] { assertion->invalidate(); }},
        {{"home screen content required", "test", "HTUIController"},
         [] { HTUIController::sharedInstance()->beginRequiringContentForReason("test"); },
         [] { HTUIController::sharedInstance()->endRequiringContentForReason("test"); }},
        {{"search gesture disabled", "test", "HTSearchGesture"},
         [] { HTSearchGesture::sharedInstance()->setDisabledForReason(true, std::string("test")); },
         [] { HTSearchGesture::sharedInstance()->setDisabledForReason(false, std::string("test")); }},
        {{"home screen wallpaper rasterization disallowed", "test", "HTWallpaperController"},
         [&] { wallpaper->setDisallowsRasterizationForVariantWithReason(true, HTFWallpaperVariantHomeScreen, "test"); },
         [&] { wallpaper->setDisallowsRasterizationForVariantWithReason(false, HTFWallpaperVariantHomeScreen, "test"); }},
        {{"interaction events ignored", "beginIgnoringInteractionEvents", "PWApplication"},
         [&] { hearth()->beginIgnoringInteractionEvents(); },
         [&] { hearth()->endIgnoringInteractionEvents(); }},
        {{"termination assertion", "cache deletion", std::string("HTApplication ") + kNotes},
         [] { app(kNotes)->_terminationAssertionAdded(true); },
         [] { app(kNotes)->_terminationAssertionRemoved(true); }},
        {{"folder content changes coalesced", "test", "HTFolder"},
         [&] { root->startCoalescingContentChangesWithRequestID("test"); },
         [&] { root->stopCoalescingContentChangesForRequestIDForceReload("test", false); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hold.kind);
        test.take();
        runUntilIdle();
        const Holds held = FNHoldRegistry::holdsOfKind(test.hold.kind);
        EXPECT_EQ(held, Holds{test.hold}) << FNHoldRegistry::description();
        test.give();
        runUntilIdle();
        EXPECT_EQ(FNHoldRegistry::holds(), kSettledHolds) << FNHoldRegistry::description();
    }
}

// The side switcher's grabber over an application in front is hidden while a requester asks.
TEST_F(HTHoldsTest, SideSwitcherGrabberHidden)
{
    launch(kNotes);
    auto layout = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController();
    auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(layout->primaryLayoutElementController());
    ASSERT_TRUE(container);
    int requester = 0;
    container->setSideSwitcherGrabberHiddenForRequester(true, &requester);
    const Holds held = FNHoldRegistry::holdsOfKind("side switcher grabber hidden");
    ASSERT_EQ(held.size(), 1u) << FNHoldRegistry::description();
    EXPECT_EQ(held.front().reason, FNFormat("%p", static_cast<const void*>(&requester)));
    EXPECT_TRUE(held.front().holder.starts_with("HTAppContainerViewController ")) << held.front();
    container->setSideSwitcherGrabberHiddenForRequester(false, &requester);
    EXPECT_TRUE(FNHoldRegistry::holdsOfKind("side switcher grabber hidden").empty());
    pressHome();
    runTransitions();
    EXPECT_EQ(FNHoldRegistry::holds(), kSettledHolds) << FNHoldRegistry::description();
}

// A floating side application on the tablet holds the other scenes' activity, the keyboard and the
// rotation lock; going back to one application gives them back.
class HTSplitScreenHoldsTest : public HTSplitScreenTestCase {};

TEST_F(HTSplitScreenHoldsTest, SideOverlay)
{
    show(kNotes, "");
    std::set<FNHold> seen;
    show(kNotes, kMaps);
    const Holds held = FNHoldRegistry::holds();
    seen.insert(held.begin(), held.end());
    EXPECT_EQ(missing(seen, {{"keyboard suppressed", HTSuppressKeyboardForSideAppOverlay},
                             {"orientation lock override", HTOrientationLockForDisplayedOverlay},
                             {"scene deactivation", "reason 7"},
                             {"home screen style", "Application"}}),
              std::vector<std::string>{})
        << describe(seen);
    show(kNotes, "");
    HTWorkspaceActivateHearth();
    settle();
    EXPECT_EQ(FNHoldRegistry::holds(), kSettledHolds) << FNHoldRegistry::description();
}

// The boot, settled, holds only what keeps the lit screen from idle sleep, on both demo devices,
// and while locked the lock screen's wish for the shell's status bar.
class HTBootHoldsTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTBootHoldsTest() : HTShellTestCase(GetParam()) {}
};

TEST_P(HTBootHoldsTest, SettledBootHoldsNothingElse)
{
    boot();
    runTransitions();
    Holds expected = kSettledHolds;
    if (HTLockScreenManager::sharedInstance()->isUILocked()) {
        // Locked, the passcode lock may engage; the lock screen shows the status bar.
        std::erase_if(expected, [](const FNHold& hold) { return hold.reason == "UI unlocked"; });
        expected.push_back({"status bar shown", "HTMainWorkspace: active alert", "HTAppStatusBarSettingsAssertion level 5"});
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(FNHoldRegistry::holds(), expected) << FNHoldRegistry::description();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    // The wallpaper's change to its home-screen variant outlasts the transition.
    advance(2);
    runUntilIdle();
    EXPECT_EQ(FNHoldRegistry::holds(), kSettledHolds) << FNHoldRegistry::description();
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTBootHoldsTest, testing::Values("demo-phone", "demo-tablet"), TSParamName());

// A folder opened by a finger and closed by the home button prevents icon rotation only while it
// animates: the home screen rotates again once a folder has opened and closed.
TEST_F(HTHoldsTest, FolderOpenAndClose)
{
    ASSERT_TRUE(HTIconController::sharedInstance()->scrollToIconListAtIndexAnimate(1, false));
    runUntilIdle();
    tap(firstIconOnPage(true));
    runGathering();
    ASSERT_TRUE(HTIconController::sharedInstance()->_rootFolderController()->innerFolderController());
    pressHome();
    runGathering();
    expectHeldAndGivenBack({{"icon rotation prevented", ""}});
}

} // namespace
