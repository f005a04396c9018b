#include "support/HTShellTestCase.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlert.h"
#include "audio/AQSystemController.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTHUDController.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "device/HTVolumeHUDView.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "graphicsevents/GRKeyEvent.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "compositing/LYLayer.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "homescreen/root/HTIconContentView.h"
#include "toolkit/PWStatusBar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kReason = "HTSwitcherMetahostingHomePageContentViewHomePageContentRequiringReason";

// An alert whose display takes the volume buttons and counts home presses.
class VolumeAlert : public HTAlert {
public:
    bool handlesVolumeEvents() const override { return true; }
    void handleVolumeEvent(const GRKeyEvent& event) override { events.push_back(event); }
    bool handleMenuButtonTap() override
    {
        ++menuTaps;
        return true;
    }
    std::vector<GRKeyEvent> events;
    int menuTaps = 0;
};

// The demo phone booted and unlocked, showing the home screen.
class HTUIControllerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(1, FNValue::dictionary());
        runTransitions();
    }
    void TearDown() override
    {
        HTUIController::resetForTesting();
    }
    static std::shared_ptr<HTUIController> controller() { return HTUIController::sharedInstance(); }
    static std::shared_ptr<HTApplication> application(const std::string& identifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    }
    // The home screen shows a page past its first, where a press on it goes back to the first.
    static void leaveFirstPage()
    {
        ASSERT_TRUE(HTIconController::sharedInstance()->scrollToIconListAtIndexAnimate(1, false));
    }
    static long page() { return HTIconController::sharedInstance()->currentIconListIndex(); }
    static GRKeyEvent volume(bool down) { return {12, 0xE9, down ? 1 : 0, 0, "", -1}; }
};

} // namespace

// The launch makes the controller with the home-screen window and the icons inside its content.
TEST_F(HTUIControllerTest, LaunchBuildsTheHomeScreenWindow)
{
    auto ui = HTUIController::sharedInstanceIfExists();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->window()->debugName(), "Hearth");
    EXPECT_EQ(ui->window()->windowLevel(), -2);
    EXPECT_FALSE(ui->window()->isHidden());
    EXPECT_FALSE(ui->_isIconListAndBarTornDown());
}

// Ending a reason never begun tears nothing down; the last end tears down only content that was
// torn down when the first reason arrived.
TEST_F(HTUIControllerTest, ContentRequiringReasons)
{
    auto ui = controller();
    ui->endRequiringContentForReason(kReason);
    EXPECT_FALSE(ui->_isIconListAndBarTornDown());

    ui->beginRequiringContentForReason(kReason);
    ui->beginRequiringContentForReason(kReason);
    ui->endRequiringContentForReason(kReason);
    ui->endRequiringContentForReason(kReason);
    EXPECT_FALSE(ui->_isIconListAndBarTornDown()) << "built before the first begin, so it stays built";

    FNNotificationCenter::defaultCenter()->postNotificationName(HTAwayViewActivatedNotification);
    ASSERT_TRUE(ui->_isIconListAndBarTornDown());
    ui->beginRequiringContentForReason(kReason);
    EXPECT_FALSE(ui->_isIconListAndBarTornDown());
    EXPECT_TRUE(ui->wasTornDownWhenBeganRequiring());
    ui->beginRequiringContentForReason(kReason);
    ui->endRequiringContentForReason(kReason);
    EXPECT_FALSE(ui->_isIconListAndBarTornDown());
    ui->endRequiringContentForReason(kReason);
    EXPECT_TRUE(ui->_isIconListAndBarTornDown());

    EXPECT_THROW(ui->beginRequiringContentForReason(""), FNInternalInconsistencyException);
}

// Restoring while the interface is locked locks it again from source 7 instead of showing the icons.
TEST_F(HTUIControllerTest, RestoreWhileLockedLocksInstead)
{
    auto ui = controller();
    ui->tearDownIconListAndBar();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary());
    log_.clear();
    ui->restoreContent();
    EXPECT_TRUE(ui->_isIconListAndBarTornDown());
    EXPECT_TRUE(log_.contains("-[HTLockScreenManager lockUIFromSource:withOptions:] UNKNOWN (7)"));
}

