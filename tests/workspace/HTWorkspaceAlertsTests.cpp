#include "HTUnlockedShellTestCase.h"
#include "support/HTTestLockState.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTMainAlertManager.h"
#include "core/HTCommon.h"
#include "applications/HTActivationSettings.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "workspace/HTAlertToAlertWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <string>

namespace {

// A stacking alert with a translucent card of its own that notes what the workspace was running
// when it came up and went.
class WatchedAlert : public HTAlert {
public:
    explicit WatchedAlert(bool showsStatusBar = true) : showsStatusBar_(showsStatusBar) {}
    bool showsHearthStatusBar() const override { return showsStatusBar_; }
    std::int64_t statusBarStyle() const override { return style; }
    bool managesOwnStatusBarAtActivation() const override { return ownStatusBar; }
    bool isFullscreenPluginAlert() const override { return plugin; }
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>&) const override { return true; }
    bool hasTranslucentBackground() const override { return true; }
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        auto display = std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
        auto card = std::make_shared<PWView>(FNRect::make(size.width * 0.1, size.height * 0.35, size.width * 0.8, size.height * 0.3));
        card->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.95, 0.95, 0.97, 1));
        display->addSubview(card);
        display->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0.4));
        return display;
    }
    void activate() override
    {
        HTAlert::activate();
        ++activations;
        activatedInAlertTransaction = HTWorkspaceIsAlertTransaction(HTMainWorkspace::sharedInstance()->currentTransaction());
        activatedFromDeactivatingAlert = boolForActivationSetting(HTActivationSettingFromDeactivatingAlert);
    }
    void deactivate() override
    {
        HTAlert::deactivate();
        deactivatedWithoutTransaction = HTMainWorkspace::sharedInstance()->currentTransaction() == nullptr;
    }

    bool plugin = false;
    std::int64_t style = 1;
    bool ownStatusBar = false;
    int activations = 0;
    bool activatedInAlertTransaction = false;
    bool activatedFromDeactivatingAlert = false;
    bool deactivatedWithoutTransaction = false;

private:
    const bool showsStatusBar_;
};

class HTWorkspaceAlertsTest : public HTUnlockedShellTestCase {
protected:
    std::string frontmost() const
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
    bool alertStyleSet(int variant) const
    {
        return HTWallpaperController::sharedInstance()->wallpaperStyleInfoForVariant(variant)->priorityInfoForPriority(11).valid;
    }
    std::shared_ptr<WatchedAlert> show(bool showsStatusBar = true)
    {
        auto alert = std::make_shared<WatchedAlert>(showsStatusBar);
        EXPECT_TRUE(HTWorkspaceActivateAlert(alert));
        runTransitions();
        return alert;
    }
    // How much of the bar's top row, between its items, is black on the screen saved as a PNG.
    static double blackShareOfTheBar(const std::string& name)
    {
        auto image = HTRenderScreenToTestImage(name, 0.5);
        EXPECT_TRUE(image);
        int black = 0, all = 0;
        if (image)
            for (int x = 1; x < int(image->size().width * 0.5) - 1; ++x, ++all) {
                const auto pixel = image->pixelAt(x, 1);
                black += pixel.red + pixel.green + pixel.blue < 0.03;
            }
        return all ? double(black) / all : 0.0;
    }
    static std::int64_t shownStyle()
    {
        const auto& request = HTGlobalApplication()->statusBar()->styleRequest();
        return request ? request->style() : -1;
    }
};

