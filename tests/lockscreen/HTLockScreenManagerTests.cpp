#include "workspace/HTUnlockedShellTestCase.h"

#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

class HTLockScreenManagerTest : public HTUnlockedShellTestCase {
protected:
    // Every icon of the page shown is in the home-screen window.
    static bool pageShown()
    {
        auto list = HTIconController::sharedInstance()->_rootFolderController()->currentIconListView();
        if (!list || list->icons().empty())
            return false;
        for (const auto& icon : list->icons()) {
            auto view = list->viewMap()->mappedIconViewForIcon(icon);
            if (!view || view->window() != HTUIController::sharedInstance()->window())
                return false;
        }
        return true;
    }
};

// An application that crashes or exits while the device is locked leaves the home screen behind
// the lock screen; unlocking shows that home screen with its icons, as it would after any return.
TEST_F(HTLockScreenManagerTest, UnlockAfterTheApplicationEndedUnderTheLockShowsTheIcons)
{
    for (const bool crash : {true, false}) {
        SCOPED_TRACE(crash ? "crash" : "exit");
        launch(kNotes);
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        if (crash)
            SHProcessManager::sharedInstance()->simulateCrashOfProcess(process(kNotes));
        else
            SHProcessManager::sharedInstance()->simulateExitOfProcess(process(kNotes), 0);
        runTransitions();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
        EXPECT_TRUE(pageShown());
    }
}

// Locked and unlocked over the running application, the application stays in front and the
// home content stays put away behind it.
TEST_F(HTLockScreenManagerTest, UnlockOverTheApplicationKeepsItInFront)
{
    launch(kNotes);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_TRUE(HTUIController::sharedInstance()->_isIconListAndBarTornDown());
}

using HTLockScreenManagerMakingTest = HTShellTestCase;

// The manager is made for the application object: asked for before it exists, the request is
// refused as a programming error and no manager is left half made; the boot then makes it.
TEST_F(HTLockScreenManagerMakingTest, NeedsTheApplicationObject)
{
    try {
        HTLockScreenManager::sharedInstance();
        ADD_FAILURE() << "made without the application object";
    } catch (const FNInternalInconsistencyException& exception) {
        EXPECT_NE(std::string(exception.what()).find("Unexpectedly created HTLockScreenManager before PWApplication instance was created."),
                  std::string::npos)
            << exception.what();
    }
    EXPECT_EQ(HTLockScreenManager::sharedInstanceIfExists(), nullptr);
    boot();
    ASSERT_TRUE(HTLockScreenManager::sharedInstanceIfExists());
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

} // namespace