// A device-lock change to locked hides the content.
TEST_F(HTUIControllerTest, DeviceLockHidesContent)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTDeviceLockStateChangedNotification, nullptr, FNValue::dictionary({{kHTNotificationKeyDeviceLockState, true}}));
    EXPECT_EQ(controller()->contentView()->alpha(), 0);
    controller()->restoreContent();
    EXPECT_EQ(controller()->contentView()->alpha(), 1);
}

// The home screen's content brings the home screen's wallpaper with it, below the icons.
TEST_F(HTUIControllerTest, RestoringContentShowsTheHomeWallpaper)
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->setVariant(0);
    ASSERT_EQ(wallpaper->variant(), 0);
    controller()->restoreContent();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(wallpaper->variant(), 1);
    EXPECT_EQ(wallpaper->windowLevel(), PWWindowLevelNormal - 3);
}

// A launch from a home-screen icon marks the activation as from the home screen and activates the
// application; when launches are not allowed the settings are cleared and nothing launches.
TEST_F(HTUIControllerTest, ActivationFromIcon)
{
    auto calculator = application("com.varnel.calculator");
    ASSERT_NE(calculator, nullptr);
    controller()->activateApplicationFromIconLocation(calculator, nullptr, 1);
    EXPECT_EQ(calculator->flagForActivationSetting(HTActivationSettingFromHomeScreen), GWSettingFlagYes);
    EXPECT_EQ(calculator->flagForActivationSetting(HTActivationSettingFromAuriga), GWSettingFlagNotSet);
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), calculator);

    auto notes = application("com.varnel.notes");
    ASSERT_NE(notes, nullptr);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary());
    runTransitions();
    notes->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromHomeScreen);
    controller()->activateApplicationFromIconLocation(notes, nullptr, 1);
    EXPECT_EQ(notes->flagForActivationSetting(HTActivationSettingFromHomeScreen), GWSettingFlagNotSet);
    runTransitions();
    EXPECT_NE(HTWorkspaceCurrentApplication(), notes);
}

// A home press over the shown switcher with no alert dismisses it; an alert on top takes the press.
TEST_F(HTUIControllerTest, HomePressDismissesSwitcherUnlessAnAlertIsUp)
{
    HTMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
    runTransitions();
    ASSERT_TRUE(controller()->isAppSwitcherShowing());
    EXPECT_TRUE(controller()->clickedMenuButton());
    runTransitions();
    EXPECT_FALSE(controller()->isAppSwitcherShowing());
    EXPECT_FALSE(controller()->isHandlingHomeButtonPress());

    auto alert = std::make_shared<VolumeAlert>();
    HTWorkspaceActivateAlert(alert);
    runTransitions();
    HTMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
    runTransitions();
    ASSERT_TRUE(controller()->isAppSwitcherShowing());
    EXPECT_FALSE(controller()->clickedMenuButton());
    EXPECT_EQ(alert->menuTaps, 1);
    EXPECT_TRUE(controller()->isAppSwitcherShowing());
    HTWorkspaceDeactivateAlert(alert);
}

// On the home screen a press goes to the icons; over an application it goes home.
TEST_F(HTUIControllerTest, HomePressGoesHomeOrToTheIcons)
{
    leaveFirstPage();
    EXPECT_TRUE(controller()->clickedMenuButton());
    // The pages scroll back over 0.3 s.
    advance(0.5);
    runTransitions();
    EXPECT_EQ(page(), 0);

    auto calculator = application("com.varnel.calculator");
    controller()->activateApplication(calculator);
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), calculator);
    leaveFirstPage();
    EXPECT_FALSE(controller()->clickedMenuButton());
    advance(0.5);
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    EXPECT_EQ(page(), 1) << "the press went home, not to the icons";
}

// A double press counts by the switcher's state and toggles it.
TEST_F(HTUIControllerTest, DoublePressTogglesTheSwitcher)
{
    EXPECT_TRUE(controller()->handleMenuDoubleTap());
    runTransitions();
    EXPECT_TRUE(controller()->isAppSwitcherShowing());
    EXPECT_TRUE(controller()->handleMenuDoubleTap());
    runTransitions();
    EXPECT_FALSE(controller()->isAppSwitcherShowing());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.multitasking.switcher.doublemenutogglewhilehidden"), 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.multitasking.switcher.doublemenutogglewhileshowing"), 1);
}