// The top alert's own background style goes to the wallpaper at the alert priority, for both
// variants when it asks for all of them, else for the one shown; its going removes both.
TEST_F(HTWorkspaceAlertsTest, TopAlertWallpaperStyle)
{
    struct Case {
        const char* name;
        bool allVariants;
        bool home, lock;
    };
    const Case cases[] = {{"all variants", true, true, true}, {"the one shown", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = show();
        EXPECT_FALSE(alertStyleSet(1));
        alert->setBackgroundStyleWithAnimationFactory(2, nullptr, c.allVariants);
        EXPECT_EQ(alertStyleSet(1), c.home);
        EXPECT_EQ(alertStyleSet(0), c.lock);
        alert->dismissAlert();
        runTransitions();
        EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
        EXPECT_FALSE(alertStyleSet(1));
        EXPECT_FALSE(alertStyleSet(0));
    }
}

// While an alert is up the applications' status bars sit two levels over the lock screen, and
// once the alert window is gone one under the status bar; the alert's wish for the shell's status
// bar is held at level 5 until no alert is left.
TEST_F(HTWorkspaceAlertsTest, StatusBarLevelsAndVisibility)
{
    auto bars = HTAppStatusBarManager::sharedInstance();
    auto alert = show(false);
    EXPECT_EQ(bars->defaultWindowLevel(), PWHearthLockScreenWindowLevel + 2);
    auto assertion = workspace->statusBarVisibilityAssertion();
    ASSERT_TRUE(assertion);
    EXPECT_TRUE(assertion->statusBarHidden());
    EXPECT_EQ(assertion->level(), 5u);
    EXPECT_EQ(assertion->reason(), "HTMainWorkspace: active alert");
    alert->dismissAlert();
    runTransitions();
    EXPECT_FALSE(assertion->isValid());
    EXPECT_EQ(workspace->statusBarVisibilityAssertion(), nullptr);
    EXPECT_EQ(workspace->alertManager()->alertWindow(), nullptr);
    EXPECT_EQ(bars->defaultWindowLevel(), PWWindowLevelStatusBar - 1);
}

// An activated alert's status-bar style goes to the shell's own bar, unless the alert looks after
// its bar itself; once it has gone the home screen's bar is back to its default style. The opaque
// bar is black across the top of the screen over the home screen, and the home screen shows
// through again afterwards (PNG).
TEST_F(HTWorkspaceAlertsTest, ActivatedAlertStylesTheShellStatusBar)
{
    auto bar = HTGlobalApplication()->statusBar();
    struct Case {
        const char* name;
        bool ownStatusBar;
        std::int64_t shown;
    };
    const Case cases[] = {{"workspace styles the bar", false, 1}, {"alert keeps its own bar", true, HTDefaultStatusBarStyle()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownStyle(), HTDefaultStatusBarStyle()) << "the home screen's own style";
        auto alert = std::make_shared<WatchedAlert>();
        alert->style = 1;
        alert->ownStatusBar = c.ownStatusBar;
        ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), alert);
        ASSERT_TRUE(bar->styleRequest());
        EXPECT_EQ(bar->styleRequest()->style(), c.shown);
        EXPECT_FALSE(bar->styleRequest()->isLegacy());
        if (!c.ownStatusBar) {
            EXPECT_LT(blackShareOfTheBar("alert-status-bar"), 0.1) << "style 1 is light: the alert shows through the bar";
        }
        alert->dismissAlert();
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), nullptr);
        ASSERT_TRUE(bar->styleRequest());
        EXPECT_EQ(bar->styleRequest()->style(), HTDefaultStatusBarStyle()) << "given back when the alert goes";
        if (!c.ownStatusBar) {
            EXPECT_LT(blackShareOfTheBar("alert-gone-status-bar"), 0.1) << "the wallpaper shows through the bar";
        }
    }
}

// The lock screen gives the shell's bar its own see-through style and cancels only the overrides
// of its mask. An alert over it that looks after its own bar leaves that style alone; any other
// takes the bar while it is on top, and the lock screen takes it back when it comes back on top.
TEST_F(HTWorkspaceAlertsTest, LockScreenKeepsItsOwnStatusBarStyle)
{
    auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(lockScreen));
    EXPECT_EQ(shownStyle(), 306);
    EXPECT_EQ(HTWorkspaceStatusBarStyleOverridesToCancel(), 211u);
    EXPECT_LT(blackShareOfTheBar("lock-screen-own-status-bar"), 0.1) << "the wallpaper shows through the bar";

    // An override outside the mask (bit 2, a recording's) still shows; one inside it (bit 0) does not.
    PWStatusBarServer::setStyleOverrides(0x1 | 0x4);
    EXPECT_EQ(lockScreen->effectiveStatusBarStyle(), PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(306, 0x4));
    PWStatusBarServer::setStyleOverrides(0);

    struct Case {
        const char* name;
        bool ownStatusBar;
        std::int64_t shown;
    };
    const Case cases[] = {{"alert with its own bar", true, 306}, {"alert styled by the workspace", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = std::make_shared<WatchedAlert>();
        alert->ownStatusBar = c.ownStatusBar;
        ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), alert);
        EXPECT_EQ(shownStyle(), c.shown);
        alert->dismissAlert();
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(lockScreen));
        EXPECT_EQ(shownStyle(), 306) << "the lock screen's again";
    }
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(shownStyle(), HTDefaultStatusBarStyle()) << "the home screen's after the unlock";
}

// An activation waiting in the event queue counts as pending before any transaction exists.
TEST_F(HTWorkspaceAlertsTest, QueuedActivationIsPending)
{
    EXPECT_FALSE(HTWorkspaceIsAlertActivationPending());
    auto hold = workspace->eventQueue()->acquireLockForReason("test");
    auto alert = std::make_shared<WatchedAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    EXPECT_TRUE(HTWorkspaceIsAlertActivationPending());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_FALSE(HTWorkspaceIsAlertActiveOrPending(alert));
    hold->relinquish();
    runTransitions();
    EXPECT_FALSE(HTWorkspaceIsAlertActivationPending());
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    EXPECT_TRUE(alert->activatedInAlertTransaction);
}

