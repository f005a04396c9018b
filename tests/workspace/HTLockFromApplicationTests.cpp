#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "alerts/HTAlertWindow.h"
#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplication.h"
#include "core/HTUIController.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneLayerManager.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every status bar a visible window holds, with the window that holds it; the lock screen's own
// bar, drawn inside its page, is left out.
std::vector<std::pair<std::shared_ptr<PWWindow>, std::shared_ptr<PWStatusBar>>> lockFromAppVisibleStatusBars()
{
    std::vector<std::pair<std::shared_ptr<PWWindow>, std::shared_ptr<PWStatusBar>>> found;
    for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true)) {
        if (std::dynamic_pointer_cast<HTAlertWindow>(window))
            continue;
        std::function<void(const std::shared_ptr<PWView>&)> visit = [&](const std::shared_ptr<PWView>& view) {
            if (view->isHidden())
                return;
            if (auto bar = std::dynamic_pointer_cast<PWStatusBar>(view))
                found.emplace_back(window, bar);
            for (const auto& child : view->subviews())
                visit(child);
        };
        visit(window);
    }
    return found;
}

// The demo phone with an application in front, launched by a finger on its icon, locked as its
// lock button locks it. The shell's status bar is one bar in one window, the one the status-bar
// manager hides over applications (which draw their own) and shows over the lock screen.
class HTLockFromApplicationTest : public HTShellTestCase {
protected:
    void launchFirstIconWithAFinger()
    {
        auto icons = HTIconController::sharedInstance();
        auto list = icons->_rootFolderController()->currentIconListView();
        std::shared_ptr<HTIconView> view;
        for (const auto& icon : list->icons())
            if (icon->isApplicationIcon()) {
                view = list->viewMap()->mappedIconViewForIcon(icon);
                break;
            }
        ASSERT_TRUE(view && view->window());
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        const FNRect frame = view->window()->frame();
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({frame.minX() + inWindow.x, frame.minY() + inWindow.y});
        runUntilIdle();
        panel.liftTouch(finger);
        runTransitions();
        application_ = view->icon()->application();
        ASSERT_EQ(HTWorkspaceCurrentApplication(), application_);
    }
    // Over an application the shell's bar steps aside: no window shows a bar, and the
    // application's own, in its status-bar window, is drawn in its scene.
    void expectTheApplicationsOwnBar(const std::string& state)
    {
        EXPECT_TRUE(lockFromAppVisibleStatusBars().empty()) << state;
        EXPECT_TRUE(PWStatusBarWindow::sharedStatusBarWindow()->isHidden()) << state;
        auto scene = application_ ? application_->mainScene() : nullptr;
        ASSERT_TRUE(scene && scene->clientSettings()) << state;
        const std::uint32_t context = scene->clientSettings()->statusBarContextIdentifier();
        ASSERT_NE(context, 0u) << state;
        auto layer = scene->layerManager()->layerWithContextID(context);
        ASSERT_TRUE(layer && layer->contents()) << state;
        EXPECT_EQ(layer->frame().height(), PWStatusBar::kHeight) << state;
    }
    static void expectOneBarInTheManagedWindow(const std::string& state)
    {
        const auto bars = lockFromAppVisibleStatusBars();
        ASSERT_EQ(bars.size(), 1u) << state;
        EXPECT_EQ(bars.front().first, PWStatusBarWindow::sharedStatusBarWindow()) << state;
        EXPECT_EQ(bars.front().second, PWApplication::sharedApplication()->statusBar()) << state;
    }

    std::shared_ptr<HTApplication> application_;
};

TEST_F(HTLockFromApplicationTest, LockScreenShowsTheShellsOneStatusBar)
{
    boot();
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    expectOneBarInTheManagedWindow("home");
    launchFirstIconWithAFinger();
    expectTheApplicationsOwnBar("application");
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-from-application-1-application", 1));

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(HTWorkspaceActiveAlert());
    // The lock screen's bar is the shell's, over it, faded or not as the lock screen asks.
    expectOneBarInTheManagedWindow("locked");
    EXPECT_GT(PWStatusBarWindow::sharedStatusBarWindow()->windowLevel(), HTWorkspaceAlertManager()->alertWindow()->windowLevel());
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-from-application-2-locked", 1));

    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), application_);
    expectTheApplicationsOwnBar("unlocked into the application");
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-from-application-3-unlocked", 1));

    // Locked over it again and unlocked, then home: the shell's bar is back over the home screen.
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    expectOneBarInTheManagedWindow("home again");
    EXPECT_FALSE(PWStatusBarWindow::sharedStatusBarWindow()->isHidden());
    EXPECT_FALSE(HTAppStatusBarManager::sharedInstance()->isStatusBarHidden());
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-from-application-4-home", 1));
}

} // namespace