// A release goes to whoever took the press; a release without any press reaches no one; an alert
// that takes the buttons hides the volume display the control showed.
TEST_F(HTUIControllerTest, VolumeRouting)
{
    auto ui = controller();
    ui->handleVolumeEvent(volume(false));

    ui->handleVolumeEvent(volume(true));
    ui->handleVolumeEvent(volume(false));
    EXPECT_EQ(AQSystemController::sharedAQSystemController()->callsNamed("changeActiveCategoryVolumeBy").size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTVolumeHUDView>(HTHUDController::sharedHUDController()->visibleHUDView()));

    auto alert = std::make_shared<VolumeAlert>();
    HTWorkspaceActivateAlert(alert);
    ui->handleVolumeEvent(volume(true));
    HTWorkspaceDeactivateAlert(alert);
    ui->handleVolumeEvent(volume(false));
    ASSERT_EQ(alert->events.size(), 2u);
    EXPECT_EQ(alert->events[1].keyboardDown, 0);
    EXPECT_EQ(HTHUDController::sharedHUDController()->visibleHUDView(), nullptr);
}

// One resume ends any number of ignores.
TEST_F(HTUIControllerTest, IgnoringEventsIsNotCounted)
{
    auto ui = controller();
    ui->_ignoreEvents();
    ui->_ignoreEvents();
    EXPECT_TRUE(hearth()->isIgnoringInteractionEvents());
    ui->requestApplicationEventsEnabledIfNecessary();
    EXPECT_FALSE(hearth()->isIgnoringInteractionEvents());
    EXPECT_FALSE(ui->_ignoringEvents());
}

// A status-bar height change relays out the icons with its duration while the home screen shows.
TEST_F(HTUIControllerTest, StatusBarHeightChangeUpdatesRows)
{
    auto content = std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView());
    ASSERT_TRUE(content);
    content->setStatusBarHeight(40);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        PWApplicationStatusBarHeightChangedNotification, nullptr,
        FNValue::dictionary({{PWApplicationStatusBarHeightChangedDurationKey, 0.3}}));
    runTransitions();
    EXPECT_EQ(content->statusBarHeight(), PWStatusBar::kHeight);
}

// A double-height style is drawn so on a phone in portrait only.
TEST_F(HTUIControllerTest, DoubleHeightStatusBarOnlyInPortraitOnAPhone)
{
    EXPECT_TRUE(controller()->isFakeStatusBarStyleEffectivelyDoubleHeight(202));
    EXPECT_FALSE(controller()->isFakeStatusBarStyleEffectivelyDoubleHeight(0));
}

// Stopping the icon list's restoration stills the jiggle of the current page's icons.
TEST_F(HTUIControllerTest, StoppingTheIconListStillsTheJiggle)
{
    auto icons = HTIconController::sharedInstance();
    icons->setIsEditing(true);
    runTransitions();
    auto page = icons->_rootFolderController()->currentIconListView();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->icons().empty());
    auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(page->icons().front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isJittering());
    controller()->stopRestoringIconList();
    EXPECT_FALSE(view->isJittering());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

// Coming back to the icons closes an open folder at once when an icon is to be revealed, and
// leaves it open otherwise.
TEST_F(HTUIControllerTest, RevealingAnIconClosesTheOpenFolder)
{
    auto icons = HTIconController::sharedInstance();
    auto folderIcons = icons->model()->rootFolder()->folderIcons();
    ASSERT_FALSE(folderIcons.empty());
    std::shared_ptr<HTFolder> folder = (*folderIcons.begin())->folder();
    icons->scrollToIconListContainingIconAnimate(*folderIcons.begin(), false);
    icons->openFolderAnimated(folder, false);
    runTransitions();
    ASSERT_TRUE(icons->hasOpenFolder());
    controller()->_closeOpenFolderIfNecessary();
    runTransitions();
    EXPECT_TRUE(icons->hasOpenFolder());
    icons->setIconToRevealRevealingPrevious(std::dynamic_pointer_cast<HTLeafIcon>(folder->lists().front()->icons().front()), false);
    controller()->_closeOpenFolderIfNecessary();
    runTransitions();
    EXPECT_FALSE(icons->hasOpenFolder());
}