// Of two stacked alerts, the one below goes at once without a transition; the one on top goes
// through an alert-to-alert transition that brings the one below back.
TEST_F(HTWorkspaceAlertsTest, DeactivationByPlaceInTheStack)
{
    auto below = show();
    auto top = show();
    EXPECT_EQ(HTWorkspaceActiveAlert(), top);
    EXPECT_EQ(HTWorkspaceAlertCount(), 2u);
    EXPECT_TRUE(HTWorkspaceIsAlertActiveOrPending(below));

    ASSERT_TRUE(HTWorkspaceDeactivateAlert(below));
    runTransitions();
    EXPECT_TRUE(below->deactivatedWithoutTransaction);
    EXPECT_EQ(HTWorkspaceAlertCount(), 1u);
    EXPECT_EQ(HTWorkspaceActiveAlert(), top);

    auto again = show();
    EXPECT_EQ(again->activations, 1);
    ASSERT_TRUE(HTWorkspaceDeactivateAlert(again));
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), top);
    EXPECT_EQ(top->activations, 2);
    EXPECT_TRUE(top->activatedInAlertTransaction);
    EXPECT_TRUE(top->activatedFromDeactivatingAlert);
    EXPECT_FALSE(HTWorkspaceDeactivateAlert(nullptr));
}

// The lock flag of the application's scene follows the interface lock through the lock screen's
// alert transitions: set when the lock screen is up, cleared when an alert comes while unlocked.
TEST_F(HTWorkspaceAlertsTest, ForegroundSceneUnderLock)
{
    launch("com.varnel.Maps");
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(
        app("com.varnel.Maps")->sceneIdentifierForDisplay(workspace->display()));
    ASSERT_TRUE(scene);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(HTLockScreenManager::sharedInstance()->lockScreenViewController()));
    EXPECT_TRUE(scene->settings()->isUnderLock());
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    show();
    EXPECT_FALSE(scene->settings()->isUnderLock());
}

// Whole shell: an alert over Maps leaves Maps where it was, and dismissing it brings Maps back
// in front with its scene in the foreground.
TEST_F(HTWorkspaceAlertsTest, AnAlertOverMapsReturnsToIt)
{
    launch("com.varnel.Maps");
    ASSERT_EQ(frontmost(), "com.varnel.Maps");
    auto alert = show();
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    EXPECT_EQ(frontmost(), "com.varnel.Maps");
    ASSERT_TRUE(HTRenderScreenToTestImage("workspace-alert-over-maps", 1));
    alert->dismissAlert();
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(frontmost(), "com.varnel.Maps");
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(
        app("com.varnel.Maps")->sceneIdentifierForDisplay(workspace->display()));
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    ASSERT_TRUE(HTRenderScreenToTestImage("workspace-maps-after-alert", 1));
}

// The alert scene is in the background while nothing draws into it: the alert window's content
// brings it forward and its teardown sends it back.
TEST_F(HTWorkspaceAlertsTest, AlertSceneIsBackgroundedWhileNothingDraws)
{
    auto scene = workspace->alertManager()->alertScene();
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    auto alert = show();
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    EXPECT_TRUE(scene->layerManager()->isTrackingLayers());
    alert->dismissAlert();
    runTransitions();
    EXPECT_FALSE(scene->layerManager()->isTrackingLayers());
    EXPECT_TRUE(scene->settings()->isBackgrounded());
}

// A demo phone with a passcode, booted locked.
class HTPasscodeLockedAlertsTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
    }
};

// Over a passcode-locked device only a lock-screen plug-in's alert animates in; once the passcode
// is entered every alert does.
TEST_F(HTPasscodeLockedAlertsTest, OnlyPluginAlertsAnimateInWhilePasscodeLocked)
{
    struct Case {
        bool enterPasscode;
        bool plugin;
        bool animatesIn;
    };
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    auto device = HTDeviceLockController::sharedController();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "passcode entered " << c.enterPasscode << ", plug-in " << c.plugin);
        if (c.enterPasscode && device->isPasscodeLocked())
            device->attemptDeviceUnlockWithPasswordAppRequested("1234", false);
        EXPECT_EQ(device->isPasscodeLocked(), !c.enterPasscode);
        auto alert = std::make_shared<WatchedAlert>();
        alert->plugin = c.plugin;
        ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), alert);
        ASSERT_TRUE(alert->display());
        EXPECT_EQ(alert->display()->shouldAnimateIn(), c.animatesIn);
        HTWorkspaceAlertManager()->deactivate(alert);
        runTransitions();
    }
}

} // namespace
